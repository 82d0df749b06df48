#pragma once
// Reads one regular file in parts on several threads, for digests that can be
// split within a file (TDigrex::NewPart): CRC32 and ED2K alone are cheap
// enough that one core digests them about as fast as the file comes from
// the page cache, so a second core doubles the rate only if it reads too.
//
// The file is cut into pieces aligned for every digest; each thread (the
// calling one among them) takes the next piece, reads it with pread into a
// buffer of its own and digests it with digesters of its own; the pieces are
// then joined in order into the list's digesters, which the caller finishes.
// Hooks run on the calling thread only; the other threads stop within a block
// once one of them fails or the caller stops.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/DigrexList.h"
#include "engine/HashTypes.h"
#include "reader/ReadResult.h"

// Fills up to count bytes from offset (below 0: from the handle's position);
// fewer only at the end of the file. -1: the system failed (errno).
int64_t ReadFully(int handle, uint8_t* buffer, uint32_t count, int64_t offset = -1);

class TSplitRead {
 public:
  // Smallest piece worth a thread of its own: starting one costs tens of
  // microseconds, and a page-cached CRC32 of 1 MiB in two pieces still took
  // 0.6 of the time of one thread.
  static constexpr uint64_t MinPieceBytes = uint64_t(512) << 10;
  // Pieces per thread, so that a thread slowed by other work takes fewer.
  static constexpr uint64_t PiecesPerThread = 4;

  TSplitRead(unsigned threads, uint32_t blockSize);
  ~TSplitRead();
  TSplitRead(const TSplitRead&) = delete;
  TSplitRead& operator=(const TSplitRead&) = delete;

  // The piece size for size bytes of the given types; 0 when such a file is
  // read in one piece (a type that cannot be split, or too little to share).
  uint64_t PieceSize(const TDigrexList& list, THashTypes types, uint64_t size) const;

  struct TFile {
    int Handle = -1;
    uint64_t Start = 0;  // where the bytes to digest begin
    uint64_t Size = 0;
    std::function<bool()> EndedTooSoon;   // any thread: content ending before Size is a failure
    std::function<bool()> StopRequested;  // calling thread
    std::function<void(uint64_t done)> OnBlock;  // calling thread: bytes all pieces have done
  };
  // Digests file in pieces of pieceSize into the list's digesters, Init-ed for
  // types, and joins them; the caller then finishes the list. done: the bytes
  // digested. A digester's failure is rethrown.
  TReadResult Read(const TFile& file, uint64_t pieceSize, TDigrexList& list, THashTypes types, uint64_t& done);

  // Frees the buffers, kept from one file to the next.
  void Release() {
    Buffers_.clear();
    Pieces_.clear();
  }

 private:
  struct TPiece {
    uint64_t Begin = 0;
    uint64_t Length = 0;
    uint64_t Read = 0;
    std::vector<std::unique_ptr<TDigrex>> Parts;  // one per type; empty for the first piece
    std::vector<TDigrex*> Digesters;
    bool Complete = false;
    bool Short = false;  // the content ended early but counts as the file's end (a pseudo file)
    TReadOutcome Failure = TReadOutcome::Done;
    int Error = 0;
    std::exception_ptr Thrown;
  };

  void Work(uint8_t* buffer, bool caller);
  void Digest(TPiece& piece, uint8_t* buffer, bool caller);
  void Fail(TPiece& piece, TReadOutcome outcome, int error);
  void CheckStop();  // calling thread
  void Report();     // calling thread
  void WaitOthers();
  TReadResult Join(TDigrexList& list, THashTypes types, uint64_t& done);

  const unsigned Threads_;
  const uint32_t BlockSize_;
  std::vector<std::unique_ptr<uint8_t[]>> Buffers_;

  const TFile* File_ = nullptr;
  std::vector<TPiece> Pieces_;
  std::atomic<size_t> Next_{0};
  std::atomic<uint64_t> Done_{0};
  std::atomic<bool> Stop_{false};
  uint64_t Reported_ = 0;
  bool Stopped_ = false;  // StopRequested said so
  std::mutex Mutex_;
  std::condition_variable Finished_;
  size_t Running_ = 0;  // other threads still at work; under Mutex_
};
