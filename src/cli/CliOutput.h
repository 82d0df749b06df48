#pragma once
// Where digrexsum's lines go: results to one stream, messages (prefixed
// "digrexsum: ") to the other, the progress line taken off first. Lines leave
// whole, so that runs sharing a pipe never cut each other's lines (as md5sum
// does). Each group of lines leaves at once, unless Batch is on and the stream
// is no terminal: then the lines of several files go out in one write, of at
// most PIPE_BUF bytes to a pipe or socket (which the system writes as one
// piece), and always before a message, so that the two streams keep their order.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdio>

#include "cli/ProgressLine.h"

class TCliOutput {
 public:
  TCliOutput(FILE* out, FILE* err, TProgressLine& progress);

  void Line(const QString& text);
  // Lines that belong together (the digests of one file), in one write.
  void Lines(const QStringList& texts);
  // The same, already bytes, each line with its LineEnd.
  void LineBytes(const QByteArray& bytes);
  void Message(const QString& text);
  // Lets lines wait for more (see above), or writes those waiting and lets none wait.
  void Batch(bool on);
  // Writes the lines that wait: before the run may wait for input.
  void Flush();
  // 0 when every result was written, else the system's error number of the first failure.
  int Finish();
  // Writes bytes whole; 0, or the system's error number.
  static int WriteText(FILE* stream, const QByteArray& bytes);

  TProgressLine& Progress() { return Progress_; }
  QByteArray LineEnd = "\n";

 private:
  static bool WriteWhole(FILE* stream, const QByteArray& bytes);
  void Write(const QByteArray& bytes);

  FILE* Out_;
  FILE* Err_;
  TProgressLine& Progress_;
  int OutError_ = 0;
  qsizetype BatchLimit_ = 0;  // 0: every group of lines at once
  QByteArray Batch_;
};
