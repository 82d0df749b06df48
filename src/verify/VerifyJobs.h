#pragma once
// The files of a verify session being read, one at a time on the calling
// thread or several at once on threads of their own, their rows handed to
// the session's OnRow in list order. With several jobs at most Window lines
// are in flight: the reading of the list waits for the oldest one beyond.
// A session that can skip (SkipRequested set, the window) has the file awaited
// at the head skipped. A worker whose read does not answer a skip or a stop
// within GraceMs (a share gone away) is given up, as TReaderThread gives up
// its thread, and another takes its place, so that both always answer.
#include <QString>
#include <atomic>
#include <deque>
#include <memory>
#include <thread>
#include <vector>

#include "checksums/ChecksumLine.h"
#include "checksums/VerifyReport.h"
#include "verify/VerifyRow.h"

class TVerifySession;
class TFileReader;
class TReaderThread;

class TVerifyJobs {
 public:
  static constexpr size_t Window = 256;
  // How long a read that was skipped or stopped may take to come back before
  // its worker is given up (left to end by itself) and another takes its place.
  static constexpr int GraceMs = 300;

  TVerifyJobs(TVerifySession& owner, unsigned jobs, bool readSpecial);
  ~TVerifyJobs();
  TVerifyJobs(const TVerifyJobs&) = delete;
  TVerifyJobs& operator=(const TVerifyJobs&) = delete;

  // A row with nothing to read, in its place.
  void Finished(TVerifyRow row);
  // The row of a file to read at path.
  void Read(TChecksumEntry entry, QString path, TVerifyRow row);
  // Where a listed file is looked for (LookUpListed); rowIfMissing false drops the row of one not found.
  struct TLookUp {
    QString Folder;
    TLookupOrder Order = TLookupOrder::CurrentFolderFirst;
    bool RowIfMissing = true;
  };
  // With several jobs and no skip, the workers look the files up as well as
  // read them, so that the calling thread only reads the list: on small
  // files it would be the one that holds the others up.
  bool WorkersLookUp();
  // The entry's file, to be looked up and read by a worker (WorkersLookUp).
  void LookUpAndRead(TChecksumEntry entry, const TLookUp& lookUp);
  // Waits for every row in flight and hands it out.
  void Drain();
  // Drops the rows in flight (a cancelled run).
  void Abandon();

 private:
  struct TSlot;
  struct TShared;  // what the workers share with the jobs, and keep alive once given up
  struct TWorker {
    std::thread Thread;
    std::shared_ptr<std::atomic<bool>> Exited;
  };

  bool StartWorkers();  // false: none could be started, the calling thread reads
  void Queue(std::shared_ptr<TSlot> slot);
  void Push(std::shared_ptr<TSlot> slot);
  void EmitReady(size_t keep);
  // Waits until the head is read, or given up; false when a stop came first.
  bool AwaitHead(TSlot& head);
  void Emit(TVerifyRow& row);
  bool StartWorker();
  static void WorkerBody(const std::shared_ptr<TShared>& shared, const std::shared_ptr<std::atomic<bool>>& exited);
  void Stop();
  TReaderThread& LocalReader();
  // Reads on the calling thread, with one job: through LocalReader where the
  // read may have to be given up (a stop or a skip can come), else directly.
  void ReadHere(const TChecksumEntry& entry, const QString& path, TVerifyRow& row);

  TVerifySession& Owner_;
  const unsigned JobCount_;
  std::unique_ptr<TReaderThread> Reader_;  // with one job: a read that never returns can be given up
  std::unique_ptr<TFileReader> DirectReader_;  // with one job, where nothing can stop a read
  std::deque<std::shared_ptr<TSlot>> InFlight_;  // in list order; the calling thread's
  std::shared_ptr<TShared> Shared_;
  std::vector<TWorker> Workers_;
  bool Serial_ = false;  // no worker could be started: the calling thread reads
};
