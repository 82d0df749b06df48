// Verifying: every file listed in the checksum files, through the verify
// session that the verify window runs too. What is printed follows
// coreutils' sums: "name: OK" on standard output, the problems and the
// closing warnings on standard error.
#include <cstring>

#include "checksums/VerifyReport.h"
#include "cli/DigrexSum.h"
#include "cli/JsonLines.h"
#include "cli/ShellQuote.h"
#include "verify/VerifySession.h"

namespace {

QString SystemText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// What one checksum file came to, for its closing warnings.
struct TListCounts {
  QString Shown;  // quoted
  // Counted even when no warning is printed; under Strict, any of them fails the list.
  int Unparsed = 0;
  int Mismatched = 0;
  // Missing files that are not ignored, plus unreadable, skipped and cancelled ones.
  int Unreadable = 0;
  // Files whose digest was computed, matched or not; with none read, the list fails.
  int Read = 0;
};

// E.g. Plural(1, "line is", "lines are") gives "1 line is", while 3 gives "3 lines are".
QString Plural(int n, const char* one, const char* many) {
  return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
}

// Checks each named checksum file in turn with its own session. Rows are reported as they arrive
// and each list's warnings at its end; the run fails if any list fails.
class TVerifyRun {
 public:
  TVerifyRun(const TCliOptions& options, TCliOutput& output) : Options_(options), Output_(output) {}

  int Run() {
    bool allFine = true;
    // &= rather than &&, so every list is still checked after one fails.
    for (const QString& path : Options_.Paths) allFine &= CheckList(path);
    return allFine ? ceOk : ceFailed;
  }

 private:
  bool CheckList(const QString& path) {
    TVerifyOptions options;
    options.Chosen = Options_.Algorithms;
    options.Lookup = TLookupOrder::CurrentFolderFirst;
    options.ReadSpecial = Options_.ReadSpecial;
    options.Jobs = Options_.JobCount();
    options.IgnoreMissing = Options_.IgnoreMissing;
    TVerifySession session(options);
    TListCounts counts;
    // Quoted once here, since every message about this list starts with it.
    counts.Shown = ShellQuoted(path == QLatin1String("-") ? QStringLiteral("standard input") : path);
    TProgressLine& progress = Output_.Progress();
    // These callbacks hold counts and progress by reference, which is fine because they are only
    // called inside session.Run below.
    session.OnRow = [&](TVerifyRow& row) { Report(row, counts); };
    session.OnFileStarted = [&](const TVerifyRow& row, uint64_t) { progress.FileStarted(row.Name); };
    session.OnProgress = [&](uint64_t done, uint64_t size) { progress.Advance(done, size); };
    session.OnWaiting = [&](const TVerifyRow& head, uint64_t read) { progress.Overall(head.Name, read); };
    const TListOutcome outcome = session.Run(path);
    // A list that could not be read fails with its system error, before any closing warning.
    if (outcome.State != TListOutcome::TState::Read) {
      Output_.Message(QStringLiteral("%1: %2").arg(ShellQuoted(path), SystemText(outcome.SystemError)));
      return false;
    }
    // A list with no entries fails without the closing warnings.
    if (outcome.Entries == 0) {
      Output_.Message(QStringLiteral("%1: no properly formatted checksum lines found").arg(counts.Shown));
      return false;
    }
    Close(counts);
    // A list passes only if at least one file was read, none mismatched or was unreadable, and,
    // under Strict, every line was understood. E.g. with IgnoreMissing and every file missing,
    // Read stays 0 and the list fails.
    return counts.Read > 0 && counts.Mismatched == 0 && counts.Unreadable == 0 &&
           (counts.Unparsed == 0 || !Options_.Strict);
  }

  // Puts each row into the counts and prints its result. The cases also decide which rows add a
  // message of their own.
  void Report(const TVerifyRow& row, TListCounts& counts) {
    switch (row.Status) {
      case TVerifyStatus::NotUnderstood: {
        ++counts.Unparsed;
        if (!Options_.Warn) return;
        // A line naming a type of no table of ours says so, rather than calling its form wrong.
        const QString what = row.UnknownType.isEmpty()
                                 ? QStringLiteral("improperly formatted checksum line")
                                 : QStringLiteral("unknown digest type \"%1\"").arg(row.UnknownType);
        Output_.Message(QStringLiteral("%1: %2: %3").arg(counts.Shown, QString::number(row.LineNumber), what));
        return;
      }
      case TVerifyStatus::New:
      case TVerifyStatus::Moved:
        return;  // an audit's rows, never a session's
      case TVerifyStatus::Missing:
        // With IgnoreMissing, a missing file is neither counted nor shown; otherwise it counts as
        // unreadable.
        if (Options_.IgnoreMissing) return;
        [[fallthrough]];
      case TVerifyStatus::Unreadable:
      case TVerifyStatus::Skipped:
      case TVerifyStatus::Cancelled:
        ++counts.Unreadable;
        Output_.Message(QStringLiteral("%1: %2").arg(ShellQuoted(row.Name), Reason(row)));
        Result(row, UnreadableVerdict(), false);
        return;
      case TVerifyStatus::Failed:
        // A mismatch still counts as read, since the file was read and only its digest differs.
        ++counts.Read;
        ++counts.Mismatched;
        Result(row, FailedVerdict(), false);
        return;
      case TVerifyStatus::Ok:
        ++counts.Read;
        // Verbose puts the row's note after OK, e.g. "OK (note)"; otherwise the session's own
        // verdict is shown.
        Result(row, Options_.Verbose && !row.Note.isEmpty() ? QStringLiteral("OK (%1)").arg(row.Note) : row.Verdict,
               true);
        return;
    }
  }

  // The first that applies: not a regular file, the system error's text, or the session's detail.
  static QString Reason(const TVerifyRow& row) {
    if (row.NotRegular) return QStringLiteral("not a regular file");
    if (row.SystemError != 0) return SystemText(row.SystemError);
    return row.Detail;
  }

  void Result(const TVerifyRow& row, const QString& verdict, bool ok) {
    // Status prints no result line at all, while Quiet drops only the OK ones.
    if (Options_.Status || (ok && Options_.Quiet)) return;
    if (!Options_.Json) {
      Output_.Line(VerifyReportLine(row.Name, verdict));
      return;
    }
    // With no matched type, the first candidate type is named. With neither, the type stays htNone
    // and its field is left out, because Add drops empty values.
    const THashType type = row.Matched != htNone ? row.Matched
                           : row.Candidates != 0 ? *HashTypesIn(row.Candidates).begin() : htNone;
    // Fields with empty values, such as a missing expected digest, are left out of the object.
    Output_.Line(TJsonLine()
                     .Add("name", row.Name)
                     .Add("verdict", verdict)
                     .Add("type", type != htNone ? HashTypeToName(type) : QString())
                     .Add("expected", row.Expected)
                     .Add("actual", ApplyDigestCase(row.Computed, false))
                     .Text());
  }

  // Prints the closing warnings of one list, each only when its count is above zero; Status prints
  // none.
  void Close(const TListCounts& counts) {
    if (Options_.Status) return;
    if (counts.Unparsed > 0)
      Output_.Message(QStringLiteral("WARNING: %1 improperly formatted")
                          .arg(Plural(counts.Unparsed, "line is", "lines are")));
    if (counts.Unreadable > 0)
      Output_.Message(QStringLiteral("WARNING: %1 could not be read")
                          .arg(Plural(counts.Unreadable, "listed file", "listed files")));
    if (counts.Mismatched > 0)
      Output_.Message(QStringLiteral("WARNING: %1 did NOT match")
                          .arg(Plural(counts.Mismatched, "computed checksum", "computed checksums")));
    // Under IgnoreMissing, a list of only missing files would print nothing else, so this line
    // tells why it fails.
    if (Options_.IgnoreMissing && counts.Read == 0)
      Output_.Message(QStringLiteral("%1: no file was verified").arg(counts.Shown));
  }

  const TCliOptions& Options_;
  TCliOutput& Output_;
};

}  // namespace

int RunVerifying(const TCliOptions& options, TCliOutput& output) { return TVerifyRun(options, output).Run(); }
