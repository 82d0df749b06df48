// Size, times and derived attribute bits of file-system entries.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <string>
#include <unistd.h>

#include "util/FileProperties.h"
#include "util/PathCodec.h"
#include "util/TextFormat.h"

namespace {
class FilePropertiesTest : public ::testing::Test {
 protected:
  QString Path(const QString& name) const { return Dir.path() + u'/' + name; }

  QString MakeFile(const QString& name, const QByteArray& content = QByteArray("data")) const {
    QFile f(Path(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
    return f.fileName();
  }

  static TFileProperties Read(const QString& path) {
    TFileProperties info;
    EXPECT_TRUE(GetFileProperties(path, info)) << path.toStdString();
    return info;
  }

  QTemporaryDir Dir;
};

TEST_F(FilePropertiesTest, SparseFileOverFourGiBHasExactSizeAndCurrentTimes) {
  const int64_t size = (int64_t(5) << 30) + 7;
  const QString path = Path(QStringLiteral("big.bin"));
  const int fd = ::open(QFile::encodeName(path).constData(), O_CREAT | O_WRONLY, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(ftruncate(fd, size), 0);
  ::close(fd);

  const TDateTime now = FileTimeToLocalDateTime(QDateTime::currentDateTime());
  const TFileProperties info = Read(path);
  EXPECT_TRUE(info.Valid);
  EXPECT_EQ(info.Size, size);
  EXPECT_EQ(FileAttributesText(info.Attributes), QStringLiteral("-------"));
  const double minute = 1.0 / 1440;
  EXPECT_NEAR(LocalDateTime(info.Modified), now, minute);
  // The birth time is kept by most file systems; where it is not, it is unknown, 0 in local time.
  if (info.Created.Known()) {
    EXPECT_NEAR(LocalDateTime(info.Created), now, minute);
  } else {
    EXPECT_EQ(LocalDateTime(info.Created), 0.0);
  }
}

// A file's time is kept as the file system gives it and made local when shown, as
// local times were made before: to the 100 ns it keeps, before 1970 too, and unknown
// past any date shown. Kept in 8 bytes, a record's properties stay 32.
TEST(FileTimeTest, KeptAsGivenAndShownInLocalTime) {
  const struct {
    int64_t Seconds, Nanoseconds;
    bool Known;
  } cases[] = {
      {1480849200, 500000000, true}, {1480849200, 123456700, true}, {0, 0, true},
      {-86400 * 400, 999999900, true}, {-1, 100, true}, {int64_t(1) << 38, 0, true},
      {(int64_t(1) << 38) + 1, 0, false}, {0, 1000000000, false}, {0, -1, false},
  };
  for (const auto& c : cases) {
    const TFileTime time = TFileTime::FromUnix(c.Seconds, c.Nanoseconds);
    EXPECT_EQ(time.Known(), c.Known) << c.Seconds;
    EXPECT_EQ(LocalDateTime(time), c.Known ? FileTimeToLocalDateTime(c.Seconds, c.Nanoseconds) : 0.0) << c.Seconds;
  }
  EXPECT_FALSE(TFileTime().Known());
  EXPECT_EQ(LocalDateTime(TFileTime()), 0.0);
  EXPECT_LE(sizeof(TFileProperties), 32u);
}

TEST_F(FilePropertiesTest, MissingEntryLeavesRecordUntouched) {
  TFileProperties info;
  info.Size = 123;
  info.Modified = TFileTime::FromUnix(1480849200, 500);
  info.Attributes = faArchive;
  info.Valid = true;
  EXPECT_FALSE(GetFileProperties(Path(QStringLiteral("missing")), info));
  EXPECT_FALSE(GetFileProperties(QString(), info));
  EXPECT_EQ(info.Size, 123);
  EXPECT_EQ(info.Modified, TFileTime::FromUnix(1480849200, 500));
  EXPECT_EQ(info.Attributes, uint32_t(faArchive));
  EXPECT_TRUE(info.Valid);
}

TEST_F(FilePropertiesTest, AttributeLettersAreDerivedFromTheEntry) {
  MakeFile(QStringLiteral("plain.txt"), QByteArray(10, 'x'));
  MakeFile(QStringLiteral(".hidden"), QByteArray(3, 'x'));
  const QString readOnly = MakeFile(QStringLiteral("ro.txt"));
  ASSERT_EQ(chmod(QFile::encodeName(readOnly).constData(), 0444), 0);
  ASSERT_TRUE(QDir(Dir.path()).mkdir(QStringLiteral("folder")));
  ASSERT_TRUE(QDir(Dir.path()).mkdir(QStringLiteral(".config")));
  ASSERT_TRUE(QFile::link(Path(QStringLiteral("plain.txt")), Path(QStringLiteral("link.txt"))));
  ASSERT_TRUE(QFile::link(Path(QStringLiteral("folder")), Path(QStringLiteral("dirlink"))));
  ASSERT_TRUE(QFile::link(Path(QStringLiteral("gone")), Path(QStringLiteral("dangling"))));

  const struct {
    const char* Name;
    const char* Letters;
    int64_t Size;
  } cases[] = {
      {"plain.txt", "-------", 10},
      {".hidden", "-H-----", 3},
      {"ro.txt", "R------", 4},
      {"folder", "----D--", 0},
      {"folder/", "----D--", 0},
      {".config", "-H--D--", 0},
      {"link.txt", "------L", 10},  // the target's size
      {"dirlink", "----D-L", 0},
      {"dangling", "------L", 0},  // found although its target is missing
  };
  // Each entry on its own, then all through one cache, as a run of files reads them.
  TFilePropertiesCache shared;
  for (TFilePropertiesCache* cache : {static_cast<TFilePropertiesCache*>(nullptr), &shared}) {
    for (const auto& c : cases) {
      TFileProperties info;
      ASSERT_TRUE(GetFileProperties(Path(QString::fromUtf8(c.Name)), info, cache)) << c.Name;
      EXPECT_EQ(FileAttributesText(info.Attributes), QString::fromUtf8(c.Letters)) << c.Name;
      EXPECT_EQ(info.Size, c.Size) << c.Name;
      EXPECT_TRUE(info.Modified.Known()) << c.Name;
      EXPECT_NE(LocalDateTime(info.Modified), 0.0) << c.Name;
      // Opened without following a link, an entry has the same properties from its handle;
      // a link does not open so.
      const QString path = Path(QString::fromUtf8(c.Name));
      const QByteArray native = EncodePath(path);
      const int handle = ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
      if (handle < 0) {
        EXPECT_TRUE(info.Attributes & faSymLink) << c.Name;
        continue;
      }
      TFileProperties fromHandle;
      TFileEntry entry;
      EXPECT_TRUE(ReadOpenEntry(handle, entry)) << c.Name;
      GetEntryProperties(path, native, entry, fromHandle, cache);
      ::close(handle);
      EXPECT_EQ(fromHandle.Attributes, info.Attributes) << c.Name;
      EXPECT_EQ(fromHandle.Size, info.Size) << c.Name;
      EXPECT_EQ(fromHandle.Modified, info.Modified) << c.Name;
      EXPECT_EQ(fromHandle.Created, info.Created) << c.Name;
    }
  }
}

TEST_F(FilePropertiesTest, LinkReportsTheTargetsTimes) {
  const QString target = MakeFile(QStringLiteral("old.txt"));
  const QDateTime past(QDate(2016, 12, 4), QTime(14, 3, 59));
  {
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(past, QFileDevice::FileModificationTime));
  }
  ASSERT_TRUE(QFile::link(target, Path(QStringLiteral("new-link"))));
  const TFileProperties info = Read(Path(QStringLiteral("new-link")));
  EXPECT_NEAR(LocalDateTime(info.Modified), FileTimeToLocalDateTime(past), 1e-7);
  EXPECT_EQ(DateTimeToQDateTime(LocalDateTime(info.Modified)), past);
}
}  // namespace

// Files with no block device behind them never count as on a spinning disk.
TEST(RotationalDiskTest, FalseWithoutABlockDevice) {
  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);
  EXPECT_FALSE(OnRotationalDisk(pipeEnds[0]));
  ::close(pipeEnds[0]);
  ::close(pipeEnds[1]);
  EXPECT_FALSE(OnRotationalDisk(-1));

  const int memory = ::open("/dev/shm", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (memory >= 0) {
    EXPECT_FALSE(OnRotationalDisk(memory));
    ::close(memory);
  }
}

// Only procfs and sysfs make their files up as they are read.
TEST(PseudoFileSystemTest, ProcAndSysOnly) {
  const struct {
    const char* Path;
    bool Pseudo;
  } cases[] = {{"/proc/self/status", true}, {"/sys/kernel/mm/transparent_hugepage/enabled", true},
               {"/dev/shm", false}, {"/etc/hostname", false}};
  int tried = 0;
  for (const auto& c : cases) {
    const int handle = ::open(c.Path, O_RDONLY | O_CLOEXEC);
    if (handle < 0) continue;
    ++tried;
    EXPECT_EQ(OnPseudoFileSystem(handle), c.Pseudo) << c.Path;
    ::close(handle);
  }
  EXPECT_GE(tried, 2);
  EXPECT_FALSE(OnPseudoFileSystem(-1));
}

// A file just written is in the page cache; once the system drops its pages it is not
// (a file system in memory keeps them whatever is asked).
TEST(FileCachedTest, FollowsThePageCache) {
  QTemporaryDir dir;
  const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("f")));
  const int handle = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(handle, 0);
  EXPECT_FALSE(FileSeemsCached(handle, 0));
  const std::string block(1 << 20, 'x');
  for (int i = 0; i < 8; ++i) ASSERT_EQ(::write(handle, block.data(), block.size()), ssize_t(block.size()));
  ASSERT_EQ(::fsync(handle), 0);
  EXPECT_TRUE(FileSeemsCached(handle, 8 << 20));
  struct statfs fs {};
  ASSERT_EQ(::fstatfs(handle, &fs), 0);
  if (fs.f_type != TMPFS_MAGIC) {
    // A hole of one page, as a system reclaiming cold pages leaves: still cached.
    ASSERT_EQ(::posix_fadvise(handle, 0, 4096, POSIX_FADV_DONTNEED), 0);
    EXPECT_TRUE(FileSeemsCached(handle, 8 << 20));
    ASSERT_EQ(::posix_fadvise(handle, 0, 0, POSIX_FADV_DONTNEED), 0);
    EXPECT_FALSE(FileSeemsCached(handle, 8 << 20));
  }
  ::close(handle);
}
