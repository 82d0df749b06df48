#pragma once
// Reads one regular file on several threads at once, for digests that run on
// the calling thread because they are fast and the bytes come from the page
// cache (TDigestLanes::CachedSerialRate): copying from the cache then takes as
// long as digesting (SHA-1) or far longer (XXH3 digests 256 KiB in a few
// microseconds, ten times faster than the copy). The blocks are dealt in turn:
// block k is read, with pread, by thread k mod threads (the calling one among
// them) into a small ring, and the calling thread digests every block in
// order, so the digests are those of one sequential read and any digest can
// be used. The other threads stay no more than the ring ahead of the digests.
//
// The rules of TFileReader hold as in a sequential read: content that ends
// before the size is a failure (Changed) unless EndedTooSoon says it counts
// as the end. Hooks run on the calling thread only.
#include <atomic>
#include <functional>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/DigrexList.h"
#include "reader/ReadResult.h"
#include "reader/SplitRead.h"

class TOrderedRead {
 public:
  // Smallest file worth it: starting a thread costs tens of microseconds, and
  // copying 4 MiB about a millisecond.
  static constexpr uint64_t MinBytes = uint64_t(4) << 20;

  TOrderedRead(unsigned threads, uint32_t blockSize);
  ~TOrderedRead();
  TOrderedRead(const TOrderedRead&) = delete;
  TOrderedRead& operator=(const TOrderedRead&) = delete;

  // Reads file (as TSplitRead takes it) through the list's digesters, Init-ed
  // by the caller, who then finishes them. done: the bytes digested. A
  // digester's failure is rethrown once the other threads have stopped.
  TReadResult Read(const TSplitRead::TFile& file, TDigrexList& list, uint64_t& done);

  // Frees the buffers, kept from one file to the next.
  void Release() { Buffers_.clear(); }

 private:
  struct TSlot;
  void Helper(unsigned index);
  // Reads block into its slot; false once the thread should read no further.
  bool Fill(uint64_t block);
  TReadResult Digest(TDigrexList& list, uint64_t& done);
  void StopHelpers();

  const unsigned Threads_;
  const uint32_t BlockSize_;
  std::vector<std::unique_ptr<uint8_t[]>> Buffers_;
  std::unique_ptr<TSlot[]> Slots_;

  const TSplitRead::TFile* File_ = nullptr;
  uint64_t Blocks_ = 0;
  unsigned Readers_ = 1;  // threads the blocks are dealt to, the calling one among them
  unsigned Started_ = 0;  // other threads started: those dealt blocks 1 to Started_
  std::atomic<uint64_t> Digested_{0};  // blocks the calling thread has digested
  std::atomic<bool> Stop_{false};
};
