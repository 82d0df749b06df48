// The folder walker: paths come back in the order they were added, folders as their
// walk, in batches that leave the receiving event loop free between them; Cancel
// silences everything added before it.
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "util/FolderWalk.h"
#include "util/PathCodec.h"
#include "worker/FolderWalker.h"

namespace {

// Everything the walker hands back, in order: files as themselves, missing paths as
// "missing:" and the path.
struct TReceived {
  explicit TReceived(TFolderWalker& walker) {
    QObject::connect(&walker, &TFolderWalker::FilesFound, [this](const QStringList& files) {
      Batches << static_cast<int>(files.size());
      Items << files;
    });
    QObject::connect(&walker, &TFolderWalker::NotFound,
                     [this](const QString& path) { Items << QStringLiteral("missing:") + path; });
    QObject::connect(&walker, &TFolderWalker::Finished, [this] { ++Finished; });
  }
  QStringList Items;
  QList<int> Batches;
  int Finished = 0;
};

QStringList Walked(const QString& folder) {
  QStringList files;
  WalkFolder(folder, [&](const QString& file) { files << file; });
  return files;
}

// count empty files spread over folders of 1,000 below root.
void MakeFiles(const QString& root, int count) {
  for (int i = 0; i < count; ++i) {
    const QString folder = root + QStringLiteral("/d%1").arg(i / 1000);
    if (i % 1000 == 0) QVERIFY(QDir().mkpath(folder));
    const int fd = ::open(QFile::encodeName(folder + QStringLiteral("/f%1").arg(i)).constData(),
                          O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    QVERIFY(fd >= 0);
    ::close(fd);
  }
}

}  // namespace

class TestFolderWalker : public QObject {
  Q_OBJECT

 private slots:
  void pathsComeBackInTheOrderAdded() {
    QTemporaryDir dir;
    const QString root = dir.path();
    for (const char* name : {"a/1", "a/2", "a/sub/3", "b/4", "single", "caf\xC3\xA9/5"}) {
      QVERIFY(QDir().mkpath(QFileInfo(root + u'/' + QString::fromUtf8(name)).path()));
      QFile file(root + u'/' + QString::fromUtf8(name));
      QVERIFY(file.open(QIODevice::WriteOnly));
    }
    const QString odd = DecodePath(QFile::encodeName(root) + "/odd\xFF");  // not UTF-8
    const int fd = ::open(EncodePath(odd).constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    QVERIFY(fd >= 0);
    ::close(fd);
    QVERIFY(::mkfifo(QFile::encodeName(root + QStringLiteral("/pipe")).constData(), 0600) == 0);

    const QStringList added{root + QStringLiteral("/a"), root + QStringLiteral("/gone"), root + QStringLiteral("/single"),
                            root + QStringLiteral("/pipe"), odd, root + QStringLiteral("/b"), QString(),
                            root + QStringLiteral("/caf\u00E9")};
    QStringList expected;
    expected << Walked(added[0]) << QStringLiteral("missing:") + added[1] << added[2]
             << QStringLiteral("missing:") + added[3] << odd << Walked(added[5]) << QStringLiteral("missing:")
             << Walked(added[7]);
    QCOMPARE(expected.size(), 10);

    TFolderWalker walker;
    TReceived received(walker);
    QVERIFY(walker.Idle());
    for (const QString& path : added) walker.Add(path);
    QVERIFY(!walker.Idle());
    QTRY_COMPARE(received.Finished, 1);
    QVERIFY(walker.Idle());
    QCOMPARE(received.Items, expected);

    // And again once idle.
    walker.Add(root + QStringLiteral("/single"));
    QTRY_COMPARE(received.Finished, 2);
    QCOMPARE(received.Items.last(), root + QStringLiteral("/single"));
    ::unlink(EncodePath(odd).constData());  // QTemporaryDir cannot remove a name that is not UTF-8
  }

  void classifiesAsTheWindowQueues() {
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("f")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(QFile::link(file.fileName(), dir.filePath(QStringLiteral("link"))));
    QCOMPARE(ClassifyPath(file.fileName()), TPathKind::File);
    QCOMPARE(ClassifyPath(dir.filePath(QStringLiteral("link"))), TPathKind::File);
    QCOMPARE(ClassifyPath(dir.path()), TPathKind::Folder);
    QCOMPARE(ClassifyPath(dir.path() + QStringLiteral("/")), TPathKind::Folder);
    QCOMPARE(ClassifyPath(dir.filePath(QStringLiteral("none"))), TPathKind::Missing);
    QCOMPARE(ClassifyPath(QString()), TPathKind::Missing);
    QCOMPARE(ClassifyPath(QStringLiteral("/dev/null")), TPathKind::Missing);
  }

  // 100,000 files come in bounded batches, and whatever the receiver posts while it
  // takes one batch runs before the next arrives: the event loop keeps turning.
  void hugeWalkLeavesTheEventLoopTurning() {
    constexpr int Count = 100000;
    QTemporaryDir dir;
    MakeFiles(dir.path(), Count);
    TFolderWalker walker;
    TReceived received(walker);
    int posted = 0;
    int ran = 0;
    bool interleaved = true;
    connect(&walker, &TFolderWalker::FilesFound, this, [&] {
      interleaved = interleaved && ran == posted;
      ++posted;
      QTimer::singleShot(0, this, [&] { ++ran; });
    });
    walker.Add(dir.path());
    QTRY_VERIFY_WITH_TIMEOUT(received.Finished == 1, 60000);
    QCOMPARE(received.Items.size(), Count);
    QCOMPARE(received.Items, Walked(dir.path()));
    QVERIFY(interleaved);
    QVERIFY(received.Batches.size() >= Count / TFolderWalker::BatchSize);
    QVERIFY(*std::max_element(received.Batches.begin(), received.Batches.end()) <= TFolderWalker::BatchSize);
  }

  void cancelSilencesEverythingAddedBefore() {
    QTemporaryDir dir;
    MakeFiles(dir.path() + QStringLiteral("/big"), 20000);
    QFile file(dir.filePath(QStringLiteral("after")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    TFolderWalker walker;
    TReceived received(walker);
    bool cancelled = false;
    int afterCancel = 0;
    connect(&walker, &TFolderWalker::FilesFound, this, [&] {
      if (cancelled) {
        ++afterCancel;
      } else {
        cancelled = true;
        walker.Cancel();  // from the slot, as the window's Cancel may run between two batches
      }
    });
    connect(&walker, &TFolderWalker::NotFound, this, [&] { ++afterCancel; });
    walker.Add(dir.filePath(QStringLiteral("big")));
    walker.Add(dir.filePath(QStringLiteral("missing")));
    QTRY_VERIFY(cancelled);
    QVERIFY(walker.Idle());
    QTest::qWait(200);
    QCOMPARE(afterCancel, 0);
    QCOMPARE(received.Finished, 0);

    // Paths added after Cancel come back as usual.
    walker.Add(file.fileName());
    QTRY_COMPARE(received.Finished, 1);
    QCOMPARE(received.Items.last(), file.fileName());
  }

  void destroyedInTheMiddleOfAWalk() {
    QTemporaryDir dir;
    MakeFiles(dir.path(), 20000);
    int batches = 0;
    {
      TFolderWalker walker;
      connect(&walker, &TFolderWalker::FilesFound, this, [&] { ++batches; });
      walker.Add(dir.path());
      QTRY_VERIFY(batches > 0);
    }
    const int seen = batches;
    QTest::qWait(100);
    QCOMPARE(batches, seen);
  }
};

QTEST_GUILESS_MAIN(TestFolderWalker)
#include "test_folderwalker.moc"
