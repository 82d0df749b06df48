#pragma once
// What the verify session says of each line of a checksum list, in list
// order: the verify window shows these rows, digrexsum -c prints them.
#include <QString>
#include <cstdint>

#include "engine/HashTypes.h"

// New and Moved come only from an audit (verify/Audit.h): a file under the
// folder that the list does not name, and a listed entry found under another name.
enum class TVerifyStatus { Ok, Failed, Missing, Unreadable, NotUnderstood, Skipped, Cancelled, New, Moved };

struct TVerifyRow {
  int LineNumber = 0;
  TVerifyStatus Status = TVerifyStatus::NotUnderstood;
  QString Name;  // as listed; for a line not understood, the line; New: its path below the folder
  QString NewName;  // Moved: its path below the folder now
  THashTypes Candidates = 0;
  THashType Matched = htNone;
  QString Expected;
  QString Computed;  // of the type that matched, else of the first one tried
  QString Verdict;   // the report's word, as digrexsum prints it: "OK", "FAILED", "FAILED open or read"
  // Of an OK: the type a digest of open type matched ("MD5"), or the other
  // form that matched ("ED2K, empty last chunk"); digrexsum -v prints "OK (MD5)".
  QString Note;
  QString Detail;    // why the file could not be read
  uint64_t Size = 0;
  // Why it could not be read, for a front end that words it itself: the
  // system's error number, or a file that is no regular file (a device, FIFO
  // or socket, unless those are read).
  int SystemError = 0;
  bool NotRegular = false;
  QString UnknownType;  // a line not understood that names a type we do not know
  // Whether digrexsum -c prints a line for it on standard output.
  bool Reported() const { return !Verdict.isEmpty(); }
};

struct TVerifyProgress {
  int Entries = 0;  // listed files; 0 until the list is read
  int Checked = 0;
  uint64_t BytesTotal = 0;
  uint64_t BytesDone = 0;  // the current file's included
  QString Current;         // the name being read; empty between files
  int CurrentLine = 0;
  uint64_t CurrentDone = 0;
  uint64_t CurrentSize = 0;
  THashTypes CurrentCandidates = 0;  // the types the current file's digest may be of
  QString CurrentExpected;           // its digest as listed
  bool Walking = false;  // an audit: every listed file is checked; the folder is walked for the others
};
