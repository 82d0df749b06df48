#include "verify/VerifyRunner.h"

#include <QFileInfo>
#include <cstring>
#include <functional>
#include <unordered_map>

#include "i18n/ResourceStrings.h"
#include "reader/DigestLanes.h"
#include "util/TextFormat.h"
#include "verify/Audit.h"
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

void TVerifyRunner::Start(const QString& listPath) { Begin(listPath, false); }

void TVerifyRunner::StartAudit(const QString& listPath) { Begin(listPath, true); }

void TVerifyRunner::Begin(const QString& listPath, bool audit) {
  Join();
  {
    std::lock_guard lock(Mutex_);
    Rows_.clear();
    RowsTaken_ = 0;
    Progress_ = TVerifyProgress();
    Update_ = TListUpdate();
  }
  Cancel_ = false;
  Skip_ = false;
  Running_ = true;
  Auditing_ = audit;
  Thread_ = std::thread([this, listPath, audit] { audit ? RunAudit(listPath) : Run(listPath); });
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

TListUpdate TVerifyRunner::Update() const {
  std::lock_guard lock(Mutex_);
  return Update_;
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
    if (row.Status != TVerifyStatus::NotUnderstood && row.LineNumber > 0) {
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

// Lines not understood wait for the first one understood: a list without
// any gives its message and no rows.
class TEarlyLines {
 public:
  explicit TEarlyLines(std::function<void(TVerifyRow)> push) : Push_(std::move(push)) {}
  void operator()(TVerifyRow& row) {
    if (!Understood_ && row.Status == TVerifyStatus::NotUnderstood) {
      Held_.push_back(std::move(row));
      return;
    }
    Understood_ = true;
    for (TVerifyRow& early : Held_) Push_(std::move(early));
    Held_.clear();
    Push_(std::move(row));
  }

 private:
  std::function<void(TVerifyRow)> Push_;
  std::vector<TVerifyRow> Held_;
  bool Understood_ = false;
};

// The window's rules for a list that an audit reads: a regular file of at most MaxListBytes.
TListOutcome ListRefused(const QString& path) {
  TListOutcome outcome;
  const QFileInfo list(path);
  if (list.exists() && !list.isFile()) outcome.State = TListOutcome::TState::NotRegular;
  if (list.isFile() && list.size() > TVerifyRunner::MaxListBytes) {
    outcome.State = TListOutcome::TState::TooLarge;
    outcome.Size = list.size();
  }
  return outcome;
}

// The window's row of an audit's MOVED, MISSING or unlisted file; listed is
// the session's row of its entry, if it has one.
TVerifyRow WindowRow(const TAuditRow& row, const TVerifyRow* listed) {
  TVerifyRow shown;
  if (listed != nullptr) shown = *listed;
  shown.Name = row.Name;
  if (row.Category == TAuditCategory::Moved) {
    shown.Status = TVerifyStatus::Moved;
    shown.NewName = row.NewName;
  } else if (row.Category == TAuditCategory::New) {
    shown.Status = TVerifyStatus::New;
  } else if (row.Category == TAuditCategory::Unreadable) {
    shown.Status = TVerifyStatus::Unreadable;
    shown.Detail = row.Detail;
  }
  if (!row.Actual.isEmpty()) {
    shown.Matched = row.Type;
    shown.Computed = row.Actual;
  }
  return shown;
}

}  // namespace

void TVerifyRunner::Watch(TVerifySession& session, const QString& listPath) {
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
  // Several files read at once: what all have read beyond the rows already in.
  session.OnWaiting = [this](const TVerifyRow&, uint64_t bytesRead) {
    std::lock_guard lock(Mutex_);
    CurrentDone_ = bytesRead > Progress_.BytesDone ? bytesRead - Progress_.BytesDone : 0;
  };
}

void TVerifyRunner::Finish(const QString& listPath, const TListOutcome& outcome) {
  const QString message = ListMessage(listPath, outcome);
  if (!message.isEmpty()) emit ListFailed(message);
  Running_ = false;
  emit Finished(bool(Cancel_));
}

void TVerifyRunner::Run(QString listPath) {
  TVerifyOptions options;
  options.Lookup = TLookupOrder::ListFolderFirst;
  options.RegularListOnly = true;
  options.MaxListBytes = MaxListBytes;
  TVerifySession session(options);
  Watch(session, listPath);
  TEarlyLines early([this](TVerifyRow row) { Push(std::move(row)); });
  session.OnRow = [&early](TVerifyRow& row) { early(row); };
  Finish(listPath, session.Run(listPath));
}

void TVerifyRunner::RunAudit(QString listPath) {
  TListOutcome outcome = ListRefused(listPath);
  if (outcome.State != TListOutcome::TState::Read) return Finish(listPath, outcome);
  TAuditOptions options;
  options.DigestNew = true;
  // As many files at once as digrexsum --audit reads: a tree of small files is read
  // at the pace of the cores, not of one thread's hand-offs.
  options.Jobs = TDigestLanes::DefaultThreadCount();
  TAudit audit(options);
  // A list without a line understood gets its message, not a folder of NEW files.
  bool understood = false;
  audit.StopRequested = [this, &understood] { return Cancel_ || !understood; };
  TEarlyLines early([this](TVerifyRow row) { Push(std::move(row)); });
  // The session's own rows carry more than the audit's (skipped, cancelled,
  // the types a digest may be of): a listed file's row is the session's.
  TVerifyRow* listed = nullptr;
  std::unordered_map<int, TVerifyRow> missing;
  int checked = 0;
  int entries = 0;
  audit.OnSession = [&](TVerifySession& session) {
    Watch(session, listPath);
    entries = Progress().Entries;
    session.OnRow = [&, audited = std::move(session.OnRow)](TVerifyRow& row) {
      if (row.Status == TVerifyStatus::NotUnderstood) return early(row);
      understood = true;
      if (++checked == entries) {
        std::lock_guard lock(Mutex_);
        Progress_.Walking = true;
      }
      if (row.Status == TVerifyStatus::Missing) missing.emplace(row.LineNumber, row);
      listed = &row;
      audited(row);  // gives the audit's row of it at once, unless it is missing
      listed = nullptr;
    };
  };
  audit.OnRow = [&](const TAuditRow& row) {
    {
      std::lock_guard lock(Mutex_);
      Update_.Take(row);
    }
    if (listed != nullptr) return early(*listed);
    const auto found = missing.find(row.LineNumber);
    TVerifyRow shown = WindowRow(row, found != missing.end() ? &found->second : nullptr);
    if (found != missing.end()) missing.erase(found);
    early(shown);
  };
  outcome = audit.Run(listPath);
  if (outcome.State == TListOutcome::TState::Cancelled && !Cancel_) outcome.State = TListOutcome::TState::Read;
  Finish(listPath, outcome);
}
