// The folder walker: paths come back in the order they were added, folders as their
// walk, in batches that leave the receiving event loop free between them; Cancel
// silences everything added before it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include "engine/QStringPrinter.h"
#include "support/ManyFiles.h"
#include "util/FolderWalk.h"
#include "util/PathCodec.h"
#include "worker/FolderWalker.h"
#include "worker/WorkerTestSupport.h"

namespace {

// Everything the walker hands back, in order: files as themselves, missing paths as
// "missing:" and the path.
struct TReceived {
  explicit TReceived(TFolderWalker& walker) {
    QObject::connect(&walker, &TFolderWalker::FilesFound, [this](const QStringList& files) {
      Batches.push_back(static_cast<int>(files.size()));
      Items << files;
    });
    QObject::connect(&walker, &TFolderWalker::NotFound,
                     [this](const QString& path) { Items << QStringLiteral("missing:") + path; });
    QObject::connect(&walker, &TFolderWalker::Finished, [this] { ++Finished; });
  }
  QStringList Items;
  std::vector<int> Batches;
  int Finished = 0;
};

// Runs the event loop for a while.
void Settle(int milliseconds) {
  WaitUntil([] { return false; }, milliseconds);
}

QStringList Walked(const QString& folder) {
  QStringList files;
  WalkFolder(folder, [&](const QString& file) { files << file; });
  return files;
}

void Touch(const QByteArray& path) {
  const int fd = ::open(path.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0) << path.constData();
  ::close(fd);
}

TEST(FolderWalker, PathsComeBackInTheOrderAdded) {
  QTemporaryDir dir;
  const QString root = dir.path();
  for (const char* name : {"a/1", "a/2", "a/sub/3", "b/4", "single", "caf\xC3\xA9/5"}) {
    const QString path = root + u'/' + QString::fromUtf8(name);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    Touch(QFile::encodeName(path));
  }
  const QString odd = DecodePath(QFile::encodeName(root) + "/odd\xFF");  // not UTF-8
  Touch(EncodePath(odd));
  ASSERT_EQ(::mkfifo(QFile::encodeName(root + QStringLiteral("/pipe")).constData(), 0600), 0);

  const QStringList added{root + QStringLiteral("/a"),    root + QStringLiteral("/gone"), root + QStringLiteral("/single"),
                          root + QStringLiteral("/pipe"), odd,                            root + QStringLiteral("/b"),
                          QString(),                      root + QStringLiteral("/caf\u00E9")};
  QStringList expected;
  expected << Walked(added[0]) << QStringLiteral("missing:") + added[1] << added[2]
           << QStringLiteral("missing:") + added[3] << odd << Walked(added[5]) << QStringLiteral("missing:")
           << Walked(added[7]);
  ASSERT_EQ(expected.size(), 10);

  TFolderWalker walker;
  TReceived received(walker);
  EXPECT_TRUE(walker.Idle());
  for (const QString& path : added) walker.Add(path);
  EXPECT_FALSE(walker.Idle());
  ASSERT_TRUE(WaitUntil([&] { return received.Finished == 1; }));
  EXPECT_TRUE(walker.Idle());
  EXPECT_EQ(received.Items, expected);

  // And again once idle.
  walker.Add(root + QStringLiteral("/single"));
  ASSERT_TRUE(WaitUntil([&] { return received.Finished == 2; }));
  EXPECT_EQ(received.Items.last(), root + QStringLiteral("/single"));
  ::unlink(EncodePath(odd).constData());  // QTemporaryDir cannot remove a name that is not UTF-8
}

TEST(FolderWalker, ClassifiesAsTheWindowQueues) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("f"));
  Touch(QFile::encodeName(file));
  ASSERT_TRUE(QFile::link(file, dir.filePath(QStringLiteral("link"))));
  EXPECT_EQ(ClassifyPath(file), TPathKind::File);
  EXPECT_EQ(ClassifyPath(dir.filePath(QStringLiteral("link"))), TPathKind::File);
  EXPECT_EQ(ClassifyPath(dir.path()), TPathKind::Folder);
  EXPECT_EQ(ClassifyPath(dir.path() + QStringLiteral("/")), TPathKind::Folder);
  EXPECT_EQ(ClassifyPath(dir.filePath(QStringLiteral("none"))), TPathKind::Missing);
  EXPECT_EQ(ClassifyPath(QString()), TPathKind::Missing);
  EXPECT_EQ(ClassifyPath(QStringLiteral("/dev/null")), TPathKind::Missing);
}

// 100,000 files come in bounded batches, and whatever the receiver posts while it takes
// one batch runs before the next arrives: the event loop keeps turning.
TEST(FolderWalker, HugeWalkLeavesTheEventLoopTurning) {
  constexpr int Count = 100000;
  QTemporaryDir dir;
  ASSERT_TRUE(MakeEmptyFiles(dir.path(), Count));
  TFolderWalker walker;
  TReceived received(walker);
  int posted = 0;
  int ran = 0;
  bool interleaved = true;
  QObject context;
  QObject::connect(&walker, &TFolderWalker::FilesFound, &context, [&] {
    interleaved = interleaved && ran == posted;
    ++posted;
    QTimer::singleShot(0, &context, [&] { ++ran; });
  });
  walker.Add(dir.path());
  ASSERT_TRUE(WaitUntil([&] { return received.Finished == 1; }, 120000));
  EXPECT_EQ(received.Items.size(), Count);
  EXPECT_EQ(received.Items, Walked(dir.path()));
  EXPECT_TRUE(interleaved);
  EXPECT_GE(static_cast<int>(received.Batches.size()), Count / TFolderWalker::BatchSize);
  EXPECT_LE(*std::max_element(received.Batches.begin(), received.Batches.end()), TFolderWalker::BatchSize);
}

TEST(FolderWalker, CancelSilencesEverythingAddedBefore) {
  QTemporaryDir dir;
  ASSERT_TRUE(MakeEmptyFiles(dir.path() + QStringLiteral("/big"), 20000));
  const QString after = dir.filePath(QStringLiteral("after"));
  Touch(QFile::encodeName(after));
  TFolderWalker walker;
  TReceived received(walker);
  bool cancelled = false;
  int afterCancel = 0;
  QObject context;
  QObject::connect(&walker, &TFolderWalker::FilesFound, &context, [&] {
    if (cancelled) {
      ++afterCancel;
    } else {
      cancelled = true;
      walker.Cancel();  // from the slot, as the window's Cancel may run between two batches
    }
  });
  QObject::connect(&walker, &TFolderWalker::NotFound, &context, [&] { ++afterCancel; });
  walker.Add(dir.filePath(QStringLiteral("big")));
  walker.Add(dir.filePath(QStringLiteral("missing")));
  ASSERT_TRUE(WaitUntil([&] { return cancelled; }));
  EXPECT_TRUE(walker.Idle());
  Settle(200);
  EXPECT_EQ(afterCancel, 0);
  EXPECT_EQ(received.Finished, 0);

  // Paths added after Cancel come back as usual.
  walker.Add(after);
  ASSERT_TRUE(WaitUntil([&] { return received.Finished == 1; }));
  EXPECT_EQ(received.Items.last(), after);
}

TEST(FolderWalker, DestroyedInTheMiddleOfAWalk) {
  QTemporaryDir dir;
  ASSERT_TRUE(MakeEmptyFiles(dir.path(), 20000));
  int batches = 0;
  {
    TFolderWalker walker;
    QObject::connect(&walker, &TFolderWalker::FilesFound, [&] { ++batches; });
    walker.Add(dir.path());
    ASSERT_TRUE(WaitUntil([&] { return batches > 0; }));
  }  // joins a thread that waits for its next batch to be taken
  const int seen = batches;
  Settle(100);
  EXPECT_EQ(batches, seen);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
