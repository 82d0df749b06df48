#pragma once
// Reads one regular file on several threads at once, for digests that run on
// the calling thread because they are fast and the bytes come from the page
// cache (TDigestLanes::CachedSerialRate): copying from the cache then takes as
// long as digesting (SHA-1) or far longer (XXH3 digests 256 KiB in a few
// microseconds, ten times faster than the copy). The blocks are dealt in turn:
// each is read, with pread, by one of the threads into a small ring, and the
// calling thread digests every block in order, so the digests are those of one
// sequential read and any digest can be used. The calling thread reads the fewer
// blocks the longer its digests take (CallerShare); the other threads take the
// rest in turn, and stay no more than the ring ahead of the digests.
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

  // Bytes a second one thread copies from the page cache with pread (1 GiB in
  // 0.127 s here: xxhsum's time less that of its digest alone).
  static constexpr double CopyRate = 8.4e9;

  // Reads file (as TSplitRead takes it) through the list's digesters, Init-ed
  // by the caller, who then finishes them. digestCost: seconds a byte costs
  // them on one core, by which the calling thread takes a share of the reads
  // (CallerShare). done: the bytes digested. A digester's failure is rethrown
  // once the other threads have stopped.
  TReadResult Read(const TSplitRead::TFile& file, TDigrexList& list, double digestCost, uint64_t& done);

  // Of readers threads, the calling one digesting at digestCost a byte: the share
  // of the blocks, in 64ths, it reads itself so that it ends with the others. Its
  // digests take it all when they cost as much as the copies the others make (0).
  static unsigned CallerShare(unsigned readers, double digestCost);

  // Frees the buffers, kept from one file to the next.
  void Release() { Buffers_.clear(); }

 private:
  struct TSlot;
  void Helper(unsigned index);
  // Reads block into its slot; false once the thread should read no further.
  bool Fill(uint64_t block);
  // The thread that reads block: 0 the calling one, else a helper's index.
  unsigned Owner(uint64_t block) const;
  TReadResult Digest(TDigrexList& list, uint64_t& done);
  void StopHelpers();

  const unsigned Threads_;
  const uint32_t BlockSize_;
  std::vector<std::unique_ptr<uint8_t[]>> Buffers_;
  std::unique_ptr<TSlot[]> Slots_;

  const TSplitRead::TFile* File_ = nullptr;
  uint64_t Blocks_ = 0;
  unsigned Readers_ = 1;  // threads the blocks are dealt to, the calling one among them
  unsigned Share_ = 0;    // the calling thread's share of the blocks, in 64ths (CallerShare)
  unsigned Started_ = 0;  // other threads started: those dealt blocks 1 to Started_
  std::atomic<uint64_t> Digested_{0};  // blocks the calling thread has digested
  std::atomic<bool> Stop_{false};
};
