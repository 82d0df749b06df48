#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <chrono>
#include <functional>
#include <future>
#include <thread>

#include "engine/DigrexList.h"
#include "reader/DigestTestData.h"
#include "support/Faults.h"
#include "worker/DigrexThread.h"
#include "worker/WorkerTestSupport.h"

namespace {

constexpr int64_t Block = TDigrexThread::BufferSize;

struct TRecorded {
  TWorkerEventCode Code;
  int64_t Value;
  QString Text;
  THashFilePtr File;
};

// Records every worker event it receives, in order.
class TRecorder : public QObject {
 public:
  bool event(QEvent* e) override {
    const TWorkerEvent* w = TWorkerEvent::Accept(e);
    if (!w) return QObject::event(e);
    Events.push_back({w->Code, w->Value, w->Text, w->File});
    if (OnEvent) OnEvent(Events.back());
    return true;
  }
  bool Has(TWorkerEventCode code) const {
    return std::any_of(Events.begin(), Events.end(), [code](const TRecorded& r) { return r.Code == code; });
  }
  // One line per event; file names without their folder.
  std::vector<std::string> Lines(const QString& folder) const {
    static const char* const names[] = {"begin", "error", "started", "finished", "info", "progress", "skipped", "busy", "idle"};
    std::vector<std::string> lines;
    for (const TRecorded& r : Events) {
      QString line = QString::fromLatin1(names[r.Code]);
      if (r.File) line += QLatin1Char(' ') + QFileInfo(r.File->FileName).fileName();
      else if (r.Code == weProgress) line += QLatin1Char(' ') + QString::number(r.Value);
      else if (r.Code == weFileSkipped) line += QLatin1Char(' ') + QFileInfo(r.Text).fileName();
      else if (r.Code == weError) line += QLatin1Char(' ') + QString(r.Text).replace(folder, QStringLiteral("<dir>"));
      lines.push_back(line.toStdString());
    }
    return lines;
  }
  THashFilePtr Record(const QString& name) const {
    for (const TRecorded& r : Events)
      if (r.Code == weFileStarted && QFileInfo(r.File->FileName).fileName() == name) return r.File;
    return nullptr;
  }
  std::vector<TRecorded> Events;
  std::function<void(const TRecorded&)> OnEvent;  // on the window's thread, as a user's command would be
};

void ExpectHashes(const THashFilePtr& record, const QByteArray& data, THashTypes types) {
  ASSERT_TRUE(record);
  const THashList expected = Reference(data, types);
  ASSERT_EQ(record->Hashes.Types, expected.Types) << record->FileName.toStdString();
  for (THashType type : EveryHashType())
    EXPECT_EQ(record->Hashes.GetHash(type), expected.GetHash(type)) << HashTypeToName(type).toStdString();
}

using Lines = std::vector<std::string>;

// The events of a small file read whole.
Lines SmallFileEvents(const std::string& name, int64_t size) {
  Lines lines{"started " + name, "info " + name, "progress 0"};
  if (size > 0) lines.push_back("progress 100");
  lines.insert(lines.end(), {"progress 100", "finished " + name});
  return lines;
}

// Parameter: lane threads (1: one digester after another on the worker thread).
class DigrexThreadTest : public ::testing::TestWithParam<unsigned> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Dir.isValid());
    Folder = Dir.path();
    Worker = std::make_unique<TTestThread>(GetParam());
    Worker->FileQueue = &Queue;
    Worker->SetWindow(&Recorder);
    Worker->SelectedTypes = AllHashTypes();
  }
  void TearDown() override { Worker.reset(); }

  QString Write(const QString& name, const QByteArray& data) { return WriteTestFile(Folder, name, data); }
  // Starts the worker on the queued names and waits for the batch to end.
  void RunUntil(TWorkerEventCode last) {
    Worker->Start();
    ASSERT_TRUE(WaitUntil([&] { return Recorder.Has(last); }));
  }
  // Waits until the body has ended, then takes every event it posted, which the pump
  // sends within its interval.
  void RunUntilEnded() {
    ASSERT_TRUE(WaitUntil([&] { return Worker->Finished(); }));
    const QDeadlineTimer settle(4 * TEventPump::IntervalMs);
    WaitUntil([&] { return settle.hasExpired(); });
  }
  Lines Events() const { return Recorder.Lines(Folder); }

  QTemporaryDir Dir;
  QString Folder;
  TFileQueue Queue;
  TRecorder Recorder;
  std::unique_ptr<TTestThread> Worker;
};

TEST_P(DigrexThreadTest, BatchAroundTheBlockSize) {
  const QByteArray empty, one = Pattern(Block), more = Pattern(Block + 1, 7);
  Queue.Push(Write("empty", empty));
  Queue.Push(Write("one", one));
  Queue.Push(Write("more", more));
  RunUntil(weIdle);
  EXPECT_EQ(Events(), (Lines{"begin", "busy",
                             "started empty", "info empty", "progress 0", "progress 100", "finished empty",
                             "started one", "info one", "progress 0", "progress 100", "progress 100", "finished one",
                             "started more", "info more", "progress 0", "progress 99", "progress 100", "progress 100",
                             "finished more", "idle"}));
  ExpectHashes(Recorder.Record("empty"), empty, AllHashTypes());
  ExpectHashes(Recorder.Record("one"), one, AllHashTypes());
  ExpectHashes(Recorder.Record("more"), more, AllHashTypes());
  EXPECT_EQ(Recorder.Record("more")->Properties.Size, Block + 1);
  EXPECT_TRUE(Recorder.Record("more")->Properties.Valid);
  EXPECT_EQ(Worker->BytesProcessed, 2 * Block + 1);
  EXPECT_FALSE(Worker->Busy);
}

TEST_P(DigrexThreadTest, NoTypeSelectedStillReadsTheFile) {
  Worker->SelectedTypes = 0;
  Queue.Push(Write("a", Pattern(300000)));
  RunUntil(weIdle);
  EXPECT_EQ(Events(), (Lines{"begin", "busy", "started a", "info a", "progress 0", "progress 87", "progress 100",
                             "progress 100", "finished a", "idle"}));
  EXPECT_EQ(Recorder.Record("a")->Hashes.Types, 0u);
  EXPECT_EQ(Worker->BytesProcessed, 300000);
}

TEST_P(DigrexThreadTest, SelectionChangeAffectsOnlyTheNextFile) {
  const QByteArray a = Pattern(2 * Block), b = Pattern(1000, 9);
  const THashTypes before = HashTypeBit(htCRC32) | HashTypeBit(htSHA1) | HashTypeBit(htED2K);
  const THashTypes after = HashTypeBit(htMD5);
  Worker->SelectedTypes = before;
  Worker->OnBlock = [&](const THashFile&, int64_t position) {
    if (position == Block) Worker->SelectedTypes = after;
  };
  Queue.Push(Write("a", a));
  Queue.Push(Write("b", b));
  RunUntil(weIdle);
  ExpectHashes(Recorder.Record("a"), a, before);
  ExpectHashes(Recorder.Record("b"), b, after);
}

TEST_P(DigrexThreadTest, SkipTheOnlyFile) {
  Worker->OnBlock = [&](const THashFile&, int64_t position) {
    if (position == Block) Worker->Skip();
  };
  Queue.Push(Write("a", Pattern(3 * Block)));
  RunUntil(weFileSkipped);
  EXPECT_EQ(Events(), (Lines{"begin", "busy", "started a", "info a", "progress 0", "progress 33", "idle", "skipped a"}));
  EXPECT_EQ(Recorder.Record("a")->Hashes.Types, 0u);
  EXPECT_EQ(Worker->BytesProcessed, Block);
  EXPECT_FALSE(Worker->SkipRequested);
}

TEST_P(DigrexThreadTest, SkipWithFilesWaiting) {
  const QByteArray b = Pattern(Block + 5, 3), c = Pattern(10, 4);
  Worker->OnBlock = [&](const THashFile& record, int64_t position) {
    if (record.FileName.endsWith(QLatin1String("/a")) && position == Block) Worker->Skip();
  };
  Queue.Push(Write("a", Pattern(3 * Block)));
  Queue.Push(Write("b", b));
  Queue.Push(Write("c", c));
  RunUntil(weIdle);
  EXPECT_EQ(Events(), (Lines{"begin", "busy", "started a", "info a", "progress 0", "progress 33", "skipped a",
                             "started b", "info b", "progress 0", "progress 99", "progress 100", "progress 100", "finished b",
                             "started c", "info c", "progress 0", "progress 100", "progress 100", "finished c", "idle"}));
  ExpectHashes(Recorder.Record("b"), b, AllHashTypes());
  ExpectHashes(Recorder.Record("c"), c, AllHashTypes());
  EXPECT_EQ(Worker->BytesProcessed, 2 * Block + 5 + 10);
}

TEST_P(DigrexThreadTest, CancelDropsTheWaitingFiles) {
  Worker->OnBlock = [&](const THashFile&, int64_t position) {
    if (position == Block) {
      Queue.Clear();
      Worker->Skip();
    }
  };
  Queue.Push(Write("a", Pattern(2 * Block)));
  Queue.Push(Write("b", Pattern(10)));
  RunUntil(weFileSkipped);
  EXPECT_EQ(Events(), (Lines{"begin", "busy", "started a", "info a", "progress 0", "progress 50", "idle", "skipped a"}));
}

TEST_P(DigrexThreadTest, FailuresAreReportedAndTheBatchGoesOn) {
  const QString fifo = Folder + QStringLiteral("/fifo");
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  ASSERT_TRUE(QDir(Folder).mkdir(QStringLiteral("folder")));
  ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), Folder + QStringLiteral("/device")));
  const QByteArray good = Pattern(5000);
  Queue.Push(Folder + QStringLiteral("/missing"));
  Queue.Push(Folder + QStringLiteral("/folder"));
  Queue.Push(fifo);
  Queue.Push(Folder + QStringLiteral("/device"));
  Queue.Push(Write("good", good));
  RunUntil(weIdle);
  EXPECT_EQ(Events(), (Lines{"begin", "busy",
                             "started missing", "error [EDigrexError] Failed to read file properties",
                             "started folder", "info folder", "error [EFOpenError] Unable to open file \"<dir>/folder\"",
                             "started fifo", "info fifo", "error [EFOpenError] Unable to open file \"<dir>/fifo\"",
                             "started device", "info device", "error [EFOpenError] Unable to open file \"<dir>/device\"",
                             "started good", "info good", "progress 0", "progress 100", "progress 100", "finished good",
                             "idle"}));
  EXPECT_EQ(Recorder.Record("missing")->ErrorText(), QStringLiteral("[EDigrexError] Failed to read file properties"));
  EXPECT_FALSE(Recorder.Record("missing")->Properties.Valid);
  EXPECT_EQ(Recorder.Record("fifo")->ErrorText(), QStringLiteral("[EFOpenError] Unable to open file \"%1\"").arg(fifo));
  ExpectHashes(Recorder.Record("good"), good, AllHashTypes());
}

TEST_P(DigrexThreadTest, UnreadableFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  const QString path = Write("locked", Pattern(10));
  ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0), 0);
  Queue.Push(path);
  RunUntil(weIdle);
  EXPECT_EQ(Events(), (Lines{"begin", "busy", "started locked", "info locked",
                             "error [EFOpenError] Unable to open file \"<dir>/locked\"", "idle"}));
}

TEST_P(DigrexThreadTest, FileThatShrinksFailsWithReadError) {
  const QString path = Write("a", Pattern(3 * Block));
  Worker->OnBlock = [&](const THashFile&, int64_t position) {
    if (position == Block) {
      ASSERT_EQ(::truncate(QFile::encodeName(path).constData(), Block + 100), 0);
    }
  };
  Queue.Push(path);
  const QByteArray b = Pattern(Block + 3, 5);
  Queue.Push(Write("b", b));
  RunUntil(weIdle);
  EXPECT_EQ(Events(), (Lines{"begin", "busy", "started a", "info a", "progress 0", "progress 33",
                             "error [EReadError] Unable to read file \"<dir>/a\": file changed while it was read",
                             "started b", "info b", "progress 0", "progress 99", "progress 100", "progress 100", "finished b",
                             "idle"}));
  EXPECT_EQ(Recorder.Record("a")->ErrorText(),
            QStringLiteral("[EReadError] Unable to read file \"%1\": file changed while it was read").arg(path));
  ExpectHashes(Recorder.Record("b"), b, AllHashTypes());
}

TEST_P(DigrexThreadTest, FileWhoseContentEndsBeforeItsSizeFailsWithReadError) {
  // Cut and written again between two reads: the content ends, the size stays.
  if (!ReadFaultWorks()) GTEST_SKIP() << "reads cannot be intercepted here (a sanitizer's runtime has them)";
  const QString path = Write("a", Pattern(3 * Block));
  ReadFaultArm(QFile::encodeName(path).constData(), rfEnd, Block + 100);
  Queue.Push(path);
  RunUntil(weIdle);
  ReadFaultDisarm();
  EXPECT_EQ(Recorder.Record("a")->ErrorText(),
            QStringLiteral("[EReadError] Unable to read file \"%1\": file changed while it was read").arg(path));
  EXPECT_EQ(Recorder.Record("a")->Hashes.Types, 0u);
}

TEST_P(DigrexThreadTest, FileThatGrowsIsHashedToItsSizeWhenOpened) {
  const QByteArray a = Pattern(Block + 1000);
  const QString path = Write("a", a);
  Worker->OnBlock = [&](const THashFile&, int64_t position) {
    if (position != Block) return;
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write(Pattern(Block, 11));
  };
  Queue.Push(path);
  RunUntil(weIdle);
  EXPECT_EQ(Events(), (Lines{"begin", "busy", "started a", "info a", "progress 0", "progress 99", "progress 100",
                             "progress 100", "finished a", "idle"}));
  ExpectHashes(Recorder.Record("a"), a, AllHashTypes());
}

TEST_P(DigrexThreadTest, FileThatReportsNoSizeIsReadToItsEnd) {
  // Files of /proc have content but report size 0: no percentage until the end.
  QFile file(QStringLiteral("/proc/version"));
  const QByteArray content = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  if (content.isEmpty()) GTEST_SKIP() << "no /proc here";
  Queue.Push(file.fileName());
  RunUntil(weIdle);
  EXPECT_EQ(Events(), (Lines{"begin", "busy", "started version", "info version", "progress 0", "progress 100",
                             "finished version", "idle"}));
  ExpectHashes(Recorder.Record("version"), content, AllHashTypes());
  EXPECT_EQ(Worker->BytesProcessed, content.size());
}

TEST_P(DigrexThreadTest, NoMemoryForTheBuffer) {
  Worker->FailBuffers = true;
  Queue.Push(Write("a", Pattern(10)));
  RunUntil(weIdle);
  EXPECT_EQ(Events(), (Lines{"begin", "busy", "started a", "info a", "progress 0", "error [EOutOfMemory] Out of memory",
                             "idle"}));
}

TEST_P(DigrexThreadTest, MissingQueueEndsTheThread) {
  Worker->FileQueue = nullptr;
  Worker->Start();
  RunUntilEnded();
  EXPECT_EQ(Events(), (Lines{"begin", "error Thread queues are not assigned"}));
}

TEST_P(DigrexThreadTest, TerminateStopsTheFileInProgress) {
  Worker->OnBlock = [&](const THashFile&, int64_t position) {
    if (position == Block) Worker->Terminate();
  };
  Queue.Push(Write("a", Pattern(3 * Block)));
  Queue.Push(Write("b", Pattern(10)));
  Worker->Start();
  RunUntilEnded();
  EXPECT_EQ(Events(), (Lines{"begin", "busy", "started a", "info a", "progress 0", "progress 33"}));
  EXPECT_EQ(Recorder.Record("a")->Hashes.Types, 0u);
  // b is never reported: still queued, or, where files are read ahead, taken and dropped.
  EXPECT_EQ(Queue.Count(), GetParam() == 1 ? 1 : 0);
}

// A read that never returns (a share gone away): a skip gives it up and the next file is
// read, and so does a termination, as the window's close does.
TEST_P(DigrexThreadTest, ReadsThatNeverReturnAreGivenUpOnSkipAndTermination) {
  if (!ReadFaultWorks()) GTEST_SKIP() << "reads cannot be intercepted here (a sanitizer's runtime has them)";
  const QString hung = Write("hung", Pattern(3 * Block));
  const QByteArray b = Pattern(Block + 7, 2);
  ReadFaultArm(QFile::encodeName(hung).constData(), rfHang, Block);
  Queue.Push(hung);
  Queue.Push(Write("b", b));
  Worker->Start();
  ASSERT_TRUE(WaitUntil([] { return ReadFaultHeld() == 1; }));
  Worker->Skip();
  ASSERT_TRUE(WaitUntil([&] { return Recorder.Has(weIdle); })) << testing::PrintToString(Events());
  EXPECT_EQ(Events(), (Lines{"begin", "busy", "started hung", "info hung", "progress 0", "progress 33", "skipped hung",
                             "started b", "info b", "progress 0", "progress 99", "progress 100", "progress 100",
                             "finished b", "idle"}));
  ExpectHashes(Recorder.Record("b"), b, AllHashTypes());
  EXPECT_EQ(Recorder.Record("hung")->Hashes.Types, 0u);
  EXPECT_EQ(ReadFaultHeld(), 1);

  Queue.Push(hung);
  ASSERT_TRUE(WaitUntil([] { return ReadFaultHeld() == 2; }));
  std::promise<void> ended;
  std::thread closing([&] {
    Worker->DetachWindow();
    Worker->Terminate();
    Worker->WaitFor();
    ended.set_value();
  });
  const bool prompt = ended.get_future().wait_for(std::chrono::seconds(20)) == std::future_status::ready;
  EXPECT_TRUE(prompt) << "the worker waited for a read that never returns";
  ReadFaultDisarm();  // the reads given up end now, and their threads with them
  closing.join();
}

// A small file whose read never returns, read ahead or not: a skip gives it up, with the
// same events, and the files behind it are read.
TEST_P(DigrexThreadTest, SmallFileReadThatNeverReturnsIsGivenUpOnSkip) {
  if (!ReadFaultWorks()) GTEST_SKIP() << "reads cannot be intercepted here (a sanitizer's runtime has them)";
  const QString hung = Write("hung", Pattern(500));
  ReadFaultArm(QFile::encodeName(hung).constData(), rfHang, 0);
  Queue.Push(hung);
  Lines expected{"begin", "busy", "started hung", "info hung", "progress 0", "skipped hung"};
  std::vector<std::pair<QString, QByteArray>> files;
  for (int i = 0; i < 20; ++i) {
    const QString name = QStringLiteral("f%1").arg(i);
    files.emplace_back(name, Pattern(200 + i, static_cast<uint32_t>(i + 3)));
    Queue.Push(Write(name, files.back().second));
    const Lines lines = SmallFileEvents(name.toStdString(), files.back().second.size());
    expected.insert(expected.end(), lines.begin(), lines.end());
  }
  expected.push_back("idle");
  Worker->Start();
  // Skip is for the file shown: one pressed before the hung file is started would be the last file's.
  ASSERT_TRUE(WaitUntil([&] { return ReadFaultHeld() == 1 && Recorder.Record("hung"); }));
  Worker->Skip();
  ASSERT_TRUE(WaitUntil([&] { return Recorder.Has(weIdle); })) << testing::PrintToString(Events());
  EXPECT_EQ(Events(), expected);
  for (const auto& [name, data] : files) ExpectHashes(Recorder.Record(name), data, AllHashTypes());
  EXPECT_EQ(Recorder.Record("hung")->Hashes.Types, 0u);
  Worker->DetachWindow();
  Worker->Terminate();
  ReadFaultDisarm();
  Worker->WaitFor();
}

// No threads left: the reader and its lanes make do with the worker's own thread, and
// where even that cannot start, an error says so.
TEST_P(DigrexThreadTest, NoThreadsLeft) {
  if (!ThreadFaultWorks()) GTEST_SKIP() << "thread starts cannot be intercepted here (a sanitizer's runtime has them)";
  ThreadFaultAllow(0);
  TTestThread none(GetParam());
  none.FileQueue = &Queue;
  none.SetWindow(&Recorder);
  none.Start();
  ThreadFaultAllow(-1);
  EXPECT_TRUE(none.Finished());
  QCoreApplication::processEvents();
  EXPECT_EQ(Events(),
            (Lines{"error [EThreadError] Unable to start the hashing thread: Resource temporarily unavailable"}));
  Recorder.Events.clear();

  ThreadFaultAllow(0);
  Worker = std::make_unique<TTestThread>(GetParam());  // no lanes
  Worker->FileQueue = &Queue;
  Worker->SetWindow(&Recorder);
  Worker->SelectedTypes = AllHashTypes();
  ThreadFaultAllow(1);  // the body, and no reading thread
  const QByteArray a = Pattern(3 * Block + 1);
  Queue.Push(Write("a", a));
  RunUntil(weIdle);
  ThreadFaultAllow(-1);
  ExpectHashes(Recorder.Record("a"), a, AllHashTypes());
  EXPECT_EQ(Events(), (Lines{"begin", "busy", "started a", "info a", "progress 0", "progress 33", "progress 66",
                             "progress 99", "progress 100", "progress 100", "finished a", "idle"}));
}

// Shutdown as the main window does it: detach, terminate, destroy, all from
// the main thread while a long file is being read.
TEST_P(DigrexThreadTest, ShutdownDuringALargeFileIsPrompt) {
  const QString path = Folder + QStringLiteral("/large");
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(int64_t(1) << 30));  // sparse: nothing is written
  }
  Worker->SelectedTypes = HashTypeBit(htMD2);  // slow enough to be caught in the middle
  Queue.Push(path);
  Worker->Start();
  ASSERT_TRUE(WaitUntil([&] { return Worker->BytesProcessed >= 2 * Block; }));
  const THashFilePtr record = Recorder.Record("large");
  const auto start = std::chrono::steady_clock::now();
  Worker->DetachWindow();
  Worker->Terminate();
  Worker.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  const size_t seen = Recorder.Events.size();
  QCoreApplication::processEvents();
  for (size_t i = seen; i < Recorder.Events.size(); ++i) EXPECT_EQ(Recorder.Events[i].Code, weProgress);
  EXPECT_FALSE(Recorder.Has(weFileFinished));
  EXPECT_FALSE(Recorder.Has(weIdle));
  EXPECT_EQ(record->Hashes.Types, 0u);
}

TEST_P(DigrexThreadTest, DetachedWorkerPostsNothing) {
  Worker->Start();
  ASSERT_TRUE(WaitUntil([&] { return Recorder.Has(weStarted); }));
  Worker->DetachWindow();
  Queue.Push(Write("a", Pattern(Block + 1)));
  ASSERT_TRUE(WaitUntil([&] { return Worker->BytesProcessed == Block + 1 && !Worker->Busy; }));
  QCoreApplication::processEvents();
  EXPECT_EQ(Events(), Lines{"begin"});
}

// Many small files, read ahead where there are threads to: each file's events in the
// queue's order, failures and a large file in their places, every digest its own file's,
// and every byte counted once.
TEST_P(DigrexThreadTest, ManySmallFilesHashedAhead) {
  ASSERT_TRUE(QDir(Folder).mkdir(QStringLiteral("folder")));
  Lines expected{"begin", "busy"};
  std::vector<std::pair<QString, QByteArray>> files;
  for (int i = 0; i < 400; ++i) {
    const QString name = QStringLiteral("f%1").arg(i);
    if (i == 150) {
      Queue.Push(Folder + QStringLiteral("/missing"));
      expected.insert(expected.end(), {"started missing", "error [EDigrexError] Failed to read file properties"});
    }
    if (i == 250) {
      Queue.Push(Folder + QStringLiteral("/folder"));
      expected.insert(expected.end(), {"started folder", "info folder",
                                       "error [EFOpenError] Unable to open file \"<dir>/folder\""});
    }
    // A link is read ahead too, through to its target, and keeps its L.
    if (i == 100) {
      ASSERT_TRUE(QFile::link(Folder + QStringLiteral("/f0"), Folder + QStringLiteral("/link")));
      Queue.Push(Folder + QStringLiteral("/link"));
      files.emplace_back(QStringLiteral("link"), files.front().second);
      const Lines lines = SmallFileEvents("link", files.front().second.size());
      expected.insert(expected.end(), lines.begin(), lines.end());
    }
    // A large file of several digests is read in its turn, with the lanes, among files read ahead.
    if (i == 200) {
      const QByteArray large = Pattern(Block + 1, 7);
      Queue.Push(Write(QStringLiteral("large"), large));
      files.emplace_back(QStringLiteral("large"), large);
      expected.insert(expected.end(), {"started large", "info large", "progress 0", "progress 99", "progress 100",
                                       "progress 100", "finished large"});
    }
    const QByteArray data = Pattern(i == 300 ? Block : i * 37 % 3000, static_cast<uint32_t>(i + 1));
    Queue.Push(Write(name, data));
    files.emplace_back(name, data);
    const Lines lines = SmallFileEvents(name.toStdString(), data.size());
    expected.insert(expected.end(), lines.begin(), lines.end());
  }
  expected.push_back("idle");
  RunUntil(weIdle);
  EXPECT_EQ(Events(), expected);
  int64_t bytes = 0;
  for (const auto& [name, data] : files) {
    ExpectHashes(Recorder.Record(name), data, AllHashTypes());
    bytes += data.size();
  }
  EXPECT_EQ(Worker->BytesProcessed, bytes);
  EXPECT_TRUE(Recorder.Record("link")->Properties.Attributes & faSymLink);
  EXPECT_FALSE(Recorder.Record("f1")->Properties.Attributes & faSymLink);
  EXPECT_EQ(Recorder.Record("f1")->Properties.Size, files[1].second.size());
}

// Large files of one digest are read side by side, each shown as it is read in its
// turn; a skip of one read beside the first ends it within a block.
TEST_P(DigrexThreadTest, LargeFilesOfOneDigestSideBySide) {
  const THashTypes sha256 = HashTypeBit(htSHA256);
  Worker->SelectedTypes = sha256;
  std::vector<QByteArray> data;
  Lines expected{"begin", "busy"};
  for (int i = 0; i < 4; ++i) {
    data.push_back(Pattern(3 * Block, static_cast<uint32_t>(i + 5)));
    const std::string name = "L" + std::to_string(i);
    Queue.Push(Write(QString::fromStdString(name), data.back()));
    expected.insert(expected.end(), {"started " + name, "info " + name, "progress 0", "progress 33"});
    // L1 is skipped after its first block; the skip is told as the next file starts.
    if (i == 1) expected.push_back("skipped L1");
    else expected.insert(expected.end(), {"progress 66", "progress 100", "progress 100", "finished " + name});
  }
  expected.push_back("idle");
  // L1's read waits after its first block until the window, having shown it, skips it.
  std::promise<void> skipped;
  std::shared_future<void> skippedSeen = skipped.get_future().share();
  Worker->OnBlock = [skippedSeen](const THashFile& record, int64_t position) {
    if (record.FileName.endsWith(QStringLiteral("/L1")) && position == Block)
      skippedSeen.wait_for(std::chrono::seconds(20));
  };
  QString shown;
  Recorder.OnEvent = [&](const TRecorded& event) {
    if (event.Code == weFileStarted) shown = QFileInfo(event.File->FileName).fileName();
    if (event.Code == weProgress && event.Value == 33 && shown == QStringLiteral("L1")) {
      Worker->Skip();
      skipped.set_value();
    }
  };
  RunUntil(weIdle);
  EXPECT_EQ(Events(), expected);
  for (int i : {0, 2, 3}) ExpectHashes(Recorder.Record(QStringLiteral("L%1").arg(i)), data[i], sha256);
  EXPECT_EQ(Recorder.Record("L1")->Hashes.Types, 0u);
  EXPECT_EQ(Worker->BytesProcessed, 9 * Block + Block);
}

// A cancel while small files are read ahead, given when the window shows a file: the
// file in its turn is skipped, and no file taken ahead of it is reported. A read further
// on waits for the cancel, so that the worker cannot have reported every file before it.
TEST_P(DigrexThreadTest, CancelAmongSmallFilesReadAhead) {
  constexpr int count = 300, cancelAt = 100, heldAt = 150;
  std::vector<Lines> sequences;
  for (int i = 0; i < count; ++i) {
    const QByteArray data = Pattern(100 + i, static_cast<uint32_t>(i + 1));
    Queue.Push(Write(QStringLiteral("f%1").arg(i), data));
    sequences.push_back(SmallFileEvents(QStringLiteral("f%1").arg(i).toStdString(), data.size()));
  }
  std::promise<void> cancelled;
  std::shared_future<void> cancelledSeen = cancelled.get_future().share();
  Worker->OnBlock = [&, cancelledSeen](const THashFile& record, int64_t) {
    if (record.FileName.endsWith(QStringLiteral("/f%1").arg(heldAt))) cancelledSeen.wait_for(std::chrono::seconds(20));
  };
  Recorder.OnEvent = [&](const TRecorded& event) {
    if (event.Code != weFileStarted || !event.File->FileName.endsWith(QStringLiteral("/f%1").arg(cancelAt))) return;
    Queue.Clear();
    Worker->Skip();
    cancelled.set_value();
  };
  Worker->Start();
  ASSERT_TRUE(WaitUntil([&] { return Recorder.Has(weIdle) && !Worker->Busy; }));
  const QDeadlineTimer settle(4 * TEventPump::IntervalMs);
  WaitUntil([&] { return settle.hasExpired(); });
  const Lines events = Events();
  // begin, busy, whole sequences of the files before the last one started, part of its
  // sequence, idle, and its skip; or, where the cancel came as the last file ended, that
  // file's whole sequence and idle, perhaps with its skip.
  ASSERT_GE(events.size(), 4u);
  size_t at = 2, file = 0;
  while (at < events.size() && events[at].rfind("started ", 0) == 0 && file < sequences.size()) {
    const Lines& lines = sequences[file++];
    size_t n = 0;
    while (n < lines.size() && at + n < events.size() && events[at + n] == lines[n]) ++n;
    at += n;
    if (n < lines.size()) break;  // the file in its turn when cancelled
  }
  EXPECT_GE(file, size_t(cancelAt + 1));
  EXPECT_LE(file, size_t(heldAt + 1));
  // A file cut short is told skipped; one that ended as the cancel came may be, or not.
  const Lines tail(events.begin() + at, events.end()), skipped{"idle", "skipped f" + std::to_string(file - 1)};
  if (events[at - 1] != "finished f" + std::to_string(file - 1))
    EXPECT_EQ(tail, skipped);
  else
    EXPECT_TRUE(tail == Lines{"idle"} || tail == skipped) << testing::PrintToString(tail);
  EXPECT_EQ(Queue.Count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Lanes, DigrexThreadTest, ::testing::Values(1u, 2u),
                         [](const ::testing::TestParamInfo<unsigned>& info) {
                           return info.param == 1 ? std::string("Sequential") : std::string("Parallel");
                         });

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
