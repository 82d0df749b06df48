// Verifying: every file listed in the checksum files, each read once for all
// the types its line may be of. Results and warnings follow coreutils' sums.
#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

#include "cli/DigrexSum.h"
#include "cli/FileJobs.h"
#include "output/ChecksumFile.h"
#include "output/VerifyReport.h"
#include "util/PathCodec.h"

namespace {

// What one checksum file came to, for its closing warnings.
struct TListCounts {
  QString Shown;
  int Unparsed = 0;
  int Mismatched = 0;
  int Unreadable = 0;
  int Read = 0;
};

QString Plural(int n, const char* one, const char* many) {
  return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
}

class TVerifyRun {
 public:
  TVerifyRun(const TCliOptions& options, TCliOutput& output)
      : Options_(options), Output_(output), Jobs_(options.JobCount(), output.Progress()) {}

  int Run() {
    for (const QString& path : Options_.Paths) CheckList(path);
    Jobs_.Finish();
    if (!Options_.Status)
      Output_.Message(QStringLiteral("%1 OK, %2 failed, %3 missing, %4 unparsed")
                          .arg(Passed_)
                          .arg(Mismatched_)
                          .arg(Missing_)
                          .arg(Unparsed_));
    const bool allFine = Passed_ > 0 && Mismatched_ == 0 && Missing_ == 0 && !ListFailed_ &&
                         (Unparsed_ == 0 || !Options_.Strict);
    return allFine ? ceOk : ceFailed;
  }

 private:
  // A problem with a checksum file itself: told even with --status.
  void ListProblem(const QString& message) {
    Jobs_.Then([this, message] {
      Output_.Message(message);
      ListFailed_ = true;
    });
  }

  bool ReadList(const QString& path, QByteArray& data) {
    QFile file;
    bool opened = false;
    QString openError;
    if (path == QLatin1String("-")) {
      opened = file.open(stdin, QIODevice::ReadOnly);
    } else {
      // By its own bytes (PathCodec.h); QFile would re-encode the name and miss one that is not UTF-8.
      const int fd = ::open(EncodePath(path).constData(), O_RDONLY | O_CLOEXEC);
      if (fd < 0) openError = QString::fromLocal8Bit(std::strerror(errno));
      opened = fd >= 0 && file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
      if (fd >= 0 && !opened) ::close(fd);
    }
    if (opened) data = file.readAll();
    if (opened && file.error() == QFileDevice::NoError) return true;
    ListProblem(QStringLiteral("%1: %2").arg(path, openError.isEmpty() ? file.errorString() : openError));
    return false;
  }

  void CheckList(const QString& path) {
    const bool standardInput = path == QLatin1String("-");
    QByteArray data;
    if (!ReadList(path, data)) return;
    const TChecksumList list =
        ParseChecksumText(data, Options_.Algorithms, standardInput ? htNone : HashTypeFromChecksumFileName(path));
    auto counts = std::make_shared<TListCounts>();
    counts->Shown = standardInput ? QStringLiteral("standard input") : path;
    counts->Unparsed = int(list.Unparsed.size());
    Unparsed_ += counts->Unparsed;
    if (list.Entries.empty()) {
      ListProblem(QStringLiteral("%1: no properly formatted checksum lines found").arg(counts->Shown));
      return;
    }
    const QString folder = ChecksumListFolder(path);
    auto unparsed = list.Unparsed.begin();
    for (const TChecksumEntry& entry : list.Entries) {
      for (; unparsed != list.Unparsed.end() && unparsed->LineNumber < entry.LineNumber; ++unparsed)
        WarnUnparsed(*counts, unparsed->LineNumber);
      TFileJob job;
      job.Paths = ListedFilePaths(entry.Name, folder);
      job.Types = entry.Candidates;
      Jobs_.Submit(std::move(job), [this, entry, counts](const TFileJob& done) { CheckEntry(entry, done, *counts); });
    }
    for (; unparsed != list.Unparsed.end(); ++unparsed) WarnUnparsed(*counts, unparsed->LineNumber);
    Jobs_.Then([this, counts] { CloseList(*counts); });
  }

  void WarnUnparsed(const TListCounts& counts, int lineNumber) {
    if (!Options_.Warn) return;
    const QString message =
        QStringLiteral("%1: %2: improperly formatted checksum line").arg(counts.Shown).arg(lineNumber);
    Jobs_.Then([this, message] { Output_.Message(message); });
  }

  void CloseList(const TListCounts& counts) {
    if (counts.Unparsed > 0 && (!Options_.Status || Options_.Warn))
      Output_.Message(QStringLiteral("WARNING: %1 improperly formatted")
                          .arg(Plural(counts.Unparsed, "line is", "lines are")));
    if (!Options_.Status && counts.Unreadable > 0)
      Output_.Message(QStringLiteral("WARNING: %1 could not be read")
                          .arg(Plural(counts.Unreadable, "listed file", "listed files")));
    if (!Options_.Status && counts.Mismatched > 0)
      Output_.Message(QStringLiteral("WARNING: %1 did NOT match")
                          .arg(Plural(counts.Mismatched, "computed checksum", "computed checksums")));
    if (Options_.IgnoreMissing && counts.Read == 0) {
      if (!Options_.Status) Output_.Message(QStringLiteral("%1: no file was verified").arg(counts.Shown));
      ListFailed_ = true;
    }
  }

  void CheckEntry(const TChecksumEntry& entry, const TFileJob& job, TListCounts& counts) {
    if (!job.Result.Ok()) {
      if (Options_.IgnoreMissing && job.Result.SystemError == ENOENT) return;
      ++Missing_;
      ++counts.Unreadable;
      if (!Options_.Status) Output_.Message(QStringLiteral("%1: %2").arg(entry.Name, job.Result.Reason()));
      Result(entry.Name, UnreadableVerdict(), false);
      return;
    }
    ++counts.Read;
    const QString verdict = VerifyVerdict(entry, job.Digests, job.OtherForms);
    if (verdict.isEmpty()) {
      ++Mismatched_;
      ++counts.Mismatched;
      Result(entry.Name, FailedVerdict(), false);
      return;
    }
    ++Passed_;
    Result(entry.Name, verdict, true);
  }

  void Result(const QString& name, const QString& verdict, bool ok) {
    if (Options_.Status || (ok && Options_.Quiet)) return;
    Output_.Line(VerifyReportLine(name, verdict));
  }

  const TCliOptions& Options_;
  TCliOutput& Output_;
  TFileJobs Jobs_;
  int Passed_ = 0;
  int Mismatched_ = 0;
  int Missing_ = 0;
  int Unparsed_ = 0;
  bool ListFailed_ = false;
};

}  // namespace

int RunVerifying(const TCliOptions& options, TCliOutput& output) { return TVerifyRun(options, output).Run(); }
