// The verify window's run when a listed file's read never returns (a hard-mounted
// share gone away): Skip and Cancel answer at once, the stuck read is given up on
// its thread, and the run or the audit goes on with the next file or ends.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <chrono>
#include <thread>

#include "reader/ReadResult.h"
#include "reader/ScratchFiles.h"
#include "support/Faults.h"
#include "verify/VerifyRunner.h"

namespace {
using TClock = std::chrono::steady_clock;

// Waits up to 10 s for done(); false on time-out.
template <class F>
bool WaitFor(F done) {
  const auto end = TClock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (TClock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

TEST(VerifyRunnerHang, SkipAndCancelAnswerWhileAReadNeverReturns) {
  if (!ReadFaultWorks()) GTEST_SKIP() << "reads cannot be intercepted here (a sanitizer's runtime has them)";
  // An audit reads several files at once, on threads of their own.
  const struct {
    const char* Case;
    bool Cancel;
    bool Audit;
  } cases[] = {{"skip", false, false}, {"cancel", true, false}, {"audit skip", false, true}, {"audit cancel", true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    TScratchFolder scratch;
    const QByteArray data(3 * 1024 * 1024, 'x');
    const QByteArray md5 = QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex();
    MakeFile(scratch.Path("hung.bin"), data);
    MakeFile(scratch.Path("next.bin"), data);
    MakeFile(scratch.Path("list.md5"), md5 + "  hung.bin\n" + md5 + "  next.bin\n");
    ReadFaultArm(scratch.Path("hung.bin").constData(), rfHang, 1024 * 1024);
    TVerifyRunner runner;
    if (c.Audit)
      runner.StartAudit(DecodePath(scratch.Path("list.md5")));
    else
      runner.Start(DecodePath(scratch.Path("list.md5")));
    ASSERT_TRUE(WaitFor([] { return ReadFaultHeld() > 0; }));
    // As a user does: the skip is for the file the window shows as being read.
    ASSERT_TRUE(WaitFor([&] { return runner.Progress().Current == QStringLiteral("hung.bin"); }));
    const auto asked = TClock::now();
    if (c.Cancel) {
      runner.Cancel();
    } else {
      runner.Skip();
    }
    ASSERT_TRUE(WaitFor([&] { return !runner.Running(); }));
    EXPECT_LT(TClock::now() - asked, std::chrono::seconds(3));
    const std::vector<TVerifyRow> rows = runner.TakeRows(10);
    ASSERT_GE(rows.size(), 1u);
    EXPECT_EQ(rows[0].Status, c.Cancel ? TVerifyStatus::Cancelled : TVerifyStatus::Skipped);
    if (!c.Cancel) {
      ASSERT_EQ(rows.size(), 2u);
      EXPECT_EQ(rows[1].Status, TVerifyStatus::Ok);
    }
    EXPECT_EQ(ReadFaultHeld(), 1);  // still stuck on its own thread, abandoned
    ReadFaultDisarm();              // lets it return, and end by itself
  }
}
}  // namespace
