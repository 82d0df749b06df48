#pragma once
// The files of a verify session being read, one at a time on the calling
// thread or several at once on threads of their own, their rows handed to
// the session's OnRow in list order. With several jobs at most Window lines
// are in flight: the reading of the list waits for the oldest one beyond.
// A session that can skip (SkipRequested set, the window) has the file at the
// head skipped, and its several jobs read on threads that give up a read that
// never returns (TReaderThread), so that a skip or a stop always answers.
#include <QString>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "checksums/ChecksumLine.h"
#include "verify/ListedFile.h"
#include "verify/VerifyRow.h"

class TVerifySession;
class TFileReader;
class TReaderThread;

class TVerifyJobs {
 public:
  static constexpr size_t Window = 256;

  TVerifyJobs(TVerifySession& owner, unsigned jobs, bool readSpecial);
  ~TVerifyJobs();
  TVerifyJobs(const TVerifyJobs&) = delete;
  TVerifyJobs& operator=(const TVerifyJobs&) = delete;

  // A row with nothing to read, in its place.
  void Finished(TVerifyRow row);
  // The row of a file to read at path.
  void Read(TChecksumEntry entry, QString path, TVerifyRow row);
  // Waits for every row in flight and hands it out.
  void Drain();
  // Drops the rows in flight (a cancelled run).
  void Abandon();

 private:
  struct TSlot;

  void Push(std::unique_ptr<TSlot> slot);
  void EmitReady(size_t keep);
  void Emit(TVerifyRow& row);
  void WorkerBody();
  // Reads the files handed out until stopped; current: the slot being read.
  void Serve(const TReadListed& read, std::atomic<const TSlot*>& current, uint64_t& counted);
  void Stop();
  TReaderThread& LocalReader();

  TVerifySession& Owner_;
  const unsigned JobCount_;
  const bool ReadSpecial_;
  std::unique_ptr<TReaderThread> Reader_;  // with one job: a read that never returns can be given up
  std::deque<std::unique_ptr<TSlot>> InFlight_;  // in list order; the calling thread's
  TSlot* StoppedAt_ = nullptr;  // the head awaited when a stop came

  std::mutex Mutex_;
  std::condition_variable WorkReady_;
  std::condition_variable SlotDone_;
  std::deque<TSlot*> Waiting_;  // for a worker
  bool Stopping_ = false;
  std::atomic<bool> Abandoned_{false};  // the files being read are given up
  std::atomic<uint64_t> ReadBytes_{0};  // by all workers, for the progress line
  std::vector<std::thread> Workers_;
};
