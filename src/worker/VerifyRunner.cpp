/*
 * Checks the files named in a checksum list against their listed digests on a thread of its own,
 * handing the results to the window as rows. Run reads and parses the list, finds each named file
 * and sums the sizes for the byte total, then hashes the files one at a time, slotting unparsed
 * lines in by line number. Rows and progress are shared under Mutex_: Push appends, the window
 * drains with TakeRows and reads Progress. Cancel_ ends the run, while Skip_ ends only the file
 * being hashed.
 */
#include "worker/VerifyRunner.h"

#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/HashList.h"
#include "i18n/ResourceStrings.h"
#include "output/ChecksumFile.h"
#include "output/VerifyReport.h"
#include "util/PathCodec.h"
#include "util/TextFormat.h"
#include "reader/FileReader.h"

namespace {

QString SystemText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// The first of the paths a listed name may be at that exists, with its size;
// empty when there is none.
QString FindListed(const QStringList& paths, uint64_t& size) {
  // Stat follows links; a path that exists but is not a regular file is still chosen, with size 0
  // so it adds nothing to the byte total.
  for (const QString& path : paths) {
    struct stat info {};
    if (::stat(EncodePath(path).constData(), &info) != 0) continue;
    size = S_ISREG(info.st_mode) ? uint64_t(info.st_size) : 0;
    return path;
  }
  return {};
}

struct TPlannedFile {
  QString Path;  // empty: missing
  uint64_t Size = 0;
};

QString FailureText(const TReadResult& result) {
  // A not-regular-file outcome has its own text, then the reader's own words are used, then the
  // system's text for the error, then a generic one.
  if (result.Outcome == TReadOutcome::NotRegularFile) return RS(rs::fverify_snotregularfile);
  if (!result.ErrorText.isEmpty()) return result.ErrorText;
  return result.SystemError != 0 ? SystemText(result.SystemError) : RS(rs::fverify_sreadfailed);
}

}  // namespace

TVerifyRunner::TVerifyRunner(QObject* parent) : QObject(parent) {}

TVerifyRunner::~TVerifyRunner() { Join(); }

void TVerifyRunner::Join() {
  // Setting Cancel_ first makes a running Run stop at its next check, so the join does not wait
  // for the rest of the list.
  Cancel_ = true;
  if (Thread_.joinable()) Thread_.join();
}

void TVerifyRunner::Start(const QString& listPath) {
  // The previous run ends before the reset below, so its thread no longer touches rows or
  // progress.
  Join();
  {
    std::lock_guard lock(Mutex_);
    Rows_.clear();
    RowsTaken_ = 0;
    Progress_ = TVerifyProgress();
  }
  Cancel_ = false;
  Skip_ = false;
  Running_ = true;
  Thread_ = std::thread([this, listPath] { Run(listPath); });
}

void TVerifyRunner::Cancel() { Cancel_ = true; }

std::vector<TVerifyRow> TVerifyRunner::TakeRows(size_t max) {
  std::lock_guard lock(Mutex_);
  // Moves out up to max rows from where the last take ended; once every row is taken the vector is
  // emptied, so 5 rows taken as 3 then 2 leave it empty rather than growing.
  const size_t count = std::min(max, Rows_.size() - RowsTaken_);
  std::vector<TVerifyRow> taken(std::make_move_iterator(Rows_.begin() + qsizetype(RowsTaken_)),
                                std::make_move_iterator(Rows_.begin() + qsizetype(RowsTaken_ + count)));
  RowsTaken_ += count;
  if (RowsTaken_ == Rows_.size()) {
    Rows_.clear();
    RowsTaken_ = 0;
  }
  return taken;
}

bool TVerifyRunner::HasRows() const {
  std::lock_guard lock(Mutex_);
  return RowsTaken_ < Rows_.size();
}

TVerifyProgress TVerifyRunner::Progress() const {
  std::lock_guard lock(Mutex_);
  TVerifyProgress progress = Progress_;
  const uint64_t current = CurrentDone_;
  progress.CurrentDone = current;
  // The current file's bytes, set by the reader's block hook, are added so the count moves during
  // a large file; Push zeroes them when its row arrives.
  progress.BytesDone += current;
  return progress;
}

void TVerifyRunner::Push(TVerifyRow row) {
  bool wasEmpty = false;
  {
    std::lock_guard lock(Mutex_);
    // RowsReady is emitted only when the queue goes from empty to non-empty, so one wake-up serves
    // a burst of rows.
    wasEmpty = RowsTaken_ == Rows_.size();
    // Unparsed lines become rows but not checked entries, so the counts and the current file are
    // left alone.
    if (row.Status != TVerifyStatus::NotUnderstood) {
      ++Progress_.Checked;
      Progress_.BytesDone += row.Size;
      Progress_.Current.clear();
      CurrentDone_ = 0;
    }
    Rows_.push_back(std::move(row));
  }
  if (wasEmpty) emit RowsReady();
}

// Opened without waiting (a FIFO would block) and refused unless regular, read
// in steps so that a cancel is seen.
bool TVerifyRunner::ReadList(const QString& path, QByteArray& data, QString& message) {
  const QString shown = QFileInfo(path).fileName();
  const int fd = ::open(EncodePath(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    message = RSFormat(rs::fverify_slistunreadable, {path, SystemText(errno)});
    return false;
  }
  struct stat info {};
  bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  if (!ok) message = RSFormat(rs::fverify_slistnotregular, {path});
  // Checked once from fstat and again in the loop, as the file may grow while it is read.
  if (ok && info.st_size > MaxListBytes) {
    message = RSFormat(rs::fverify_slisttoolarge, {shown, FormatFileSize(info.st_size), FormatFileSize(MaxListBytes)});
    ok = false;
  }
  constexpr qsizetype Step = 1 << 20;
  while (ok && !Cancel_) {
    const qsizetype used = data.size();
    if (used > MaxListBytes) {
      message = RSFormat(rs::fverify_slisttoolarge, {shown, FormatFileSize(used), FormatFileSize(MaxListBytes)});
      ok = false;
      break;
    }
    data.resize(used + Step);
    const ssize_t got = ::read(fd, data.data() + used, Step);
    // Cut back to what the read gave; a read cut by a signal adds nothing and loops.
    data.resize(used + std::max<qsizetype>(got, 0));
    if (got == 0) break;
    if (got < 0 && errno != EINTR) {
      message = RSFormat(rs::fverify_slistunreadable, {path, SystemText(errno)});
      ok = false;
    }
  }
  ::close(fd);
  // A cancel returns false with message empty, so Run ends without ListFailed.
  return ok && !Cancel_;
}

void TVerifyRunner::Run(QString listPath) {
  QByteArray data;
  QString message;
  const QString shown = QFileInfo(listPath).fileName();
  TChecksumList list;
  if (ReadList(listPath, data, message)) {
    list = ParseChecksumText(data, 0, HashTypeFromChecksumFileName(listPath));
    // With no entries, the message tells apart a binary list (a NUL byte), a blank one, and text
    // with no checksum lines.
    if (!list.Entries.empty())
      ;
    else if (data.contains('\0'))
      message = RSFormat(rs::fverify_slistbinary, {shown});
    else if (data.trimmed().isEmpty())
      message = RSFormat(rs::fverify_slistempty, {shown});
    else
      message = RSFormat(rs::fverify_slistnolines, {shown});
  }
  data = QByteArray();
  if (!message.isEmpty()) emit ListFailed(message);
  // A failed or cancelled list ends the run with no rows; Finished carries whether it was
  // cancelled.
  if (!message.isEmpty() || Cancel_) {
    Running_ = false;
    emit Finished(bool(Cancel_));
    return;
  }

  const QString folder = ChecksumListFolder(listPath);
  std::vector<TPlannedFile> plan(list.Entries.size());
  uint64_t total = 0;
  // Planned before hashing so BytesTotal is known from the first file; a cancel cuts it short, and
  // the loop below then ends at once too.
  for (size_t i = 0; i < plan.size() && !Cancel_; ++i) {
    plan[i].Path = FindListed(ListedFilePaths(list.Entries[i].Name, folder), plan[i].Size);
    total += plan[i].Size;
  }
  {
    std::lock_guard lock(Mutex_);
    Progress_.Entries = int(list.Entries.size());
    Progress_.BytesTotal = total;
  }

  TFileReader reader;
  // Skip_ is reset before each file, so it ends only that file's read.
  reader.StopRequested = [this] { return Cancel_ || Skip_; };
  reader.OnBlock = [this](uint64_t done, uint64_t) { CurrentDone_ = done; };
  auto unparsed = list.Unparsed.begin();
  for (size_t i = 0; i < list.Entries.size() && !Cancel_; ++i) {
    const TChecksumEntry& entry = list.Entries[i];
    // Unparsed lines that come before this entry are pushed first, so rows keep the list's line
    // order.
    for (; unparsed != list.Unparsed.end() && unparsed->LineNumber < entry.LineNumber; ++unparsed)
      Push({unparsed->LineNumber, TVerifyStatus::NotUnderstood, unparsed->Text, 0, htNone, {}, {}, {}, {}, 0});
    TVerifyRow row{entry.LineNumber, TVerifyStatus::Missing, entry.Name, entry.Candidates, htNone, entry.Digest,
                   {}, UnreadableVerdict(), {}, 0};
    if (!plan[i].Path.isEmpty()) {
      {
        std::lock_guard lock(Mutex_);
        Progress_.Current = entry.Name;
        Progress_.CurrentLine = entry.LineNumber;
        Progress_.CurrentSize = plan[i].Size;
        Progress_.CurrentCandidates = entry.Candidates;
        Progress_.CurrentExpected = entry.Digest;
      }
      Skip_ = false;
      THashList digests;
      const TReadResult result = reader.Hash(plan[i].Path, entry.Candidates, digests);
      row.Size = result.Bytes;
      if (result.Ok()) {
        const QString verdict = VerifyVerdict(entry, digests, OtherDigestForms(reader.Lanes().List(), entry.Candidates),
                                              &row.Matched);
        row.Status = verdict.isEmpty() ? TVerifyStatus::Failed : TVerifyStatus::Ok;
        row.Verdict = verdict.isEmpty() ? FailedVerdict() : verdict;
        // The digest shown is of the matching type, or of the first candidate when none matched.
        row.Computed = digests.GetHash(row.Matched != htNone ? row.Matched : *HashTypesIn(entry.Candidates).begin());
        row.Detail.clear();
      } else if (result.Outcome == TReadOutcome::Stopped) {
        // A stop by Cancel ends the loop after this row.
        row.Status = Cancel_ ? TVerifyStatus::Cancelled : TVerifyStatus::Skipped;
        row.Verdict.clear();
        row.Detail.clear();
      } else {
        row.Status = TVerifyStatus::Unreadable;
        row.Detail = FailureText(result);
      }
    }
    Push(std::move(row));
  }
  for (; !Cancel_ && unparsed != list.Unparsed.end(); ++unparsed)
    Push({unparsed->LineNumber, TVerifyStatus::NotUnderstood, unparsed->Text, 0, htNone, {}, {}, {}, {}, 0});
  Running_ = false;
  emit Finished(bool(Cancel_));
}
