#include "cli/FileJobs.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "cli/FileHasher.h"
#include "cli/ProgressLine.h"

namespace {

void RunJob(TFileHasher& hasher, TFileJob& job) {
  for (qsizetype i = 0; i < job.Paths.size(); ++i) {
    job.PathIndex = i;
    job.Result = hasher.Hash(job.Paths[i], job.Types, job.Digests, job.RegularOnly);
    if (job.Result.SystemError != ENOENT) break;
  }
}

// One queued step of the output: a job and what to do with its outcome, or an action alone.
struct TStep {
  TFileJob Job;
  TFileJobs::TDone Done;
  std::function<void()> Action;
  std::atomic<bool> Finished{false};  // set under the mutex, by the thread that ran the job
};

}  // namespace

// With several jobs each worker thread has a hasher of its own that digests
// on that thread, so at most that many files' blocks are held at once. The
// first file is held back until a second one comes: a lone file is read on
// the calling thread as with one job, where the lanes share its digests
// over the cores.
class TFileJobs::TImpl {
 public:
  TImpl(unsigned jobCount, TProgressLine& progress) : JobCount_(jobCount), Progress_(progress) {}

  ~TImpl() {
    {
      std::lock_guard lock(Mutex_);
      Stopping_ = true;
    }
    WorkReady_.notify_all();
    for (std::thread& worker : Workers_) worker.join();
  }

  void Submit(TFileJob job, TDone done) {
    if (Workers_.empty() && Held_ && !Serial()) StartWorkers();
    if (Serial()) {
      Finish();  // what was queued before, in order
      RunHere(job);
      done(job);
      return;
    }
    TStep* step = Push(std::move(job), std::move(done), {});
    if (Workers_.empty()) {
      Held_ = step;
      return;
    }
    if (Held_) Enqueue(std::exchange(Held_, nullptr));
    Enqueue(step);
    EmitFinished();
  }

  void Then(std::function<void()> action) {
    if (Serial()) {
      action();
      return;
    }
    Push({}, {}, std::move(action))->Finished = true;
    EmitFinished();
  }

  void Finish() {
    while (!Steps_.empty()) EmitHead();
  }

  std::function<void()> BeforeWait;

 private:
  // One job at a time on the calling thread: asked for, or no thread could be started.
  bool Serial() const { return JobCount_ == 1 || NoWorkers_; }

  void StartWorkers() {
    for (unsigned i = 0; i < JobCount_; ++i) {
      try {
        Workers_.emplace_back([this] { WorkerBody(); });
      } catch (const std::system_error&) {
        break;  // no more threads to be had (ulimit -u): as many jobs as there are workers
      }
    }
    NoWorkers_ = Workers_.empty();
  }

  // Bounds the steps queued ahead of the output, and with them the memory of a long run.
  static constexpr size_t MaxQueued = 1024;

  TStep* Push(TFileJob job, TDone done, std::function<void()> action) {
    auto step = std::make_unique<TStep>();
    step->Job = std::move(job);
    step->Done = std::move(done);
    step->Action = std::move(action);
    Steps_.push_back(std::move(step));
    return Steps_.back().get();
  }

  void Enqueue(TStep* step) {
    {
      std::lock_guard lock(Mutex_);
      Waiting_.push_back(step);
    }
    WorkReady_.notify_one();
  }

  void RunHere(TFileJob& job) {
    if (!Hasher_) {
      Hasher_ = std::make_unique<TFileHasher>();
      Hasher_->OnProgress = [this](uint64_t done, uint64_t total) { Progress_.Advance(done, total); };
    }
    if (!job.RegularOnly && BeforeWait) BeforeWait();
    Progress_.FileStarted(job.Paths.value(0));
    RunJob(*Hasher_, job);
  }

  void WorkerBody() {
    TFileHasher hasher(1);
    uint64_t counted = 0;  // of the file being read
    hasher.OnProgress = [this, &counted](uint64_t done, uint64_t) {
      ReadBytes_.fetch_add(done - counted, std::memory_order_relaxed);
      counted = done;
    };
    std::unique_lock lock(Mutex_);
    for (;;) {
      WorkReady_.wait(lock, [this] { return Stopping_ || !Waiting_.empty(); });
      if (Waiting_.empty()) return;
      TStep* step = Waiting_.front();
      Waiting_.pop_front();
      lock.unlock();
      counted = 0;
      RunJob(hasher, step->Job);
      lock.lock();
      step->Finished = true;
      if (Awaited_ == step) HeadDone_.notify_one();
    }
  }

  // Hands out the finished steps at the head. While too many are queued, waits until a
  // quarter of them are done rather than for each head in turn: waking up once a file
  // would cost more than a small file's digests.
  void EmitFinished() {
    if (Steps_.size() >= MaxQueued) WaitFor(*Steps_[MaxQueued / 4]);
    while (!Steps_.empty() && (Steps_.front()->Finished || Steps_.size() >= MaxQueued)) EmitHead();
  }

  void WaitFor(const TStep& step) {
    if (step.Finished) return;
    if (BeforeWait) BeforeWait();
    std::unique_lock lock(Mutex_);
    Awaited_ = &step;
    while (!step.Finished) {
      HeadDone_.wait_for(lock, std::chrono::milliseconds(TProgressLine::RedrawEveryMs));
      if (!step.Finished)
        Progress_.Overall(Steps_.front()->Job.Paths.value(0), ReadBytes_.load(std::memory_order_relaxed));
    }
    Awaited_ = nullptr;
  }

  void EmitHead() {
    TStep& head = *Steps_.front();
    if (&head == Held_) {
      Held_ = nullptr;
      RunHere(head.Job);
      head.Finished = true;
    }
    WaitFor(head);
    const std::unique_ptr<TStep> step = std::move(Steps_.front());
    Steps_.pop_front();
    if (step->Done) step->Done(step->Job);
    if (step->Action) step->Action();
  }

  const unsigned JobCount_;
  TProgressLine& Progress_;
  std::unique_ptr<TFileHasher> Hasher_;  // the calling thread's
  std::deque<std::unique_ptr<TStep>> Steps_;  // in output order; the calling thread's
  TStep* Held_ = nullptr;
  bool NoWorkers_ = false;

  std::mutex Mutex_;
  std::condition_variable WorkReady_;
  std::condition_variable HeadDone_;
  std::deque<TStep*> Waiting_;  // for a worker
  bool Stopping_ = false;
  const TStep* Awaited_ = nullptr;  // by the calling thread
  std::atomic<uint64_t> ReadBytes_{0};  // by all workers, for the progress line
  std::vector<std::thread> Workers_;
};

TFileJobs::TFileJobs(unsigned jobCount, TProgressLine& progress)
    : Impl_(std::make_unique<TImpl>(jobCount, progress)) {}

TFileJobs::~TFileJobs() = default;

void TFileJobs::Submit(TFileJob job, TDone done) { Impl_->Submit(std::move(job), std::move(done)); }

void TFileJobs::Then(std::function<void()> action) { Impl_->Then(std::move(action)); }

void TFileJobs::Finish() { Impl_->Finish(); }

void TFileJobs::BeforeWait(std::function<void()> action) { Impl_->BeforeWait = std::move(action); }
