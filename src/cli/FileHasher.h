#pragma once
// digrexsum's file hashing: a TFileReader (worker/FileReader.h) worded as the
// sum tools word their failures. Reader, buffers and lane threads live as long
// as the object, so a run over thousands of files pays for them once.
#include <QString>
#include <cstdint>
#include <functional>

#include "engine/HashList.h"
#include "engine/HashTypes.h"
#include "worker/FileReader.h"

class TFileHasher {
 public:
  // The blocks of a file handed to the digest lanes.
  static constexpr uint32_t LaneBlockSize = HashBlockSize;

  explicit TFileHasher(unsigned threadCount = TDigestLanes::DefaultThreadCount());
  ~TFileHasher();
  TFileHasher(const TFileHasher&) = delete;
  TFileHasher& operator=(const TFileHasher&) = delete;

  // Results of Hash besides 0 and the system's error numbers.
  static constexpr int DigesterFailed = -1;
  static constexpr int NotRegularFile = -2;
  static constexpr int FileShrank = -3;

  // Hashes path ("-": standard input) with the given types into digests (cleared
  // first). Returns 0, or the system's error number or one of the values above,
  // with ErrorText telling what went wrong (TFileReader tells which files fail).
  // regularOnly: anything but a regular file (a pipe, socket or device found in a
  // folder) fails at once instead of being read, which could wait or never end;
  // otherwise a pipe or device is read to its end, as the sum tools read it.
  int Hash(const QString& path, THashTypes types, THashList& digests, bool regularOnly = false);

  // After a Hash that succeeded: the digesters, for the other forms some
  // types have (TDigrex::OtherFormText).
  const TDigrexList& Digesters() const { return Reader_.Lanes().List(); }

  QString ErrorText;
  // After each block: bytes read so far and the size (0 when unknown).
  std::function<void(uint64_t done, uint64_t total)> OnProgress;

 private:
  int Outcome(const TReadResult& result);

  TFileReader Reader_;
};
