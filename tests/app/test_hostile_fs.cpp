// The main window on file systems nobody meant to give it: what is dropped, typed or
// named on the command line goes through the folder walk and the real worker, and every
// entry ends as a hashed file or an error line, never as a hang.
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMimeData>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <fcntl.h>
#include <signal.h>
#include <ftw.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <map>
#include <set>

#include "AppTestSupport.h"
#include "support/DeepFolders.h"
#include "app/StatusBar.h"
#include "util/PathCodec.h"
#include "util/TextFormat.h"
#include "worker/FileQueue.h"

namespace {

void MakeFile(const QByteArray& path, const QByteArray& data = {}) {
  const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  QVERIFY2(fd >= 0, path.constData());
  QCOMPARE(::write(fd, data.constData(), size_t(data.size())), data.size());
  ::close(fd);
}

void MakeFolder(const QByteArray& path) { QVERIFY2(::mkdir(path.constData(), 0755) == 0, path.constData()); }

int RemoveEntry(const char* path, const struct stat*, int type, FTW*) {
  if (type == FTW_DP) return ::rmdir(path), 0;
  return ::unlink(path), 0;
}

// A scratch folder removed by bytes: QTemporaryDir cannot remove names that are not UTF-8.
struct TScratch {
  TScratch() { QVERIFY(Dir.isValid()); }
  ~TScratch() { ::nftw(Root.constData(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS); }
  QByteArray Path(const char* relative) const { return Root + '/' + relative; }
  QTemporaryDir Dir;
  const QByteArray Root = EncodePath(Dir.path());
};

// A drop as a file manager sends it: text/uri-list with the names' bytes percent-encoded.
void DropPaths(TFormMain& form, const std::vector<QByteArray>& paths) {
  QByteArray list;
  for (const QByteArray& path : paths) list += "file://" + path.toPercentEncoding("/") + "\r\n";
  QMimeData mime;
  mime.setData(QStringLiteral("text/uri-list"), list);
  QDropEvent drop(QPointF(50, 150), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  // The application passes drops on only during a real drag, so the window gets it directly.
  static_cast<QObject&>(form).event(&drop);
  QVERIFY(drop.isAccepted());
}

// The window has handled every event of the run: "Finished" comes with weIdle, which the
// worker posts after the events of its last file, and weBusy replaced it before the first.
bool WorkerDone(const TTestWindow& w, int records) {
  return w.form->FileLog().Count() == records && SharedFileQueue.Count() == 0 && !w.worker->Busy.load() &&
         w.StatusText(5) == QLatin1String("Finished");
}

// name -> record, for the records of the log.
std::map<QByteArray, THashFile*> Records(TFormMain& form) {
  std::map<QByteArray, THashFile*> records;
  for (int i = 0; i < form.FileLog().Count(); ++i)
    records[EncodePath(form.FileLog().RecordAt(i)->FileName)] = form.FileLog().RecordAt(i);
  return records;
}

// The worker with a hook after each block, in place of the window's own.
class THookedWorker : public TDigrexThread {
 public:
  using TDigrexThread::TDigrexThread;
  std::function<void(const THashFile&, int64_t)> Hook;
  ~THookedWorker() override {
    Terminate();
    WaitFor();
  }

 protected:
  void BlockDone(const THashFile& record, int64_t position) override {
    if (Hook) Hook(record, position);
  }
};

bool LargeRun() { return !qEnvironmentVariableIsEmpty("DIGREX_HOSTILE_LARGE"); }

}  // namespace

class TestHostileFs : public QObject {
  Q_OBJECT

 private slots:
  void init() { SharedFileQueue.Clear(); }

  void linkLoopsPipesSocketsAndDevices() {
    TScratch s;
    MakeFolder(s.Path("t"));
    MakeFolder(s.Path("t/sub"));
    MakeFile(s.Path("t/a.txt"), "abc");
    MakeFile(s.Path("t/sub/b.txt"), "abc");
    QCOMPARE(::symlink("..", s.Path("t/sub/up").constData()), 0);
    QCOMPARE(::symlink(s.Path("t").constData(), s.Path("t/sub/top").constData()), 0);
    QCOMPARE(::mkfifo(s.Path("t/pipe").constData(), 0600), 0);
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray socketPath = s.Path("t/socket");
    QVERIFY(size_t(socketPath.size()) < sizeof(address.sun_path));
    std::memcpy(address.sun_path, socketPath.constData(), size_t(socketPath.size()));
    QCOMPARE(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ::close(sock);
    QCOMPARE(::symlink("/dev/zero", s.Path("t/zero").constData()), 0);
    QCOMPARE(::symlink("/dev/null", s.Path("t/null").constData()), 0);

    TTestWindow w;
    TFormMain& f = *w.form;
    f.SetTickedTypes(HashTypeBit(htCRC32));
    DropPaths(f, {s.Path("t")});
    QTRY_VERIFY_WITH_TIMEOUT(WorkerDone(w, 6), 20000);
    const auto records = Records(f);
    QCOMPARE(records.size(), size_t(6));  // each real folder walked once
    for (const char* name : {"t/a.txt", "t/sub/b.txt"}) {
      const THashFile* record = records.at(s.Path(name));
      QCOMPARE(record->Hashes.GetHash(htCRC32).toLower(), QStringLiteral("352441c2"));
      QVERIFY(record->ErrorText().isEmpty());
    }
    for (const char* name : {"t/pipe", "t/socket", "t/zero", "t/null"}) {
      const THashFile* record = records.at(s.Path(name));
      QVERIFY2(record->ErrorText().startsWith(QStringLiteral("[EFOpenError] Unable to open file")),
               qPrintable(record->ErrorText()));
      QVERIFY(record->Hashes.GetHash(htCRC32).isEmpty());
    }
    QCOMPARE(w.Messages()->ErrorCount(), 4);
  }

  void unreadableFilesAndFolders() {
    if (::geteuid() == 0) QSKIP("permission bits do not stop the administrator");
    TScratch s;
    MakeFolder(s.Path("t"));
    MakeFolder(s.Path("t/locked"));
    MakeFile(s.Path("t/locked/x.txt"), "x");
    MakeFile(s.Path("t/secret.txt"), "s");
    MakeFile(s.Path("t/a.txt"), "abc");
    QCOMPARE(::chmod(s.Path("t/locked").constData(), 0), 0);
    QCOMPARE(::chmod(s.Path("t/secret.txt").constData(), 0), 0);
    TTestWindow w;
    TFormMain& f = *w.form;
    DropPaths(f, {s.Path("t")});
    QTRY_VERIFY_WITH_TIMEOUT(WorkerDone(w, 2), 20000);
    ::chmod(s.Path("t/locked").constData(), 0755);
    const auto records = Records(f);
    QVERIFY(records.at(s.Path("t/a.txt"))->ErrorText().isEmpty());
    QVERIFY(records.at(s.Path("t/secret.txt"))->ErrorText().startsWith(QStringLiteral("[EFOpenError]")));
    // A folder that cannot be listed adds nothing, and says why.
    QCOMPARE(w.Messages()->ErrorCount(), 2);
    QVERIFY2(w.Messages()->AllText().contains(QStringLiteral("Permission denied")), qPrintable(w.Messages()->AllText()));
  }

  void filesRemovedOrCutWhileQueuedOrRead() {
    TScratch s;
    const int block = 262144;
    const QByteArray first = s.Path("first.bin"), gone = s.Path("gone.txt"), cut = s.Path("cut.bin"),
                     emptied = s.Path("emptied.txt");
    MakeFile(first, QByteArray(2 * block, 'f'));
    MakeFile(gone, "abc");
    MakeFile(emptied, "abc");
    MakeFile(cut, QByteArray(3 * block, 'c'));

    // One thread: the files wait in the queue while the first is read. With more, they
    // may be read beside it, before they change (the worker's tests cover that).
    auto worker = std::make_unique<THookedWorker>(1);
    worker->Hook = [&](const THashFile& record, int64_t position) {
      // While the first file is read, the next two change in the queue; the last is cut while read.
      if (EncodePath(record.FileName) == first && position == block) {
        ::unlink(gone.constData());
        ::truncate(emptied.constData(), 0);
      }
      if (EncodePath(record.FileName) == cut && position == block) ::truncate(cut.constData(), block + 100);
    };
    TTestWindow w({}, std::move(worker));
    TFormMain& f = *w.form;
    f.SetTickedTypes(HashTypeBit(htCRC32));
    f.AddPathList({DecodePath(first), DecodePath(gone), DecodePath(emptied), DecodePath(cut)});
    QTRY_VERIFY_WITH_TIMEOUT(WorkerDone(w, 4), 20000);
    const auto records = Records(f);
    QVERIFY(records.at(first)->ErrorText().isEmpty());
    QCOMPARE(records.at(gone)->ErrorText(), QStringLiteral("[EDigrexError] Failed to read file properties"));
    QCOMPARE(records.at(emptied)->Hashes.GetHash(htCRC32), QStringLiteral("00000000"));
    QCOMPARE(records.at(cut)->ErrorText(),
             QStringLiteral("[EReadError] Unable to read file \"%1\": file changed while it was read")
                 .arg(DecodePath(cut)));
    QVERIFY(records.at(cut)->Hashes.GetHash(htCRC32).isEmpty());
    QCOMPARE(w.Messages()->ErrorCount(), 2);
  }

  void namesThatAreNotUtf8() {
    TScratch s;
    MakeFolder(s.Path("caf\xE9"));
    const QByteArray dropped = s.Path("caf\xE9/a\xFF.txt"), named = s.Path("named\xE9.txt"),
                     typed = s.Path("typed\xC0\xAF.txt");
    for (const QByteArray& path : {dropped, named, typed}) MakeFile(path, "abc");

    // On the command line, dropped in its folder, and typed into the file box.
    TTestWindow w({DecodePath(named)});
    TFormMain& f = *w.form;
    f.SetTickedTypes(HashTypeBit(htMD5));
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QTRY_VERIFY_WITH_TIMEOUT(WorkerDone(w, 1), 10000);
    DropPaths(f, {s.Path("caf\xE9")});
    QTRY_VERIFY_WITH_TIMEOUT(WorkerDone(w, 2), 10000);
    f.FlushDisplay();
    w.Find<QLineEdit>(QStringLiteral("EditFile"))->setText(DecodePath(typed));
    f.RunAction(w.Action("ActionRehashFile"));
    QTRY_VERIFY_WITH_TIMEOUT(WorkerDone(w, 3), 10000);

    const QByteArray expected[] = {named, dropped, typed};
    for (int i = 0; i < 3; ++i) {
      const THashFile* record = f.FileLog().RecordAt(i);
      QCOMPARE(EncodePath(record->FileName), expected[i]);
      QCOMPARE(record->Hashes.GetHash(htMD5), QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
      QVERIFY(record->Properties.Valid);
    }
    QCOMPARE(w.Messages()->Count(), 0);  // no "File not found"
    f.FlushDisplay();
    QCOMPARE(EncodePath(w.Find<QLineEdit>(QStringLiteral("EditFile"))->text()), typed);

    // Picked in the Add Files and Add Folder dialogs: the desktop portal's dialog sends
    // the bytes percent-encoded, GTK's (through Qt) sends the names decoded.
    const QByteArray portal = s.Path("portal\xE9.txt"), gtk = s.Path("gtk\xFF.txt"), folder = s.Path("dir\xE9"),
                     inFolder = s.Path("dir\xE9/x.txt");
    MakeFolder(folder);
    for (const QByteArray& path : {portal, gtk, inFolder}) MakeFile(path, "abc");
    f.SetPathDialogs({[&](QWidget*) {
                        return QList<QUrl>{QUrl::fromEncoded("file://" + portal.toPercentEncoding("/")),
                                           QUrl::fromLocalFile(QFile::decodeName(gtk))};
                      },
                      [&](QWidget*) { return QList<QUrl>{QUrl::fromLocalFile(QFile::decodeName(folder))}; }});
    f.RunAction(w.Action("ActionAddFiles"));
    f.RunAction(w.Action("ActionAddFolder"));
    QTRY_VERIFY_WITH_TIMEOUT(WorkerDone(w, 6), 10000);
    const QByteArray picked[] = {portal, gtk, inFolder};
    for (int i = 0; i < 3; ++i) {
      const THashFile* record = f.FileLog().RecordAt(3 + i);
      QCOMPARE(EncodePath(record->FileName), picked[i]);
      QCOMPARE(record->Hashes.GetHash(htMD5), QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
    }
    QCOMPARE(w.Messages()->Count(), 0);
  }

  void pathsOfThousandsOfBytes() {
    TScratch s;
    QByteArray deep = s.Path("t");
    MakeFolder(deep);
    for (int level = 0; level < 15; ++level) {
      deep += '/' + QByteArray(200, char('a' + level));
      MakeFolder(deep);
    }
    const QByteArray file = deep + "/f.txt";
    QVERIFY(file.size() > 3000);
    MakeFile(file, "abc");
    TTestWindow w;
    TFormMain& f = *w.form;
    f.SetTickedTypes(HashTypeBit(htMD5));
    DropPaths(f, {s.Path("t")});
    QTRY_VERIFY_WITH_TIMEOUT(WorkerDone(w, 1), 10000);
    QCOMPARE(f.FileLog().RecordAt(0)->Hashes.GetHash(htMD5), QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
    f.FlushDisplay();
    QCOMPARE(EncodePath(w.Find<QLineEdit>(QStringLiteral("EditFile"))->text()), file);
  }

  void foldersTooDeepAreToldWithTheirReason() {
    TScratch s;
    MakeFolder(s.Path("t"));
    MakeFile(s.Path("t/a.txt"), "abc");
    // 25 levels of 200 bytes: the path passes the system's 4,096 bytes at the 20th.
    const QByteArray deepest = MakeDeepFolders(s.Path("t"), 25);
    QVERIFY(!deepest.isEmpty());
    TTestWindow w;
    TFormMain& f = *w.form;
    f.SetTickedTypes(HashTypeBit(htMD5));
    DropPaths(f, {s.Path("t")});
    // Named directly, the path too long to look up is no missing file either.
    f.AddPathList({DecodePath(deepest)});
    const int reachable = 1 + (4096 - s.Path("t").size()) / 201;
    QTRY_VERIFY_WITH_TIMEOUT(WorkerDone(w, reachable), 20000);
    QTRY_COMPARE(w.Messages()->ErrorCount(), 2);
    RemoveDeepFolders(s.Path("t"));
    const QString text = w.Messages()->AllText();
    QCOMPARE(text.count(QStringLiteral("Cannot read")), 2);
    QCOMPARE(text.count(QStringLiteral("File name too long")), 2);
    QVERIFY2(!text.contains(QStringLiteral("File not found")), qPrintable(text));
  }

  // The program itself, its read of a file stuck for good (a share gone away), told to
  // end by SIGTERM: it ends within seconds, and writes its settings first.
  void terminatedWhileAReadNeverReturns() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    QSKIP("a sanitizer's runtime must come first; no library can be preloaded");
#endif
    TScratch s;
    const QString program = DecodePath(s.Path("digrex"));
    QVERIFY(QFile::copy(QStringLiteral(DIGREX_BINARY), program));  // Settings.ini goes beside it
    const QByteArray stuck = s.Path("stuck.bin"), held = s.Path("held");
    MakeFile(stuck, QByteArray(1 << 20, 's'));
    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(FAULTS_LIBRARY));
    environment.insert(QStringLiteral("DIGREX_READ_FAULT"), QStringLiteral("hang:300000:") + DecodePath(stuck));
    environment.insert(QStringLiteral("DIGREX_READ_FAULT_HELD"), DecodePath(held));
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::ForwardedChannels);
    run.start(program, {DecodePath(stuck)});
    QVERIFY(run.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(DecodePath(held)), 30000);
    const QString settings = DecodePath(s.Path("Settings.ini"));
    QFile::remove(settings);
    ::kill(pid_t(run.processId()), SIGTERM);
    const bool ended = run.waitForFinished(20000);
    if (!ended) run.kill();
    QVERIFY2(ended, "the program did not end within 20 s of SIGTERM");
    QCOMPARE(run.exitStatus(), QProcess::NormalExit);
    QCOMPARE(run.exitCode(), 0);
    QVERIFY(QFile::exists(settings));
  }

  // The large cases run in a test of their own (ctest: test_hostile_fs_app_large).
  void largeFileOver4GiB() {
    if (!LargeRun()) QSKIP("run by test_hostile_fs_app_large");
    TScratch s;
    const QByteArray path = s.Path("big.bin");
    const int64_t size = (int64_t(1) << 32) + 3;
    MakeFile(path);
    const int fd = ::open(path.constData(), O_WRONLY);
    QVERIFY(fd >= 0);
    QCOMPARE(::pwrite(fd, "abc", 3, off_t(size - 3)), ssize_t(3));
    ::close(fd);
    TTestWindow w;
    TFormMain& f = *w.form;
    f.SetTickedTypes(HashTypeBit(htCRC32));
    f.AddPathList({DecodePath(path)});
    QTRY_VERIFY_WITH_TIMEOUT(WorkerDone(w, 1), 240000);
    const THashFile* record = f.FileLog().RecordAt(0);
    QVERIFY2(record->ErrorText().isEmpty(), qPrintable(record->ErrorText()));
    QCOMPARE(record->Properties.Size, size);
    // The reference from Python's zlib.crc32 over the same bytes.
    QCOMPARE(record->Hashes.GetHash(htCRC32).toLower(), QStringLiteral("eb2147cc"));
    QCOMPARE(w.worker->BytesProcessed.load(), size);
    f.FlushDisplay();
    const QString shownSize = w.Find<QLineEdit>(QStringLiteral("EditFileSize"))->text();
    QCOMPARE(shownSize, FormatFileSize(size));
    QVERIFY2(shownSize.startsWith(QStringLiteral("4.")), qPrintable(shownSize));
    w.logViewer->Flush();
    QCOMPARE(w.logViewer->Model->index(0, TLogTableModel::ColumnSize).data().toString(),
             QStringLiteral("4,294,967,299"));
  }

  void largeFolderOf100000Entries() {
    if (!LargeRun()) QSKIP("run by test_hostile_fs_app_large");
    TScratch s;
    MakeFolder(s.Path("crowd"));
    constexpr int Count = 100000;
    for (int i = 0; i < Count; ++i) {
      const int fd = ::open(s.Path("crowd/").append(QByteArray::number(i)).constData(), O_WRONLY | O_CREAT, 0644);
      QVERIFY(fd >= 0);
      ::close(fd);
    }
    TTestWindow w;
    TFormMain& f = *w.form;
    f.SetTickedTypes(HashTypeBit(htCRC32));
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));

    // The longest time the event loop goes without running a 5 ms timer.
    QElapsedTimer sinceTick, total;
    qint64 longestGap = 0, dropMs = 0;
    QTimer probe;
    probe.setInterval(5);
    connect(&probe, &QTimer::timeout, [&] {
      longestGap = std::max(longestGap, sinceTick.restart());
    });
    // The drop itself walks the folder; it runs from the event loop as a real one would.
    QTimer::singleShot(0, &f, [&] {
      sinceTick.start();
      total.start();
      DropPaths(f, {s.Path("crowd")});
      dropMs = total.elapsed();
    });
    probe.start();
    QTRY_VERIFY_WITH_TIMEOUT(WorkerDone(w, Count), 600000);
    probe.stop();
    qInfo("100,000 files: dropped and hashed in %lld ms; the drop took %lld ms; the longest event-loop gap was %lld ms",
          static_cast<long long>(total.elapsed()), static_cast<long long>(dropMs), static_cast<long long>(longestGap));
    std::set<QString> names;
    for (int i = 0; i < Count; ++i) {
      QVERIFY(f.FileLog().RecordAt(i)->ErrorText().isEmpty());
      names.insert(f.FileLog().RecordAt(i)->FileName);
    }
    QCOMPARE(names.size(), size_t(Count));
    QCOMPARE(w.Messages()->ErrorCount(), 0);
    // Responsive: no stall a user would take for a hang.
    QVERIFY2(longestGap < 1000, qPrintable(QString::number(longestGap)));
  }
};

QTEST_MAIN(TestHostileFs)
#include "test_hostile_fs.moc"
