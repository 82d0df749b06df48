// Large files read on two threads: CRC32 and ED2K in pieces, fast digests of
// page-cached files in blocks the threads take in turn. The digests, the ED2K
// other form and the progress are those of a read on one thread, and a stop
// or a file that changes meanwhile ends the read as it would there.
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
#include "reader/OrderedRead.h"
#include "reader/ScratchFiles.h"
#include "reader/SplitRead.h"

namespace {

constexpr int64_t Chunk = TDigrexED2K::ChunkSize;
constexpr THashTypes Crc = HashTypeBit(htCRC32);
constexpr THashTypes Ed2k = HashTypeBit(htED2K);
constexpr THashTypes Xxh3 = HashTypeBit(htXXH3);
constexpr int64_t Block = HashBlockSize;

// Hashes path with reader, which must read it in the given way, and checks
// that the progress rises to the size; gives the digests.
THashList HashWatched(TFileReader& reader, const QString& path, int64_t size, THashTypes types,
                      TFileReader::TWay way) {
  std::vector<uint64_t> progress;
  reader.OnBlock = [&](uint64_t done, uint64_t total) {
    EXPECT_EQ(total, uint64_t(size));
    progress.push_back(done);
  };
  THashList digests;
  const TReadResult result = reader.Hash(path, types, digests);
  reader.OnBlock = nullptr;
  EXPECT_TRUE(result.Ok()) << result.ErrorText.toStdString();
  EXPECT_EQ(reader.Way(), way);
  EXPECT_EQ(result.Bytes, uint64_t(size));
  EXPECT_FALSE(progress.empty());
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  if (!progress.empty()) {
    EXPECT_EQ(progress.back(), uint64_t(size));
  }
  return digests;
}

// Acts on the file at path once its first block is read: stops the read, cuts
// the file (at each cut), or makes it grow; the read ends as on one thread.
void ExpectChangesEndTheRead(TFileReader& reader, const QByteArray& path, const QByteArray& data, THashTypes types,
                             TFileReader::TWay way, std::initializer_list<int64_t> cuts) {
  struct TChange {
    std::string Name;
    std::function<void()> Act;
    TReadOutcome Outcome;
  };
  std::vector<TChange> changes = {
      {"stop", [] {}, TReadOutcome::Stopped},
      // Hashed as it was when opened.
      {"grows", [&] {
         const int fd = ::open(path.constData(), O_WRONLY | O_APPEND);
         ASSERT_EQ(::write(fd, data.constData(), 1000), 1000);
         ::close(fd);
       }, TReadOutcome::Done},
  };
  for (const int64_t cut : cuts)
    changes.push_back({"cut at " + std::to_string(cut),
                       [&path, cut] { ASSERT_EQ(::truncate(path.constData(), cut), 0); }, TReadOutcome::Changed});
  for (const TChange& c : changes) {
    SCOPED_TRACE(c.Name);
    MakeFile(path, data);
    bool acted = false;
    reader.OnBlock = [&](uint64_t, uint64_t) {
      if (!acted) c.Act();
      acted = true;
    };
    reader.StopRequested = [&] { return acted && c.Outcome == TReadOutcome::Stopped; };
    THashList digests;
    const TReadResult result = reader.Hash(DecodePath(path), types, digests);
    EXPECT_EQ(reader.Way(), way);
    EXPECT_EQ(result.Outcome, c.Outcome);
    if (result.Ok()) {
      for (THashType type : HashTypesIn(types)) EXPECT_EQ(digests.GetHash(type), Reference(data, types).GetHash(type));
    } else {
      EXPECT_EQ(digests.Types, 0u);
      EXPECT_LT(result.Bytes, uint64_t(data.size()));
    }
  }
  reader.OnBlock = nullptr;
  reader.StopRequested = nullptr;
}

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
    const THashList split = HashWatched(Split, path, c.Size, c.Types, TFileReader::TWay::Pieces);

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
  Write(3 * Chunk, Ed2k | Crc);
  ExpectChangesEndTheRead(Split, Path, Data.left(qsizetype(3 * Chunk)), Ed2k | Crc, TFileReader::TWay::Pieces,
                          {HashBlockSize});

  // The reader that stopped hashes the next file whole.
  const QString again = Write(2 * Chunk + 1, Crc);
  THashList digests;
  ASSERT_TRUE(Split.Hash(again, Crc, digests).Ok());
  EXPECT_EQ(digests.GetHash(htCRC32), Reference(Data.left(qsizetype(2 * Chunk + 1)), Crc).GetHash(htCRC32));
}

constexpr int64_t Min = int64_t(TOrderedRead::MinBytes);

TEST(OrderedRead, DigestsAndProgressAreThoseOfOneThread) {
  const QByteArray data = Pattern(Min + 5 * Block + 77);
  TScratchFolder scratch;
  const QByteArray path = scratch.Path("big.bin");
  TFileReader reader(2);
  const struct {
    int64_t Size;
    THashType Type;
  } cases[] = {
      {Min, htXXH3},         // the smallest file read in turn; the last block the calling thread's
      {Min + 1, htXXH128},   // a last block of one byte, the other thread's
      {Min + 5 * Block + 77, htSHA1},   // every block read by the other thread
      {Min + 3 * Block - 1, htCRC32C},  // a few by the calling one
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.Size) + " bytes of " + HashTypeToName(c.Type).toStdString());
    MakeFile(path, data.left(qsizetype(c.Size)));
    const THashTypes types = HashTypeBit(c.Type);
    const THashList digests = HashWatched(reader, DecodePath(path), c.Size, types, TFileReader::TWay::InTurn);
    EXPECT_EQ(digests.GetHash(c.Type), Reference(data.left(qsizetype(c.Size)), types).GetHash(c.Type));
  }

  // Below the size, slow digests, and with one thread: one stream.
  THashList digests;
  MakeFile(path, data.left(qsizetype(Min - 1)));
  ASSERT_TRUE(reader.Hash(DecodePath(path), Xxh3, digests).Ok());
  EXPECT_EQ(reader.Way(), TFileReader::TWay::Stream);
  MakeFile(path, data.left(qsizetype(Min)));
  ASSERT_TRUE(reader.Hash(DecodePath(path), HashTypeBit(htMD5), digests).Ok());
  EXPECT_EQ(reader.Way(), TFileReader::TWay::Stream);
  TFileReader single(1);
  ASSERT_TRUE(single.Hash(DecodePath(path), Xxh3, digests).Ok());
  EXPECT_EQ(single.Way(), TFileReader::TWay::Stream);
}

// The calling thread's share of the reads, in 64ths, falls as its digests take longer,
// so that it ends with the threads that only read.
TEST(OrderedRead, TheCallingThreadReadsLessTheLongerItsDigestsTake) {
  const double copy = 1.0 / TOrderedRead::CopyRate;
  const struct {
    unsigned Readers;
    double DigestCost;
    unsigned Share;
  } cases[] = {
      {1, copy, 64},        // alone, it reads all
      {2, 0.0, 32},         // free digests: even shares
      {3, 0.0, 21},
      {2, copy / 2, 16},    // H + fC = (1 - f)C
      {2, copy, 0},         // digests as slow as the copy: the other thread reads all
      {2, 10 * copy, 0},
      {3, copy / 2, 0},     // two others copy as fast as it digests
  };
  for (const auto& c : cases)
    EXPECT_EQ(TOrderedRead::CallerShare(c.Readers, c.DigestCost), c.Share) << c.Readers << " " << c.DigestCost / copy;
}

TEST(OrderedRead, StopAndChangesEndTheReadAsOnOneThread) {
  TScratchFolder scratch;
  const QByteArray path = scratch.Path("big.bin");
  const QByteArray data = Pattern(Min + 2 * Block);
  TFileReader reader(2);
  // Blocks of both threads end early, inside a block and at one's end, or none is left.
  ExpectChangesEndTheRead(reader, path, data, Xxh3, TFileReader::TWay::InTurn, {3 * Block + 10, 6 * Block, 0});

  // The reader that stopped hashes the next file whole.
  MakeFile(path, data.left(qsizetype(Min + 1)));
  THashList digests;
  ASSERT_TRUE(reader.Hash(DecodePath(path), Xxh3, digests).Ok());
  EXPECT_EQ(digests.GetHash(htXXH3), Reference(data.left(qsizetype(Min + 1)), Xxh3).GetHash(htXXH3));
}

}  // namespace
