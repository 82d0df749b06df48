// Saves that either replace the old file whole or leave it as it was: on a real
// full file system, before the first byte and part way, and leftovers of a save
// that was killed before its rename.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "support/FullDisk.h"
#include "util/SafeSave.h"

namespace {
QByteArray Contents(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

QByteArray Lines(int count) {
  QByteArray text;
  for (int i = 0; i < count; ++i) text += "d41d8cd98f00b204e9800998ecf8427e  file_with_a_long_name_" + QByteArray::number(i) + "\r\n";
  return text;
}

TEST(SafeSave, FullDiskKeepsTheOldFileWholeAndLeavesNothingBehind) {
  const struct {
    const char* Case;
    qint64 Free;        // left free after the old file is written
    QByteArray Content;  // the new file
  } cases[] = {
      {"full before the first byte, the text smaller than any buffer", 0, Lines(3)},
      {"full part way through a text of many lines", 20 * 1024, Lines(600)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    TFullDisk disk(64 * 1024);
    if (!disk.Mounted()) GTEST_SKIP() << disk.Why().toStdString();
    const QString path = disk.Path(QStringLiteral("log.md5"));
    const QByteArray old = Lines(2);
    ASSERT_TRUE(SaveFileSafely(path, old));
    disk.Fill(c.Free);
    QString error;
    EXPECT_FALSE(SaveFileSafely(path, c.Content, &error));
    EXPECT_EQ(error, QStringLiteral("No space left on device"));
    EXPECT_EQ(Contents(path), old);
    EXPECT_EQ(disk.Names(), QStringList{QStringLiteral("log.md5")});
  }
}

// A folder holding a.txt, the file each save replaces, with "old" in it.
class SafeSaveOverOld : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(SaveFileSafely(path, "old")); }
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("a.txt"));
};

TEST_F(SafeSaveOverOld, WritesInPiecesAndReplacesTheFile) {
  TSafeSave save(path);
  ASSERT_TRUE(save.Open());
  QByteArray expected;
  for (int i = 0; i < 5000; ++i) {  // several of its pieces
    const QByteArray line = Lines(1);
    expected += line;
    ASSERT_TRUE(save.Write(line));
  }
  EXPECT_EQ(Contents(path), QByteArray("old"));  // nothing replaced before the commit
  ASSERT_TRUE(save.Commit());
  EXPECT_EQ(Contents(path), expected);
  EXPECT_TRUE(save.ErrorString().isEmpty());
}

TEST_F(SafeSaveOverOld, CancelledOrDestroyedSaveLeavesTheOldFile) {
  {
    TSafeSave save(path);
    ASSERT_TRUE(save.Open());
    ASSERT_TRUE(save.Write(Lines(10000)));
    save.Cancel();
    EXPECT_FALSE(save.Commit());
  }
  {
    TSafeSave save(path);
    ASSERT_TRUE(save.Open());
    ASSERT_TRUE(save.Write(Lines(10)));
  }
  EXPECT_EQ(Contents(path), QByteArray("old"));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("a.txt")});
}

TEST(SafeSave, LeftoversOfAKilledSaveAreRemovedAndNothingElse) {
  QTemporaryDir dir;
  const QStringList names = {QStringLiteral("Settings.ini"), QStringLiteral("Settings.ini.aB3xY9"),
                             QStringLiteral("Settings.ini.Qw12er"), QStringLiteral("Settings.ini.bak"),
                             QStringLiteral("Settings.ini.toolong1"), QStringLiteral("Other.ini.aB3xY9")};
  for (const QString& name : names) ASSERT_TRUE(SaveFileSafely(dir.filePath(name), "x"));
  TSafeSave::RemoveLeftovers(dir.filePath(QStringLiteral("Settings.ini")));
  QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
  left.sort();
  EXPECT_EQ(left, (QStringList{QStringLiteral("Other.ini.aB3xY9"), QStringLiteral("Settings.ini"),
                               QStringLiteral("Settings.ini.bak"), QStringLiteral("Settings.ini.toolong1")}));
}
}  // namespace
