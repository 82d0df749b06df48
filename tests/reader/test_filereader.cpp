// The file reader on file systems nobody meant to give it: link loops, pipes,
// sockets and devices, unreadable entries, files that change while read,
// pseudo files whose size says nothing of their content, names that are not
// UTF-8, deep paths and a sparse giant. Both front ends hash through it; their
// own tests check only how they word what it says.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QTemporaryDir>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <thread>

#include "util/PathCodec.h"
#include "reader/DigestTestData.h"
#include "reader/FileReader.h"
#include "reader/ScratchFiles.h"
#include "support/Faults.h"

namespace {

constexpr uint32_t Block = HashBlockSize;
constexpr char AbcMd5[] = "900150983cd24fb0d6963f7d28e17f72";



// The whole content by plain reads, whatever size the file claims.
QByteArray ReadToEnd(const char* path) {
  QByteArray data;
  const int fd = ::open(path, O_RDONLY);
  char buffer[4096];
  for (ssize_t n; fd >= 0 && (n = ::read(fd, buffer, sizeof buffer)) > 0;) data.append(buffer, n);
  if (fd >= 0) ::close(fd);
  return data;
}

void ExpectDigests(const THashList& actual, const QByteArray& data, THashTypes types) {
  const THashList expected = Reference(data, types);
  ASSERT_EQ(actual.Types, expected.Types);
  for (THashType type : HashTypesIn(types))
    EXPECT_EQ(actual.GetHash(type), expected.GetHash(type)) << HashTypeToName(type).toStdString();
}

// Parameter: lane threads (1: every digest on the calling thread).
class FileReaderTest : public ::testing::TestWithParam<unsigned> {
 protected:
  QByteArray Path(const char* relative) const { return Scratch.Path(relative); }

  TScratchFolder Scratch;
  TFileReader Reader{GetParam()};
  THashList Digests;
};

TEST_P(FileReaderTest, OnlyRegularFilesAreOpenedAndNothingWaits) {
  MakeFolder(Path("folder"));
  ASSERT_EQ(::mkfifo(Path("fifo").constData(), 0600), 0);  // no writer: a blocking open would wait for ever
  MakeSocket(Path("socket"));
  ASSERT_EQ(::symlink("/dev/zero", Path("zero").constData()), 0);  // would never end
  ASSERT_EQ(::symlink("/dev/null", Path("null").constData()), 0);
  ASSERT_EQ(::symlink("loop2", Path("loop1").constData()), 0);
  ASSERT_EQ(::symlink("loop1", Path("loop2").constData()), 0);
  ASSERT_EQ(::symlink("nowhere", Path("dangling").constData()), 0);
  const struct {
    const char* Name;
    TReadOutcome Outcome;
    int Error;
  } cases[] = {
      {"folder", TReadOutcome::IsFolder, EISDIR},     {"fifo", TReadOutcome::NotRegularFile, 0},
      {"socket", TReadOutcome::NotRegularFile, 0},    {"zero", TReadOutcome::NotRegularFile, 0},
      {"null", TReadOutcome::NotRegularFile, 0},      {"loop1", TReadOutcome::OpenFailed, ELOOP},
      {"dangling", TReadOutcome::OpenFailed, ENOENT}, {"missing", TReadOutcome::OpenFailed, ENOENT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Digests.SetHash(htMD5, QStringLiteral("left over"));
    const TReadResult result = Reader.Hash(DecodePath(Path(c.Name)), HashTypeBit(htMD5), Digests);
    EXPECT_EQ(result.Outcome, c.Outcome);
    EXPECT_EQ(result.SystemError, c.Error);
    EXPECT_EQ(result.ErrorText.isEmpty(), c.Error == 0) << result.ErrorText.toStdString();
    EXPECT_EQ(Digests.Types, 0u);
    EXPECT_FALSE(Reader.IsOpen());
  }
  EXPECT_EQ(Reader.Hash(DecodePath(Path("missing")), HashTypeBit(htMD5), Digests).ErrorText,
            QStringLiteral("No such file or directory"));

  // Named by a user, a device or a pipe is read to its end, as the sum tools read it.
  ASSERT_TRUE(Reader.OpenAny(DecodePath(Path("null"))).Ok());
  ASSERT_TRUE(Reader.Read(HashTypeBit(htCRC32), Digests).Ok());
  EXPECT_EQ(Digests.GetHash(htCRC32), QStringLiteral("00000000"));
  const QByteArray piped = Pattern(3 * int64_t(Block) + 17);
  std::thread writer([&] {
    const int fd = ::open(Path("fifo").constData(), O_WRONLY);
    for (qsizetype done = 0, n = 0; fd >= 0 && done < piped.size(); done += n) {
      n = ::write(fd, piped.constData() + done, size_t(std::min<qsizetype>(5000, piped.size() - done)));
      if (n <= 0) break;
    }
    ::close(fd);
  });
  const TReadResult opened = Reader.OpenAny(DecodePath(Path("fifo")));
  const TReadResult read = Reader.Read(AllHashTypes(), Digests);
  writer.join();
  ASSERT_TRUE(opened.Ok());
  ASSERT_TRUE(read.Ok());
  EXPECT_EQ(read.Bytes, uint64_t(piped.size()));
  ExpectDigests(Digests, piped, AllHashTypes());
  EXPECT_EQ(Reader.OpenAny(DecodePath(Path("folder"))).Outcome, TReadOutcome::IsFolder);
}

TEST_P(FileReaderTest, UnreadableFileFailsToOpen) {
  if (::geteuid() == 0) GTEST_SKIP() << "permission bits do not stop the administrator";
  MakeFile(Path("secret"), "s");
  ASSERT_EQ(::chmod(Path("secret").constData(), 0), 0);
  const TReadResult result = Reader.Hash(DecodePath(Path("secret")), HashTypeBit(htMD5), Digests);
  EXPECT_EQ(result.Outcome, TReadOutcome::OpenFailed);
  EXPECT_EQ(result.SystemError, EACCES);
  EXPECT_EQ(result.ErrorText, QStringLiteral("Permission denied"));
}

TEST_P(FileReaderTest, FilesThatChangeWhileRead) {
  // Between the first and the second block the file is cut, removed, emptied or grows.
  const QByteArray data = Pattern(3 * int64_t(Block) + 5);
  const QByteArray path = Path("moving.bin");
  const THashTypes types = HashTypeBit(htCRC32) | HashTypeBit(htSHA1) | HashTypeBit(htMD5);
  const struct {
    const char* Change;
    std::function<void()> Act;
    TReadOutcome Outcome;
    uint64_t Bytes;
  } cases[] = {
      {"cut inside a block", [&] { ASSERT_EQ(::truncate(path.constData(), Block + 100), 0); }, TReadOutcome::Changed, Block},
      {"cut at a block's end", [&] { ASSERT_EQ(::truncate(path.constData(), 2 * Block), 0); }, TReadOutcome::Changed,
       2 * Block},
      {"emptied", [&] { ASSERT_EQ(::truncate(path.constData(), 0), 0); }, TReadOutcome::Changed, Block},
      // The open file keeps its content, which is hashed whole.
      {"removed", [&] { ASSERT_EQ(::unlink(path.constData()), 0); }, TReadOutcome::Done, uint64_t(data.size())},
      // Hashed as it was when opened.
      {"grows", [&] {
         const int fd = ::open(path.constData(), O_WRONLY | O_APPEND);
         ASSERT_EQ(::write(fd, data.constData(), Block), ssize_t(Block));
         ::close(fd);
       }, TReadOutcome::Done, uint64_t(data.size())},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Change);
    MakeFile(path, data);
    Reader.OnBlock = [&](uint64_t done, uint64_t size) {
      EXPECT_EQ(size, uint64_t(data.size()));
      if (done == Block) c.Act();
    };
    const TReadResult result = Reader.Hash(DecodePath(path), types, Digests);
    EXPECT_EQ(result.Outcome, c.Outcome);
    EXPECT_EQ(result.Bytes, c.Bytes);
    if (result.Ok()) ExpectDigests(Digests, data, types);
    else EXPECT_EQ(Digests.Types, 0u);
  }

  // Removed or emptied before its turn, as when a folder's file goes between listing and reading.
  Reader.OnBlock = nullptr;
  MakeFile(path, data);
  ASSERT_EQ(::truncate(path.constData(), 0), 0);
  ASSERT_TRUE(Reader.Hash(DecodePath(path), types, Digests).Ok());
  EXPECT_EQ(Digests.GetHash(htCRC32), QStringLiteral("00000000"));
  ASSERT_EQ(::unlink(path.constData()), 0);
  EXPECT_EQ(Reader.Hash(DecodePath(path), types, Digests).Outcome, TReadOutcome::OpenFailed);
}

TEST_P(FileReaderTest, StopAndShortMemoryLeaveNoDigestsAndTheNextFileIsWhole) {
  const QByteArray data = Pattern(3 * int64_t(Block) + 1);
  MakeFile(Path("a"), data);
  int blocks = 0;
  Reader.OnBlock = [&](uint64_t, uint64_t) { ++blocks; };
  Reader.StopRequested = [&] { return blocks == 1; };
  TReadResult result = Reader.Hash(DecodePath(Path("a")), AllHashTypes(), Digests);
  EXPECT_EQ(result.Outcome, TReadOutcome::Stopped);
  EXPECT_EQ(result.Bytes, Block);
  EXPECT_EQ(Digests.Types, 0u);

  Reader.TakeBuffers = [](uint32_t, uint64_t) { return false; };
  result = Reader.Hash(DecodePath(Path("a")), AllHashTypes(), Digests);
  EXPECT_EQ(result.Outcome, TReadOutcome::OutOfMemory);
  EXPECT_EQ(result.SystemError, ENOMEM);
  EXPECT_EQ(Digests.Types, 0u);

  Reader.TakeBuffers = nullptr;
  blocks = 0;
  Reader.StopRequested = nullptr;
  result = Reader.Hash(DecodePath(Path("a")), AllHashTypes(), Digests);
  ASSERT_TRUE(result.Ok());
  EXPECT_EQ(blocks, 4);
  ExpectDigests(Digests, data, AllHashTypes());
}

TEST_P(FileReaderTest, PseudoFilesAreReadToTheirEnd) {
  // /proc reports size 0 for files with content; /sys claims 4096 bytes for a few.
  int tried = 0;
  for (const char* path : {"/proc/version", "/proc/self/cmdline", "/sys/kernel/mm/transparent_hugepage/enabled"}) {
    SCOPED_TRACE(path);
    const QByteArray content = ReadToEnd(path);
    if (content.isEmpty()) continue;
    ++tried;
    const TReadResult result = Reader.Hash(QString::fromLatin1(path), HashTypeBit(htMD5) | HashTypeBit(htSHA1), Digests);
    ASSERT_TRUE(result.Ok()) << result.ErrorText.toStdString();
    EXPECT_EQ(result.Bytes, uint64_t(content.size()));
    ExpectDigests(Digests, content, HashTypeBit(htMD5) | HashTypeBit(htSHA1));
  }
  if (tried == 0) GTEST_SKIP() << "no /proc here";
}

TEST_P(FileReaderTest, ContentThatEndsBeforeItsSizeIsAChangeOutsideProcAndSys) {
  // As a file cut and written again between two reads looks: the content ends while the
  // size stays (or is larger again). Read in one stream, in pieces on several threads,
  // and in blocks several threads take in turn.
  if (!ReadFaultWorks()) GTEST_SKIP() << "reads cannot be intercepted here (a sanitizer's runtime has them)";
  const QByteArray path = Path("rewritten.bin");
  const QByteArray data = Pattern(4 << 20);
  MakeFile(path, data);
  for (const THashTypes types : {HashTypeBit(htMD5) | HashTypeBit(htSHA1), HashTypeBit(htCRC32), HashTypeBit(htXXH3)}) {
    for (const int64_t end : {int64_t(0), int64_t(Block) / 2, int64_t(2) << 20}) {
      SCOPED_TRACE(testing::Message() << "types " << types << ", content ends at " << end);
      ReadFaultArm(path.constData(), rfEnd, end);
      const TReadResult result = Reader.Hash(DecodePath(path), types, Digests);
      ReadFaultDisarm();
      EXPECT_EQ(result.Outcome, TReadOutcome::Changed);
      EXPECT_EQ(result.Reason(), QStringLiteral("file changed while it was read"));
      EXPECT_EQ(Digests.Types, 0u);
    }
  }
  ASSERT_TRUE(Reader.Hash(DecodePath(path), HashTypeBit(htCRC32), Digests).Ok());
  ExpectDigests(Digests, data, HashTypeBit(htCRC32));
}

TEST_P(FileReaderTest, NamesThatAreNotUtf8AndPathsOfThousandsOfBytes) {
  MakeFolder(Path("caf\xE9"));
  QByteArray deep = Path("deep");
  MakeFolder(deep);
  // Fifteen nested folders of 200 bytes: a 3,000-byte path, under the system's 4,096.
  for (int level = 0; level < 15; ++level) {
    deep += '/' + QByteArray(200, char('a' + level));
    MakeFolder(deep);
  }
  deep += "/f.txt";
  ASSERT_GT(deep.size(), 3000);
  for (const QByteArray& path : {Path("caf\xE9/a\xFF.txt"), Path("typed\xC0\xAF.txt"), deep}) {
    MakeFile(path, "abc");
    ASSERT_TRUE(Reader.Hash(DecodePath(path), HashTypeBit(htMD5), Digests).Ok()) << path.constData();
    EXPECT_EQ(Digests.GetHash(htMD5), QLatin1String(AbcMd5));
  }
}

INSTANTIATE_TEST_SUITE_P(Lanes, FileReaderTest, ::testing::Values(1u, 2u),
                         [](const ::testing::TestParamInfo<unsigned>& info) {
                           return info.param == 1 ? std::string("Sequential") : std::string("Parallel");
                         });

// Tens of seconds on a busy machine: run as a test of its own (ctest label "large").
TEST(FileReader, LargeFileOver4GiBSparse) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  TFileReader reader;
  THashList digests;
  // 4 GiB of zeros (a hole, no disk space) and "abc": a size that 32 bits cannot hold.
  const QByteArray path = EncodePath(dir.filePath(QStringLiteral("big.bin")));
  const int64_t size = (int64_t(1) << 32) + 3;
  MakeFile(path);
  const int fd = ::open(path.constData(), O_WRONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::pwrite(fd, "abc", 3, off_t(size - 3)), 3);
  ::close(fd);
  uint64_t reported = 0;
  reader.OnBlock = [&](uint64_t done, uint64_t total) {
    EXPECT_EQ(total, uint64_t(size));
    reported = done;
  };
  ASSERT_TRUE(reader.Open(DecodePath(path)).Ok());
  EXPECT_EQ(reader.Size(), uint64_t(size));
  const TReadResult result = reader.Read(HashTypeBit(htCRC32), digests);
  ASSERT_TRUE(result.Ok()) << result.ErrorText.toStdString();
  EXPECT_EQ(result.Bytes, uint64_t(size));
  EXPECT_EQ(reported, uint64_t(size));
  // The reference from Python's zlib.crc32 over the same bytes.
  EXPECT_EQ(digests.GetHash(htCRC32).toLower(), QStringLiteral("eb2147cc"));
}

}  // namespace
