#pragma once
// Verifying one checksum list: the one way both digrexsum -c and the verify
// window check a list. The list is read as a stream (TListStream), each line
// parsed as it comes (checksums/ChecksumLine.h), its file looked up by one
// rule, read through a TFileReader for the types its line may be of and
// judged by checksums/VerifyReport.h. Each line's row is handed out as soon
// as it and every line before it are done, so memory never grows with the
// list's length: with several jobs, at most Window lines are in flight.
//
//   TVerifySession session(options);
//   session.OnRow = [](TVerifyRow& row) { ... };   // the calling thread, list order
//   TListOutcome outcome = session.Run(path);      // "-": standard input
//
// Fast types first: where a digest may be of several types, one read computes
// those that are quick to compute, and only when none of them matched does a
// second read compute the slow ones (MD2).
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

#include "checksums/ChecksumLine.h"
#include "checksums/VerifyReport.h"
#include "verify/VerifyRow.h"

struct TVerifyOptions {
  THashTypes Chosen = 0;  // the types of untagged lines; 0: the list's name or the digests tell
  TLookupOrder Lookup = TLookupOrder::CurrentFolderFirst;
  QString Folder;  // the folder relative names are in, with its "/"; empty: the list's
  // Devices, FIFOs and sockets named in a list are read (they may never end);
  // otherwise they are unreadable, "not a regular file".
  bool ReadSpecial = false;
  unsigned Jobs = 1;  // files read at once; 1 reads on the calling thread, its digests over the cores
  // The window's rules for the list itself: a regular file, of at most MaxListBytes (0: any).
  bool RegularListOnly = false;
  int64_t MaxListBytes = 0;
};

// What came of the list itself.
struct TListOutcome {
  enum class TState { Read, OpenFailed, NotRegular, TooLarge, ReadFailed, Cancelled };
  TState State = TState::Read;
  int SystemError = 0;  // for OpenFailed and ReadFailed
  int64_t Size = 0;     // for TooLarge
  int Entries = 0;      // lines understood
  int NotUnderstood = 0;
  bool AnyLine = false;  // a line that holds more than blanks and is no comment
  bool Binary = false;   // reading stopped at a long run of binary data
};

class TVerifySession {
 public:
  explicit TVerifySession(TVerifyOptions options);
  ~TVerifySession();
  TVerifySession(const TVerifySession&) = delete;
  TVerifySession& operator=(const TVerifySession&) = delete;

  TListOutcome Run(const QString& listPath);
  // Counts the list's entries and the bytes of the files they name, without
  // reading those: for a progress bar ahead of Run. False when cancelled.
  bool Survey(const QString& listPath, int& entries, uint64_t& bytes);

  // Each row, in list order, on the calling thread.
  std::function<void(TVerifyRow& row)> OnRow;
  // True ends the run. Unset: never.
  std::function<bool()> StopRequested;
  // True abandons the file being read (one job only); its row is Skipped.
  std::function<bool()> SkipRequested;
  // On the calling thread: a file is about to be read (one job), or the wait
  // for the file at the head begins (several jobs); then OnProgress with its bytes read.
  std::function<void(const TVerifyRow& row, uint64_t size)> OnFileStarted;
  std::function<void(uint64_t done, uint64_t size)> OnProgress;
  // With several jobs, every 200 ms while the row at the head is awaited:
  // that row, and the bytes all jobs have read so far.
  std::function<void(const TVerifyRow& head, uint64_t bytesRead)> OnWaiting;

 private:
  class TImpl;
  std::unique_ptr<TImpl> Impl_;
};
