#include "worker/FolderWalker.h"

#include <pthread.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QEvent>
#include <cerrno>
#include <cstring>

#include "util/FolderWalk.h"
#include "util/PathCodec.h"
#include "worker/WorkerEvent.h"

// A batch on its way to the receiving thread.
class TFolderWalker::TBatchEvent final : public QEvent {
 public:
  TBatchEvent(TBatch batch, uint64_t generation)
      : QEvent(EventType()), Batch(std::move(batch)), Generation(generation) {}
  // Never delivered (the walker is gone first), it is freed on the receiving thread.
  ~TBatchEvent() override { WorkerEventSync::Acquire(); }
  static QEvent::Type EventType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
  }
  const TBatch Batch;
  const uint64_t Generation;
};

namespace {
QString SystemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }
}  // namespace

TPathKind ClassifyPath(const QString& path, int* error) {
  if (error) *error = 0;
  // The path's own bytes: a name that is not UTF-8 is still found (PathCodec.h).
  struct stat info {};
  if (path.isEmpty()) return TPathKind::Missing;
  if (::stat(EncodePath(path).constData(), &info) != 0) {
    if (error) *error = errno;
    return TPathKind::Missing;
  }
  if (S_ISREG(info.st_mode)) return TPathKind::File;
  if (S_ISDIR(info.st_mode)) return TPathKind::Folder;
  return TPathKind::Missing;
}

TFolderWalker::TFolderWalker(QObject* parent) : QObject(parent), Thread_([this] { Run(); }) {}

TFolderWalker::~TFolderWalker() {
  {
    std::lock_guard<std::mutex> lock(Lock_);
    Stop_ = true;
    ++Generation_;
  }
  Signal_.notify_all();
  Thread_.join();
}

void TFolderWalker::Add(const QString& path) {
  ++Outstanding_;
  {
    std::lock_guard<std::mutex> lock(Lock_);
    Jobs_.push_back({path, Generation_.load()});
  }
  Signal_.notify_all();
}

void TFolderWalker::Cancel() {
  {
    std::lock_guard<std::mutex> lock(Lock_);
    Jobs_.clear();
    ++Generation_;
  }
  Signal_.notify_all();
  Outstanding_ = 0;
}

bool TFolderWalker::Cancelled(uint64_t generation) const { return Generation_.load() != generation; }

void TFolderWalker::Run() {
  pthread_setname_np(pthread_self(), "digrex-walker");  // for top -H, perf and debuggers
  TBatch batch;
  uint64_t generation = 0;  // of the paths in batch
  for (;;) {
    TJob job;
    {
      std::unique_lock<std::mutex> lock(Lock_);
      if (Jobs_.empty() && !batch.Empty()) {
        // Nothing more to walk for now: what was gathered goes to the receiver.
        lock.unlock();
        HandOver(batch, generation);
        continue;
      }
      Signal_.wait(lock, [this] { return Stop_ || !Jobs_.empty(); });
      if (Stop_) return;
      job = std::move(Jobs_.front());
      Jobs_.pop_front();
    }
    if (job.Generation != generation) {
      batch.Clear();  // what is left of cancelled paths
      generation = job.Generation;
    }
    RunJob(job, batch);
  }
}

void TFolderWalker::RunJob(const TJob& job, TBatch& batch) {
  const auto append = [&](const QString& file) {
    if (batch.Files.isEmpty()) batch.Since = std::chrono::steady_clock::now();
    batch.Files.append(file);
  };
  int error = 0;
  switch (ClassifyPath(job.Path, &error)) {
    case TPathKind::File:
      append(job.Path);
      break;
    case TPathKind::Missing:
      if (error != 0 && error != ENOENT) batch.Unreadable.append({job.Path, SystemReason(error)});
      else batch.Missing = job.Path;
      ++batch.Completed;
      HandOver(batch, job.Generation);  // the next path's files come after the message
      return;
    case TPathKind::Folder:
      WalkFolder(
          job.Path,
          [&](const QString& file) {
            append(file);
            if (batch.Files.size() >= BatchSize || (Due(batch) && !Busy())) HandOver(batch, job.Generation);
          },
          [&](const QString& folder, int reason) { batch.Unreadable.append({folder, SystemReason(reason)}); },
          [&] { return Cancelled(job.Generation); });
      break;
  }
  ++batch.Completed;
}

bool TFolderWalker::Due(const TBatch& batch) {
  return std::chrono::steady_clock::now() - batch.Since >= std::chrono::milliseconds(FlushIntervalMs);
}

bool TFolderWalker::Busy() const {
  std::lock_guard<std::mutex> lock(Lock_);
  return InFlight_;
}

bool TFolderWalker::HandOver(TBatch& batch, uint64_t generation) {
  TBatch sent = std::move(batch);
  batch.Clear();
  {
    std::unique_lock<std::mutex> lock(Lock_);
    Signal_.wait(lock, [&] { return !InFlight_ || Cancelled(generation); });
    if (Cancelled(generation)) return false;
    InFlight_ = true;
  }
  auto* event = new TBatchEvent(std::move(sent), generation);  // the receiving thread frees it
  // Qt hands the event over with locks ThreadSanitizer cannot see; the token tells it.
  WorkerEventSync::Release();
  QCoreApplication::postEvent(this, event);
  return true;
}

bool TFolderWalker::event(QEvent* event) {
  if (event->type() != TBatchEvent::EventType()) return QObject::event(event);
  WorkerEventSync::Acquire();
  const auto* batch = static_cast<const TBatchEvent*>(event);
  Receive(batch->Batch, batch->Generation);
  return true;
}

void TFolderWalker::Receive(const TBatch& batch, uint64_t generation) {
  // A slot may cancel, or add new paths, at any point: each step asks again.
  if (!Cancelled(generation) && !batch.Files.isEmpty()) emit FilesFound(batch.Files);
  for (const auto& [path, reason] : batch.Unreadable)
    if (!Cancelled(generation)) emit Unreadable(path, reason);
  if (!Cancelled(generation) && batch.Missing) emit NotFound(*batch.Missing);
  if (!Cancelled(generation) && batch.Completed > 0) {
    Outstanding_ -= batch.Completed;
    if (Outstanding_ == 0) emit Finished();
  }
  // Released only now, so that whatever the slots posted runs before the next batch.
  {
    std::lock_guard<std::mutex> lock(Lock_);
    InFlight_ = false;
  }
  Signal_.notify_all();
}
