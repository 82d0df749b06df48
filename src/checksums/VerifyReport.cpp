/*
 * Turns a listed entry into the paths to try, collects the alternate digests digesters made, and
 * judges an entry against the digests of a read. VerifyVerdict checks the entry's first digest and
 * then each of its More digests through Matches, which tries the computed digests of the candidate
 * types before the alternate forms. Every digest must match for "OK", and the notes of the matches
 * are joined for the reader. VerifyReportLine then formats the result.
 */
#include "checksums/VerifyReport.h"

#include "engine/Digrex.h"
#include "engine/DigrexList.h"
#include "engine/HashList.h"
#include "checksums/ListFormats.h"

QString ChecksumListFolder(const QString& listPath) {
  // "dir/list.md5" gives "dir/"; "-" and a name with no slash give empty.
  const qsizetype slash = listPath.lastIndexOf(u'/');
  if (listPath == QLatin1String("-") || slash < 0) return {};
  return listPath.left(slash + 1);
}

QStringList ListedFilePaths(const TChecksumEntry& entry, const QString& folder, TLookupOrder order) {
  const QString& name = entry.Name;
  QStringList bases{name};
  // Absolute names and an empty folder keep the name alone.
  if (!folder.isEmpty() && !name.startsWith(u'/')) {
    // With name a.txt and folder d/: ListFolderOnly gives d/a.txt; ListFolderFirst d/a.txt, then
    // a.txt; CurrentFolderFirst a.txt, then d/a.txt.
    if (order == TLookupOrder::ListFolderOnly)
      bases.first() = folder + name;
    else if (order == TLookupOrder::ListFolderFirst)
      bases.prepend(folder + name);
    else
      bases.append(folder + name);
  }
  QStringList paths;
  for (const QString& base : bases) {
    paths << base;
    // Each base is followed by its "/" variant, so "sub\a" is tried as "sub\a" and then "sub/a".
    if (!entry.Escaped && name.contains(u'\\')) paths << QString(base).replace(u'\\', u'/');
  }
  return paths;
}

TOtherDigestForms OtherDigestForms(const TDigrexList& digesters, THashTypes types) {
  TOtherDigestForms forms;
  for (THashType t : HashTypesIn(types)) {
    const TDigrex* digester = digesters.Digester(t);
    if (digester == nullptr) continue;
    const QString other = digester->OtherFormText();
    // Only digesters that exist and made a non-empty other form are listed.
    if (!other.isEmpty()) forms.push_back({t, digester->OtherFormName(), other});
  }
  return forms;
}

namespace {

// Whether digest matches one of candidates; what to say of the match, if anything.
bool Matches(const QString& digest, THashTypes candidates, const THashList& digests, const TOtherDigestForms& others,
             THashType& type, QString& said) {
  // The types are tried in HashTypesIn's order and the first match wins; the type is noted only
  // when the digest's length left more than one candidate.
  for (THashType t : HashTypesIn(candidates)) {
    if (!SameDigest(digests.GetHash(t), digest)) continue;
    type = t;
    if (CountHashTypes(candidates) > 1) said = HashTypeToName(t);
    return true;
  }
  // Other forms come only after no computed digest matched, and only for a candidate type; such a
  // match is always noted, as "ED2K, " followed by the form's name.
  for (const TOtherDigestForm& other : others) {
    if (!HasHashType(candidates, other.Type) || !SameDigest(other.Digest, digest)) continue;
    type = other.Type;
    said = HashTypeToName(other.Type) + QStringLiteral(", ") + other.Name;
    return true;
  }
  return false;
}

}  // namespace

QString VerifyVerdict(const TChecksumEntry& entry, const THashList& digests, const TOtherDigestForms& others,
                      THashType* matched, QString* note) {
  // Both outputs are reset first, so a mismatch leaves htNone and an empty note.
  if (matched != nullptr) *matched = htNone;
  if (note != nullptr) note->clear();
  THashType type = htNone;
  QString said;
  if (!Matches(entry.Digest, entry.Candidates, digests, others, type, said)) return {};
  QStringList notes;
  if (!said.isEmpty()) notes << said;
  // Every further digest must match too; one miss fails the whole line. Their types are not
  // returned, only their notes.
  for (const TListedDigest& more : entry.More) {
    THashType ignored = htNone;
    QString note;
    if (!Matches(more.Digest, more.Candidates, digests, others, ignored, note)) return {};
    if (!note.isEmpty()) notes << note;
  }
  if (matched != nullptr) *matched = type;
  // Two noted matches read "MD5; SHA1".
  if (note != nullptr) *note = notes.join(QStringLiteral("; "));
  return QStringLiteral("OK");
}

QString VerifyReportLine(const QString& name, const QString& verdict) {
  bool escaped = false;
  // Only a line break starts escaping; a name with backslashes alone is printed unchanged.
  const bool lineBreak = name.contains(u'\n') || name.contains(u'\r');
  // The line break makes EscapeFileName change the name, so "\" is put in front without looking at
  // escaped: a name a, LF, b prints as "\a\nb: OK".
  const QString shown = lineBreak ? QStringLiteral("\\") + EscapeFileName(name, escaped) : name;
  return shown + QStringLiteral(": ") + verdict;
}
