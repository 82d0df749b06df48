#pragma once
// Small files read and digested ahead of the one the worker reports, on as many
// threads as digrexsum's jobs: each thread has a reader of one lane of its own, so a
// file's digests run where it was read and no file is handed over block by block.
// The worker takes the files back in the order it put them in and posts their
// events then; what a read did meanwhile is kept for that (TAheadFile).
//
// A read that never returns holds up only its thread: Next gives up waiting once
// stop() has said so for GraceMs, and the whole pool is given up with it, as
// TReaderThread gives up its thread; its threads end whenever their reads return,
// and reach nothing of their former owner's.
#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/HashFile.h"
#include "engine/HashList.h"
#include "engine/HashTypes.h"
#include "reader/ReadResult.h"
#include "util/FileProperties.h"

// One file read ahead, and what came of it.
struct TAheadFile {
  THashFilePtr Record;  // its Properties are the owner's to fill, from Properties here
  THashTypes Types = 0;
  uint64_t Clears = 0;  // the queue's clears when its name was taken (TFileQueue::Clears)
  // Read on the reading thread, before the file: whether they were found, and then
  // whether the file is over the pool's size limit. Such a file is the owner's to read,
  // with the lanes, when it is alone in the pool or has several digests (Large); one
  // digest among other files is read here, beside them, and shown as it is read (Live).
  TFileProperties Properties;
  std::atomic<bool> Known{false};  // Properties are final; may be asked while it is read
  bool Missing = false;
  bool Large = false;
  std::atomic<bool> Live{false};
  std::atomic<bool> Opened{false};  // may be asked while it is read
  std::atomic<bool> Watched{false};  // the owner waits for it: SkipRequested is for it
  // After each block: bytes done and the size when opened, as TFileReader's OnBlock gave
  // them. Of a Live file, added to under the pool's lock, which Next's watch holds.
  std::vector<std::pair<uint64_t, uint64_t>> Blocks;
  TReadResult Result;
  THashList Digests;
};

class TReadAhead {
 public:
  static constexpr int GraceMs = 300;
  static constexpr int PollMs = 20;

  // Hooks of the owner, called on the reading threads while the pool is not given up.
  struct THooks {
    std::function<bool()> StopRequested;  // ends the reads (termination)
    std::function<bool()> SkipRequested;  // ends the read of the file the owner waits for
    std::function<bool(uint32_t blockSize, uint64_t size)> TakeBuffers;
    // After each block: bytes done so far.
    std::function<void(const THashFile& record, uint64_t done)> OnBlock;
  };

  // threads: 0 or fewer than one that starts: none; then Usable() is false. Files
  // larger than largeFrom bytes are not read, only their properties.
  TReadAhead(unsigned threads, size_t depth, uint64_t largeFrom, THooks hooks);
  // Ends the threads once their files are read; gives up those of a read that hangs.
  ~TReadAhead();
  TReadAhead(const TReadAhead&) = delete;
  TReadAhead& operator=(const TReadAhead&) = delete;

  bool Usable() const;
  // Files put in and not yet taken back. Count, Full, Low, Head: the owner's thread only.
  size_t Count() const;
  bool Full() const { return Count() >= Depth_; }
  // An eighth empty or more: worth filling again. Filled a file at a time, each file
  // would wake a reading thread of its own; filled only when half empty, the threads
  // ran out of files whenever the owner, reporting, was behind by half the pool.
  bool Low() const { return Count() + Depth_ / 8 <= Depth_; }
  void Put(std::unique_ptr<TAheadFile> file);
  // The oldest file, still being read: only what was set before Put may be looked at. nullptr when there is none.
  const TAheadFile* Head() const;
  // Forgets the oldest file without waiting for its read.
  void DropHead();
  // The oldest file once read; nullptr when none was put in. When stop() held for
  // GraceMs while it was still being read, the pool is given up (Usable() turns
  // false) and a file with its Record, Types, Opened and what was Known comes back, Stopped.
  // While a Live oldest file is read, watch(file) is called at least every PollMs. The
  // oldest file's read ends once the hooks' SkipRequested holds.
  // beforeWait is called, once, when the oldest file is not ready as Next is called.
  std::unique_ptr<TAheadFile> Next(const std::function<bool()>& stop,
                                   const std::function<void(const TAheadFile&)>& watch = nullptr,
                                   const std::function<void()>& beforeWait = nullptr);
  // Forgets every file put in and not taken back; those being read end unseen.
  void Drop();
  // After the pool was given up: the names and clears of the files that were
  // behind the one given up, in order, to be read again.
  std::vector<std::pair<QString, uint64_t>> TakeLeftOver() { return std::move(LeftOver_); }

 private:
  struct TState;
  static void Body(const std::shared_ptr<TState>& state);
  void Abandon();

  const size_t Depth_;
  size_t Granted_ = 0;  // files after the oldest that Next takes without waiting: known done
  std::shared_ptr<TState> State_;  // LargeFrom is there
  std::vector<std::pair<QString, uint64_t>> LeftOver_;
};
