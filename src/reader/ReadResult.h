#pragma once
// What came of reading one file through the digests (TFileReader, TSplitRead).
#include <QString>
#include <cstdint>

enum class TReadOutcome {
  Done,            // the digests are in
  Stopped,         // StopRequested said so; no digests
  OpenFailed,      // the system refused to open it (missing, access denied, link loop...)
  IsFolder,        // a folder, which has no content to hash
  NotRegularFile,  // a FIFO, socket or device, refused by Open without reading
  ReadFailed,      // the system failed a read
  Changed,         // it ended before its size when opened (not a pseudo file), or became shorter
  OutOfMemory,     // no memory for the block buffers
  DigesterFailed,  // a digester failed: ErrorKind and ErrorText are its error's
};

struct TReadResult {
  TReadOutcome Outcome = TReadOutcome::Done;
  // The system's error number and its text (strerror) for OpenFailed, IsFolder,
  // ReadFailed and OutOfMemory; for DigesterFailed the error's kind name
  // ("EDigrexError") and message. Empty for the other outcomes.
  int SystemError = 0;
  QString ErrorKind;
  QString ErrorText;
  // Bytes read and handed to the digests.
  uint64_t Bytes = 0;

  bool Ok() const { return Outcome == TReadOutcome::Done; }
  // A result of outcome, with the system's error and its text when error is not 0.
  static TReadResult Failure(TReadOutcome outcome, int error = 0);
  // What went wrong, for a user: the system's reason, "file changed while it was
  // read", "not a regular file", or "[kind] message" of a digester. Empty when Ok.
  QString Reason() const;
};
