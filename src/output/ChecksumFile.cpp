#include "output/ChecksumFile.h"

#include <QFileInfo>
#include <algorithm>

#include "output/DigestLine.h"
#include "util/PathCodec.h"

namespace {

bool IsHexDigit(QChar c) {
  return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

bool IsBlank(QChar c) { return c == u' ' || c == u'\t'; }

bool IsDigestText(QStringView text) {
  if (HashTypesOfDigestLength(text.size()) == 0) return false;
  for (QChar c : text)
    if (!IsHexDigit(c)) return false;
  return true;
}

qsizetype SkipBlanks(QStringView s, qsizetype i) {
  while (i < s.size() && IsBlank(s[i])) ++i;
  return i;
}

qsizetype SkipBlanksBack(QStringView s, qsizetype end) {
  while (end > 0 && IsBlank(s[end - 1])) --end;
  return end;
}

// A tag as the tools write them: letters, digits, "-" and "_", at least one of
// them no hex digit, so that a sum line's digest is never taken for a tag.
bool IsTagText(QStringView tag) {
  bool notHex = false;
  for (QChar c : tag) {
    if (!(c.unicode() < 128 && c.isLetterOrNumber()) && c != u'-' && c != u'_') return false;
    if (!IsHexDigit(c)) notHex = true;
  }
  return notHex;
}

// Only a line of the style is judged by its rules; a line of the style that
// breaks them is refused rather than read in another style, where it would
// become a made-up name.
enum class TVerdict { OtherStyle, Understood, Refused };

struct TParsedLine {
  QString Name;
  QString Digest;
  THashType Tagged = htNone;
  bool BinaryMarker = false;
};

TVerdict TakeName(QStringView raw, bool escaped, TParsedLine& out) {
  if (raw.isEmpty()) return TVerdict::Refused;
  if (!escaped) {
    out.Name = raw.toString();
    return TVerdict::Understood;
  }
  return UnescapeFileName(raw.toString(), out.Name) ? TVerdict::Understood : TVerdict::Refused;
}

// [blanks][\]ALG[blanks](name)[blanks]=[blanks]digest[blanks]; the name may
// hold brackets and "=". Any line that starts with a tag and "(" and holds a
// "=" is a tag line, whole or broken.
TVerdict ParseTagLine(QStringView s, TParsedLine& out) {
  qsizetype i = SkipBlanks(s, 0);
  const bool escaped = i < s.size() && s[i] == u'\\';
  if (escaped) ++i;
  const qsizetype open = s.indexOf(u'(', i);
  const qsizetype eq = s.lastIndexOf(u'=');
  if (open < 0 || eq < open) return TVerdict::OtherStyle;
  const QStringView tag = s.sliced(i, std::max(i, SkipBlanksBack(s, open)) - i);
  const qsizetype close = SkipBlanksBack(s, eq) - 1;
  const qsizetype digestStart = SkipBlanks(s, eq + 1);
  qsizetype digestEnd = digestStart;
  while (digestEnd < s.size() && !IsBlank(s[digestEnd])) ++digestEnd;
  if (tag.isEmpty() || !IsTagText(tag)) return TVerdict::OtherStyle;
  if (close <= open || s[close] != u')' || SkipBlanks(s, digestEnd) != s.size()) return TVerdict::Refused;
  out.Tagged = HashTypeFromTag(tag.toString());
  out.Digest = s.sliced(digestStart, digestEnd - digestStart).toString();
  if (out.Tagged == htNone || !IsDigestText(out.Digest)) return TVerdict::Refused;
  return TakeName(s.sliced(open + 1, close - open - 1), escaped, out);
}

// [blanks][\]digest  name or digest *name; with singleBlank also "digest name".
TVerdict ParseSumLine(QStringView s, bool singleBlank, TParsedLine& out) {
  qsizetype i = SkipBlanks(s, 0);
  const bool escaped = i < s.size() && s[i] == u'\\';
  if (escaped) ++i;
  qsizetype end = i;
  while (end < s.size() && IsHexDigit(s[end])) ++end;
  const QStringView digest = s.sliced(i, end - i);
  if (!IsDigestText(digest) || end >= s.size() || s[end] != u' ') return TVerdict::OtherStyle;
  qsizetype nameStart = end + 1;
  if (nameStart < s.size() && (s[nameStart] == u' ' || s[nameStart] == u'*')) {
    out.BinaryMarker = s[nameStart] == u'*';
    ++nameStart;
  } else if (!singleBlank) {
    return TVerdict::OtherStyle;
  }
  if (nameStart >= s.size()) return TVerdict::OtherStyle;
  out.Digest = digest.toString();
  return TakeName(s.sliced(nameStart), escaped, out);
}

// "name digest": the last word is the digest, the name everything before it.
// A line with several digests after the name ("name CRC ED2K", as rhash
// writes) is refused: its name cannot be told from the digests.
TVerdict ParseSfvLine(QStringView line, TParsedLine& out) {
  const qsizetype end = SkipBlanksBack(line, line.size());
  qsizetype gap = end;
  while (gap > 0 && !IsBlank(line[gap - 1])) --gap;
  const qsizetype nameEnd = SkipBlanksBack(line, gap);
  if (gap == 0 || nameEnd == 0 || !IsDigestText(line.sliced(gap, end - gap))) return TVerdict::OtherStyle;
  const QStringView name = line.first(nameEnd);
  qsizetype lastWord = nameEnd;
  while (lastWord > 0 && !IsBlank(name[lastWord - 1])) --lastWord;
  if (lastWord > 0 && SkipBlanksBack(name, lastWord) > 0 && IsDigestText(name.sliced(lastWord)))
    return TVerdict::Refused;
  out.Name = name.toString();
  out.Digest = line.sliced(gap, end - gap).toString();
  return TVerdict::Understood;
}

bool ParseLine(QStringView line, bool sfvFirst, TParsedLine& out) {
  using TStyle = TVerdict (*)(QStringView, TParsedLine&);
  const TStyle sum = [](QStringView s, TParsedLine& o) { return ParseSumLine(s, false, o); };
  const TStyle sumSingleBlank = [](QStringView s, TParsedLine& o) { return ParseSumLine(s, true, o); };
  // A .sfv file reads SFV first: "ab12cd34  x 0011aabb" is a name there.
  const TStyle order[] = {ParseTagLine, sfvFirst ? ParseSfvLine : sum, sfvFirst ? sum : ParseSfvLine, sumSingleBlank};
  for (const TStyle style : order) {
    out = TParsedLine();
    const TVerdict verdict = style(line, out);
    if (verdict != TVerdict::OtherStyle) return verdict == TVerdict::Understood;
  }
  return false;
}

THashTypes CandidatesOf(const TParsedLine& line, THashTypes chosen, THashType fromFileName) {
  const THashTypes fitting = HashTypesOfDigestLength(line.Digest.size());
  if (line.Tagged != htNone) return fitting & HashTypeBit(line.Tagged);
  if (chosen != 0) return fitting & chosen;
  // Save Log writes .sfv files with any digest, so a length that does not
  // fit the extension's type falls through to the length alone.
  if (fromFileName != htNone && HasHashType(fitting, fromFileName)) return HashTypeBit(fromFileName);
  return fitting;
}

}  // namespace

THashTypes HashTypesOfDigestLength(qsizetype digits) {
  THashTypes set = 0;
  for (THashType t : EveryHashType())
    if (2 * HashTypeInfo(t).DigestBytes == digits) set |= HashTypeBit(t);
  return set;
}

THashType HashTypeFromChecksumFileName(const QString& path) {
  QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix.endsWith(QLatin1String("sum")) && suffix != QLatin1String("sum")) suffix.chop(3);
  for (THashType t : EveryHashType())
    if (HashTypeSuffixes(t).contains(suffix)) return t;
  return htNone;
}

TChecksumList ParseChecksumText(const QByteArray& data, THashTypes chosen, THashType fromFileName) {
  TChecksumList result;
  QByteArrayView rest(data);
  if (rest.startsWith("\xEF\xBB\xBF")) rest = rest.sliced(3);
  const bool sfvFirst = fromFileName == htCRC32;
  int lineNumber = 0;
  while (!rest.isEmpty()) {
    qsizetype end = rest.indexOf('\n');
    QByteArrayView raw = end < 0 ? rest : rest.first(end);
    rest = end < 0 ? QByteArrayView() : rest.sliced(end + 1);
    ++lineNumber;
    if (raw.endsWith('\r')) raw.chop(1);
    // Listed names that are not UTF-8 keep their bytes, so that the file is found.
    const QString line = DecodePath(raw.toByteArray());
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(u'#') || trimmed.startsWith(u';')) continue;

    // No file name holds a NUL: opened, such a name would be cut there.
    TParsedLine parsed;
    const bool understood = !raw.contains('\0') && ParseLine(line, sfvFirst, parsed);
    const THashTypes candidates = understood ? CandidatesOf(parsed, chosen, fromFileName) : 0;
    if (candidates == 0) {
      result.Unparsed.push_back({lineNumber, line});
      continue;
    }
    result.Entries.push_back({lineNumber, parsed.Name, parsed.Digest, candidates, parsed.BinaryMarker});
  }
  return result;
}
