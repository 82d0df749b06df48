#pragma once
// What digrexsum -c and the verify window share about one listed file: where it
// is looked for, how its digests are judged, and the report line that says so
// ("name: OK", "name: OK (MD5)", "name: FAILED", "name: FAILED open or read").
// Both build their reports from these, so the window's report is digrexsum's.
#include <QString>
#include <QStringList>
#include <vector>

#include "engine/HashTypes.h"
#include "checksums/ChecksumLine.h"

class THashList;
class TDigrexList;

// A digest in another form that other tools write for the same data (ED2K's
// empty last chunk), with that form's name.
struct TOtherDigestForm {
  THashType Type = htNone;
  QString Name;
  QString Digest;
};
using TOtherDigestForms = std::vector<TOtherDigestForm>;

// The folder listed names are relative to ("dir/" with its slash), empty for
// standard input ("-") or a list in the current folder.
QString ChecksumListFolder(const QString& listPath);
// Where relative names are looked for first: the current folder, as the sum
// tools look (digrexsum), or the list's folder (the verify window, which has
// no current folder of meaning); or the list's folder alone (an audit of
// that folder, whatever the current one holds).
enum class TLookupOrder { CurrentFolderFirst, ListFolderFirst, ListFolderOnly };
// The paths a listed name may be at, in the order they are tried: from the
// current folder and from the list's folder; each also with "\" as "/", for
// lists made on Windows, unless the name was escaped (its "\" are real).
QStringList ListedFilePaths(const TChecksumEntry& entry, const QString& folder, TLookupOrder order);

// After a read of types that succeeded: the other forms the digesters made.
TOtherDigestForms OtherDigestForms(const TDigrexList& digesters, THashTypes types);

// "OK", or empty when a digest of the line did not match. note receives what
// a reader may want told: the type that matched where the digest's length
// left it open ("MD5"), or the other form that matched ("ED2K, empty last
// chunk"); matched, the type the line's first digest matched (htNone for none).
QString VerifyVerdict(const TChecksumEntry& entry, const THashList& digests, const TOtherDigestForms& others,
                      THashType* matched = nullptr, QString* note = nullptr);
inline QString FailedVerdict() { return QStringLiteral("FAILED"); }
inline QString UnreadableVerdict() { return QStringLiteral("FAILED open or read"); }

// "name: verdict" as the sum tools print it: a name holding a line break is
// escaped (backslashes too) and the line starts with "\".
QString VerifyReportLine(const QString& name, const QString& verdict);
