/*
 * Keeps the byte counts and file name for a progress line and draws it on Stream_. It draws only
 * once ShowAfterMs_ has passed, and then at most once every RedrawEveryMs. FileStarted and Advance
 * serve files read one at a time, while Overall sets both counts when several files are read at
 * once. Clear, which the destructor also runs, erases a line that was drawn.
 */
#include "cli/ProgressLine.h"

#include "util/TextFormat.h"

TProgressLine::TProgressLine(FILE* stream, bool enabled, int64_t showAfterMs)
    : Stream_(stream), Enabled_(enabled), ShowAfterMs_(showAfterMs) {
  if (Enabled_) Clock_.start();
}

TProgressLine::~TProgressLine() { Clear(); }

void TProgressLine::FileStarted(const QString& name) {
  if (!Enabled_) return;
  // The finished file's bytes join the total, so the speed covers all files so far.
  FinishedBytes_ += CurrentBytes_;
  CurrentBytes_ = 0;
  Name_ = name;
}

bool TProgressLine::DueNow() {
  const int64_t now = Clock_.elapsed();
  // LastDrawMs_ starts at -RedrawEveryMs, so the first call past ShowAfterMs_ draws at once.
  if (now < ShowAfterMs_ || now - LastDrawMs_ < RedrawEveryMs) return false;
  LastDrawMs_ = now;
  return true;
}

void TProgressLine::Advance(uint64_t done, uint64_t total) {
  if (!Enabled_) return;
  CurrentBytes_ = done;
  if (DueNow()) Draw(done, total);
}

void TProgressLine::Overall(const QString& name, uint64_t bytes) {
  if (!Enabled_) return;
  Name_ = name;
  FinishedBytes_ = 0;
  CurrentBytes_ = bytes;
  if (DueNow()) Draw(0, 0);
}

void TProgressLine::Draw(uint64_t done, uint64_t total) {
  const double seconds = double(Clock_.elapsed()) / 1000.0;
  const QString speed = FormatSpeed(seconds > 0 ? double(FinishedBytes_ + CurrentBytes_) / seconds : 0);
  QString name = Name_;
  name.replace(u'\n', u' ').replace(u'\r', u' ');
  constexpr qsizetype MaxName = 50;
  // A long name keeps its end: "..." and its last 47 characters, 50 in all.
  if (name.size() > MaxName) name = QStringLiteral("...") + name.right(MaxName - 3);
  QString text = QStringLiteral("\r%1").arg(name);
  // With the size unknown, no percentage is shown; e.g. done 150 of total 200 gives " 75%".
  if (total > 0) text += QStringLiteral("  %1%").arg(done >= total ? 100 : int(done * 100 / total), 3);
  text += QStringLiteral("  %1\x1b[K").arg(speed);
  std::fputs(text.toUtf8().constData(), Stream_);
  std::fflush(Stream_);
  Visible_ = true;
}

void TProgressLine::Clear() {
  if (!Visible_) return;
  std::fputs("\r\x1b[K", Stream_);
  std::fflush(Stream_);
  Visible_ = false;
}
