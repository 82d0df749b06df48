#pragma once
// The worker thread: takes file names from a TFileQueue, hashes each file
// through a TFileReader with the selected digests, and reports every stage to
// its receiver as a TWorkerEvent (WorkerEvent.h).
//
// Lifetime: the owner creates the thread, sets FileQueue, the receiver and
// SelectedTypes, then calls Start. To end it, DetachWindow (no further events)
// and destroy it: the destructor terminates the body and joins it, which takes
// at most one block read or one 200 ms poll sleep (the sleep is cut short).
// Files are read on a thread of the reader's (TReaderThread): a read that never
// returns is given up on a skip or a termination, and the next file is read
// on a new thread.
// Files of one block at most are read and digested ahead, several at once, on as many
// threads as laneThreads (TReadAhead); their events are posted in turn, in the order
// of the queue, as if each were read then. A larger file is read when its turn comes,
// its blocks shared out to the lanes. The selected types count from when a file is
// read.
// Events reach the receiver through a TEventPump (EventPump.h), in batches.
// Records handed out with weFileStarted are shared (THashFilePtr), so a log
// freed first never leaves the worker writing into a dead record.
#include <QString>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/HashFile.h"
#include "engine/HashList.h"
#include "util/Exception.h"
#include "reader/DigestLanes.h"
#include "worker/EventPump.h"
#include "worker/FileQueue.h"
#include "worker/ReadAhead.h"
#include "reader/ReaderThread.h"
#include "worker/WorkerEvent.h"

class QObject;

DIGREX_DECLARE_ERROR(EFOpenError, Exception);
DIGREX_DECLARE_ERROR(EReadError, Exception);
DIGREX_DECLARE_ERROR(EOutOfMemory, Exception);
DIGREX_DECLARE_ERROR(EThreadError, Exception);

class TDigrexThread {
 public:
  // laneThreads: threads that share the digests of each block; 1 hashes on the worker thread alone.
  explicit TDigrexThread(unsigned laneThreads = TDigestLanes::DefaultThreadCount());
  // Terminates and joins the body. A derived class that overrides a virtual
  // operation calls Terminate and WaitFor in its own destructor.
  virtual ~TDigrexThread();
  TDigrexThread(const TDigrexThread&) = delete;
  TDigrexThread& operator=(const TDigrexThread&) = delete;

  // Runs the body on a new thread; once only. Where no thread can be started, an
  // error event says so and the body counts as ended.
  void Start();
  // Asks the body to end after its current step; wakes it from its poll sleep.
  void Terminate();
  bool Terminated() const { return Terminated_.load(); }
  // Files were queued: cuts the poll sleep short, so a batch starts when it comes.
  void Wake();
  // Waits for the body to end (nothing when it never started).
  void WaitFor();
  // The body has ended.
  bool Finished() const { return Finished_.load(); }

  // Abandons the file in progress before its next block (main thread).
  void Skip() { SkipRequested = true; }
  // The receiver of events; set before Start. nullptr: events are dropped.
  void SetWindow(QObject* window);
  QObject* Window() const;
  // No event is posted once this returns.
  void DetachWindow() { SetWindow(nullptr); }

  // Written by the main thread at any time, read by the worker at the start of each file.
  std::atomic<THashTypes> SelectedTypes{0};
  // Not owned; set before Start.
  TFileQueue* FileQueue = nullptr;
  static constexpr uint32_t BufferSize = HashBlockSize;
  // Bytes read and handed to the digesters since the thread was created.
  std::atomic<int64_t> BytesProcessed{0};
  std::atomic<bool> SkipRequested{false};
  // From the first file taken after an idle spell until the queue is found empty.
  std::atomic<bool> Busy{false};
  // The file most recently started while busy; worker thread only.
  QString CurrentFile;

 protected:
  virtual void Execute();
  void UpdateBusy(bool busy, const QString& name);
  void ProcessFile(const QString& name);
  // The files of the queue until it is empty.
  void HashQueued();
  // The digests of the record's file; nothing when a skip or termination cut it short.
  void HashFileContents(THashFile& record, THashList& digests);
  // Those digests, then the record finished, unless a skip or termination came.
  void HashAndFinish(const THashFilePtr& record);
  void ReportError(const Exception& error, THashFile& record);
  // Posts the error; returns its text.
  QString ReportError(const Exception& error);
  void PostEvent(TWorkerEventCode code, int64_t number);
  void PostObject(TWorkerEventCode code, const THashFilePtr& record);
  void PostObject(TWorkerEventCode code, std::unique_ptr<TStringObject> text);

  // Whether the block buffers of one file may be taken; false when memory is short.
  virtual bool TakeBuffers(uint32_t blockSize, int64_t fileSize);
  // Called on the reading thread after each block is handed over and reported.
  virtual void BlockDone(const THashFile& record, int64_t position);

  TReaderThread Reader;

 private:
  // Files taken ahead at most for each thread that reads them: room enough that the
  // threads have files to read while the worker, on a busy core, is slow to report.
  static constexpr size_t AheadPerThread = 1024;

  void Sleep(int milliseconds);
  // The next name to take: the one held back, or the queue's; with the queue's clears then.
  bool NextName(QString& name, uint64_t& clears);
  // The file to read ahead; nullptr when it is to be read in its turn.
  std::unique_ptr<TAheadFile> AheadFile(const QString& name, uint64_t clears);
  // Reports the files read ahead, taking more from the queue, until none is left.
  void ReportAhead();
  // Reports the oldest file read ahead; false when its read was given up.
  bool ReportAheadFile();
  // What of a file read ahead was posted so far.
  struct TShownAhead {
    bool Info = false;
    bool Opened = false;
    size_t Blocks = 0;
    uint64_t Bytes = 0;
  };
  // Posts what of the file was not posted yet: its properties, then (unless infoOnly)
  // its opening and the progress of each block read, counting their bytes.
  void ShowAhead(const TAheadFile& file, TShownAhead& shown, bool infoOnly = false);
  // A file read whole, with nothing of it posted yet and none of its events to be
  // shown on its own, posted as one weFileRead; false, nothing posted, otherwise.
  bool PostReadWhole(TAheadFile& file);
  // Runs body, reporting what it throws as the record's error.
  void Guarded(THashFile& record, const std::function<void()>& body);
  // Posts progress 100 for a file read whole; throws what a failed read means.
  void CheckRead(const TReadResult& result, const QString& name);

  TEventPump Pump_;  // the receiver of events, and those not yet sent to it
  std::mutex SleepLock;
  std::condition_variable SleepSignal;
  std::atomic<bool> Terminated_{false};
  bool WakeUp_ = false;  // under SleepLock
  std::atomic<bool> Finished_{false};
  std::thread Thread;
  const unsigned AheadThreads_;
  std::unique_ptr<TReadAhead> Ahead_;
  TFilePropertiesCache Properties_;  // for the files read in their turn
  // Names taken from the queue, with its clears then, to be read before the queue's:
  // one to read in its turn after the files ahead, or those left by a pool given up.
  std::deque<std::pair<QString, uint64_t>> Held_;
  bool HeldLarge_ = false;  // the first held is to be read in its turn
};
