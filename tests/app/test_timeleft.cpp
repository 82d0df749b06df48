// The time left of a long file in the progress bar's text.
#include <gtest/gtest.h>

#include "app/TimeLeft.h"
#include "i18n/ResourceStrings.h"

TEST(TimeLeft, DurationsShowTheirTwoLargestUnits) {
  const std::pair<int64_t, const char*> cases[] = {
      {0, "0 s"},          {1, "1 s"},           {59, "59 s"},          {60, "1 min 0 s"},
      {70, "1 min 10 s"},  {3599, "59 min 59 s"}, {3600, "1 h 0 min"},   {7530, "2 h 5 min"},
      {360000, "100 h 0 min"}, {-5, "0 s"}};
  for (const auto& [seconds, text] : cases) EXPECT_EQ(FormatDuration(seconds), QString::fromUtf8(text)) << seconds;
}

TEST(TimeLeft, RestOfTheFileAtItsPaceSoFar) {
  TTimeLeft timeLeft;
  timeLeft.Start(10000);
  const struct {
    int Percentage;
    int64_t Now;
    int64_t Seconds;
  } cases[] = {
      {50, 10000 + TTimeLeft::ShowAfterMs - 1, -1},  // too young a file
      {0, 60000, -1},                                // nothing done: no pace yet
      {25, 40000, 90},                               // 30 s for a quarter, 90 s for the rest
      {42, 60000, 70},                               // 50 s × 58 ÷ 42 = 69.05 s, rounded up
      {99, 1010000, 11},                             // 1,000 s × 1 ÷ 99 = 10.1 s
      {100, 60000, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(timeLeft.SecondsLeft(c.Percentage, c.Now), c.Seconds) << c.Percentage;
  EXPECT_EQ(timeLeft.Text(42, 60000), QString::fromUtf8("42% \u00B7 1 min 10 s left"));
  EXPECT_EQ(timeLeft.Text(42, 11000), QString());
  EXPECT_EQ(timeLeft.Text(100, 60000), QString());
  // A new file starts its own clock; a stopped one shows nothing.
  timeLeft.Start(60000);
  EXPECT_EQ(timeLeft.SecondsLeft(42, 61000), -1);
  timeLeft.Stop();
  EXPECT_EQ(timeLeft.SecondsLeft(42, 600000), -1);
  EXPECT_EQ(timeLeft.Text(42, 600000), QString());
}

TEST(TimeLeft, TextFollowsTheCatalogue) {
  SetResourceString(rs::fmain_stimeleft, QString::fromUtf8("%d % \u00B7 noch %s"));
  TTimeLeft timeLeft;
  timeLeft.Start(0);
  EXPECT_EQ(timeLeft.Text(25, 30000), QString::fromUtf8("25 % \u00B7 noch 1 min 30 s"));
  ResetResourceStrings();
}
