#pragma once
// Is a folder still what its checksum list says? Each listed file is verified
// by the verify session (OK, CHANGED, MISSING, UNREADABLE); the folder is then
// walked for the files the list does not name (NEW). An unlisted file with
// the digest of a missing one is that file MOVED. Each file is read at most
// once, and an unlisted one only when a missing entry could match it (or when
// every new file's digest is wanted, for an update of the list).
//
//   TAudit audit(options);
//   audit.OnRow = [](const TAuditRow& row) { ... };
//   TListOutcome outcome = audit.Run(listPath);
//   audit.Summary();   // "3 OK, 1 CHANGED, ..."
//
// Rows of listed files come in list order as they are verified; MOVED and
// MISSING rows follow in list order once the folder is walked, then the rows
// of unlisted files by name.
#include <QString>
#include <array>
#include <functional>
#include <memory>

#include "engine/HashTypes.h"
#include "verify/VerifySession.h"

enum class TAuditCategory { Ok, Changed, Missing, Moved, New, Unreadable };
constexpr int AuditCategoryCount = 6;
// "OK", "CHANGED", "MISSING", "MOVED", "NEW", "UNREADABLE".
QString AuditCategoryWord(TAuditCategory category);

struct TAuditRow {
  TAuditCategory Category = TAuditCategory::Ok;
  int LineNumber = 0;  // of its list line; 0 for a file not listed
  QString Name;        // as listed; a file not listed: its path below the root
  QString NewName;     // MOVED: its path below the root now
  THashType Type = htNone;  // the type of Expected and Actual
  QString Expected;
  QString Actual;
  QString Detail;  // why it could not be read
};

// "name: OK", "old: MOVED to new": a line holding a name with a line break
// starts with "\" and has its names escaped, as digrexsum -c writes it.
QString AuditReportLine(const TAuditRow& row);

using TAuditCounts = std::array<int, AuditCategoryCount>;

struct TAuditOptions {
  QString Root;         // the folder audited; empty: the list's own
  THashTypes Chosen = 0;  // the types of untagged lines, as with verifying
  unsigned Jobs = 1;
  // Every NEW file is read for its digest of the list's type (Actual), to be added to the list.
  bool DigestNew = false;
};

class TAudit {
 public:
  explicit TAudit(TAuditOptions options);
  ~TAudit();
  TAudit(const TAudit&) = delete;
  TAudit& operator=(const TAudit&) = delete;

  TListOutcome Run(const QString& listPath);

  std::function<void(const TAuditRow& row)> OnRow;
  std::function<bool()> StopRequested;
  // The verify session of the listed files, before it runs: for its progress.
  std::function<void(TVerifySession& session)> OnSession;

  const TAuditCounts& Counts() const { return Counts_; }
  // Every file OK and nothing NEW.
  bool AllOk() const;
  // "12 OK, 1 CHANGED, 0 MISSING, 1 MOVED, 2 NEW, 0 UNREADABLE".
  QString Summary() const;
  // The type the list's digests are of, for lines to be added (after Run).
  THashType ListType() const { return ListType_; }

 private:
  class TImpl;
  friend class TImpl;
  void Emit(TAuditRow& row);

  TAuditOptions Options_;
  TAuditCounts Counts_{};
  THashType ListType_ = htNone;
};
