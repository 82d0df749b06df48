#include "reader/FileReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <optional>

#include "util/Exception.h"
#include "util/PathCodec.h"
#include "util/FileProperties.h"
#include "reader/OrderedRead.h"

namespace {

TReadResult Failure(TReadOutcome outcome, int error = 0) { return TReadResult::Failure(outcome, error); }

TReadResult DigesterFailure(const QString& kind, const QString& message) {
  TReadResult result = Failure(TReadOutcome::DigesterFailed);
  result.ErrorKind = kind;
  result.ErrorText = message;
  return result;
}

// An entry that exists but is neither a regular file nor a folder.
bool IsSpecialEntry(const QByteArray& path) {
  struct stat info {};
  return ::stat(path.constData(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode);
}

}  // namespace

TFileReader::TFileReader(unsigned laneThreads, uint32_t blockSize) : Lanes_(List_, laneThreads, blockSize) {
  if (laneThreads < 2) return;
  Split_ = std::make_unique<TSplitRead>(laneThreads, blockSize);
  InTurn_ = std::make_unique<TOrderedRead>(laneThreads, std::min(blockSize, HashBlockSize));
}

TFileReader::~TFileReader() { Close(); }

TReadResult TFileReader::Open(const QString& path, bool followLinks) { return OpenHandle(path, true, followLinks); }

TReadResult TFileReader::OpenAny(const QString& path) { return OpenHandle(path, false); }

TReadResult TFileReader::OpenStandardInput() {
  Close();
  Native_.clear();
  return Adopt(STDIN_FILENO, false, false);
}

TReadResult TFileReader::OpenHandle(const QString& path, bool regularOnly, bool followLinks) {
  Close();
  Native_ = EncodePath(path);
  const QByteArray& name = Native_;
  // Non-blocking where only regular files count, so that a FIFO without a
  // writer fails here instead of hanging (reads of regular files never block).
  const int handle = ::open(name.constData(), O_RDONLY | O_CLOEXEC | (regularOnly ? O_NONBLOCK : 0) |
                                                  (followLinks ? 0 : O_NOFOLLOW));
  if (handle < 0) {
    const int error = errno;
    // A socket cannot be opened at all; it is refused as what it is, as a FIFO is.
    if (regularOnly && IsSpecialEntry(name)) return Failure(TReadOutcome::NotRegularFile);
    return Failure(TReadOutcome::OpenFailed, error);
  }
  return Adopt(handle, true, regularOnly);
}

TReadResult TFileReader::Adopt(int handle, bool owned, bool regularOnly) {
  Handle_ = handle;
  Owned_ = owned;
  TReadResult result;
  // One statx gives what the reader needs and what a caller wants of the file besides.
  if (!ReadOpenEntry(handle, Entry_)) result = Failure(TReadOutcome::OpenFailed, errno);
  else if (S_ISDIR(Entry_.Mode)) result = Failure(TReadOutcome::IsFolder, EISDIR);
  else if (regularOnly && !S_ISREG(Entry_.Mode)) result = Failure(TReadOutcome::NotRegularFile);
  if (!result.Ok()) {
    Close();
    return result;
  }
  Regular_ = S_ISREG(Entry_.Mode);
  End_ = Regular_ ? static_cast<uint64_t>(Entry_.Size) : 0;
  // Standard input may be a file that was read part-way already.
  const off_t position = owned || !Regular_ ? 0 : ::lseek(handle, 0, SEEK_CUR);
  Size_ = End_ - std::min<uint64_t>(End_, static_cast<uint64_t>(std::max<off_t>(position, 0)));
  if (Size_ > BlockSize()) ::posix_fadvise(handle, 0, 0, POSIX_FADV_SEQUENTIAL);
  return result;
}

void TFileReader::Release() {
  Lanes_.Release();
  if (Split_) Split_->Release();
  if (InTurn_) InTurn_->Release();
}

void TFileReader::Close() {
  if (Handle_ >= 0 && Owned_) ::close(Handle_);
  Handle_ = -1;
  Owned_ = false;
  Regular_ = false;
  Size_ = End_ = 0;
}

TReadResult TFileReader::Hash(const QString& path, THashTypes types, THashList& digests) {
  const TReadResult opened = Open(path);
  if (!opened.Ok()) {
    digests.Clear();
    return opened;
  }
  return Read(types, digests);
}

TReadResult TFileReader::Read(THashTypes types, THashList& digests) {
  digests.Clear();
  if (!IsOpen()) return Failure(TReadOutcome::OpenFailed, EBADF);
  uint64_t done = 0;
  TReadResult result;
  try {
    result = ReadBlocks(types, done);
  } catch (const Exception& error) {
    result = DigesterFailure(error.KindName(), error.Message());
  } catch (const std::bad_alloc&) {
    result = Failure(TReadOutcome::OutOfMemory, ENOMEM);
  } catch (const std::exception& error) {
    result = DigesterFailure(QStringLiteral("Exception"), QString::fromLocal8Bit(error.what()));
  }
  result.Bytes = done;
  if (result.Ok()) Lanes_.GetResults(digests);
  else Lanes_.Abandon();
  Close();
  return result;
}

TReadResult TFileReader::ReadBlocks(THashTypes types, uint64_t& done) {
  // A regular file is read up to its size when opened, unless it reports none;
  // anything else to its end.
  const bool sized = Regular_ && Size_ > 0;
  const uint64_t expected = Regular_ ? Size_ : UINT64_MAX;
  // The lanes and the pieces may both ask; the pages are sampled once.
  std::optional<bool> cached;
  const auto fromMemory = [&] {
    if (!cached) cached = sized && FileSeemsCached(Handle_, End_);
    return *cached;
  };
  Lanes_.Init(types, expected, fromMemory);
  Way_ = TWay::Stream;
  uint64_t pieceSize = sized && Split_ ? Split_->PieceSize(List_, types, Size_) : 0;
  if (pieceSize > 0 && !SplitOnSpinningDisks && OnRotationalDisk(Handle_) && !fromMemory()) pieceSize = 0;
  if (pieceSize > 0) {
    Way_ = TWay::Pieces;
    return ReadPieces(types, pieceSize, done);
  }
  // Fast digests from the page cache, on the caller's thread: the other
  // threads copy ahead for them.
  if (sized && InTurn_ && Size_ >= TOrderedRead::MinBytes && !Lanes_.InLanes() &&
      TDigestLanes::Cost(types, TDigestLanes::CachedSerialRate) <= 1.0 && fromMemory()) {
    Way_ = TWay::InTurn;
    return ReadInTurn(types, done);
  }
  const uint32_t capacity = sized ? static_cast<uint32_t>(std::min<uint64_t>(BlockSize(), Size_)) : BlockSize();
  if (!(TakeBuffers ? TakeBuffers(capacity, expected) : Reserve(capacity, expected)))
    return Failure(TReadOutcome::OutOfMemory, ENOMEM);
  while (!sized || done < Size_) {
    if (Stopping()) return Failure(TReadOutcome::Stopped);
    uint8_t* block = Lanes_.NextBlock();
    // The wait for a free buffer may have been long.
    if (Stopping()) return Failure(TReadOutcome::Stopped);
    const auto wanted = sized ? static_cast<uint32_t>(std::min<uint64_t>(capacity, Size_ - done)) : capacity;
    const int64_t count = ReadFully(Handle_, block, wanted);
    if (count < 0) return Failure(TReadOutcome::ReadFailed, errno);
    if (count < wanted && sized && EndedTooSoon()) return Failure(TReadOutcome::Changed);
    if (count > 0) {
      Lanes_.Submit(static_cast<uint32_t>(count));
      done += static_cast<uint64_t>(count);
      if (OnBlock) OnBlock(done, Size_);
    }
    // Short of what was asked: the end, or content that falls short of the size it claims.
    if (count < wanted) break;
  }
  if (Stopping()) return Failure(TReadOutcome::Stopped);
  Lanes_.Final();
  return {};
}

TSplitRead::TFile TFileReader::PiecesFile() const {
  TSplitRead::TFile file;
  file.Handle = Handle_;
  file.Start = End_ - Size_;
  file.Size = Size_;
  file.EndedTooSoon = [this] { return EndedTooSoon(); };
  file.StopRequested = [this] { return Stopping(); };
  file.OnBlock = [this](uint64_t bytes) {
    if (OnBlock) OnBlock(bytes, Size_);
  };
  return file;
}

TReadResult TFileReader::ReadPieces(THashTypes types, uint64_t pieceSize, uint64_t& done) {
  const TSplitRead::TFile file = PiecesFile();
  const TReadResult result = Split_->Read(file, pieceSize, List_, types, done);
  return Finished(result, file.Start + done);
}

TReadResult TFileReader::ReadInTurn(THashTypes types, uint64_t& done) {
  const TSplitRead::TFile file = PiecesFile();
  const TReadResult result = InTurn_->Read(file, List_, TDigestLanes::Cost(types, 1.0), done);
  return Finished(result, file.Start + done);
}

TReadResult TFileReader::Finished(const TReadResult& result, uint64_t end) {
  if (!result.Ok()) return result;
  if (Stopping()) return Failure(TReadOutcome::Stopped);
  Lanes_.Final();
  // Standard input is left where a sequential read would have left it.
  if (!Owned_) ::lseek(Handle_, static_cast<off_t>(end), SEEK_SET);
  return {};
}

bool TFileReader::EndedTooSoon() const {
  // Files of /sys claim a size their content never reaches; there what counts
  // is whether the file itself became shorter. Elsewhere the content ending
  // early means it was cut, and whatever was written since (the size may well
  // be larger again) is not what the first blocks read belong to.
  // Asked only then: a system call less for every file that reads whole.
  if (!Regular_ || !OnPseudoFileSystem(Handle_)) return true;
  struct stat info {};
  return ::fstat(Handle_, &info) == 0 && S_ISREG(info.st_mode) && static_cast<uint64_t>(info.st_size) < End_;
}
