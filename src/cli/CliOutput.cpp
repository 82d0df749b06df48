#include "cli/CliOutput.h"

#include "util/PathCodec.h"

bool TCliOutput::WriteWhole(FILE* stream, const QByteArray& bytes) {
  // The stream's buffer may hold no part of a line when it is flushed:
  // a line goes in whole and out at once.
  const bool written = std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream) == size_t(bytes.size());
  return std::fflush(stream) == 0 && written;
}

void TCliOutput::Line(const QString& text) {
  Progress_.Clear();
  // File names go out as the bytes they came in as.
  if (!WriteWhole(Out_, EncodePath(text) + LineEnd)) OutFailed_ = true;
}

void TCliOutput::Message(const QString& text) {
  Progress_.Clear();
  WriteWhole(Err_, QByteArrayLiteral("digrexsum: ") + EncodePath(text) + '\n');
}

bool TCliOutput::Finish() {
  Progress_.Clear();
  return std::fflush(Out_) == 0 && !std::ferror(Out_) && !OutFailed_;
}
