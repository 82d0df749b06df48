// Large CRC32 and ED2K files read in pieces on two threads: the digests, the
// ED2K other form and the progress are those of a read on one thread, and a
// stop or a file that changes meanwhile ends the read as it would there.
#include <gtest/gtest.h>

#include <QByteArray>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/DigrexED2K.h"
#include "util/PathCodec.h"
#include "reader/DigestTestData.h"
#include "reader/FileReader.h"
#include "reader/ScratchFiles.h"
#include "reader/SplitRead.h"

namespace {

constexpr int64_t Chunk = TDigrexED2K::ChunkSize;
constexpr THashTypes Crc = HashTypeBit(htCRC32);
constexpr THashTypes Ed2k = HashTypeBit(htED2K);

class SplitReadTest : public ::testing::Test {
 protected:
  // The scratch folder may be on a disk that says it spins, where files are read whole.
  SplitReadTest() { Split.SplitOnSpinningDisks = true; }

  // Writes the first size bytes of Data; fails the test unless the file would be read in pieces.
  QString Write(int64_t size, THashTypes types) {
    EXPECT_GT(TSplitRead(2, HashBlockSize).PieceSize(Split.Lanes().List(), types, uint64_t(size)), 0u);
    MakeFile(Path, Data.left(qsizetype(size)));
    return DecodePath(Path);
  }

  static QString OtherForm(const TFileReader& reader) {
    return reader.Lanes().List().Digester(htED2K)->OtherFormText();
  }

  const QByteArray Data = Pattern(3 * Chunk + 12345);
  TScratchFolder Scratch;
  const QByteArray Path = Scratch.Path("big.bin");
  TFileReader Split{2};
  TFileReader Single{1};
};

TEST_F(SplitReadTest, DigestsAndProgressAreThoseOfOneThread) {
  const struct {
    int64_t Size;
    THashTypes Types;
  } cases[] = {
      {2 * Chunk, Ed2k},  // ends on a boundary: the other form too
      {2 * Chunk - 1, Ed2k},
      {2 * Chunk + 1, Ed2k | Crc},
      {3 * Chunk, Ed2k | Crc},
      {3 * Chunk + 12345, Ed2k},
      {(int64_t(1) << 20) + 3, Crc},    // about the smallest file read in pieces
      {(int64_t(8) << 20) + 1, Crc},    // a last piece of one byte
      {(int64_t(27) << 20) + 77, Crc},  // pieces of odd sizes
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.Size) + " bytes of " + HashTypesToNames(c.Types).toStdString());
    const QString path = Write(c.Size, c.Types);
    std::vector<uint64_t> progress;
    Split.OnBlock = [&](uint64_t done, uint64_t size) {
      EXPECT_EQ(size, uint64_t(c.Size));
      progress.push_back(done);
    };
    THashList split;
    const TReadResult result = Split.Hash(path, c.Types, split);
    ASSERT_TRUE(result.Ok()) << result.ErrorText.toStdString();
    EXPECT_EQ(result.Bytes, uint64_t(c.Size));
    ASSERT_FALSE(progress.empty());
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.back(), uint64_t(c.Size));

    THashList single;
    ASSERT_TRUE(Single.Hash(path, c.Types, single).Ok());
    const THashList reference = Reference(Data.left(qsizetype(c.Size)), c.Types);
    for (THashType type : HashTypesIn(c.Types)) {
      EXPECT_EQ(split.GetHash(type), single.GetHash(type)) << HashTypeToName(type).toStdString();
      EXPECT_EQ(split.GetHash(type), reference.GetHash(type)) << HashTypeToName(type).toStdString();
    }
    if (c.Types & Ed2k) {
      EXPECT_EQ(OtherForm(Split), OtherForm(Single));
      EXPECT_EQ(OtherForm(Split).isEmpty(), c.Size % Chunk != 0);
    }
  }
}

TEST_F(SplitReadTest, StopAndChangesEndTheReadAsOnOneThread) {
  const QString path = Write(3 * Chunk, Ed2k | Crc);
  const struct {
    const char* Change;
    std::function<void()> Act;
    TReadOutcome Outcome;
  } cases[] = {
      {"stop", [] {}, TReadOutcome::Stopped},
      {"cut", [&] { ASSERT_EQ(::truncate(Path.constData(), HashBlockSize), 0); }, TReadOutcome::Changed},
      // Hashed as it was when opened.
      {"grows", [&] {
         const int fd = ::open(Path.constData(), O_WRONLY | O_APPEND);
         ASSERT_EQ(::write(fd, Data.constData(), 1000), 1000);
         ::close(fd);
       }, TReadOutcome::Done},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Change);
    MakeFile(Path, Data.left(qsizetype(3 * Chunk)));
    bool acted = false;
    Split.OnBlock = [&](uint64_t, uint64_t) {
      if (!acted) c.Act();
      acted = true;
    };
    Split.StopRequested = [&] { return acted && c.Outcome == TReadOutcome::Stopped; };
    THashList digests;
    const TReadResult result = Split.Hash(path, Ed2k | Crc, digests);
    EXPECT_EQ(result.Outcome, c.Outcome);
    if (result.Ok()) {
      EXPECT_EQ(digests.GetHash(htED2K), Reference(Data.left(qsizetype(3 * Chunk)), Ed2k).GetHash(htED2K));
    } else {
      EXPECT_EQ(digests.Types, 0u);
      EXPECT_LT(result.Bytes, uint64_t(3 * Chunk));
    }
  }

  // The reader that stopped hashes the next file whole.
  Split.OnBlock = nullptr;
  Split.StopRequested = nullptr;
  const QString again = Write(2 * Chunk + 1, Crc);
  THashList digests;
  ASSERT_TRUE(Split.Hash(again, Crc, digests).Ok());
  EXPECT_EQ(digests.GetHash(htCRC32), Reference(Data.left(qsizetype(2 * Chunk + 1)), Crc).GetHash(htCRC32));
}

}  // namespace
