#include "cli/CliOutput.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "util/PathCodec.h"

namespace {
// A write of a few KB to a file or /dev/null costs about what a write of one line does.
constexpr qsizetype FileBatchBytes = 64 * 1024;

qsizetype BatchLimitOf(FILE* stream) {
  const int handle = fileno(stream);
  struct stat info {};
  if (handle < 0 || ::isatty(handle) == 1 || ::fstat(handle, &info) != 0) return 0;
  return S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode) ? PIPE_BUF : FileBatchBytes;
}
}  // namespace

TCliOutput::TCliOutput(FILE* out, FILE* err, TProgressLine& progress) : Out_(out), Err_(err), Progress_(progress) {}

void TCliOutput::Batch(bool on) {
  if (!on) Flush();
  BatchLimit_ = on ? BatchLimitOf(Out_) : 0;
}

bool TCliOutput::WriteWhole(FILE* stream, const QByteArray& bytes) {
  // The stream's buffer may hold no part of a line when it is flushed:
  // a line goes in whole and out at once.
  const bool written = std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream) == size_t(bytes.size());
  return std::fflush(stream) == 0 && written;
}

int TCliOutput::WriteText(FILE* stream, const QByteArray& bytes) {
  errno = 0;
  if (WriteWhole(stream, bytes)) return 0;
  return errno != 0 ? errno : EIO;
}

void TCliOutput::Write(const QByteArray& bytes) {
  Progress_.Clear();
  if (Batch_.size() + bytes.size() <= BatchLimit_) {
    Batch_ += bytes;
    return;
  }
  Flush();
  if (bytes.size() < BatchLimit_) {
    Batch_ = bytes;
    return;
  }
  const int error = WriteText(Out_, bytes);
  if (error != 0 && OutError_ == 0) OutError_ = error;
}

void TCliOutput::Flush() {
  if (Batch_.isEmpty()) return;
  const int error = WriteText(Out_, Batch_);
  if (error != 0 && OutError_ == 0) OutError_ = error;
  Batch_.resize(0);
}

void TCliOutput::Line(const QString& text) {
  // File names go out as the bytes they came in as.
  Write(EncodePath(text) + LineEnd);
}

void TCliOutput::Lines(const QStringList& texts) {
  QByteArray bytes;
  for (const QString& text : texts) bytes += EncodePath(text) + LineEnd;
  Write(bytes);
}

void TCliOutput::LineBytes(const QByteArray& bytes) { Write(bytes); }

void TCliOutput::Message(const QString& text) {
  Flush();
  Progress_.Clear();
  WriteWhole(Err_, QByteArrayLiteral("digrexsum: ") + EncodePath(text) + '\n');
}

int TCliOutput::Finish() {
  Flush();
  Progress_.Clear();
  errno = 0;
  if (std::fflush(Out_) != 0 && OutError_ == 0) OutError_ = errno != 0 ? errno : EIO;
  return OutError_;
}
