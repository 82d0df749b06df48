#include "reader/DigestLanes.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <system_error>

unsigned TDigestLanes::DefaultThreadCount() { return std::max(1u, std::thread::hardware_concurrency()); }

double TDigestLanes::TypeCost(int type) {
  if (!HasHashType(KnownHashTypes(), type)) return 0;
  return 1.0 / (HashTypeInfo(type).Rate * 1e6);
}

double TDigestLanes::Cost(THashTypes types, double bytes) {
  double cost = 0;
  for (THashType type : HashTypesIn(types))
    cost += TypeCost(type) * bytes;
  return cost;
}

std::vector<THashTypes> TDigestLanes::PlanLanes(THashTypes types, unsigned laneCount) {
  std::vector<int> enabled;
  for (THashType type : HashTypesIn(types))
    enabled.push_back(type);
  if (enabled.empty()) return {};
  const size_t count = std::min<size_t>(std::max(1u, laneCount), enabled.size());
  if (count == 1) return {types & KnownHashTypes()};

  std::vector<THashTypes> lanes(count, 0);
  std::vector<double> loads(count, 0);
  // Longest first, each to the lane with the least work so far. A type that
  // costs more than all the others together (MD2) thus takes the first lane
  // and keeps it to itself: that lane stays the heaviest whatever joins the others.
  std::stable_sort(enabled.begin(), enabled.end(), [](int a, int b) { return TypeCost(a) > TypeCost(b); });
  for (int type : enabled) {
    const auto lightest = std::min_element(loads.begin(), loads.end());
    lanes[static_cast<size_t>(lightest - loads.begin())] |= HashTypeBit(type);
    *lightest += TypeCost(type);
  }
  return lanes;
}

TDigestLanes::TDigestLanes(TDigrexList& list, unsigned threadCount, uint32_t blockSize)
    : List_(list), FullBlock_(blockSize), Wanted_(threadCount < 2 ? 0 : threadCount) {}

bool TDigestLanes::StartLanes() {
  // Started for the first digest that uses them: a run whose files all stay on the
  // caller's thread (small ones, or one fast type from memory) pays for no thread.
  while (Lanes_.size() < Wanted_) {
    auto lane = std::make_unique<TLane>();
    const size_t i = Lanes_.size();
    try {
      lane->Thread = std::thread([this, &lane = *lane, i] { LaneBody(lane, i); });
    } catch (const std::system_error&) {
      // No more threads to be had (ulimit -u, little address space): fewer lanes,
      // down to none, when the digests run on the caller's thread.
      Wanted_ = static_cast<unsigned>(Lanes_.size());
      break;
    }
    std::lock_guard guard(Mutex_);
    Lanes_.push_back(std::move(lane));
  }
  return !Lanes_.empty();
}

TDigestLanes::~TDigestLanes() {
  {
    std::lock_guard guard(Mutex_);
    Stopping_ = true;
  }
  for (auto& lane : Lanes_) lane->Cv.notify_one();
  for (auto& lane : Lanes_) lane->Thread.join();
}

void TDigestLanes::LaneBody(TLane& lane, size_t index) {
  std::unique_lock lock(Mutex_);
  for (;;) {
    lane.Cv.wait(lock, [&] { return Stopping_ || (index < Active_ && lane.Done < Submitted_); });
    if (Stopping_) return;
    if (Discarding_ || lane.Failure) {
      lane.Done = Submitted_;
      WakeProducer();
      continue;
    }
    const uint64_t block = lane.Done;
    const size_t slot = static_cast<size_t>(block % Buffers_.size());
    const uint8_t* data = Buffers_[slot].get();
    const uint32_t count = Counts_[slot];
    lock.unlock();
    std::exception_ptr failure;
    int failedType = 0;
    for (TDigrex* digester : lane.Digesters) {
      try {
        digester->Update(data, count);
      } catch (...) {
        failure = std::current_exception();
        failedType = digester->HashType;
        break;
      }
    }
    lock.lock();
    if (failure) {
      lane.Failure = failure;
      lane.FailedType = failedType;
      Failed_ = true;
    }
    lane.Done = block + 1;
    WakeProducer();
  }
}

uint64_t TDigestLanes::MinDone() const {
  uint64_t done = Submitted_;
  for (size_t i = 0; i < Active_; ++i) done = std::min(done, Lanes_[i]->Done);
  return done;
}

void TDigestLanes::WakeLanes() {
  // Only the lanes in use: a lane without work that woke for every block
  // would take a core from one that has work.
  for (size_t i = 0; i < Active_; ++i) Lanes_[i]->Cv.notify_one();
}

void TDigestLanes::WakeProducer() {
  // Only once half the ring is free: the producer then refills several
  // buffers per wake, and the slowest lane is not slowed by a wake per block.
  if (ProducerWaiting_ && (Failed_ || Submitted_ - MinDone() <= InFlight_ / 2)) ProducerCv_.notify_one();
}

void TDigestLanes::WaitProducer(std::unique_lock<TAdaptiveMutex>& lock, const std::function<bool()>& ready) {
  ProducerWaiting_ = true;
  ProducerCv_.wait(lock, ready);
  ProducerWaiting_ = false;
}

void TDigestLanes::WaitIdle(std::unique_lock<TAdaptiveMutex>& lock) {
  WaitProducer(lock, [&] { return MinDone() == Submitted_; });
}

void TDigestLanes::ThrowFailure(std::unique_lock<TAdaptiveMutex>& lock) {
  // The failure of the lowest type wins, as when the digesters run in type order.
  const TLane* first = nullptr;
  for (size_t i = 0; i < Active_; ++i) {
    const TLane& lane = *Lanes_[i];
    if (lane.Failure && (!first || lane.FailedType < first->FailedType)) first = &lane;
  }
  const std::exception_ptr failure = first->Failure;
  lock.unlock();
  std::rethrow_exception(failure);
}

void TDigestLanes::Init(THashTypes types, uint64_t expectedBytes, const std::function<bool()>& fromMemory) {
  Abandon();
  List_.Init(types);
  Serial_ = false;
  Plan_.clear();
  if (!Parallel()) return;
  // One block: the lanes cannot overlap reading with digesting, only share
  // the digesters, which pays only when the block is costly to digest (and
  // a folder of small files is not held up planning lanes for each).
  const bool oneBlock = expectedBytes <= FullBlock_;
  Serial_ = oneBlock && Cost(types, static_cast<double>(expectedBytes)) < SerialCostLimit;
  if (!Serial_) {
    Plan_ = PlanLanes(types, Wanted_);
    Serial_ = oneBlock && Plan_.size() <= 1;
    if (!Serial_ && Plan_.size() == 1 && Cost(types, CachedSerialRate) <= 1.0 && fromMemory) Serial_ = fromMemory();
  }
  if (!Serial_ && !StartLanes()) Serial_ = true;
  if (!Serial_ && Plan_.size() > Lanes_.size()) Plan_ = PlanLanes(types, static_cast<unsigned>(Lanes_.size()));
  if (Serial_) Plan_.clear();
  std::lock_guard guard(Mutex_);
  Active_ = Plan_.size();
  Submitted_ = 0;
  Failed_ = false;
  for (size_t i = 0; i < Lanes_.size(); ++i) {
    TLane& lane = *Lanes_[i];
    lane.Digesters.clear();
    lane.Done = 0;
    lane.Failure = nullptr;
    lane.FailedType = 0;
    if (i >= Active_) continue;
    for (THashType type : HashTypesIn(Plan_[i]))
      lane.Digesters.push_back(List_.Digester(type));
  }
}

size_t TDigestLanes::Depth() const {
  double slowest = 0;
  for (const THashTypes lane : Plan_) slowest = std::max(slowest, Cost(lane, FullBlock_));
  if (slowest <= 0) return RingDepth;
  return static_cast<size_t>(std::clamp(ReadAheadLimit / slowest, double(MinRingDepth), double(RingDepth)));
}

bool TDigestLanes::Reserve(uint32_t blockSize, uint64_t totalBytes) {
  if (blockSize == 0) return false;
  const uint64_t blocks = std::max<uint64_t>(1, (totalBytes / blockSize) + (totalBytes % blockSize != 0 ? 1 : 0));
  const size_t count = InLanes() ? static_cast<size_t>(std::min<uint64_t>(Depth(), blocks)) : 1;
  {
    std::unique_lock lock(Mutex_);
    WaitIdle(lock);
    // A ring that is large enough is kept. Freed after every file, its pages
    // went back to the system and were faulted in again for the next one:
    // 4 MiB files took 15 ms each instead of 2.5 ms.
    if (BlockSize_ >= blockSize && Buffers_.size() >= count) {
      InFlight_ = count;
      return true;
    }
  }
  Release();
  std::vector<std::unique_ptr<uint8_t[]>> buffers;
  for (size_t i = 0; i < count; ++i) {
    buffers.emplace_back(new (std::nothrow) uint8_t[blockSize]);
    if (!buffers.back()) return false;
  }
  std::lock_guard guard(Mutex_);
  Buffers_ = std::move(buffers);
  Counts_.assign(count, 0);
  BlockSize_ = blockSize;
  InFlight_ = count;
  return true;
}

void TDigestLanes::Release() {
  std::unique_lock lock(Mutex_);
  WaitIdle(lock);
  Buffers_.clear();
  Counts_.clear();
  BlockSize_ = 0;
  InFlight_ = 0;
}

uint8_t* TDigestLanes::NextBlock() {
  if (Buffers_.empty() && !Reserve(FullBlock_)) throw std::bad_alloc();
  if (!InLanes()) return Buffers_.front().get();
  std::unique_lock lock(Mutex_);
  WaitProducer(lock, [&] { return Failed_ || Submitted_ - MinDone() < InFlight_; });
  if (Failed_) ThrowFailure(lock);
  return Buffers_[static_cast<size_t>(Submitted_ % Buffers_.size())].get();
}

void TDigestLanes::Submit(uint32_t count) {
  if (!InLanes()) {
    List_.Update(Buffers_.front().get(), count);
    return;
  }
  {
    std::lock_guard guard(Mutex_);
    Counts_[static_cast<size_t>(Submitted_ % Buffers_.size())] = count;
    ++Submitted_;
  }
  WakeLanes();
}

void TDigestLanes::Update(const void* data, uint64_t count) {
  if (!InLanes()) {
    // One digester after another over the caller's bytes, without copying.
    const auto* bytes = static_cast<const uint8_t*>(data);
    while (count > 0) {
      const auto n = static_cast<uint32_t>(std::min<uint64_t>(count, UINT32_MAX));
      List_.Update(bytes, n);
      bytes += n;
      count -= n;
    }
    return;
  }
  if (count == 0) return;
  if (Buffers_.empty() && !Reserve(FullBlock_)) throw std::bad_alloc();
  const auto* bytes = static_cast<const uint8_t*>(data);
  while (count > 0) {
    const auto n = static_cast<uint32_t>(std::min<uint64_t>(count, BlockSize_));
    std::memcpy(NextBlock(), bytes, n);
    Submit(n);
    bytes += n;
    count -= n;
  }
}

void TDigestLanes::Final() {
  if (InLanes()) {
    std::unique_lock lock(Mutex_);
    WaitIdle(lock);
    if (Failed_) ThrowFailure(lock);
  }
  List_.Final();
}

void TDigestLanes::Abandon() {
  if (Lanes_.empty()) return;
  std::unique_lock lock(Mutex_);
  if (MinDone() == Submitted_) return;
  Discarding_ = true;
  WakeLanes();
  WaitIdle(lock);
  Discarding_ = false;
}
