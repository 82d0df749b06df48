#include "cli/CliOutput.h"

#include <cerrno>

#include "util/PathCodec.h"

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

void TCliOutput::Line(const QString& text) {
  Progress_.Clear();
  // File names go out as the bytes they came in as.
  const int error = WriteText(Out_, EncodePath(text) + LineEnd);
  if (error != 0 && OutError_ == 0) OutError_ = error;
}

void TCliOutput::Lines(const QStringList& texts) {
  Progress_.Clear();
  QByteArray bytes;
  for (const QString& text : texts) bytes += EncodePath(text) + LineEnd;
  const int error = WriteText(Out_, bytes);
  if (error != 0 && OutError_ == 0) OutError_ = error;
}

void TCliOutput::Message(const QString& text) {
  Progress_.Clear();
  WriteWhole(Err_, QByteArrayLiteral("digrexsum: ") + EncodePath(text) + '\n');
}

int TCliOutput::Finish() {
  Progress_.Clear();
  errno = 0;
  if (std::fflush(Out_) != 0 && OutError_ == 0) OutError_ = errno != 0 ? errno : EIO;
  return OutError_;
}
