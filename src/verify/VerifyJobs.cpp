#include "verify/VerifyJobs.h"

#include <chrono>

#include "verify/ListedFile.h"
#include "verify/VerifySession.h"
#include "reader/FileReader.h"
#include "reader/ReaderThread.h"

namespace {
constexpr auto RedrawEvery = std::chrono::milliseconds(200);
// How often a skip or a stop is looked for while the file at the head is awaited.
constexpr auto PollEvery = std::chrono::milliseconds(20);
}

struct TVerifyJobs::TSlot {
  TChecksumEntry Entry;
  QString Path;
  TVerifyRow Row;  // its Size and results are the worker's while it reads
  uint64_t Size = 0;  // as listed, before the read
  bool Done = false;  // guarded by Mutex_ while a worker may hold the slot
  std::atomic<bool> Skip{false};  // a skip came while it was awaited at the head
};

TVerifyJobs::TVerifyJobs(TVerifySession& owner, unsigned jobs, bool readSpecial)
    : Owner_(owner), JobCount_(std::max(1u, jobs)), ReadSpecial_(readSpecial) {}

TVerifyJobs::~TVerifyJobs() { Stop(); }

void TVerifyJobs::Stop() {
  {
    std::lock_guard lock(Mutex_);
    Stopping_ = true;
    Waiting_.clear();
  }
  WorkReady_.notify_all();
  for (std::thread& worker : Workers_) worker.join();
  Workers_.clear();
}

TReaderThread& TVerifyJobs::LocalReader() {
  if (!Reader_) {
    Reader_ = std::make_unique<TReaderThread>();
    Reader_->StopRequested = [this] {
      return (Owner_.StopRequested && Owner_.StopRequested()) || (Owner_.SkipRequested && Owner_.SkipRequested());
    };
    Reader_->OnBlock = [this](uint64_t done, uint64_t size) {
      if (Owner_.OnProgress) Owner_.OnProgress(done, size);
    };
  }
  return *Reader_;
}

void TVerifyJobs::Emit(TVerifyRow& row) {
  if (Owner_.OnRow) Owner_.OnRow(row);
}

void TVerifyJobs::Finished(TVerifyRow row) {
  if (InFlight_.empty()) {
    Emit(row);
    return;
  }
  auto slot = std::make_unique<TSlot>();
  slot->Row = std::move(row);
  slot->Done = true;
  Push(std::move(slot));
}

void TVerifyJobs::Read(TChecksumEntry entry, QString path, TVerifyRow row) {
  if (JobCount_ == 1) {
    if (Owner_.OnFileStarted) Owner_.OnFileStarted(row, row.Size);
    ReadListed(ReadingWith(LocalReader()), entry, path, ReadSpecial_, row);
    // A file stopped by the end of the run is a row of its own, cancelled.
    if (row.Status == TVerifyStatus::Skipped && Owner_.StopRequested && Owner_.StopRequested())
      row.Status = TVerifyStatus::Cancelled;
    Emit(row);
    return;
  }
  if (Workers_.empty())
    for (unsigned i = 0; i < JobCount_; ++i) Workers_.emplace_back([this] { WorkerBody(); });
  auto slot = std::make_unique<TSlot>();
  slot->Entry = std::move(entry);
  slot->Path = std::move(path);
  slot->Row = std::move(row);
  slot->Size = slot->Row.Size;
  {
    std::lock_guard lock(Mutex_);
    Waiting_.push_back(slot.get());
  }
  WorkReady_.notify_one();
  Push(std::move(slot));
}

void TVerifyJobs::Push(std::unique_ptr<TSlot> slot) {
  InFlight_.push_back(std::move(slot));
  EmitReady(Window);
}

// Hands out the finished rows at the head, waiting for the head while more than keep are in flight.
void TVerifyJobs::EmitReady(size_t keep) {
  while (!InFlight_.empty()) {
    TSlot& head = *InFlight_.front();
    {
      std::unique_lock lock(Mutex_);
      if (!head.Done && InFlight_.size() <= keep) return;
      // A front end that can skip is told of each file awaited at once, since that is
      // the one a skip then means (and one meant for the file before is forgotten).
      const bool skippable = bool(Owner_.SkipRequested);
      bool told = false;
      auto redrawn = std::chrono::steady_clock::now();
      while (!head.Done) {
        if (skippable && !told) {
          told = true;
          lock.unlock();
          if (Owner_.OnFileStarted) Owner_.OnFileStarted(head.Row, head.Size);
          lock.lock();
          continue;
        }
        // A stop is the caller's to act on (Abandon), even while a read hangs.
        if (Owner_.StopRequested && Owner_.StopRequested()) {
          StoppedAt_ = &head;
          return;
        }
        if (skippable && Owner_.SkipRequested()) head.Skip = true;
        SlotDone_.wait_for(lock, skippable || Owner_.StopRequested ? PollEvery : RedrawEvery);
        if (head.Done || !Owner_.OnWaiting || std::chrono::steady_clock::now() - redrawn < RedrawEvery) continue;
        redrawn = std::chrono::steady_clock::now();
        lock.unlock();
        if (!told && Owner_.OnFileStarted) Owner_.OnFileStarted(head.Row, head.Size);
        told = true;
        Owner_.OnWaiting(head.Row, ReadBytes_.load(std::memory_order_relaxed));
        lock.lock();
      }
    }
    const std::unique_ptr<TSlot> done = std::move(InFlight_.front());
    InFlight_.pop_front();
    Emit(done->Row);
  }
}

void TVerifyJobs::Drain() {
  EmitReady(0);
  // Stopped while a file was awaited: the rest go unseen.
  if (!InFlight_.empty()) Abandon();
}

void TVerifyJobs::Abandon() {
  Abandoned_ = true;
  Stop();
  // The file awaited when the run stopped has its row, cancelled, as with one job.
  if (StoppedAt_ != nullptr && !InFlight_.empty() && InFlight_.front().get() == StoppedAt_) {
    TVerifyRow& row = StoppedAt_->Row;
    if (row.Status == TVerifyStatus::Skipped) row.Status = TVerifyStatus::Cancelled;
    Emit(row);
  }
  StoppedAt_ = nullptr;
  InFlight_.clear();
}

void TVerifyJobs::WorkerBody() {
  std::atomic<const TSlot*> current{nullptr};
  uint64_t counted = 0;  // of the file being read
  const auto stop = [this, &current] {
    const TSlot* slot = current.load();
    return Abandoned_.load() || (slot != nullptr && slot->Skip.load());
  };
  const auto onBlock = [this, &counted](uint64_t done, uint64_t) {
    ReadBytes_.fetch_add(done - counted, std::memory_order_relaxed);
    counted = done;
  };
  // A front end that can skip reads on threads it can give up when a read never
  // returns (the window); digrexsum reads on the worker itself.
  if (Owner_.SkipRequested) {
    TReaderThread reader(1);
    reader.StopRequested = stop;
    reader.OnBlock = onBlock;
    Serve(ReadingWith(reader), current, counted);
  } else {
    TFileReader reader(1);
    reader.StopRequested = stop;
    reader.OnBlock = onBlock;
    Serve(ReadingWith(reader), current, counted);
  }
}

void TVerifyJobs::Serve(const TReadListed& read, std::atomic<const TSlot*>& current, uint64_t& counted) {
  std::unique_lock lock(Mutex_);
  for (;;) {
    WorkReady_.wait(lock, [this] { return Stopping_ || !Waiting_.empty(); });
    if (Stopping_) return;
    TSlot* slot = Waiting_.front();
    Waiting_.pop_front();
    lock.unlock();
    counted = 0;
    current = slot;
    ReadListed(read, slot->Entry, slot->Path, ReadSpecial_, slot->Row);
    current = nullptr;
    lock.lock();
    slot->Done = true;
    SlotDone_.notify_one();
  }
}
