/*
 * Formats durations and estimates the time left of a file by extending the pace since Start. Text
 * joins both into the translated progress string and stays empty until SecondsLeft has an
 * estimate, and at 100%.
 */
#include "app/TimeLeft.h"

#include "i18n/ResourceStrings.h"

QString FormatDuration(int64_t seconds) {
  seconds = qMax<int64_t>(0, seconds);
  const int64_t hours = seconds / 3600;
  const int64_t minutes = seconds % 3600 / 60;
  // From one hour on, the seconds are dropped: 7500 s gives "2 h 5 min".
  if (hours > 0) return QStringLiteral("%1 h %2 min").arg(hours).arg(minutes);
  if (minutes > 0) return QStringLiteral("%1 min %2 s").arg(minutes).arg(seconds % 60);
  return QStringLiteral("%1 s").arg(seconds);
}

void TTimeLeft::Start(int64_t nowMs) {
  StartMs_ = nowMs;
  Running_ = true;
}

int64_t TTimeLeft::SecondsLeft(int percentage, int64_t nowMs) const {
  const int64_t elapsed = nowMs - StartMs_;
  if (!Running_ || percentage <= 0 || percentage > 100 || elapsed < ShowAfterMs) return -1;
  // The rest at the pace so far: elapsed × (100 − p) ÷ p milliseconds.
  const int64_t leftMs = elapsed * (100 - percentage) / percentage;
  // Rounds up, so 20001 ms shows as 21 s.
  return (leftMs + 999) / 1000;
}

QString TTimeLeft::Text(int percentage, int64_t nowMs) const {
  const int64_t seconds = SecondsLeft(percentage, nowMs);
  if (seconds < 0 || percentage >= 100) return {};
  return RSFormat(rs::fmain_stimeleft, {QString::number(percentage), FormatDuration(seconds)});
}
