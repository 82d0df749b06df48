#include "checksums/LineReaders.h"

#include <QByteArray>
#include <algorithm>

#include "checksums/ChecksumLine.h"
#include "util/PathCodec.h"

namespace {

bool IsHexDigit(QChar c) {
  return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

bool IsBlank(QChar c) { return c == u' ' || c == u'\t'; }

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

TLineVerdict TakeName(QStringView raw, bool escaped, TLineReading& out) {
  if (raw.isEmpty()) return TLineVerdict::Refused;
  out.Escaped = escaped;
  if (!escaped) {
    out.Name = raw.toString();
    return TLineVerdict::Understood;
  }
  return UnescapeFileName(raw, out.Name) ? TLineVerdict::Understood : TLineVerdict::Refused;
}

// The words of a URL part, "%xx" undone; names that are not UTF-8 keep their bytes.
QString PercentDecoded(QStringView text) {
  return DecodePath(QByteArray::fromPercentEncoding(EncodePath(text.toString())));
}

// RFC 4648 base32, as rhash writes SHA1 in magnet links, to hex; empty if it is none.
QString Base32ToHex(QStringView text) {
  QByteArray bytes;
  uint32_t buffer = 0;
  int bits = 0;
  for (QChar c : text) {
    const char16_t u = c.toLower().unicode();
    int value = -1;
    if (u >= u'a' && u <= u'z') value = u - u'a';
    if (u >= u'2' && u <= u'7') value = u - u'2' + 26;
    if (value < 0) return {};
    buffer = (buffer << 5) | uint32_t(value);
    bits += 5;
    if (bits >= 8) {
      bits -= 8;
      bytes += char((buffer >> bits) & 0xFF);
    }
  }
  return QString::fromLatin1(bytes.toHex());
}

// A digest a link gives for type: hex, or base32 of the type's length.
QString LinkDigest(THashType type, QStringView text) {
  if (IsDigestText(text)) return text.toString();
  const int bytes = HashTypeInfo(type).DigestBytes;
  if (text.size() != (bytes * 8 + 4) / 5) return {};
  const QString hex = Base32ToHex(text);
  return hex.size() == 2 * bytes ? hex : QString();
}

}  // namespace

bool IsDigestText(QStringView text) {
  if (HashTypesOfDigestLength(text.size()) == 0) return false;
  for (QChar c : text)
    if (!IsHexDigit(c)) return false;
  return true;
}

// Any line that starts with a tag and "(" and holds a "=" is a tag line, whole
// or broken; the name may hold brackets and "=".
TLineVerdict ReadTagLine(QStringView s, TLineReading& out) {
  qsizetype i = SkipBlanks(s, 0);
  const bool escaped = i < s.size() && s[i] == u'\\';
  if (escaped) ++i;
  const qsizetype open = s.indexOf(u'(', i);
  if (open < 0) return TLineVerdict::OtherForm;
  const qsizetype eq = s.lastIndexOf(u'=');
  if (eq < open) return TLineVerdict::OtherForm;
  const QStringView tag = s.sliced(i, std::max(i, SkipBlanksBack(s, open)) - i);
  const qsizetype close = SkipBlanksBack(s, eq) - 1;
  const qsizetype digestStart = SkipBlanks(s, eq + 1);
  qsizetype digestEnd = digestStart;
  while (digestEnd < s.size() && !IsBlank(s[digestEnd])) ++digestEnd;
  if (tag.isEmpty() || !IsTagText(tag)) return TLineVerdict::OtherForm;
  if (close <= open || s[close] != u')' || SkipBlanks(s, digestEnd) != s.size()) return TLineVerdict::Refused;
  const THashType type = HashTypeFromTag(tag);
  const QStringView digest = s.sliced(digestStart, digestEnd - digestStart);
  if (type == htNone) out.UnknownTag = tag.toString();
  if (type == htNone || !IsDigestText(digest)) return TLineVerdict::Refused;
  out.Digests.push_back({digest.toString(), type});
  return TakeName(s.sliced(open + 1, close - open - 1), escaped, out);
}

namespace {

// A digest written with its type's name and "_" before it, as xxhsum writes
// XXH3 ("XXH3_2d06800538d394c2"): the type, and where its digits start.
THashType DigestPrefix(QStringView s, qsizetype& at) {
  constexpr qsizetype LongestTag = 16;
  const qsizetype mark = s.sliced(at, std::min(LongestTag + 1, s.size() - at)).indexOf(u'_') + at;
  if (mark <= at) return htNone;
  const QStringView tag = s.sliced(at, mark - at);
  if (!IsTagText(tag)) return htNone;
  const THashType type = HashTypeFromTag(tag);
  if (type != htNone) at = mark + 1;
  return type;
}

}  // namespace

TLineVerdict ReadSumLine(QStringView s, TLineReading& out) {
  qsizetype i = SkipBlanks(s, 0);
  const bool escaped = i < s.size() && s[i] == u'\\';
  if (escaped) ++i;
  const THashType prefixed = DigestPrefix(s, i);
  qsizetype end = i;
  while (end < s.size() && IsHexDigit(s[end])) ++end;
  const QStringView digest = s.sliced(i, end - i);
  if (!IsDigestText(digest) || end >= s.size() || s[end] != u' ') return TLineVerdict::OtherForm;
  if (prefixed != htNone && digest.size() != 2 * HashTypeInfo(prefixed).DigestBytes) return TLineVerdict::OtherForm;
  qsizetype nameStart = end + 1;
  bool singleBlank = false;
  if (nameStart < s.size() && (s[nameStart] == u' ' || s[nameStart] == u'*')) {
    out.BinaryMarker = s[nameStart] == u'*';
    ++nameStart;
  } else {
    singleBlank = true;
  }
  if (nameStart >= s.size()) return TLineVerdict::OtherForm;
  out.Digests.push_back({digest.toString(), prefixed});
  const TLineVerdict verdict = TakeName(s.sliced(nameStart), escaped, out);
  return verdict == TLineVerdict::Understood && singleBlank ? TLineVerdict::Weak : verdict;
}

// The last word is the digest, the name everything before it. A line with
// several digests after the name ("name CRC ED2K", as rhash writes) is
// refused: its name cannot be told from the digests.
TLineVerdict ReadSfvLine(QStringView line, TLineReading& out) {
  const qsizetype end = SkipBlanksBack(line, line.size());
  qsizetype gap = end;
  while (gap > 0 && !IsBlank(line[gap - 1])) --gap;
  const qsizetype nameEnd = SkipBlanksBack(line, gap);
  if (gap == 0 || nameEnd == 0 || !IsDigestText(line.sliced(gap, end - gap))) return TLineVerdict::OtherForm;
  const QStringView name = line.first(nameEnd);
  qsizetype lastWord = nameEnd;
  while (lastWord > 0 && !IsBlank(name[lastWord - 1])) --lastWord;
  if (lastWord > 0 && SkipBlanksBack(name, lastWord) > 0 && IsDigestText(name.sliced(lastWord)))
    return TLineVerdict::Refused;
  out.Name = name.toString();
  out.Digests.push_back({line.sliced(gap, end - gap).toString(), htNone});
  return TLineVerdict::Understood;
}

TLineVerdict ReadMultiLine(QStringView line, TLineReading& out) {
  static constexpr QStringView Gap = u"  ";
  qsizetype end = line.size();
  QVarLengthArray<TLineDigest, 2> digests;
  for (;;) {
    const qsizetype gap = line.first(end).lastIndexOf(Gap);
    if (gap < 0 || !IsDigestText(line.sliced(gap + 2, end - gap - 2))) break;
    digests.insert(digests.cbegin(), {line.sliced(gap + 2, end - gap - 2).toString(), htNone});
    end = gap;
  }
  if (digests.size() < 2 || end == 0) return TLineVerdict::OtherForm;
  out.Name = line.first(end).toString();
  out.Digests = std::move(digests);
  return TLineVerdict::Understood;
}

TLineVerdict ReadEd2kLink(QStringView line, TLineReading& out) {
  static constexpr QStringView Start = u"ed2k://|file|";
  if (!line.startsWith(Start, Qt::CaseInsensitive)) return TLineVerdict::OtherForm;
  const QList<QStringView> parts = line.sliced(Start.size()).split(u'|');
  // name, size, digest, then optional "h=..." and "p=..." parts, and "/".
  if (parts.size() < 4 || parts[0].isEmpty() || !IsDigestText(parts[2]) || parts[2].size() != 32)
    return TLineVerdict::Refused;
  out.Name = PercentDecoded(parts[0]);
  out.Digests.push_back({parts[2].toString(), htED2K});
  return TLineVerdict::Understood;
}

TLineVerdict ReadMagnetLine(QStringView line, TLineReading& out) {
  static constexpr QStringView Start = u"magnet:?";
  if (!line.startsWith(Start, Qt::CaseInsensitive)) return TLineVerdict::OtherForm;
  for (QStringView part : line.sliced(Start.size()).split(u'&')) {
    if (part.startsWith(u"dn=")) out.Name = PercentDecoded(part.sliced(3));
    if (!part.startsWith(u"xt=urn:")) continue;
    const QStringView urn = part.sliced(7);
    const qsizetype colon = urn.lastIndexOf(u':');
    if (colon < 0) continue;
    // Types we do not compute (tree:tiger, aich, btih) are left out.
    const THashType type = HashTypeFromTag(urn.first(colon));
    const QString digest = type == htNone ? QString() : LinkDigest(type, urn.sliced(colon + 1));
    if (!digest.isEmpty()) out.Digests.push_back({digest, type});
    else if (out.UnknownTag.isEmpty()) out.UnknownTag = urn.first(colon).toString();
  }
  if (out.Name.isEmpty() || out.Digests.empty()) return TLineVerdict::Refused;
  out.UnknownTag.clear();
  return TLineVerdict::Understood;
}
