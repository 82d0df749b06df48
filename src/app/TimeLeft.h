#pragma once
// The time left of the file being hashed, for the progress bar's text: once a file has
// taken a few seconds, "42% · 1 min 10 s left" (fmain.stimeleft), from the pace of the
// file so far.
//
//   timeLeft.Start(clock.elapsed());                         // weFileStarted
//   bar->setFormat(timeLeft.Text(percent, clock.elapsed())); // each progress step, each second
#include <QString>
#include <cstdint>

// "42 s", "1 min 10 s", "2 h 5 min": the largest two units, untranslated as the speed's.
QString FormatDuration(int64_t seconds);

class TTimeLeft {
 public:
  // A file shorter than this never shows a time left.
  static constexpr int64_t ShowAfterMs = 3000;

  // The file starts at nowMs (any steady clock in milliseconds).
  void Start(int64_t nowMs);
  // No file in progress.
  void Stop() { Running_ = false; }
  // Seconds left at nowMs with percentage done, rounded up; -1 when not known yet
  // (nothing done, the file younger than ShowAfterMs, or no file in progress).
  int64_t SecondsLeft(int percentage, int64_t nowMs) const;
  // The bar's text; empty while SecondsLeft is -1 and once the file is done.
  QString Text(int percentage, int64_t nowMs) const;

 private:
  int64_t StartMs_ = 0;
  bool Running_ = false;
};
