#include "cli/FileJobs.h"

#include <cerrno>

#include "cli/FileHasher.h"
#include "cli/ProgressLine.h"

namespace {

void RunJob(TFileHasher& hasher, TFileJob& job) {
  for (qsizetype i = 0; i < job.Paths.size(); ++i) {
    job.PathIndex = i;
    job.Error = hasher.Hash(job.Paths[i], job.Types, job.Digests, job.RegularOnly);
    job.ErrorText = hasher.ErrorText;
    if (job.Error != ENOENT) break;
  }
}

}  // namespace

class TFileJobs::TImpl {
 public:
  TImpl(unsigned jobCount, TProgressLine& progress) : Progress_(progress), Hasher_() {
    (void)jobCount;
    Hasher_.OnProgress = [this](uint64_t done, uint64_t total) { Progress_.Advance(done, total); };
  }

  void Submit(TFileJob job, const TDone& done) {
    Progress_.FileStarted(job.Paths.value(0));
    RunJob(Hasher_, job);
    done(job);
  }

 private:
  TProgressLine& Progress_;
  TFileHasher Hasher_;
};

TFileJobs::TFileJobs(unsigned jobCount, TProgressLine& progress)
    : Impl_(std::make_unique<TImpl>(jobCount, progress)) {}

TFileJobs::~TFileJobs() = default;

void TFileJobs::Submit(TFileJob job, TDone done) { Impl_->Submit(std::move(job), done); }

void TFileJobs::Then(std::function<void()> action) { action(); }

void TFileJobs::Finish() {}
