#pragma once
// A checksum list made to fit its folder after an audit: the lines of missing
// files dropped, those of moved files given their new names, lines for new
// files added at the end. Every other line, the header and comments, the
// escapes and the line ends stay byte for byte; added and renamed lines take
// the form, the line end, the "*" mark and the letter case of the list's first
// entry. A changed file keeps its line: its new digest may be damage.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

#include "checksums/ChecksumLine.h"
#include "verify/Audit.h"

struct TListUpdate {
  std::vector<int> Dropped;                      // line numbers
  std::vector<std::pair<int, QString>> Renamed;  // line number, new name
  std::vector<TAuditRow> Added;                  // name and digest (Actual) of Type
  THashType Type = htNone;
  bool Empty() const { return Dropped.empty() && Renamed.empty() && Added.empty(); }
  // From an audit's rows (TAuditOptions::DigestNew).
  void Take(const TAuditRow& row);
};

// The list's bytes with update made; names that its form cannot carry (a line
// break in an SFV line) are left out and told in refused.
QByteArray UpdatedListText(const QByteArray& list, const TListUpdate& update, const TListContext& context,
                           QStringList& refused);

// Reads, updates and writes the list at path in one safe save; on failure
// error says why, and the old list is whole.
bool UpdateListFile(const QString& path, const TListUpdate& update, THashTypes chosen, QStringList& refused,
                    QString& error);
