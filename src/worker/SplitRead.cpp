/*
 * Hashes one file by splitting it into aligned pieces that several threads read at once with
 * pread, each piece feeding its own digesters, which Join then merges into the list's digesters in
 * piece order. PieceSize decides whether and how to split, and Read builds the pieces, runs
 * helpers beside the calling thread and joins the result. Stop_ ends every thread at its next
 * block. Only the calling thread calls the file's stop and progress hooks, both while it reads and
 * while it waits for the others.
 */
#include "worker/SplitRead.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <numeric>
#include <thread>

// Reads until count bytes are in or the file ends, retrying reads cut by a signal, and returns the
// bytes got (short only at end of file) or -1 with errno set. A negative offset reads from the
// current position; otherwise each pread continues at offset plus what is already filled.
int64_t ReadFully(int handle, uint8_t* buffer, uint32_t count, int64_t offset) {
  uint32_t filled = 0;
  while (filled < count) {
    const ssize_t n = offset < 0 ? ::read(handle, buffer + filled, count - filled)
                                 : ::pread(handle, buffer + filled, count - filled, off_t(offset + filled));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    filled += static_cast<uint32_t>(n);
  }
  return filled;
}

namespace {

// Joins the helper threads however the read ends, after telling them to stop.
class TThreads {
 public:
  explicit TThreads(std::atomic<bool>& stop) : Stop_(stop) {}
  // Setting Stop_ before joining makes helpers quit at their next block, so the joins never wait
  // for the rest of the file, however Read leaves the block.
  ~TThreads() {
    Stop_ = true;
    for (std::thread& thread : Threads) thread.join();
  }
  TThreads(const TThreads&) = delete;
  TThreads& operator=(const TThreads&) = delete;

  std::vector<std::thread> Threads;

 private:
  std::atomic<bool>& Stop_;
};

}  // namespace

TSplitRead::TSplitRead(unsigned threads, uint32_t blockSize) : Threads_(threads), BlockSize_(blockSize) {}

TSplitRead::~TSplitRead() = default;

uint64_t TSplitRead::PieceSize(const TDigrexList& list, THashTypes types, uint64_t size) const {
  types &= KnownHashTypes();
  // 0 means the file is read whole: one thread, no known types, or a file smaller than two minimum
  // pieces.
  if (Threads_ < 2 || types == 0 || size < 2 * MinPieceBytes) return 0;
  // Whole pages, so that no two threads read into the same page of the cache.
  uint64_t alignment = 4096;
  for (THashType type : HashTypesIn(types)) {
    const uint64_t partAlignment = list.Digester(type)->PartAlignment();
    // A digester with part alignment 0 cannot be split, so neither can the file.
    if (partAlignment == 0) return 0;
    alignment = std::lcm(alignment, partAlignment);
  }
  const uint64_t wanted = std::max(size / (Threads_ * PiecesPerThread), MinPieceBytes);
  // Rounded up to the alignment, so wanted 10000 with alignment 4096 gives 12288; a piece as large
  // as the file would be a single piece, so that counts as no split.
  const uint64_t piece = (wanted + alignment - 1) / alignment * alignment;
  return piece < size ? piece : 0;
}

TReadResult TSplitRead::Read(const TFile& file, uint64_t pieceSize, TDigrexList& list, THashTypes types,
                             uint64_t& done) {
  types &= KnownHashTypes();
  while (Buffers_.size() < Threads_) Buffers_.push_back(std::make_unique_for_overwrite<uint8_t[]>(BlockSize_));
  Pieces_.clear();
  Pieces_.reserve(static_cast<size_t>((file.Size + pieceSize - 1) / pieceSize));
  for (uint64_t begin = 0; begin < file.Size; begin += pieceSize) {
    TPiece& piece = Pieces_.emplace_back();
    piece.Begin = begin;
    piece.Length = std::min(pieceSize, file.Size - begin);
    for (THashType type : HashTypesIn(types)) {
      // The first piece feeds the list's own digesters and needs no join; each later piece gets a
      // fresh part, merged in Join.
      if (begin == 0) {
        piece.Digesters.push_back(list.Digester(type));
        continue;
      }
      piece.Parts.push_back(list.Digester(type)->NewPart());
      piece.Parts.back()->Init();
      piece.Digesters.push_back(piece.Parts.back().get());
    }
  }
  File_ = &file;
  Next_ = 0;
  Done_ = 0;
  Stop_ = false;
  Reported_ = 0;
  Stopped_ = false;
  {
    std::lock_guard lock(Mutex_);
    Running_ = 0;  // a thread that could not be started may have left a count
  }
  {
    TThreads helpers(Stop_);
    const size_t count = std::min<size_t>(Threads_ - 1, Pieces_.size() - 1);
    for (size_t i = 0; i < count; ++i) {
      {
        std::lock_guard lock(Mutex_);
        // Counted before the thread exists, so WaitOthers cannot see zero before a helper has
        // begun.
        ++Running_;
      }
      helpers.Threads.emplace_back([this, buffer = Buffers_[i + 1].get()] { Work(buffer, false); });
    }
    Work(Buffers_[0].get(), true);
    // Helpers are joined only after this wait, so the caller keeps reporting progress and hearing
    // a stop while they finish.
    WaitOthers();
  }
  return Join(list, types, done);
}

void TSplitRead::Work(uint8_t* buffer, bool caller) {
  // Each thread takes the next piece index from Next_ until none are left or Stop_ is set; the
  // caller is not in Running_ and so does not count down.
  for (size_t i = 0; !Stop_ && (i = Next_++) < Pieces_.size();) Digest(Pieces_[i], buffer, caller);
  if (caller) return;
  std::lock_guard lock(Mutex_);
  --Running_;
  Finished_.notify_all();
}

void TSplitRead::Digest(TPiece& piece, uint8_t* buffer, bool caller) {
  try {
    while (piece.Read < piece.Length) {
      if (caller) CheckStop();
      if (Stop_) return;
      const auto wanted = static_cast<uint32_t>(std::min<uint64_t>(BlockSize_, piece.Length - piece.Read));
      const int64_t count =
          ReadFully(File_->Handle, buffer, wanted, static_cast<int64_t>(File_->Start + piece.Begin + piece.Read));
      if (count < 0) return Fail(piece, TReadOutcome::ReadFailed, errno);
      if (count > 0) {
        for (TDigrex* digester : piece.Digesters) digester->Update(buffer, static_cast<uint32_t>(count));
        piece.Read += static_cast<uint64_t>(count);
        Done_ += static_cast<uint64_t>(count);
        if (caller) Report();
      }
      // A short read means the content ended early: a file that shrank fails, otherwise the piece
      // is marked Short and still complete, and Join ends the file there.
      if (count < wanted) {
        if (File_->Shrunk()) return Fail(piece, TReadOutcome::Shrank, 0);
        piece.Short = true;
        break;
      }
    }
    piece.Complete = true;
  } catch (...) {
    piece.Thrown = std::current_exception();
    Stop_ = true;
  }
}

void TSplitRead::Fail(TPiece& piece, TReadOutcome outcome, int error) {
  piece.Failure = outcome;
  piece.Error = error;
  Stop_ = true;
}

void TSplitRead::CheckStop() {
  if (Stopped_ || !File_->StopRequested || !File_->StopRequested()) return;
  Stopped_ = true;
  Stop_ = true;
}

void TSplitRead::Report() {
  const uint64_t done = Done_;
  if (done <= Reported_) return;
  Reported_ = done;
  if (File_->OnBlock) File_->OnBlock(done);
}

void TSplitRead::WaitOthers() {
  // The hooks keep running while the other threads finish their pieces, so
  // that progress moves and a stop is heard.
  std::unique_lock lock(Mutex_);
  while (Running_ > 0) {
    if (Finished_.wait_for(lock, std::chrono::milliseconds(20), [this] { return Running_ == 0; })) break;
    lock.unlock();
    Report();
    CheckStop();
    lock.lock();
  }
}

TReadResult TSplitRead::Join(TDigrexList& list, THashTypes types, uint64_t& done) {
  done = Done_;
  Report();
  if (Stopped_) return TReadResult::Failure(TReadOutcome::Stopped);
  // Content that ends early (yet still claims its size) ends the file there,
  // as a sequential read would; what lies beyond was never part of it.
  size_t last = 0;
  while (last + 1 < Pieces_.size() && !Pieces_[last].Short) ++last;
  const bool whole = std::all_of(Pieces_.begin(), Pieces_.begin() + ptrdiff_t(last + 1),
                                 [](const TPiece& piece) { return piece.Complete; });
  // The first piece with an exception rethrows it, else the first with a failure returns it;
  // otherwise the read was stopped.
  if (!whole) {
    for (const TPiece& piece : Pieces_) {
      if (piece.Thrown) std::rethrow_exception(piece.Thrown);
      if (piece.Failure != TReadOutcome::Done) return TReadResult::Failure(piece.Failure, piece.Error);
    }
    return TReadResult::Failure(TReadOutcome::Stopped);
  }
  done = Pieces_.front().Read;
  for (size_t i = 1; i <= last; ++i) {
    size_t k = 0;
    // Parts were made in HashTypesIn order, so k follows the type.
    for (THashType type : HashTypesIn(types)) list.Digester(type)->JoinPart(*Pieces_[i].Parts[k++], Pieces_[i].Read);
    done += Pieces_[i].Read;
  }
  Pieces_.clear();
  return {};
}
