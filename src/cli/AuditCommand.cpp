// Auditing: a folder against its checksum list, through the audit the
// verify window runs too. "name: OK" lines (or JSON objects) on standard
// output; the summary and the problems on standard error.
#include <QFileInfo>
#include <cstring>

#include "cli/DigrexSum.h"
#include "cli/JsonLines.h"
#include "cli/ShellQuote.h"
#include "verify/Audit.h"
#include "verify/AuditUpdate.h"

namespace {

// The actual digest goes through ApplyDigestCase with false; the expected one is written as the
// list holds it, and the type is empty for htNone.
QString AuditJsonLine(const TAuditRow& row) {
  return TJsonLine()
      .Add("name", row.Name)
      .Add("category", AuditCategoryWord(row.Category))
      .Add("new_name", row.NewName)
      .Add("type", row.Type != htNone ? HashTypeToName(row.Type) : QString())
      .Add("expected", row.Expected)
      .Add("actual", ApplyDigestCase(row.Actual, false))
      .Text();
}

// Runs one audit; it holds references to the options and the output, which it does not own and
// which must outlive Run.
class TAuditRun {
 public:
  TAuditRun(const TCliOptions& options, TCliOutput& output) : Options_(options), Output_(output) {}

  int Run() {
    // ParseCliOptions has checked that --audit comes with exactly one path.
    const QString& list = Options_.Paths.first();
    // A root that is not a folder fails before the list is read.
    if (!Options_.Root.isEmpty() && !QFileInfo(Options_.Root).isDir()) {
      Output_.Message(QStringLiteral("%1: no such folder").arg(ShellQuoted(Options_.Root)));
      return ceFailed;
    }
    TAuditOptions options;
    options.Root = Options_.Root;
    options.Chosen = Options_.Algorithms;
    options.Jobs = Options_.JobCount();
    options.DigestNew = Options_.Update;
    TAudit audit(options);
    TListUpdate update;
    audit.OnRow = [&](const TAuditRow& row) {
      // Every row is given to the update before the quiet filter, so --quiet does not change what
      // --update writes.
      if (Options_.Update) update.Take(row);
      // The detail of an unreadable file goes to standard error, its row line to standard output.
      if (row.Category == TAuditCategory::Unreadable && !row.Detail.isEmpty())
        Output_.Message(QStringLiteral("%1: %2").arg(ShellQuoted(row.Name), row.Detail));
      if (Options_.Quiet && row.Category == TAuditCategory::Ok) return;
      Output_.Line(Options_.Json ? AuditJsonLine(row) : AuditReportLine(row));
    };
    TProgressLine& progress = Output_.Progress();
    // Each verify session the audit opens reports to the one progress line.
    audit.OnSession = [&](TVerifySession& session) {
      session.OnFileStarted = [&](const TVerifyRow& row, uint64_t) { progress.FileStarted(row.Name); };
      session.OnProgress = [&](uint64_t done, uint64_t size) { progress.Advance(done, size); };
      session.OnWaiting = [&](const TVerifyRow& head, uint64_t read) { progress.Overall(head.Name, read); };
    };
    const TListOutcome outcome = audit.Run(list);
    // Any state other than Read is reported with strerror of the system error.
    if (outcome.State != TListOutcome::TState::Read) {
      Output_.Message(QStringLiteral("%1: %2").arg(ShellQuoted(list), QString::fromLocal8Bit(std::strerror(outcome.SystemError))));
      return ceFailed;
    }
    // A list that was read but held no understood line still fails.
    if (outcome.Entries == 0) {
      Output_.Message(QStringLiteral("%1: no properly formatted checksum lines found").arg(ShellQuoted(list)));
      return ceFailed;
    }
    // Only a warning: it does not change the exit status. Three lines give "WARNING: 3 lines are
    // improperly formatted".
    if (outcome.NotUnderstood > 0)
      Output_.Message(QStringLiteral("WARNING: %1 improperly formatted").arg(
          outcome.NotUnderstood == 1 ? QStringLiteral("1 line is") : QStringLiteral("%1 lines are").arg(outcome.NotUnderstood)));
    Output_.Message(audit.Summary());
    // The update runs after the summary; a failed rewrite fails the run even when every row was
    // OK.
    if (Options_.Update && !Update(list, update)) return ceFailed;
    return audit.AllOk() ? ceOk : ceFailed;
  }

 private:
  bool Update(const QString& list, const TListUpdate& update) {
    // With nothing added, renamed or dropped the list is not rewritten.
    if (update.Empty()) return true;
    QStringList refused;
    QString error;
    const bool written = UpdateListFile(list, update, Options_.Algorithms, refused, error);
    // Names the list's form cannot hold are reported whether or not the rewrite succeeded.
    for (const QString& name : refused)
      Output_.Message(QStringLiteral("%1: cannot be written in the form of %2").arg(ShellQuoted(name), ShellQuoted(list)));
    if (!written) {
      Output_.Message(QStringLiteral("%1: not updated: %2").arg(ShellQuoted(list), error));
      return false;
    }
    Output_.Message(QStringLiteral("%1 updated: %2 added, %3 renamed, %4 dropped")
                        .arg(ShellQuoted(list))
                        .arg(update.Added.size())
                        .arg(update.Renamed.size())
                        .arg(update.Dropped.size()));
    return true;
  }

  const TCliOptions& Options_;
  TCliOutput& Output_;
};

}  // namespace

int RunAuditing(const TCliOptions& options, TCliOutput& output) { return TAuditRun(options, output).Run(); }
