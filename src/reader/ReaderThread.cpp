/*
 * Runs each Hash of a TFileReader on one long-lived thread, so the caller can give up on a read
 * that hangs. Hash passes the path, types and open mode to the thread through TState under Lock,
 * then polls for the result every PollMs while checking StopRequested. Once a stop has been asked
 * for GraceMs, Abandon detaches the thread and drops the owner's state, and the next Hash starts a
 * fresh one through Current. The reader's hooks forward to the owner's under HookLock and see no
 * owner once abandoned. If no thread can be started, Hash reads on the calling thread.
 */
#include "reader/ReaderThread.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <system_error>

#include "reader/FileReader.h"

// What the read thread shares with its owner; the thread keeps it alive, so an
// abandoned thread still has its reader and its file when its read returns.
struct TReaderThread::TState {
  TState(unsigned laneThreads, uint32_t blockSize) : Reader(laneThreads, blockSize) {}

  TFileReader Reader;

  std::mutex Lock;
  std::condition_variable Signal;
  bool Pending = false;  // a file to read
  bool Done = false;     // its result is in
  bool Quit = false;     // end the thread once idle
  QString Path;
  THashTypes Types = 0;
  TOpen Open = TOpen::RegularOnly;
  TReadResult Result;
  THashList Digests;

  // The owner's hooks are called under HookLock, and only while Owner is set:
  // an abandoned thread reaches nothing of its former owner's.
  std::mutex HookLock;
  TReaderThread* Owner = nullptr;

  // Runs call with the current owner, or null once abandoned, while holding HookLock, so Abandon
  // cannot clear the owner while a hook is still running.
  template <class F>
  auto WithOwner(F call) {
    std::lock_guard guard(HookLock);
    return call(Owner);
  }
};

TReaderThread::TReaderThread(unsigned laneThreads, uint32_t blockSize)
    : LaneThreads_(laneThreads), BlockSize_(blockSize) {}

TReaderThread::~TReaderThread() {
  if (!State_) return;
  {
    std::lock_guard guard(State_->Lock);
    State_->Quit = true;
  }
  State_->Signal.notify_all();
  if (Thread_.joinable()) Thread_.join();
}

std::shared_ptr<TReaderThread::TState> TReaderThread::Current() {
  if (State_) return State_;
  auto state = std::make_shared<TState>(LaneThreads_, BlockSize_);
  state->Owner = this;
  TState* s = state.get();
  // With no owner the read stops at its next check, so an abandoned read ends as soon as it can.
  s->Reader.StopRequested = [s] {
    return s->WithOwner([](TReaderThread* owner) { return !owner || (owner->StopRequested && owner->StopRequested()); });
  };
  s->Reader.OnBlock = [s](uint64_t done, uint64_t size) {
    s->WithOwner([&](TReaderThread* owner) {
      if (owner && owner->OnBlock) owner->OnBlock(done, size);
    });
  };
  s->Reader.TakeBuffers = [s](uint32_t blockSize, uint64_t size) {
    const bool allowed = s->WithOwner(
        [&](TReaderThread* owner) { return owner && (!owner->TakeBuffers || owner->TakeBuffers(blockSize, size)); });
    // The owner may refuse the buffers; if it allows them, they are reserved on the reader itself,
    // as TFileReader's default would do.
    return allowed && s->Reader.Reserve(blockSize, size);
  };
  State_ = state;
  try {
    Thread_ = std::thread(Body, state);
  } catch (const std::system_error&) {
    // No thread to be had: the calling thread reads (see the header).
  }
  return State_;
}

void TReaderThread::Body(const std::shared_ptr<TState>& state) {
  std::unique_lock lock(state->Lock);
  for (;;) {
    state->Signal.wait(lock, [&] { return state->Quit || state->Pending; });
    // A pending read still runs after Quit is set; only an idle thread ends.
    if (!state->Pending) return;
    state->Pending = false;
    // The read runs unlocked, so Hash can keep polling and Abandon can set Quit in the meantime.
    lock.unlock();
    TReadResult result = Run(*state);
    lock.lock();
    state->Result = std::move(result);
    state->Done = true;
    state->Signal.notify_all();
  }
}

TReadResult TReaderThread::Run(TState& state) {
  TFileReader& reader = state.Reader;
  const TReadResult opened = state.Open == TOpen::StandardInput ? reader.OpenStandardInput()
                             : state.Open == TOpen::Any         ? reader.OpenAny(state.Path)
                                                                : reader.Open(state.Path);
  if (!opened.Ok()) {
    state.Digests.Clear();
    return opened;
  }
  state.WithOwner([&](TReaderThread* owner) {
    if (owner && owner->OnOpened) owner->OnOpened(reader.Size());
  });
  const TReadResult result = reader.Read(state.Types, state.Digests);
  if (result.Ok()) {
    state.WithOwner([&](TReaderThread* owner) {
      if (owner && owner->OnDigested) owner->OnDigested(reader.Lanes().List(), state.Types);
    });
  }
  return result;
}

TReadResult TReaderThread::Hash(const QString& path, THashTypes types, THashList& digests, TOpen open) {
  digests.Clear();
  const std::shared_ptr<TState> state = Current();
  std::unique_lock lock(state->Lock);
  state->Path = path;
  state->Types = types;
  state->Open = open;
  state->Done = false;
  // No thread could be started, so the read runs here and cannot be abandoned.
  if (!Thread_.joinable()) {
    lock.unlock();
    TReadResult result = Run(*state);
    digests = state->Digests;
    return result;
  }
  state->Pending = true;
  state->Signal.notify_all();
  using TClock = std::chrono::steady_clock;
  std::optional<TClock::time_point> stopSince;
  while (!state->Done) {
    state->Signal.wait_for(lock, std::chrono::milliseconds(PollMs), [&] { return state->Done; });
    if (state->Done) break;
    lock.unlock();
    // The grace period starts at the first stop request seen; the flag is not checked again, so a
    // later false does not reset it.
    if (!stopSince && StopRequested && StopRequested()) stopSince = TClock::now();
    if (stopSince && TClock::now() - *stopSince >= std::chrono::milliseconds(GraceMs)) {
      Abandon();
      return TReadResult::Failure(TReadOutcome::Stopped);
    }
    lock.lock();
  }
  digests = state->Digests;
  return state->Result;
}

void TReaderThread::Abandon() {
  // Clears Owner through the reference WithOwner passes, so hooks waiting on HookLock find it
  // null.
  State_->WithOwner([](TReaderThread*& owner) { owner = nullptr; });
  {
    std::lock_guard guard(State_->Lock);
    State_->Quit = true;
  }
  // The thread ends once its read returns, if ever, and frees the reader with it.
  Thread_.detach();
  // Once the owner drops its reference, the thread's own copy keeps the state, with its reader,
  // alive until the thread ends.
  State_.reset();
  ++Abandoned_;
}

void TReaderThread::Release() {
  if (!State_) return;
  std::lock_guard guard(State_->Lock);
  State_->Reader.Release();
}
