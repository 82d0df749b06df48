#include "reader/OrderedRead.h"

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <thread>

struct TOrderedRead::TSlot {
  std::atomic<uint64_t> Ready{0};  // the block it holds, plus one; 0: none yet
  int64_t Count = 0;               // bytes read, or -1 when the read failed
  int Error = 0;
};

namespace {

// The ring: enough blocks that a reader slowed for a moment does not hold up the digests.
constexpr size_t RingSlots = 8;

// Stops and joins the other threads however the read ends.
class THelpers {
 public:
  explicit THelpers(std::function<void()> stop) : Stop_(std::move(stop)) {}
  ~THelpers() {
    Stop_();
    for (std::thread& thread : Threads) thread.join();
  }
  THelpers(const THelpers&) = delete;
  THelpers& operator=(const THelpers&) = delete;

  std::vector<std::thread> Threads;

 private:
  std::function<void()> Stop_;
};

}  // namespace

TOrderedRead::TOrderedRead(unsigned threads, uint32_t blockSize)
    : Threads_(std::max(1u, threads)), BlockSize_(blockSize), Slots_(std::make_unique<TSlot[]>(RingSlots)) {}

TOrderedRead::~TOrderedRead() = default;

unsigned TOrderedRead::CallerShare(unsigned readers, double digestCost) {
  if (readers <= 1) return 64;
  // Its digests plus its share of the copies, against the others' copies of the rest:
  // H + fC = (1 - f) C / (readers - 1).
  const double copy = 1.0 / CopyRate;
  const double share = (copy - (readers - 1) * std::max(0.0, digestCost)) / (readers * copy);
  return static_cast<unsigned>(std::clamp(share, 0.0, 1.0 / readers) * 64.0 + 0.5);
}

unsigned TOrderedRead::Owner(uint64_t block) const {
  // The calling thread's blocks spread evenly: block b is its own when the count of
  // its blocks up to b grows by one there.
  const uint64_t mine = block * Share_ / 64;
  if ((block + 1) * Share_ / 64 > mine) return 0;
  return 1 + static_cast<unsigned>((block - mine) % (Readers_ - 1));
}

TReadResult TOrderedRead::Read(const TSplitRead::TFile& file, TDigrexList& list, double digestCost,
                               uint64_t& done) {
  while (Buffers_.size() < RingSlots) Buffers_.push_back(std::make_unique_for_overwrite<uint8_t[]>(BlockSize_));
  File_ = &file;
  Blocks_ = (file.Size + BlockSize_ - 1) / BlockSize_;
  for (size_t i = 0; i < RingSlots; ++i) Slots_[i].Ready.store(0, std::memory_order_relaxed);
  Digested_.store(0, std::memory_order_relaxed);
  Stop_.store(false, std::memory_order_relaxed);
  Readers_ = static_cast<unsigned>(std::min<uint64_t>(Threads_, Blocks_));
  Share_ = CallerShare(Readers_, digestCost);
  THelpers helpers([this] { StopHelpers(); });
  for (unsigned i = 1; i < Readers_; ++i) {
    try {
      helpers.Threads.emplace_back([this, i] { Helper(i); });
    } catch (const std::system_error&) {
      // No more threads to be had: the calling thread reads the blocks of those not started.
      break;
    }
  }
  Started_ = static_cast<unsigned>(helpers.Threads.size());
  return Digest(list, done);
}

void TOrderedRead::StopHelpers() {
  Stop_.store(true);
  // Wakes a helper waiting for room in the ring.
  Digested_.store(UINT64_MAX / 2);
  Digested_.notify_all();
}

void TOrderedRead::Helper(unsigned index) {
  for (uint64_t block = 0; block < Blocks_; ++block) {
    if (Owner(block) != index) continue;
    uint64_t digested = Digested_.load(std::memory_order_acquire);
    while (block >= digested + RingSlots) {
      Digested_.wait(digested, std::memory_order_acquire);
      digested = Digested_.load(std::memory_order_acquire);
    }
    if (Stop_.load(std::memory_order_relaxed) || !Fill(block)) return;
  }
}

bool TOrderedRead::Fill(uint64_t block) {
  TSlot& slot = Slots_[block % RingSlots];
  const uint64_t offset = block * BlockSize_;
  const auto wanted = static_cast<uint32_t>(std::min<uint64_t>(BlockSize_, File_->Size - offset));
  slot.Count = ReadFully(File_->Handle, Buffers_[block % RingSlots].get(), wanted,
                         static_cast<int64_t>(File_->Start + offset));
  slot.Error = slot.Count < 0 ? errno : 0;
  slot.Ready.store(block + 1, std::memory_order_release);
  slot.Ready.notify_one();
  return slot.Count == wanted;
}

TReadResult TOrderedRead::Digest(TDigrexList& list, uint64_t& done) {
  done = 0;
  for (uint64_t block = 0; block < Blocks_; ++block) {
    if (File_->StopRequested && File_->StopRequested()) return TReadResult::Failure(TReadOutcome::Stopped);
    const unsigned owner = Owner(block);
    TSlot& slot = Slots_[block % RingSlots];
    if (owner == 0 || owner > Started_) {
      Fill(block);
    } else {
      uint64_t ready = slot.Ready.load(std::memory_order_acquire);
      while (ready != block + 1) {
        slot.Ready.wait(ready, std::memory_order_acquire);
        ready = slot.Ready.load(std::memory_order_acquire);
      }
    }
    if (slot.Count < 0) return TReadResult::Failure(TReadOutcome::ReadFailed, slot.Error);
    const auto wanted = std::min<uint64_t>(BlockSize_, File_->Size - block * BlockSize_);
    const bool shortBlock = static_cast<uint64_t>(slot.Count) < wanted;
    if (shortBlock && File_->EndedTooSoon()) return TReadResult::Failure(TReadOutcome::Changed);
    if (slot.Count > 0) {
      list.Update(Buffers_[block % RingSlots].get(), static_cast<uint32_t>(slot.Count));
      done += static_cast<uint64_t>(slot.Count);
      if (File_->OnBlock) File_->OnBlock(done);
    }
    // Content that ends early yet still claims its size (a pseudo file) ends here.
    if (shortBlock) break;
    Digested_.store(block + 1, std::memory_order_release);
    Digested_.notify_all();
  }
  return {};
}
