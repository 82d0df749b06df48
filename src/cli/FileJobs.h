#pragma once
// The files of a run, hashed one at a time or several at once, with their
// outcomes handed back in the order they were queued: a run's output is the
// same whatever the number of jobs.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "engine/HashList.h"
#include "engine/HashTypes.h"
#include "reader/ReadResult.h"

class TProgressLine;

// One file to read and what came of it.
struct TFileJob {
  // Tried in order while a path is not found; the first one found is read.
  QStringList Paths;
  THashTypes Types = 0;
  // Anything but a regular file fails at once (files found in a folder).
  bool RegularOnly = false;

  // What came of reading it; Reason() words a failure.
  TReadResult Result;
  qsizetype PathIndex = 0;  // the path read, or the last one tried
  THashList Digests;
};

class TFileJobs {
 public:
  using TDone = std::function<void(const TFileJob&)>;

  TFileJobs(unsigned jobCount, TProgressLine& progress);
  ~TFileJobs();
  TFileJobs(const TFileJobs&) = delete;
  TFileJobs& operator=(const TFileJobs&) = delete;

  // Queues job; done runs on the calling thread once the job is over and
  // everything queued before it is done.
  void Submit(TFileJob job, TDone done);
  // Queues an action in the same order: messages between files.
  void Then(std::function<void()> action);
  // Waits until everything queued is done.
  void Finish();
  // Called on the calling thread before it may wait: for a worker's file, or for a
  // file it reads itself that may be slow to give its bytes (one named, not found in
  // a folder: a pipe, a device, standard input).
  void BeforeWait(std::function<void()> action);

 private:
  class TImpl;
  std::unique_ptr<TImpl> Impl_;
};
