/*
 * Tests the hashing session, which runs on a TTestThread worker it owns and shares a TFileQueue
 * with the test. Each test builds a session in SetUp and records every signal as one text line. It
 * then adds paths, waits for "idle", and checks the order of stages, the log records and what gets
 * saved. Tests that need a file held partway through install an OnBlock hook that spins on an
 * atomic flag. This lets Skip, Cancel and the log queries run while the worker is still inside
 * that file.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "checksums/VerificationWriter.h"
#include "reader/DigestTestData.h"
#include "worker/FileQueue.h"
#include "worker/HashingSession.h"
#include "worker/WorkerTestSupport.h"

namespace {

// The worker's buffer size, which sets file sizes relative to a buffer: a file of Block + 7 bytes
// spans more than one buffer, and one of 3 * Block still has bytes left after position Block.
constexpr int64_t Block = TDigrexThread::BufferSize;
using Lines = std::vector<std::string>;

class HashingSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Dir.isValid());
    Folder = Dir.path();
    // The session takes ownership of the worker; Worker keeps a raw pointer so tests can set
    // OnBlock, and it is valid only while Session lives.
    auto worker = std::make_unique<TTestThread>(1u);
    Worker = worker.get();
    Session = std::make_unique<THashingSession>(std::move(worker), Queue);
    // Connecting before Start means no signal emitted from Start onward is missed.
    Listen();
    Session->Start(AllHashTypes());
  }

  // One line per signal, file names without their folder.
  void Listen() {
    THashingSession* s = Session.get();
    // Strips the folder so expected lines need no temporary path, e.g. ".../sub/b" becomes "b".
    auto name = [](const QString& path) { return QFileInfo(path).fileName().toStdString(); };
    auto add = [this](const std::string& line) { Signals.push_back(line); };
    QObject::connect(s, &THashingSession::Working, [add] { add("working"); });
    QObject::connect(s, &THashingSession::FileStarted, [add, name](const THashFilePtr& r) { add("started " + name(r->FileName)); });
    QObject::connect(s, &THashingSession::FileInfo, [add, name](const THashFilePtr& r) { add("info " + name(r->FileName)); });
    QObject::connect(s, &THashingSession::Progress, [add](int p) { add("progress " + std::to_string(p)); });
    QObject::connect(s, &THashingSession::FileFinished, [add, name](const THashFilePtr& r) { add("finished " + name(r->FileName)); });
    // Only the first word of the message is kept, e.g. "failed [EDigrexError]", so checks do not
    // depend on the rest of the text.
    QObject::connect(s, &THashingSession::Failed, [add](const QString& text) { add("failed " + text.section(QLatin1Char(' '), 0, 0).toStdString()); });
    QObject::connect(s, &THashingSession::Skipped, [add, name](const QString& path) { add("skipped " + name(path)); });
    QObject::connect(s, &THashingSession::Idle, [add] { add("idle"); });
    QObject::connect(s, &THashingSession::NotFound, [add, name](const QString& path) { add("not found " + name(path)); });
    QObject::connect(s, &THashingSession::Unreadable,
                     [add](const QString&, const QString& reason) { add("unreadable " + reason.toStdString()); });
    // Queued is counted rather than recorded, so Stages comparisons do not depend on how often it
    // fires.
    QObject::connect(s, &THashingSession::Queued, [this] { ++QueuedSignals; });
  }

  QString Write(const QString& name, const QByteArray& data) { return WriteTestFile(Folder, name, data); }
  bool Has(const std::string& line) const { return std::find(Signals.begin(), Signals.end(), line) != Signals.end(); }
  // The signals so far, without the percentages.
  Lines Stages() const {
    Lines stages;
    for (const std::string& line : Signals)
      if (line.rfind("progress", 0) != 0) stages.push_back(line);
    return stages;
  }
  std::vector<std::string> LogNames() const {
    std::vector<std::string> names;
    for (int i = 0; i < Session->Log().Count(); ++i)
      names.push_back(QFileInfo(Session->Log().RecordAt(i)->FileName).fileName().toStdString());
    return names;
  }

  QTemporaryDir Dir;
  QString Folder;
  TFileQueue Queue;
  TTestThread* Worker = nullptr;  // owned by the session
  std::unique_ptr<THashingSession> Session;
  Lines Signals;
  int QueuedSignals = 0;
};

TEST_F(HashingSessionTest, FilesAndFoldersKeepTheirOrderAndEachStageIsSignalled) {
  // a spans more than one buffer, b fits in one and c is empty; each must still reach 100 before
  // it is finished.
  const QByteArray a = Pattern(Block + 7, 1), b = Pattern(10, 2), c = Pattern(0, 3);
  ASSERT_TRUE(QDir(Folder).mkdir(QStringLiteral("sub")));
  Write(QStringLiteral("sub/b"), b);
  // A missing path is told at once; the files follow in the order of the paths, the one
  // after the folder behind the folder's walk.
  Session->AddPaths({Folder + QStringLiteral("/gone"), Write(QStringLiteral("a"), a), Folder + QStringLiteral("/sub"),
                     Write(QStringLiteral("c"), c)});
  ASSERT_TRUE(WaitUntil([&] { return Has("idle"); }));
  // "not found gone" precedes "working" because AddPaths reports a missing path itself, before the
  // worker starts anything.
  EXPECT_EQ(Stages(), (Lines{"not found gone", "working", "started a", "info a", "finished a", "started b", "info b",
                             "finished b", "started c", "info c", "finished c", "idle"}));
  EXPECT_GE(QueuedSignals, 1);
  // Percentages rise within each file and reach 100 before it is finished.
  int last = -1;
  for (const std::string& line : Signals) {
    // Reset at each start, so the rise is checked per file and the next file may begin low again.
    if (line.rfind("started", 0) == 0) last = -1;
    if (line.rfind("progress ", 0) == 0) {
      // Skips the nine characters of "progress " to read the number.
      const int p = std::stoi(line.substr(9));
      EXPECT_GE(p, last);
      last = p;
    }
    if (line.rfind("finished", 0) == 0) {
      EXPECT_EQ(last, 100) << line;
    }
  }
  EXPECT_EQ(LogNames(), (std::vector<std::string>{"a", "b", "c"}));
  const QByteArray data[] = {a, b, c};
  for (int i = 0; i < 3; ++i) {
    const THashList expected = Reference(data[i], AllHashTypes());
    // Compares only the SHA-256 of each record against the reference digest of the same bytes.
    EXPECT_EQ(Session->Log().RecordAt(i)->Hashes.GetHash(htSHA256), expected.GetHash(htSHA256));
  }
  EXPECT_FALSE(Session->Busy());
  EXPECT_EQ(Session->QueuedCount(), 0);
}

TEST_F(HashingSessionTest, AFailedFileIsSignalledAndKeptInTheLog) {
  // Pushing straight onto the queue bypasses the lookup in AddPaths, so the missing file reaches
  // the worker and fails there instead of being told as not found.
  Queue.Push(Folder + QStringLiteral("/missing"));
  Session->AddPaths({Write(QStringLiteral("good"), Pattern(20))});
  ASSERT_TRUE(WaitUntil([&] { return Has("idle"); }));
  EXPECT_EQ(Stages(), (Lines{"working", "started missing", "failed [EDigrexError]", "started good", "info good",
                             "finished good", "idle"}));
  EXPECT_FALSE(Session->Log().RecordAt(0)->ErrorText().isEmpty());
  // Once idle, every record of the log is handed out, the failed one too.
  int index = 0;
  THashFilePtr record;
  std::vector<std::string> handed;
  while (Session->NextFinishedRecord(index, record)) handed.push_back(QFileInfo(record->FileName).fileName().toStdString());
  EXPECT_EQ(handed, LogNames());
  // Saved as a list, the failed file has no line: it is counted as left out.
  const QString list = Folder + QStringLiteral("/sums.md5");
  TVerificationWriter writer;
  writer.HashType = htMD5;
  writer.Format = vfSUM;
  EXPECT_EQ(Session->SaveLog(writer, list), 1);
  QFile saved(list);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(saved.readAll());
  // Record 1 is "good"; its line must be the last in the file, ended by CRLF.
  EXPECT_TRUE(text.endsWith(writer.FileLine(*Session->Log().RecordAt(1)) + QStringLiteral("\r\n"))) << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("missing"))) << text.toStdString();
}

TEST_F(HashingSessionTest, SkipAbandonsTheFileInProgressOnly) {
  std::atomic<bool> held{false}, release{false};
  // Runs on the worker thread and fires only for big at position Block. It sets held and spins
  // until release, which keeps the worker inside big; the flags are atomic because two threads
  // share them.
  Worker->OnBlock = [&](const THashFile& record, int64_t position) {
    if (!record.FileName.endsWith(QLatin1String("/big")) || position != Block) return;
    held = true;
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  };
  Session->AddPaths({Write(QStringLiteral("big"), Pattern(3 * Block)), Write(QStringLiteral("small"), Pattern(5))});
  // Waits for the hook and for the started signal, which is delivered to this thread.
  ASSERT_TRUE(WaitUntil([&] { return held && Has("started big"); }));
  // While the worker writes it, the record in progress is neither handed out nor cleared.
  int index = 0;
  THashFilePtr record;
  EXPECT_FALSE(Session->NextFinishedRecord(index, record));
  EXPECT_TRUE(Session->Busy());
  EXPECT_FALSE(Session->ClearLog());
  // Called while the worker is held, so it can only take effect once release lets the read
  // continue.
  Session->Skip();
  release = true;
  ASSERT_TRUE(WaitUntil([&] { return Has("idle"); }));
  EXPECT_EQ(Stages(), (Lines{"working", "started big", "info big", "skipped big", "started small", "info small",
                             "finished small", "idle"}));
  // The skipped record stays in the log but carries no hash types.
  EXPECT_EQ(Session->Log().RecordAt(0)->Hashes.Types, 0u);
  // Once idle, clearing succeeds, where it failed above while big was in progress.
  EXPECT_TRUE(Session->ClearLog());
  EXPECT_EQ(Session->Log().Count(), 0);
}

TEST_F(HashingSessionTest, CancelDropsTheWaitingFilesAndTheWalk) {
  std::atomic<bool> held{false}, release{false};
  Worker->OnBlock = [&](const THashFile&, int64_t position) {
    // Any file stops at position Block, but only big reaches it; the 3-byte files in sub never get
    // that far.
    if (position != Block) return;
    held = true;
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  };
  ASSERT_TRUE(QDir(Folder).mkdir(QStringLiteral("sub")));
  for (int i = 0; i < 50; ++i) Write(QStringLiteral("sub/%1").arg(i), Pattern(3));
  Session->AddPaths({Write(QStringLiteral("big"), Pattern(2 * Block)), Folder + QStringLiteral("/sub")});
  ASSERT_TRUE(WaitUntil([&] { return held.load(); }));
  // Cancel while the worker is held: the waiting queue and the folder walk must be empty straight
  // away.
  Session->Cancel();
  EXPECT_TRUE(Session->WalkIdle());
  EXPECT_EQ(Session->QueuedCount(), 0);
  release = true;
  ASSERT_TRUE(WaitUntil([&] { return Has("skipped big"); }));
  // "idle" is signalled before "skipped big": the session goes idle on Cancel, and the abandoned
  // file is reported only after the hook lets go.
  EXPECT_EQ(Stages(), (Lines{"working", "started big", "info big", "idle", "skipped big"}));
  // None of the files in sub reached the log.
  EXPECT_EQ(LogNames(), std::vector<std::string>{"big"});
}

TEST_F(HashingSessionTest, PathsThatCannotBeLookedUpAreToldWithTheSystemsReason) {
  // A 5000-character name is too long for the system, so the lookup fails with ENAMETOOLONG
  // instead of reporting the path as missing.
  const QString tooLong = Folder + QLatin1Char('/') + QString(5000, QLatin1Char('x'));
  Session->AddPaths({Folder + QStringLiteral("/gone"), tooLong});
  // Checked without waiting, because AddPaths emits both signals itself.
  EXPECT_EQ(Signals, (Lines{"not found gone", "unreadable " + std::string(std::strerror(ENAMETOOLONG))}));
  EXPECT_EQ(Session->QueuedCount(), 0);
  EXPECT_TRUE(Session->WalkIdle());
}

TEST_F(HashingSessionTest, SpeedIsTheBytesReadSinceTheLastSample) {
  // The first call discards whatever was counted before the file was added.
  Session->TakeSpeed();
  Session->AddPaths({Write(QStringLiteral("a"), Pattern(Block))});
  ASSERT_TRUE(WaitUntil([&] { return Has("idle"); }));
  EXPECT_GT(Session->TakeSpeed(), 0);
  // Nothing was read since the previous call, so the sample is zero.
  EXPECT_EQ(Session->TakeSpeed(), 0);
}

}  // namespace

int main(int argc, char** argv) {
  // The application object supplies the event loop that WaitUntil turns and that delivers the
  // session's signals.
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
