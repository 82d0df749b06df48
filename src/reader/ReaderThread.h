#pragma once
// A TFileReader on a thread of its own, which the caller can give up: a read
// that never returns (a hard-mounted share that has gone away, a stuck FUSE
// file system) then holds up nobody. The caller waits while the file is read;
// once StopRequested says so, the read is asked to stop, and if it has not
// come back GraceMs later it is abandoned on its thread: Hash returns Stopped
// at once, and the next file is read by a new thread with a reader of its own.
// The one abandoned ends by itself whenever its read returns.
//
//   TReaderThread reader;
//   reader.StopRequested = [&] { return skip || cancel; };
//   TReadResult result = reader.Hash(path, types, digests);
//
// The hooks run on the read thread, never after Hash has returned. Where no
// thread can be started, the file is read on the calling thread, which can
// then not give up a read that hangs.
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

#include "engine/HashList.h"
#include "engine/HashTypes.h"
#include "reader/DigestLanes.h"
#include "reader/ReadResult.h"

class TReaderThread {
 public:
  // How long a read asked to stop may take to come back before it is given up:
  // a read that works returns within one block.
  static constexpr int GraceMs = 300;
  // How often the waiting caller asks StopRequested.
  static constexpr int PollMs = 20;

  enum class TOpen { RegularOnly, Any, StandardInput };  // TFileReader::Open, OpenAny, OpenStandardInput

  explicit TReaderThread(unsigned laneThreads = TDigestLanes::DefaultThreadCount(),
                         uint32_t blockSize = HashBlockSize);
  // Ends and joins an idle thread.
  ~TReaderThread();
  TReaderThread(const TReaderThread&) = delete;
  TReaderThread& operator=(const TReaderThread&) = delete;

  // Opens path (TOpen) and reads it through the digests of types into digests
  // (cleared first), on the read thread; see above for a read that hangs.
  TReadResult Hash(const QString& path, THashTypes types, THashList& digests, TOpen open = TOpen::RegularOnly);
  // Frees the block buffers, kept from one file to the next.
  void Release();
  // Reads given up so far.
  int Abandoned() const { return Abandoned_; }

  // True stops the file (skip, cancel). Asked on both threads: it must be thread-safe.
  std::function<bool()> StopRequested;
  // After the file is opened: its size (TFileReader::Size).
  std::function<void(uint64_t size)> OnOpened;
  // As TFileReader's OnBlock and TakeBuffers.
  std::function<void(uint64_t done, uint64_t size)> OnBlock;
  std::function<bool(uint32_t blockSize, uint64_t size)> TakeBuffers;
  // After a read that succeeded, with the digesters that made the digests (for
  // the other forms a verify looks at).
  std::function<void(const TDigrexList& digesters, THashTypes types)> OnDigested;

 private:
  struct TState;
  static void Body(const std::shared_ptr<TState>& state);
  static TReadResult Run(TState& state);
  // A state with its thread running; nullptr when no thread could be started.
  std::shared_ptr<TState> Current();
  void Abandon();

  const unsigned LaneThreads_;
  const uint32_t BlockSize_;
  std::shared_ptr<TState> State_;
  std::thread Thread_;
  int Abandoned_ = 0;
};
