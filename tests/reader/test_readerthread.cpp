// The reader on a thread of its own: what it reads is what TFileReader reads, and a read
// that never returns is given up once a stop is asked, the next file read by a new thread.
#include <gtest/gtest.h>

#include <atomic>

#include "reader/DigestTestData.h"
#include "reader/ReaderThread.h"
#include "reader/ScratchFiles.h"
#include "support/Faults.h"

namespace {

// The file is three full HashBlockSize blocks plus 11 bytes, so OnBlock should fire four times.
// The plain counters captured by the hooks are read only after Hash has returned.
TEST(ReaderThread, ReadsAsTheReaderDoesAndHooksRunWhileHashRuns) {
  TScratchFolder scratch;
  const QByteArray data = Pattern(3 * int64_t(HashBlockSize) + 11);
  MakeFile(scratch.Path("a"), data);
  TReaderThread reader(2);
  uint64_t opened = 0, blocks = 0;
  reader.OnOpened = [&](uint64_t size) { opened = size; };
  reader.OnBlock = [&](uint64_t, uint64_t) { ++blocks; };
  THashList digests;
  ASSERT_TRUE(reader.Hash(DecodePath(scratch.Path("a")), AllHashTypes(), digests).Ok());
  EXPECT_EQ(opened, uint64_t(data.size()));
  // Three full blocks plus one block of 11 bytes give the four OnBlock calls.
  EXPECT_EQ(blocks, 4u);
  const THashList expected = Reference(data, AllHashTypes());
  for (THashType type : EveryHashType()) EXPECT_EQ(digests.GetHash(type), expected.GetHash(type));

  // The same digests object that the previous call filled comes back with no types after a failed
  // read, so a failure leaves no digests from an earlier file.
  const TReadResult missing = reader.Hash(DecodePath(scratch.Path("missing")), AllHashTypes(), digests);
  EXPECT_EQ(missing.SystemError, ENOENT);
  EXPECT_EQ(digests.Types, 0u);
  // When TakeBuffers refuses the buffers, Hash reports OutOfMemory.
  reader.TakeBuffers = [](uint32_t, uint64_t) { return false; };
  EXPECT_EQ(reader.Hash(DecodePath(scratch.Path("a")), AllHashTypes(), digests).Outcome, TReadOutcome::OutOfMemory);
  // None of the reads above, whether successful or failed, left a thread behind.
  EXPECT_EQ(reader.Abandoned(), 0);
}

TEST(ReaderThread, AReadThatNeverReturnsIsGivenUpOnStop) {
  if (!ReadFaultWorks()) GTEST_SKIP() << "reads cannot be intercepted here (a sanitizer's runtime has them)";
  TScratchFolder scratch;
  const QByteArray data = Pattern(2 * int64_t(HashBlockSize));
  MakeFile(scratch.Path("hung"), data);
  MakeFile(scratch.Path("next"), data);
  TReaderThread reader(2);
  std::atomic<bool> stop{false};
  std::atomic<int> blocks{0};
  reader.StopRequested = [&] { return stop.load(); };
  reader.OnBlock = [&](uint64_t, uint64_t) { ++blocks; };
  // Only "hung" is armed, so "next" reads normally later in the test.
  ReadFaultArm(scratch.Path("hung").constData(), rfHang, HashBlockSize);
  THashList digests;
  // The stop is set only after ReadFaultHeld shows a read held in the hang, so the stop arrives
  // while the read is blocked and not before it starts.
  std::thread stopper([&] {
    while (ReadFaultHeld() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    stop = true;
  });
  const TReadResult result = reader.Hash(DecodePath(scratch.Path("hung")), HashTypeBit(htSHA1), digests);
  stopper.join();
  EXPECT_EQ(result.Outcome, TReadOutcome::Stopped);
  EXPECT_EQ(digests.Types, 0u);
  EXPECT_EQ(reader.Abandoned(), 1);
  // The hung read is still held after Hash has returned, so the given-up thread is still blocked
  // inside it.
  EXPECT_EQ(ReadFaultHeld(), 1);

  // A new thread reads the next file; the one given up reaches its owner no more.
  stop = false;
  // blocks is atomic because the given-up thread could also reach OnBlock once its read is
  // released.
  const int before = blocks;
  ASSERT_TRUE(reader.Hash(DecodePath(scratch.Path("next")), HashTypeBit(htSHA1), digests).Ok());
  EXPECT_EQ(digests.GetHash(htSHA1), Reference(data, HashTypeBit(htSHA1)).GetHash(htSHA1));
  // The file is exactly 2 * HashBlockSize bytes, so the new thread reports two blocks.
  EXPECT_EQ(blocks, before + 2);
  // Disarming releases the held read. The 50 ms pause gives the given-up thread time to call
  // OnBlock if it still could, and the unchanged count shows that it does not.
  ReadFaultDisarm();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(blocks, before + 2);
}

// Four threads are asked for while only 0 to 3 may start, and each file must still hash correctly.
// With 0 allowed, the calling thread does all the work.
TEST(ReaderThread, FewerThreadsThanAskedDownToTheCallingThreadAlone) {
  if (!ThreadFaultWorks()) GTEST_SKIP() << "thread starts cannot be intercepted here (a sanitizer's runtime has them)";
  TScratchFolder scratch;
  // 4 << 20 is 4 MiB, and only CRC32 is asked for it.
  const QByteArray small = Pattern(3 * int64_t(HashBlockSize) + 11), large = Pattern(4 << 20);
  MakeFile(scratch.Path("small"), small);
  MakeFile(scratch.Path("large"), large);
  // Large CRC32 files are read in pieces on the lane threads too (TSplitRead).
  const std::pair<const char*, THashTypes> files[] = {{"small", AllHashTypes()}, {"large", HashTypeBit(htCRC32)}};
  for (const int allowed : {0, 1, 2, 3}) {
    SCOPED_TRACE(testing::Message() << allowed << " threads may start");
    ThreadFaultAllow(allowed);
    TReaderThread reader(4);
    for (const auto& [name, types] : files) {
      THashList digests;
      const TReadResult result = reader.Hash(DecodePath(scratch.Path(name)), types, digests);
      ASSERT_TRUE(result.Ok()) << name << ": " << result.Reason().toStdString();
      const THashList expected = Reference(std::string(name) == "small" ? small : large, types);
      for (THashType type : HashTypesIn(types)) EXPECT_EQ(digests.GetHash(type), expected.GetHash(type)) << name;
    }
    // The limit is reset with -1 at the end of each round.
    ThreadFaultAllow(-1);
  }
}

}  // namespace
