#include "worker/ReadAhead.h"

#include <pthread.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "reader/AdaptiveMutex.h"
#include "reader/FileReader.h"

namespace {

struct TItem {
  std::unique_ptr<TAheadFile> File;
  bool Done = false;
};

}  // namespace

// What the threads share with the pool; each thread keeps it alive, so a thread given
// up still has its file when its read returns.
struct TReadAhead::TState {
  // Taken several times for each small file by each thread, briefly: one that sleeps
  // when it finds it taken costs more, in the wake-up, than all the rest of the hand-off.
  TAdaptiveMutex Lock;
  TAdaptiveCondition Work;   // threads wait for files
  TAdaptiveCondition Ready;  // the owner waits for the oldest file
  std::deque<std::shared_ptr<TItem>> Items;    // put in and not taken back, oldest first; changed by the owner only
  std::deque<std::shared_ptr<TItem>> Waiting;  // for a thread
  bool Quit = false;
  bool OwnerWaiting = false;
  int Reading = 0;  // threads reading a file
  size_t Batch = 1;  // files from the oldest on that the waiting owner takes together
  uint64_t LargeFrom = 0;
  std::vector<std::thread> Threads;

  // Whether the owner waiting for the oldest file takes it now: when the files up to
  // Batch from it are done too, or no other will be. Waking the owner for each small
  // file would cost more than reading it.
  bool HeadReady() const {
    if (DoneFront == 0) return false;
    if (Waiting.empty() && Reading == 0) return true;
    const size_t n = std::min(Batch, Items.size());
    // A long read in the batch does not hold up the files before it.
    if (DoneFront < n) return Items[DoneFront]->File->Live;
    return n == Batch;
  }

  // The files done from the oldest on, counted as they end rather than each time a
  // thread asks, under the lock that thread holds.
  size_t DoneFront = 0;
  void CountDone() {
    while (DoneFront < Items.size() && Items[DoneFront]->Done) ++DoneFront;
  }
  void PopFront() {
    Items.pop_front();
    if (DoneFront > 0) --DoneFront;
    CountDone();
  }
  void ClearItems() {
    Items.clear();
    Waiting.clear();
    DoneFront = 0;
  }

  // The owner's hooks, called only while Owned, under HookLock shared: one thread's
  // hook that takes long holds up no other's.
  std::shared_mutex HookLock;
  bool Owned = true;
  THooks Hooks;
  template <class F>
  auto WithHooks(F call) {
    std::shared_lock guard(HookLock);
    return call(Owned ? &Hooks : nullptr);
  }
};

TReadAhead::TReadAhead(unsigned threads, size_t depth, uint64_t largeFrom, THooks hooks)
    : Depth_(depth), State_(std::make_shared<TState>()) {
  State_->Hooks = std::move(hooks);
  State_->LargeFrom = largeFrom;
  State_->Batch = std::max<size_t>(1, depth / 4);
  for (unsigned i = 0; i < threads; ++i) {
    try {
      State_->Threads.emplace_back(Body, State_);
    } catch (const std::system_error&) {
      break;  // no more threads to be had: fewer, or none and the owner reads itself
    }
  }
}

TReadAhead::~TReadAhead() {
  if (!State_) return;
  bool idle = false;
  {
    std::unique_lock lock(State_->Lock);
    State_->Quit = true;
    State_->Waiting.clear();
    State_->Work.notify_all();
    // Reads stop within a block once the owner stops them; one that does not has hung.
    idle = State_->Ready.wait_for(lock, std::chrono::milliseconds(GraceMs), [&] { return State_->Reading == 0; });
  }
  if (!idle) {
    Abandon();
    return;
  }
  for (std::thread& thread : State_->Threads) thread.join();
}

bool TReadAhead::Usable() const { return State_ && !State_->Threads.empty(); }

// Items changes only on the owner's thread, which alone calls Count and Head: no lock
// is needed to look at it there. The reading threads only read it, under the lock.
size_t TReadAhead::Count() const { return State_ ? State_->Items.size() : 0; }

void TReadAhead::Put(std::unique_ptr<TAheadFile> file) {
  auto item = std::make_shared<TItem>();
  item->File = std::move(file);
  {
    std::lock_guard guard(State_->Lock);
    State_->Items.push_back(item);
    State_->Waiting.push_back(item);
  }
  // Once handed over, the item is the reading threads': its fields are read under the lock only.
  State_->Work.notify_one();
}

const TAheadFile* TReadAhead::Head() const {
  return State_->Items.empty() ? nullptr : State_->Items.front()->File.get();
}

void TReadAhead::DropHead() {
  std::lock_guard guard(State_->Lock);
  if (State_->Items.empty()) return;
  const std::shared_ptr<TItem> head = State_->Items.front();
  State_->PopFront();
  std::erase(State_->Waiting, head);
}

std::unique_ptr<TAheadFile> TReadAhead::Next(const std::function<bool()>& stop,
                                             const std::function<void(const TAheadFile&)>& watch,
                                             const std::function<void()>& beforeWait) {
  using TClock = std::chrono::steady_clock;
  std::optional<TClock::time_point> stopSince;
  std::unique_lock lock(State_->Lock);
  if (State_->Items.empty()) return nullptr;
  const std::shared_ptr<TItem> head = State_->Items.front();
  head->File->Watched = true;
  // A batch found done is taken whole, rather than waiting for the next file past it each time.
  if (head->Done && Granted_ > 0) {
    --Granted_;
    State_->PopFront();
    return std::move(head->File);
  }
  if (beforeWait && !State_->HeadReady()) {
    // Only the owner takes files out: the oldest stays while the lock is let go.
    lock.unlock();
    beforeWait();
    lock.lock();
  }
  while (!State_->HeadReady()) {
    State_->OwnerWaiting = true;
    State_->Ready.wait_for(lock, std::chrono::milliseconds(PollMs), [&] { return State_->HeadReady(); });
    State_->OwnerWaiting = false;
    // A later file that takes long holds up the oldest one no more than a poll.
    if (head->Done) break;
    if (watch && head->File->Live) watch(*head->File);
    lock.unlock();
    if (!stopSince && stop && stop()) stopSince = TClock::now();
    if (stopSince && TClock::now() - *stopSince >= std::chrono::milliseconds(GraceMs)) {
      // The thread still writes into its file: what it held from the start is copied.
      auto stopped = std::make_unique<TAheadFile>();
      stopped->Record = head->File->Record;
      stopped->Types = head->File->Types;
      stopped->Opened = head->File->Opened.load();
      if (head->File->Known) {
        stopped->Properties = head->File->Properties;
        stopped->Known = true;
      }
      stopped->Result = TReadResult::Failure(TReadOutcome::Stopped);
      lock.lock();
      for (size_t i = 1; i < State_->Items.size(); ++i) {
        const TAheadFile& left = *State_->Items[i]->File;
        LeftOver_.emplace_back(left.Record->FileName, left.Clears);
      }
      lock.unlock();
      Abandon();
      return stopped;
    }
    lock.lock();
  }
  Granted_ = State_->HeadReady() ? State_->Batch - 1 : 0;
  State_->PopFront();
  return std::move(head->File);
}

void TReadAhead::Drop() {
  std::lock_guard guard(State_->Lock);
  State_->ClearItems();
}

void TReadAhead::Abandon() {
  {
    std::unique_lock guard(State_->HookLock);
    State_->Owned = false;
  }
  {
    std::lock_guard guard(State_->Lock);
    State_->Quit = true;
    State_->ClearItems();
  }
  State_->Work.notify_all();
  // The threads end once their reads return, if ever, and free the state with them.
  for (std::thread& thread : State_->Threads) thread.detach();
  State_.reset();
}

namespace {

// Over largeFrom: the owner's to read, with the lanes or in pieces, when it is alone or
// has several digests to share out; one digest among other files is read here, beside
// them, and shown as it is read.
bool SetLarge(TAheadFile& file, uint64_t largeFrom, bool alone) {
  const bool over = file.Properties.Size > static_cast<int64_t>(largeFrom);
  file.Large = over && (alone || std::popcount(static_cast<uint64_t>(file.Types)) != 1);
  file.Live = over && !file.Large;
  return file.Large;
}

void ReadFile(TFileReader& reader, TFilePropertiesCache& cache, TAheadFile& file, uint64_t largeFrom, bool alone) {
  const QString& name = file.Record->FileName;
  // Opened first, the file's properties come from the look the opening took at it, not
  // from a second look-up of its path; a link, or a file that does not open, has them
  // looked up by name.
  const bool fromHandle = reader.Open(name, false).Ok();
  if (fromHandle) {
    GetEntryProperties(name, reader.NativePath(), reader.Entry(), file.Properties, &cache);
  } else {
    reader.Close();
    file.Missing = !GetFileProperties(name, file.Properties, &cache);
    if (file.Missing) return;
  }
  file.Known = true;
  if (SetLarge(file, largeFrom, alone)) {
    reader.Close();
    return;
  }
  if (!fromHandle) {
    const TReadResult opened = reader.Open(name);
    if (!opened.Ok()) {
      file.Result = opened;
      return;
    }
  }
  file.Opened = true;
  file.Result = reader.Read(file.Types, file.Digests);
}

}  // namespace

void TReadAhead::Body(const std::shared_ptr<TState>& state) {
  pthread_setname_np(pthread_self(), "digrex-ahead");  // for top -H, perf and debuggers
  TFileReader reader(1, HashBlockSize);
  TFilePropertiesCache cache;
  TItem* current = nullptr;
  reader.StopRequested = [&] {
    const bool watched = current->File->Watched;
    return state->WithHooks([watched](THooks* hooks) {
      return !hooks || (hooks->StopRequested && hooks->StopRequested()) ||
             (watched && hooks->SkipRequested && hooks->SkipRequested());
    });
  };
  reader.TakeBuffers = [&](uint32_t blockSize, uint64_t size) {
    const bool allowed = state->WithHooks(
        [&](THooks* hooks) { return hooks && (!hooks->TakeBuffers || hooks->TakeBuffers(blockSize, size)); });
    return allowed && reader.Reserve(blockSize, size);
  };
  reader.OnBlock = [&](uint64_t done, uint64_t size) {
    {
      // Only a Live file's blocks are looked at while it is read.
      std::unique_lock guard(state->Lock, std::defer_lock);
      if (current->File->Live) guard.lock();
      current->File->Blocks.emplace_back(done, size);
    }
    state->WithHooks([&](THooks* hooks) {
      if (hooks && hooks->OnBlock) hooks->OnBlock(*current->File->Record, done);
    });
  };
  std::unique_lock lock(state->Lock);
  for (;;) {
    state->Work.wait(lock, [&] { return state->Quit || !state->Waiting.empty(); });
    if (state->Quit) return;
    const std::shared_ptr<TItem> item = state->Waiting.front();
    state->Waiting.pop_front();
    current = item.get();
    ++state->Reading;
    const bool alone = state->Items.size() == 1;
    lock.unlock();
    ReadFile(reader, cache, *item->File, state->LargeFrom, alone);
    lock.lock();
    item->Done = true;
    state->CountDone();
    --state->Reading;
    if ((state->OwnerWaiting && state->HeadReady()) || state->Quit) state->Ready.notify_all();
  }
}
