/*
 * Keeps the table of checksum-list forms and everything derived from it: lookup by id, the
 * writable subset, line writing through a record's Write pointer, and the hint a list's file name
 * gives. File names are matched against each record's comma-separated Names, where "%t" patterns
 * are expanded once per type suffix, so one record stands for many names. The help text and the
 * file-dialog globs come from the same Names strings, so a new record changes all of them
 * together. The writers share Shown, which applies the sum tools' escaping and the leading "\"
 * that marks it.
 */
#include "checksums/ListFormats.h"

#include <QFileInfo>
#include <algorithm>
#include <array>

#include "checksums/LineReaders.h"

namespace {

// The name with "\" at the line's start when escaping changed it.
QString Shown(const QString& name, TLineStyle style, QString& mark) {
  // Stays false when the style turns escaping off, so no mark is written either.
  bool escaped = false;
  const QString shown = style.Escape ? EscapeFileName(name, escaped) : name;
  // The mark goes in front of the whole line, before the digest or the tag, not in front of the
  // name.
  mark = escaped ? QStringLiteral("\\") : QString();
  return shown;
}

// Neither the type nor the style is used: the name is written as it is, with one blank before the
// digest.
QString WriteSfv(THashType, const QString& digest, const QString& name, TLineStyle) {
  return name + u' ' + digest;
}

// With digest ab12, name a\b and escaping on: "\ab12  a\\b"; with BinaryMarker set: "\ab12 *a\\b".
QString WriteSum(THashType, const QString& digest, const QString& name, TLineStyle style) {
  QString mark;
  const QString shown = Shown(name, style, mark);
  return mark + digest + (style.BinaryMarker ? QLatin1String(" *") : QLatin1String("  ")) + shown;
}

// With type MD5, name x and digest ab12: "MD5 (x) = ab12"; an escaped name puts "\" before "MD5".
QString WriteTag(THashType type, const QString& digest, const QString& name, TLineStyle style) {
  QString mark;
  const QString shown = Shown(name, style, mark);
  return mark + HashTypeToName(type) + QLatin1String(" (") + shown + QLatin1String(") = ") + digest;
}

// In the order lines are tried when the list's name tells nothing: a tag line
// before all (its name may end in a digest), a sum line before SFV ("ab12cd34
// x" is the sum tools' line), rhash's lines of several digests before SFV,
// which refuses them.
// clang-format off
const std::array<TListFormat, 6> Formats = {{
    {vfTAG, "TAG", "BSD tag lines (ALG (name) = digest)", "", htNone, false, WriteTag, ReadTagLine},
    {vfSUM, "SUM", "Sum file (MD5SUM, SHA1SUM, etc)", "*.%t,*.%tsum,*.%t.txt,%tsums", htNone, true, WriteSum,
     ReadSumLine},
    {vfMULTI, "MULTI", "Several digests a line (rhash)", "", htNone, false, nullptr, ReadMultiLine},
    {vfSFV, "SFV", "Simple file verification (SFV)", "*.sfv", htCRC32, true, WriteSfv, ReadSfvLine},
    {vfED2KLINK, "ED2K-LINK", "ED2K links", "", htED2K, false, nullptr, ReadEd2kLink},
    {vfMAGNET, "MAGNET", "Magnet links", "*.magnet", htNone, false, nullptr, ReadMagnetLine},
}};
// clang-format on

// Whether the lower-case name matches a pattern, with "*" at its start only.
bool NameMatches(const QString& name, const QString& pattern) {
  // Only a leading "*" is a wildcard: "*.sfv" matches any name ending in ".sfv"; every other
  // pattern, such as a filled-in "%tsums", must equal the whole name.
  if (pattern.startsWith(u'*')) return name.endsWith(QStringView(pattern).sliced(1));
  return name == pattern;
}

// The patterns of a record, "%t" filled in with type t's suffixes.
QStringList Patterns(const TListFormat& format, THashType t) {
  QStringList patterns;
  // Empty Names yield no patterns, so such forms are never chosen by name.
  for (const QString& pattern : QString::fromLatin1(format.Names).split(u',', Qt::SkipEmptyParts)) {
    // A pattern without "%t" belongs to htNone alone; returning it for each type would only repeat
    // it.
    if (!pattern.contains(QLatin1String("%t"))) {
      if (t == htNone) patterns << pattern;
      continue;
    }
    // With htNone every "%t" pattern is skipped, which gives ListHintFromName's first pass only
    // the patterns that name no type.
    if (t == htNone) continue;
    // SUM's "*.%tsum" with a suffix md5 gives "*.md5sum", one pattern for each suffix the type
    // has.
    for (const QString& suffix : HashTypeSuffixes(t)) patterns << QString(pattern).replace(QLatin1String("%t"), suffix);
  }
  return patterns;
}

}  // namespace

std::span<const TListFormat> ListFormats() { return Formats; }

// A linear search of the static table; the pointer stays valid for the program's life.
const TListFormat* FindListFormat(TVerificationFormat id) {
  for (const TListFormat& format : Formats)
    if (format.Id == id) return &format;
  return nullptr;
}

// Table order is kept, and only records with a Write pointer pass, so the result holds TAG, SUM
// and SFV in that order.
std::vector<const TListFormat*> WritableListFormats() {
  std::vector<const TListFormat*> formats;
  for (const TListFormat& format : Formats)
    if (format.Write != nullptr) formats.push_back(&format);
  return formats;
}

QString WritableListFormatNames() {
  QStringList names;
  // In table order, such as "tag, sum, sfv".
  for (const TListFormat* format : WritableListFormats()) names << QString::fromLatin1(format->Identifier).toLower();
  return names.join(QLatin1String(", "));
}

QString FormatDigestLine(TVerificationFormat format, THashType type, const QString& digest, const QString& name,
                         TLineStyle style) {
  const TListFormat* record = FindListFormat(format);
  // vfNone, unknown ids and read-only forms all fall back to SUM, whose record has a writer, so
  // the call below always has a target.
  if (record == nullptr || record->Write == nullptr) record = FindListFormat(vfSUM);
  return record->Write(type, digest, name, style);
}

TListHint ListHintFromName(const QString& path) {
  const QString name = QFileInfo(path).fileName().toLower();
  // Forms whose patterns name no type first: "x.sfv" is SFV, not a sum file of CRC32.
  for (const TListFormat& format : Formats)
    for (const QString& pattern : Patterns(format, htNone))
      if (NameMatches(name, pattern)) return {format.Id, format.Type};
  // Second pass: types in EveryKnownHashType's order, then records; the first match wins and
  // carries the type whose suffix matched, so "x.md5" is SUM with that type when md5 is one of its
  // suffixes.
  for (THashType t : EveryKnownHashType())
    for (const TListFormat& format : Formats)
      for (const QString& pattern : Patterns(format, t))
        if (NameMatches(name, pattern)) return {format.Id, t};
  // No pattern matched: vfNone and htNone.
  return {};
}

QStringList ListNamePatterns() {
  // Every type's suffixes, gathered once for the "(TYPE: ...)" note.
  QStringList suffixes;
  for (THashType t : EveryKnownHashType()) suffixes << HashTypeSuffixes(t);
  QStringList all;
  for (const TListFormat& format : Formats) {
    QString names = QString::fromLatin1(format.Names);
    // Forms that no list name stands for are left out of the help text.
    if (names.isEmpty()) continue;
    names.replace(u',', u' ');
    // SUM reads "SUM: *.TYPE *.TYPEsum *.TYPE.txt TYPEsums (TYPE: ...)".
    if (names.contains(QLatin1String("%t")))
      names = names.replace(QLatin1String("%t"), QLatin1String("TYPE")) + QLatin1String(" (TYPE: ") +
              suffixes.join(QLatin1String(", ")) + u')';
    all << QString::fromLatin1(format.Identifier) + QLatin1String(": ") + names;
  }
  return all;
}

QStringList ListNameGlobs() {
  QStringList globs;
  // Type-free patterns come first, then each type's; removeDuplicates keeps the first of any glob
  // that repeats.
  for (const TListFormat& format : Formats) globs << Patterns(format, htNone);
  for (THashType t : EveryKnownHashType())
    for (const TListFormat& format : Formats) globs << Patterns(format, t);
  globs.removeDuplicates();
  return globs;
}

QString ListFormatDescriptions() {
  QStringList all;
  for (const TListFormat& format : Formats) all << QString::fromLatin1(format.Description);
  return all.join(QLatin1String(", "));
}

bool FileNameNeedsEscape(const QString& name) {
  // Only backslash, LF and CR count; any other character leaves the name unescaped.
  return std::any_of(name.begin(), name.end(), [](QChar c) { return c == u'\\' || c == u'\n' || c == u'\r'; });
}

QString EscapeFileName(const QString& name, bool& escaped) {
  escaped = FileNameNeedsEscape(name);
  if (!escaped) return name;
  QString out;
  // Each escaped character adds one more, so 8 covers a few of them before the string grows.
  out.reserve(name.size() + 8);
  for (QChar c : name) {
    if (c == u'\\')
      out += QLatin1String("\\\\");
    else if (c == u'\n')
      out += QLatin1String("\\n");
    else if (c == u'\r')
      out += QLatin1String("\\r");
    else
      out += c;
  }
  return out;
}

bool UnescapeFileName(QStringView text, QString& name) {
  // The output is cleared first; on false it keeps only what was decoded before the bad escape.
  name.clear();
  name.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c != u'\\') {
      name += c;
      continue;
    }
    // A "\" at the very end has nothing to escape: "a\" is refused.
    if (++i >= text.size()) return false;
    // "a\\b" gives a\b and "a\nb" gives a line break; "a\tb" is refused, since only \\, \n and \r
    // are known.
    const QChar e = text[i];
    if (e == u'\\')
      name += u'\\';
    else if (e == u'n')
      name += u'\n';
    else if (e == u'r')
      name += u'\r';
    else
      return false;
  }
  return true;
}

// Both take the same lookup, so a tag in a list and a name typed by a user resolve alike.
THashType HashTypeFromTag(QStringView tag) { return HashTypeFromAnyName(tag); }

THashType HashTypeFromUserName(const QString& name) { return HashTypeFromAnyName(name); }
