#pragma once
// digrexsum's file hashing: a TFileReader (reader/FileReader.h) that opens what
// the sum tools open. Reader, buffers and lane threads live as long as the
// object, so a run over thousands of files pays for them once.
#include <QString>
#include <cstdint>
#include <functional>

#include "engine/HashList.h"
#include "engine/HashTypes.h"
#include "reader/FileReader.h"

class TFileHasher {
 public:
  // The blocks of a file handed to the digest lanes.
  static constexpr uint32_t LaneBlockSize = HashBlockSize;

  explicit TFileHasher(unsigned threadCount = TDigestLanes::DefaultThreadCount());
  ~TFileHasher();
  TFileHasher(const TFileHasher&) = delete;
  TFileHasher& operator=(const TFileHasher&) = delete;

  // Hashes path ("-": standard input) with the given types into digests (cleared
  // first); the result's Reason() words a failure (TFileReader tells which files fail).
  // regularOnly: anything but a regular file (a pipe, socket or device found in a
  // folder) fails at once instead of being read, which could wait or never end;
  // otherwise a pipe or device is read to its end, as the sum tools read it.
  TReadResult Hash(const QString& path, THashTypes types, THashList& digests, bool regularOnly = false);

  // After each block: bytes read so far and the size (0 when unknown).
  std::function<void(uint64_t done, uint64_t total)> OnProgress;

 private:
  TFileReader Reader_;
};
