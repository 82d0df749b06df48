/*
 * Failure stores the outcome with the system error and its strerror text, and Reason turns an
 * outcome into a fixed phrase for a user or falls back to that stored text.
 */
#include "reader/ReadResult.h"

#include <cstring>

TReadResult TReadResult::Failure(TReadOutcome outcome, int error) {
  TReadResult result;
  result.Outcome = outcome;
  result.SystemError = error;
  if (error != 0) result.ErrorText = QString::fromLocal8Bit(std::strerror(error));
  return result;
}

QString TReadResult::Reason() const {
  switch (Outcome) {
    case TReadOutcome::Done:
      return {};
    case TReadOutcome::Changed:
      return QStringLiteral("file changed while it was read");
    case TReadOutcome::NotRegularFile:
      return QStringLiteral("not a regular file");
    case TReadOutcome::Stopped:
      return QStringLiteral("stopped");
    case TReadOutcome::DigesterFailed:
      return QStringLiteral("[%1] %2").arg(ErrorKind, ErrorText);
    case TReadOutcome::OpenFailed:
    case TReadOutcome::IsFolder:
    case TReadOutcome::ReadFailed:
    case TReadOutcome::OutOfMemory:
      break;
  }
  // OpenFailed, IsFolder, ReadFailed and OutOfMemory give the text Failure stored, which stays
  // empty when the result was made with error 0.
  return ErrorText;
}
