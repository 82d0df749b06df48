#pragma once
// Hashes one file: opens it, reads it once in blocks through the digest lanes
// (the next block is read while the lanes digest the last ones), and gives its
// digests or says what went wrong. The window's worker and digrexsum both
// hash through it, so a file gives the same outcome in each; they only word
// the failures their own way.
//
//   TFileReader reader;
//   TReadResult result = reader.Hash(path, types, digests);
//   if (!result.Ok()) ... result.Outcome, result.ErrorText
//
// or Open, then Read, to act between the two (the worker reports the opened
// file before it reads). The rules for files that are not as they seem:
//  - Open takes regular files only, and never waits: a folder, FIFO, socket or
//    device fails at once. OpenAny (what a user names on digrexsum's command
//    line, as the sum tools read it) and OpenStandardInput also take pipes and
//    devices, which are read to their end, and may wait for a writer.
//  - A file is read up to the size it had when opened: one that grows
//    meanwhile is hashed as it was then. One that reports size 0 (those of
//    /proc) is read to its end, since the size tells nothing of its content.
//  - A file that ends before that size fails with Changed ("file changed
//    while it was read"): it was cut, maybe written again, and the digest
//    would be of no state the file was ever in. Only on the pseudo file
//    systems (procfs, sysfs) does a file that ends early but still claims its
//    size (those of /sys) count as whole, and is hashed as read.
//  - A file of one block that is cheap to digest is digested on the calling
//    thread: handing it to the lanes would cost more than it saves (see
//    TDigestLanes::Init).
//  - A large regular file whose every digest can be split within the file
//    (CRC32, ED2K) is read in pieces on the lane threads at once, with pread,
//    and the pieces' digests joined in order (see TSplitRead); the digests are
//    those of one sequential read, and so is every rule above. Not when the
//    file must come from a disk that spins (OnRotationalDisk and not
//    FileSeemsCached), whose head would seek between the places read at once,
//    unless SplitOnSpinningDisks.
//  - A large page-cached file whose digests all run on the calling thread,
//    being fast (SHA-1, XXH3; see TDigestLanes::Init), is read in
//    blocks dealt in turn to the lane threads and the calling one, which
//    digests them in order (see TOrderedRead).
// The hooks run on the calling thread: StopRequested before each block (and
// before the digests are finished), OnBlock after each block. A file read in
// pieces polls StopRequested while the other threads finish too, and OnBlock
// gives the bytes all pieces have done, which never go back.
//
// Buffers, digesters and lane threads live as long as the object, so a run
// over thousands of files pays for them once; Release frees the buffers.
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/DigrexList.h"
#include "engine/HashList.h"
#include "engine/HashTypes.h"
#include "reader/DigestLanes.h"
#include "reader/ReadResult.h"
#include "reader/SplitRead.h"
#include "util/FileProperties.h"

class TOrderedRead;

class TFileReader {
 public:
  // laneThreads: threads that share the digests of each block; 1 digests on the calling thread alone.
  explicit TFileReader(unsigned laneThreads = TDigestLanes::DefaultThreadCount(), uint32_t blockSize = HashBlockSize);
  ~TFileReader();
  TFileReader(const TFileReader&) = delete;
  TFileReader& operator=(const TFileReader&) = delete;

  // Opens path for hashing: regular files only, without waiting. Closes a file still open.
  // followLinks false: a symbolic link is refused (OpenFailed, ELOOP).
  TReadResult Open(const QString& path, bool followLinks = true);
  // Opens path as Open does, but a pipe or device is taken too, opened as it is.
  TReadResult OpenAny(const QString& path);
  // Takes standard input (left open afterwards).
  TReadResult OpenStandardInput();
  bool IsOpen() const { return Handle_ >= 0; }
  int Handle() const { return Handle_; }
  // Of the file open: what its statx gave, and the path as opened (empty for standard input).
  const TFileEntry& Entry() const { return Entry_; }
  const QByteArray& NativePath() const { return Native_; }
  // The size when opened; 0 for a pipe or device, and for a file that reports none.
  uint64_t Size() const { return Size_; }
  // Reads the open file through the digests of types and closes it. Done: digests
  // holds them; otherwise digests is empty. Nothing open: OpenFailed (EBADF).
  TReadResult Read(THashTypes types, THashList& digests);
  // Open, then Read.
  TReadResult Hash(const QString& path, THashTypes types, THashList& digests);
  void Close();

  // Frees the block buffers, kept from one file to the next.
  void Release();
  // Takes the block buffers of the read in progress; what TakeBuffers calls by default.
  // A file read in pieces has buffers of its own, one block for each lane thread.
  bool Reserve(uint32_t blockSize, uint64_t size) { return Lanes_.Reserve(blockSize, size); }
  uint32_t BlockSize() const { return Lanes_.FullBlockSize(); }
  // How the last file was read: blocks in one stream, pieces, or blocks dealt in turn (see above).
  enum class TWay { Stream, Pieces, InTurn };
  TWay Way() const { return Way_; }
  const TDigestLanes& Lanes() const { return Lanes_; }

  // True abandons the file (skip, cancel). Unset: never.
  std::function<bool()> StopRequested;
  // After each block is handed to the digests: bytes read so far, and Size().
  std::function<void(uint64_t done, uint64_t size)> OnBlock;
  // Takes the block buffers for blocks of blockSize of a file of size bytes
  // (0: unknown). Unset: Reserve. False ends the read with OutOfMemory.
  std::function<bool(uint32_t blockSize, uint64_t size)> TakeBuffers;
  // Reads files in pieces on a disk that says it spins as well.
  bool SplitOnSpinningDisks = false;

 private:
  TReadResult OpenHandle(const QString& path, bool regularOnly, bool followLinks = true);
  TReadResult Adopt(int handle, bool owned, bool regularOnly);
  TReadResult ReadBlocks(THashTypes types, uint64_t& done);
  TReadResult ReadPieces(THashTypes types, uint64_t pieceSize, uint64_t& done);
  TReadResult ReadInTurn(THashTypes types, uint64_t& done);
  TSplitRead::TFile PiecesFile() const;
  // After the pieces or turns: the digests finished, or why not; end: where a sequential read would stop.
  TReadResult Finished(const TReadResult& result, uint64_t end);
  // The open regular file's content ended before its size when opened, and
  // that is no pseudo file's way (see above).
  bool EndedTooSoon() const;
  bool Stopping() const { return StopRequested && StopRequested(); }

  TDigrexList List_;
  TDigestLanes Lanes_;
  std::unique_ptr<TSplitRead> Split_;  // none with one lane thread
  std::unique_ptr<TOrderedRead> InTurn_;  // likewise
  int Handle_ = -1;
  TFileEntry Entry_;
  QByteArray Native_;
  bool Owned_ = false;    // closed by Close (standard input is not)
  bool Regular_ = false;  // read up to Size_; otherwise to its end
  uint64_t Size_ = 0;
  uint64_t End_ = 0;  // the regular file's size when opened (Size_ plus where reading starts)
  TWay Way_ = TWay::Stream;
};
