#include "verify/VerifyJobs.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <system_error>

#include "verify/ListedFile.h"
#include "verify/VerifySession.h"
#include "reader/FileReader.h"
#include "reader/ReaderThread.h"

namespace {
using TClock = std::chrono::steady_clock;
constexpr auto RedrawEvery = std::chrono::milliseconds(200);
// How often a skip or a stop is looked for while the file at the head is awaited.
constexpr auto PollEvery = std::chrono::milliseconds(20);
}  // namespace

struct TVerifyJobs::TSlot {
  TChecksumEntry Entry;
  QString Path;
  TVerifyRow Row;     // its Size and results are the worker's while it reads
  TVerifyRow Listed;  // a session that can skip: the row before the read, for one given up
  std::optional<TLookUp> LookUp;  // the worker looks the file up first
  bool Dropped = false;           // not found, and no row wanted then
  uint64_t Size = 0;  // as listed, before the read
  bool Done = false;     // under TShared::Mutex while a worker may hold the slot
  bool GivenUp = false;  // under TShared::Mutex: its worker ends once its read returns
  std::atomic<bool> Skip{false};  // a skip came while it was awaited at the head
};

struct TVerifyJobs::TShared {
  std::mutex Mutex;
  std::condition_variable WorkReady;
  std::condition_variable SlotDone;
  std::deque<std::shared_ptr<TSlot>> Waiting;  // for a worker
  bool Stopping = false;
  std::atomic<bool> Abandoned{false};  // the files being read are given up
  std::atomic<uint64_t> ReadBytes{0};  // by all workers, for the progress line
  bool ReadSpecial = false;
};

TVerifyJobs::TVerifyJobs(TVerifySession& owner, unsigned jobs, bool readSpecial)
    : Owner_(owner), JobCount_(std::max(1u, jobs)), Shared_(std::make_shared<TShared>()) {
  Shared_->ReadSpecial = readSpecial;
}

TVerifyJobs::~TVerifyJobs() { Stop(); }

void TVerifyJobs::Stop() {
  {
    std::lock_guard lock(Shared_->Mutex);
    Shared_->Stopping = true;
    Shared_->Waiting.clear();
  }
  Shared_->WorkReady.notify_all();
  // Idle workers end at once; one still in a read that does not answer is left to end by itself.
  {
    std::unique_lock lock(Shared_->Mutex);
    Shared_->SlotDone.wait_for(lock, std::chrono::milliseconds(GraceMs), [this] {
      return std::all_of(Workers_.begin(), Workers_.end(), [](const TWorker& worker) { return worker.Exited->load(); });
    });
  }
  for (TWorker& worker : Workers_) {
    if (*worker.Exited)
      worker.Thread.join();
    else
      worker.Thread.detach();
  }
  Workers_.clear();
}

bool TVerifyJobs::StartWorker() {
  auto exited = std::make_shared<std::atomic<bool>>(false);
  try {
    Workers_.push_back({std::thread(WorkerBody, Shared_, exited), exited});
  } catch (const std::system_error&) {
    return false;  // no more threads to be had: fewer workers
  }
  return true;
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
  auto slot = std::make_shared<TSlot>();
  slot->Row = std::move(row);
  slot->Done = true;
  Push(std::move(slot));
}

bool TVerifyJobs::StartWorkers() {
  if (!Serial_ && JobCount_ > 1 && Workers_.empty()) {
    for (unsigned i = 0; i < JobCount_; ++i) StartWorker();
    Serial_ = Workers_.empty();
  }
  return JobCount_ > 1 && !Serial_;
}

bool TVerifyJobs::WorkersLookUp() { return !Owner_.SkipRequested && StartWorkers(); }

void TVerifyJobs::ReadHere(const TChecksumEntry& entry, const QString& path, TVerifyRow& row) {
  if (Owner_.StopRequested || Owner_.SkipRequested) {
    ReadListed(ReadingWith(LocalReader()), entry, path, Shared_->ReadSpecial, row);
    return;
  }
  // Nothing can stop the read: no thread to hand each file to.
  if (!DirectReader_) {
    DirectReader_ = std::make_unique<TFileReader>();
    DirectReader_->OnBlock = [this](uint64_t done, uint64_t size) {
      if (Owner_.OnProgress) Owner_.OnProgress(done, size);
    };
  }
  ReadListed(ReadingWith(*DirectReader_), entry, path, Shared_->ReadSpecial, row);
}

void TVerifyJobs::Read(TChecksumEntry entry, QString path, TVerifyRow row) {
  if (!StartWorkers()) {
    if (Owner_.OnFileStarted) Owner_.OnFileStarted(row, row.Size);
    ReadHere(entry, path, row);
    // A file stopped by the end of the run is a row of its own, cancelled.
    if (row.Status == TVerifyStatus::Skipped && Owner_.StopRequested && Owner_.StopRequested())
      row.Status = TVerifyStatus::Cancelled;
    Finished(std::move(row));
    return;
  }
  auto slot = std::make_shared<TSlot>();
  slot->Entry = std::move(entry);
  slot->Path = std::move(path);
  slot->Row = std::move(row);
  slot->Size = slot->Row.Size;
  if (Owner_.SkipRequested) slot->Listed = slot->Row;
  Queue(std::move(slot));
}

void TVerifyJobs::LookUpAndRead(TChecksumEntry entry, const TLookUp& lookUp) {
  auto slot = std::make_shared<TSlot>();
  slot->Entry = std::move(entry);
  slot->LookUp = lookUp;
  Queue(std::move(slot));
}

void TVerifyJobs::Queue(std::shared_ptr<TSlot> slot) {
  {
    std::lock_guard lock(Shared_->Mutex);
    Shared_->Waiting.push_back(slot);
  }
  Shared_->WorkReady.notify_one();
  Push(std::move(slot));
}

void TVerifyJobs::Push(std::shared_ptr<TSlot> slot) {
  InFlight_.push_back(std::move(slot));
  EmitReady(Window);
}

// Hands out the finished rows at the head, waiting for the head while more than keep are in flight.
void TVerifyJobs::EmitReady(size_t keep) {
  while (!InFlight_.empty()) {
    const std::shared_ptr<TSlot> head = InFlight_.front();
    {
      std::lock_guard lock(Shared_->Mutex);
      if (!head->Done && InFlight_.size() <= keep) return;
    }
    if (!AwaitHead(*head)) return;
    InFlight_.pop_front();
    if (!head->Dropped) Emit(head->GivenUp ? head->Listed : head->Row);
  }
}

bool TVerifyJobs::AwaitHead(TSlot& head) {
  // A front end that can skip is told of each file awaited at once, since that is
  // the one a skip then means (and one meant for the file before is forgotten).
  const bool skippable = bool(Owner_.SkipRequested);
  bool told = false;
  std::optional<TClock::time_point> skipped;
  auto redrawn = TClock::now();
  std::unique_lock lock(Shared_->Mutex);
  while (!head.Done) {
    if (skippable && !told) {
      told = true;
      lock.unlock();
      if (Owner_.OnFileStarted) Owner_.OnFileStarted(head.Row, head.Size);
      lock.lock();
      continue;
    }
    // A stop is the caller's to act on (Abandon), even while a read hangs.
    if (Owner_.StopRequested && Owner_.StopRequested()) return false;
    if (skippable && !skipped && Owner_.SkipRequested()) {
      head.Skip = true;
      skipped = TClock::now();
    }
    if (skipped && TClock::now() - *skipped >= std::chrono::milliseconds(GraceMs)) {
      // The read does not answer: its worker is left to it, and another takes its place.
      head.GivenUp = true;
      head.Listed.Status = TVerifyStatus::Skipped;
      lock.unlock();
      StartWorker();
      return true;
    }
    Shared_->SlotDone.wait_for(lock, skippable || Owner_.StopRequested ? PollEvery : RedrawEvery);
    if (head.Done || !Owner_.OnWaiting || TClock::now() - redrawn < RedrawEvery) continue;
    redrawn = TClock::now();
    lock.unlock();
    if (!told && Owner_.OnFileStarted) Owner_.OnFileStarted(head.Row, head.Size);
    told = true;
    Owner_.OnWaiting(head.Row, Shared_->ReadBytes.load(std::memory_order_relaxed));
    lock.lock();
  }
  return true;
}

void TVerifyJobs::Drain() {
  EmitReady(0);
  // Stopped while a file was awaited: the rest go unseen.
  if (!InFlight_.empty()) Abandon();
}

void TVerifyJobs::Abandon() {
  Shared_->Abandoned = true;
  Stop();
  // A session that can skip lists the oldest file in flight, the one being read when
  // the run stopped, cancelled, as with one job; as listed when its read was left to its worker.
  if (Owner_.SkipRequested && !InFlight_.empty()) {
    TSlot& head = *InFlight_.front();
    bool done = false;
    {
      std::lock_guard lock(Shared_->Mutex);
      done = head.Done;
    }
    TVerifyRow& row = done ? head.Row : head.Listed;
    if (!done || row.Status == TVerifyStatus::Skipped) row.Status = TVerifyStatus::Cancelled;
    Emit(row);
  }
  InFlight_.clear();
}

void TVerifyJobs::WorkerBody(const std::shared_ptr<TShared>& shared, const std::shared_ptr<std::atomic<bool>>& exited) {
  TFileReader reader(1);
  std::shared_ptr<TSlot> current;
  uint64_t counted = 0;  // of the file being read
  reader.StopRequested = [&] { return shared->Abandoned.load() || (current && current->Skip.load()); };
  reader.OnBlock = [&](uint64_t done, uint64_t) {
    shared->ReadBytes.fetch_add(done - counted, std::memory_order_relaxed);
    counted = done;
  };
  const TReadListed read = ReadingWith(reader);
  std::unique_lock lock(shared->Mutex);
  for (;;) {
    shared->WorkReady.wait(lock, [&] { return shared->Stopping || !shared->Waiting.empty(); });
    if (shared->Stopping) break;
    current = std::move(shared->Waiting.front());
    shared->Waiting.pop_front();
    lock.unlock();
    counted = 0;
    TSlot& slot = *current;
    if (!slot.LookUp) {
      ReadListed(read, slot.Entry, slot.Path, shared->ReadSpecial, slot.Row);
    } else if (LookUpListed(slot.Entry, slot.LookUp->Folder, slot.LookUp->Order, shared->ReadSpecial, slot.Path,
                            slot.Row, slot.LookUp->RowIfMissing)) {
      ReadListed(read, slot.Entry, slot.Path, shared->ReadSpecial, slot.Row);
    } else {
      slot.Dropped = slot.Row.Status == TVerifyStatus::Missing && !slot.LookUp->RowIfMissing;
    }
    lock.lock();
    current->Done = true;
    const bool givenUp = current->GivenUp;
    current.reset();
    shared->SlotDone.notify_all();
    if (givenUp) break;  // another worker has taken this one's place
  }
  *exited = true;
  shared->SlotDone.notify_all();
}
