#pragma once
// Where digrexsum's lines go: results to one stream, messages (prefixed
// "digrexsum: ") to the other, the progress line taken off first. Each line
// leaves in one write, so that runs sharing a pipe never cut each other's
// lines (as md5sum does).
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdio>

#include "cli/ProgressLine.h"

class TCliOutput {
 public:
  TCliOutput(FILE* out, FILE* err, TProgressLine& progress) : Out_(out), Err_(err), Progress_(progress) {}

  void Line(const QString& text);
  // Lines that belong together (the digests of one file), in one write.
  void Lines(const QStringList& texts);
  void Message(const QString& text);
  // 0 when every result was written, else the system's error number of the first failure.
  int Finish();
  // Writes bytes whole; 0, or the system's error number.
  static int WriteText(FILE* stream, const QByteArray& bytes);

  TProgressLine& Progress() { return Progress_; }
  QByteArray LineEnd = "\n";

 private:
  static bool WriteWhole(FILE* stream, const QByteArray& bytes);

  FILE* Out_;
  FILE* Err_;
  TProgressLine& Progress_;
  int OutError_ = 0;
};
