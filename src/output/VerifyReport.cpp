/*
 * Helps verify a parsed checksum list. It works out where each listed file may lie and gathers the
 * digests' other forms. It then decides each entry's verdict and formats the report line.
 */
#include "output/VerifyReport.h"

#include "engine/Digrex.h"
#include "engine/DigrexList.h"
#include "engine/HashList.h"
#include "output/DigestLine.h"

QString ChecksumListFolder(const QString& listPath) {
  const qsizetype slash = listPath.lastIndexOf(u'/');
  // Standard input ("-") or a bare file name gives no folder, while "sums/a.md5" gives "sums/".
  if (listPath == QLatin1String("-") || slash < 0) return {};
  return listPath.left(slash + 1);
}

QStringList ListedFilePaths(const QString& name, const QString& folder) {
  QStringList bases;
  // With folder "d/" and name "x\y", the paths tried are "d/x\y", "d/x/y", "x\y" and "x/y". An
  // absolute name is never put under the folder.
  if (!folder.isEmpty() && !name.startsWith(u'/')) bases << folder + name;
  bases << name;
  QStringList paths;
  for (const QString& base : bases) {
    paths << base;
    if (name.contains(u'\\')) paths << QString(base).replace(u'\\', u'/');
  }
  paths.removeDuplicates();
  return paths;
}

TOtherDigestForms OtherDigestForms(const TDigrexList& digesters, THashTypes types) {
  TOtherDigestForms forms;
  for (THashType t : HashTypesIn(types)) {
    const TDigrex* digester = digesters.Digester(t);
    if (digester == nullptr) continue;
    const QString other = digester->OtherFormText();
    if (!other.isEmpty()) forms.push_back({t, digester->OtherFormName(), other});
  }
  return forms;
}

QString VerifyVerdict(const TChecksumEntry& entry, const THashList& digests, const TOtherDigestForms& others,
                      THashType* matched) {
  if (matched != nullptr) *matched = htNone;
  // Candidates are tried in type order and the first match wins. The type is named only when the
  // digest's length left several types possible.
  for (THashType t : HashTypesIn(entry.Candidates)) {
    if (!SameDigest(digests.GetHash(t), entry.Digest)) continue;
    if (matched != nullptr) *matched = t;
    if (CountHashTypes(entry.Candidates) == 1) return QStringLiteral("OK");
    return QStringLiteral("OK (%1)").arg(HashTypeToName(t));
  }
  // Other forms count only when no main digest matched and their type is one of the candidates.
  for (const TOtherDigestForm& other : others) {
    if (!HasHashType(entry.Candidates, other.Type) || !SameDigest(other.Digest, entry.Digest)) continue;
    if (matched != nullptr) *matched = other.Type;
    return QStringLiteral("OK (%1, %2)").arg(HashTypeToName(other.Type), other.Name);
  }
  // An empty verdict means nothing matched.
  return {};
}

QString VerifyReportLine(const QString& name, const QString& verdict) {
  bool escaped = false;
  // Only names with CR or LF get escaped and prefixed with "\". A name holding only "\" is shown
  // as it is.
  const bool lineBreak = name.contains(u'\n') || name.contains(u'\r');
  const QString shown = lineBreak ? QStringLiteral("\\") + EscapeFileName(name, escaped) : name;
  return shown + QStringLiteral(": ") + verdict;
}
