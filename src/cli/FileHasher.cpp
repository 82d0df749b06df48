#include "cli/FileHasher.h"

#include <cerrno>

TFileHasher::TFileHasher(unsigned threadCount) : Reader_(threadCount, LaneBlockSize) {
  Reader_.OnBlock = [this](uint64_t done, uint64_t size) {
    if (OnProgress) OnProgress(done, size);
  };
}

TFileHasher::~TFileHasher() = default;

int TFileHasher::Hash(const QString& path, THashTypes types, THashList& digests, bool regularOnly) {
  ErrorText.clear();
  const TReadResult opened = path == QLatin1String("-") ? Reader_.OpenStandardInput()
                             : regularOnly              ? Reader_.Open(path)
                                                        : Reader_.OpenAny(path);
  if (!opened.Ok()) {
    digests.Clear();
    return Outcome(opened);
  }
  const TReadResult result = Reader_.Read(types, digests);
  // An empty file has no block to report.
  if (result.Ok() && result.Bytes == 0 && OnProgress) OnProgress(0, 0);
  return Outcome(result);
}

int TFileHasher::Outcome(const TReadResult& result) {
  switch (result.Outcome) {
    case TReadOutcome::Done:
      return 0;
    case TReadOutcome::NotRegularFile:
      ErrorText = QStringLiteral("not a regular file");
      return NotRegularFile;
    case TReadOutcome::Shrank:
      ErrorText = QStringLiteral("file became shorter while it was read");
      return FileShrank;
    case TReadOutcome::DigesterFailed:
      ErrorText = QStringLiteral("[%1] %2").arg(result.ErrorKind, result.ErrorText);
      return DigesterFailed;
    case TReadOutcome::Stopped:
      ErrorText = QStringLiteral("stopped");
      return ECANCELED;
    case TReadOutcome::OpenFailed:
    case TReadOutcome::IsFolder:
    case TReadOutcome::ReadFailed:
    case TReadOutcome::OutOfMemory:
      break;
  }
  ErrorText = result.ErrorText;
  return result.SystemError;
}
