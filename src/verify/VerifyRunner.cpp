#include "verify/VerifyRunner.h"

#include <QFileInfo>
#include <cstring>

#include "i18n/ResourceStrings.h"
#include "util/TextFormat.h"
#include "verify/VerifySession.h"

namespace {
QString SystemText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }
}  // namespace

TVerifyRunner::TVerifyRunner(QObject* parent) : QObject(parent) {}

TVerifyRunner::~TVerifyRunner() { Join(); }

void TVerifyRunner::Join() {
  Cancel_ = true;
  if (Thread_.joinable()) Thread_.join();
}

void TVerifyRunner::Start(const QString& listPath) {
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
  progress.BytesDone += current;
  return progress;
}

void TVerifyRunner::Push(TVerifyRow row) {
  bool wasEmpty = false;
  {
    std::lock_guard lock(Mutex_);
    wasEmpty = RowsTaken_ == Rows_.size();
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

namespace {

// Why the list gave no rows, in the window's words; empty when it did.
QString ListMessage(const QString& path, const TListOutcome& outcome) {
  using TState = TListOutcome::TState;
  const QString shown = QFileInfo(path).fileName();
  switch (outcome.State) {
    case TState::OpenFailed:
    case TState::ReadFailed:
      return RSFormat(rs::fverify_slistunreadable, {path, SystemText(outcome.SystemError)});
    case TState::NotRegular:
      return RSFormat(rs::fverify_slistnotregular, {path});
    case TState::TooLarge:
      return RSFormat(rs::fverify_slisttoolarge, {shown, FormatFileSize(outcome.Size),
                                                  FormatFileSize(TVerifyRunner::MaxListBytes)});
    case TState::Cancelled:
      return {};
    case TState::Read:
      break;
  }
  if (outcome.Entries > 0) return {};
  if (outcome.Binary) return RSFormat(rs::fverify_slistbinary, {shown});
  if (!outcome.AnyLine) return RSFormat(rs::fverify_slistempty, {shown});
  return RSFormat(rs::fverify_slistnolines, {shown});
}

}  // namespace

void TVerifyRunner::Run(QString listPath) {
  TVerifyOptions options;
  options.Lookup = TLookupOrder::ListFolderFirst;
  options.RegularListOnly = true;
  options.MaxListBytes = MaxListBytes;
  TVerifySession session(options);
  session.StopRequested = [this] { return Cancel_.load(); };
  session.SkipRequested = [this] { return Skip_.load(); };
  int entries = 0;
  uint64_t bytes = 0;
  session.Survey(listPath, entries, bytes);
  {
    std::lock_guard lock(Mutex_);
    Progress_.Entries = entries;
    Progress_.BytesTotal = bytes;
  }
  session.OnFileStarted = [this](const TVerifyRow& row, uint64_t size) {
    Skip_ = false;
    CurrentDone_ = 0;
    std::lock_guard lock(Mutex_);
    Progress_.Current = row.Name;
    Progress_.CurrentLine = row.LineNumber;
    Progress_.CurrentSize = size;
    Progress_.CurrentCandidates = row.Candidates;
    Progress_.CurrentExpected = row.Expected;
  };
  session.OnProgress = [this](uint64_t done, uint64_t) { CurrentDone_ = done; };
  // Lines not understood wait for the first one understood: a list without
  // any gives its message and no rows.
  std::vector<TVerifyRow> held;
  bool understood = false;
  session.OnRow = [&](TVerifyRow& row) {
    if (!understood && row.Status == TVerifyStatus::NotUnderstood) {
      held.push_back(std::move(row));
      return;
    }
    understood = true;
    for (TVerifyRow& early : held) Push(std::move(early));
    held.clear();
    Push(std::move(row));
  };
  const TListOutcome outcome = session.Run(listPath);
  const QString message = ListMessage(listPath, outcome);
  if (!message.isEmpty()) emit ListFailed(message);
  Running_ = false;
  emit Finished(bool(Cancel_));
}
