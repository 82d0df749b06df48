/*
 * Reads the unlisted files of an audit for their digests, over as many threads as jobs allows,
 * each with a file reader of its own, taking the next unclaimed index from a shared counter. A
 * file is read only when it stats as a regular file. A good read sets Read and Types, a failed one
 * sets Error, and a stopped one leaves both as they were.
 */
#include "verify/AuditReading.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <sys/stat.h>
#include <thread>

#include "reader/FileReader.h"
#include "util/PathCodec.h"

namespace {

bool IsRegular(const QString& path) {
  struct stat info {};
  return ::stat(EncodePath(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

void ReadOne(TFileReader& reader, TUnlistedFile& file, THashTypes types) {
  if (file.Path.isEmpty() || !IsRegular(file.Path)) return;
  const TReadResult result = reader.Hash(file.Path, types, file.Digests);
  if (result.Ok()) {
    file.Read = true;
    file.Types = types;
  } else if (result.Outcome != TReadOutcome::Stopped) {
    file.Error = !result.ErrorText.isEmpty() ? result.ErrorText
                                              : QString::fromLocal8Bit(std::strerror(result.SystemError));
  }
}

}  // namespace

void ReadUnlisted(std::vector<TUnlistedFile>& files, THashTypes types, unsigned jobs,
                  const std::function<bool()>& stop) {
  if (types == 0 || files.empty()) return;
  // There are never more threads than files and never fewer than one: 8 jobs over 3 files start 3
  // threads, and jobs of 0 still runs one.
  const unsigned threads = std::max(1u, std::min<unsigned>(jobs, unsigned(files.size())));
  std::atomic<size_t> next{0};
  // Each file is taken by one thread alone, which writes only its record.
  auto body = [&](TFileReader& reader) {
    reader.StopRequested = stop;
    // next++ hands each index out once, so a thread leaves as soon as the counter passes the last
    // file.
    for (size_t i = next++; i < files.size(); i = next++) {
      if (stop && stop()) return;
      ReadOne(reader, files[i], types);
    }
  };
  if (threads == 1) {
    TFileReader reader;
    body(reader);
    return;
  }
  std::vector<std::thread> workers;
  for (unsigned t = 0; t < threads; ++t)
    workers.emplace_back([&] {
      TFileReader reader(1);
      body(reader);
    });
  for (std::thread& worker : workers) worker.join();
}
