/*
 * Wraps the reader so that one call opens and hashes a path, forwarding block progress to
 * OnProgress.
 */
#include "cli/FileHasher.h"

TFileHasher::TFileHasher(unsigned threadCount) : Reader_(threadCount, LaneBlockSize) {
  // OnProgress is read on each block, so it may be set after construction.
  Reader_.OnBlock = [this](uint64_t done, uint64_t size) {
    if (OnProgress) OnProgress(done, size);
  };
}

TFileHasher::~TFileHasher() = default;

TReadResult TFileHasher::Hash(const QString& path, THashTypes types, THashList& digests, bool regularOnly) {
  const TReadResult opened = path == QLatin1String("-") ? Reader_.OpenStandardInput()
                             : regularOnly              ? Reader_.Open(path)
                                                        : Reader_.OpenAny(path);
  if (!opened.Ok()) {
    // A failed open leaves no stale digests from the previous file.
    digests.Clear();
    return opened;
  }
  const TReadResult result = Reader_.Read(types, digests);
  // An empty file has no block to report.
  if (result.Ok() && result.Bytes == 0 && OnProgress) OnProgress(0, 0);
  return result;
}
