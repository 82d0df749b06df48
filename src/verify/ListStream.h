#pragma once
// A checksum list read as a stream of lines: a file, a FIFO or standard input
// alike, in bounded memory whatever its length. A line longer than MaxLine is
// passed over as one overlong line; one holding a NUL as well marks the list
// as binary (/dev/zero, a disk image), after which nothing more is read.
#include <QByteArray>
#include <QByteArrayView>
#include <functional>

class TListStream {
 public:
  static constexpr qsizetype MaxLine = 64 * 1024;

  enum class TNext { Line, Overlong, End, Failed };

  // Reads from handle, which stays the caller's.
  explicit TListStream(int handle) : Handle_(handle) {}

  // Called when the next read would wait (a pipe whose writer pauses), so
  // that results of lines already read go out before it: the list may be
  // written by whoever waits for them.
  std::function<void()> BeforeWaiting;

  // The next line without its "\n" (and without the UTF-8 byte-order mark of
  // the first line), valid until the next call.
  TNext Next(QByteArrayView& line);
  int LineNumber() const { return LineNumber_; }
  bool Binary() const { return Binary_; }
  int Error() const { return Error_; }  // after Failed

 private:
  // Reads more after the data kept; false at the end or on an error.
  bool Fill();

  int Handle_;
  QByteArray Buffer_;
  qsizetype Start_ = 0;
  qsizetype End_ = 0;
  int LineNumber_ = 0;
  bool AtEnd_ = false;
  bool Binary_ = false;
  int Error_ = 0;
};
