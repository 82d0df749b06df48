// The main window: rows and ticks, the worker's events on screen, adding files and the
// comparison modes. Messages, status panels and commands: test_formmain_commands.cpp.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include "AppTestSupport.h"
#include "engine/HashTypes.h"
#include "support/ManyFiles.h"
#include "worker/FileQueue.h"
#include "worker/FolderWalker.h"

namespace {

// The application object passes drop events on only during a real drag, so the
// test hands them to the window's event handler itself.
void Deliver(QObject& window, QEvent& event) { window.event(&event); }

}  // namespace

class TestFormMain : public QObject {
  Q_OBJECT

 private slots:
  void init() { SharedFileQueue.Clear(); }

  void rowsHaveTheirControlsAndTicks() {
    TTestWindow w;
    TFormMain& f = *w.form;
    for (THashType t : EveryHashType()) {
      const QString suffix = QString::fromLatin1(RowSuffixes[t - 1]);
      auto* checkBox = RowControl<QCheckBox>(w, "CheckBox", t);
      QCOMPARE(checkBox->text(), suffix);
      auto* digestEdit = RowControl<QLineEdit>(w, "Edit", t);
      QVERIFY(digestEdit->isReadOnly());
      const QFontMetrics digits(digestEdit->font());
      QCOMPARE(digits.horizontalAdvance(QLatin1Char('1')), digits.horizontalAdvance(QLatin1Char('W')));
      auto* selectButton = RowControl<QToolButton>(w, "SB_Select", t);
      auto* copyButton = RowControl<QToolButton>(w, "SB_Copy", t);
      auto* compareButton = RowControl<QToolButton>(w, "SB_Compare", t);
      QCOMPARE(copyButton->statusTip(), QStringLiteral("Copy to clipboard (%1)").arg(HashTypeToName(t)));
      QCOMPARE(compareButton->statusTip(), QStringLiteral("Compare hash (%1)").arg(HashTypeToName(t)));
      QVERIFY(!copyButton->icon().isNull());
      QVERIFY(!compareButton->icon().isNull());
      QVERIFY(!selectButton->icon().isNull());
      // The five controls share one line of the rows.
      for (QWidget* control : {static_cast<QWidget*>(selectButton), static_cast<QWidget*>(digestEdit),
                               static_cast<QWidget*>(copyButton), static_cast<QWidget*>(compareButton)}) {
        QCOMPARE(control->parentWidget(), checkBox->parentWidget());
      }
    }
    // Ticked from the settings (all ten by default), and the worker follows.
    QCOMPARE(f.GetTickedTypes(), AllHashTypes());
    QCOMPARE(w.worker->SelectedTypes.load(), AllHashTypes());
  }

  void ticksDriveTheWorkerTypes() {
    TTestWindow w;
    TFormMain& f = *w.form;
    f.SetTickedTypes(HashTypeBit(htCRC32) | HashTypeBit(htSHA1));
    QCOMPARE(f.GetTickedTypes(), HashTypeBit(htCRC32) | HashTypeBit(htSHA1));
    QCOMPARE(w.worker->SelectedTypes.load(), HashTypeBit(htCRC32) | HashTypeBit(htSHA1));
    // A click on a box.
    RowControl<QCheckBox>(w, "CheckBox", htSHA512)->click();
    QCOMPARE(w.worker->SelectedTypes.load(), HashTypeBit(htCRC32) | HashTypeBit(htSHA1) | HashTypeBit(htSHA512));
    // The select button of a row leaves that row alone ticked.
    f.TickAllTypes(true);
    RowControl<QToolButton>(w, "SB_Select", htMD5)->click();
    QCOMPARE(f.GetTickedTypes(), HashTypeBit(htMD5));
    QCOMPARE(w.worker->SelectedTypes.load(), HashTypeBit(htMD5));
    // Short cuts: Ctrl and the equals key ticks all, Ctrl and minus none.
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QTest::keyClick(&f, Qt::Key_Equal, Qt::ControlModifier);
    QCOMPARE(f.GetTickedTypes(), AllHashTypes());
    QTest::keyClick(&f, Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(f.GetTickedTypes(), THashTypes(0));
    QCOMPARE(w.worker->SelectedTypes.load(), THashTypes(0));
  }

  void workerEventsShowOnScreen() {
    TTestWindow w({}, false);
    TFormMain& f = *w.form;
    auto record = std::make_shared<THashFile>(QStringLiteral("/data/abc.txt"));

    w.Post(weBusy);
    QCOMPARE(w.StatusText(5), QStringLiteral("Working..."));
    w.Post(weFileStarted, record);
    QCOMPARE(f.FileLog().Count(), 1);
    QCOMPARE(w.StatusText(2), QStringLiteral("1"));
    QTRY_COMPARE(w.Find<QLineEdit>(QStringLiteral("EditFile"))->text(), QStringLiteral("/data/abc.txt"));
    QCOMPARE(w.logViewer->Model->TotalRows(), 1);
    QCOMPARE(record->LogIndex, 0);

    // Local noon and six in the morning, in whatever zone the test runs.
    const auto local = [](int day, int hour) {
      return TFileTime::FromUnix(QDateTime(QDate(2023, 3, day), QTime(hour, 0)).toSecsSinceEpoch(), 0);
    };
    record->Properties = {3, local(15, 12), local(16, 6), 0x21, true};
    w.Post(weFileInfo, record);
    QTRY_COMPARE(w.Find<QLineEdit>(QStringLiteral("EditFileSize"))->text(), QStringLiteral("3 B"));
    QCOMPARE(w.Find<QLineEdit>(QStringLiteral("EditAttributes"))->text(), QStringLiteral("R----A-"));
    QCOMPARE(w.Find<QLineEdit>(QStringLiteral("EditFileTimeCreated"))->text(), QStringLiteral("2023-03-15 12:00:00"));
    QCOMPARE(w.Find<QLineEdit>(QStringLiteral("EditFileTimeModified"))->text(), QStringLiteral("2023-03-16 06:00:00"));

    for (int p : {0, 12, 37}) w.Post(weProgress, p);
    QCOMPARE(w.StatusText(4), QStringLiteral("37%"));
    QTRY_COMPARE(w.Find<QProgressBar>(QStringLiteral("ProgressBar"))->value(), 37);

    record->Hashes.SetHash(htCRC32, QStringLiteral("352441C2"));
    record->Hashes.SetHash(htMD5, QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
    w.Post(weProgress, 100);
    w.Post(weFileFinished, record);
    QTRY_COMPARE(RowControl<QLineEdit>(w, "Edit", htMD5)->text(), QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
    QCOMPARE(RowControl<QLineEdit>(w, "Edit", htCRC32)->text(), QStringLiteral("352441c2"));  // the display's case
    QCOMPARE(RowControl<QLineEdit>(w, "Edit", htSHA1)->text(), QString());
    QVERIFY(w.logViewer->DigestColumnVisible(htMD5));
    QVERIFY(!w.logViewer->DigestColumnVisible(htSHA1));
    QCOMPARE(w.logViewer->RowsAsText(),
             QStringLiteral("1\t/data/abc.txt\t3\t352441C2\t900150983cd24fb0d6963f7d28e17f72\r\n"));

    w.Post(weIdle);
    QCOMPARE(w.StatusText(5), QStringLiteral("Finished"));
    QCOMPARE(w.Messages()->Count(), 0);

    // A failure: one error line and the worker's text under it.
    w.Post(weError, QStringLiteral("[EFOpenError] Unable to open file \"/x\""));
    QCOMPARE(w.StatusText(5), QStringLiteral("Error"));
    QCOMPARE(w.Messages()->Count(), 2);
    QVERIFY(w.Messages()->Text(0).endsWith(QStringLiteral("] An error has occurred.")));
    QCOMPARE(w.Messages()->Kind(0), mkError);
    QCOMPARE(w.Messages()->Text(1), QStringLiteral("[EFOpenError] Unable to open file \"/x\""));
    QCOMPARE(w.Messages()->Kind(1), mkDetail);

    // A skipped file: warning and path; no percentage any more.
    w.Post(weFileSkipped, QStringLiteral("/data/big.iso"));
    QCOMPARE(w.StatusText(5), QStringLiteral("Cancelled"));
    QCOMPARE(w.StatusText(4), QString());
    QTRY_COMPARE(w.Find<QProgressBar>(QStringLiteral("ProgressBar"))->value(), 0);
    QVERIFY(w.Messages()->Text(2).endsWith(QStringLiteral("] File cancelled")));
    QCOMPARE(w.Messages()->Text(3), QStringLiteral("/data/big.iso"));
    QCOMPARE(w.Messages()->Severity(), mkError);
  }

  void aFileHashedByTheRealWorker() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("abc.txt"));
    WriteFile(path, "abc");
    TTestWindow w;
    TFormMain& f = *w.form;
    f.SetTickedTypes(HashTypeBit(htCRC32) | HashTypeBit(htMD5) | HashTypeBit(htSHA1));
    f.AddPathList({path});
    QTRY_COMPARE_WITH_TIMEOUT(RowControl<QLineEdit>(w, "Edit", htMD5)->text(),
                              QStringLiteral("900150983cd24fb0d6963f7d28e17f72"),
                              10000);
    QCOMPARE(RowControl<QLineEdit>(w, "Edit", htCRC32)->text(), QStringLiteral("352441c2"));  // shown in lower case
    QCOMPARE(RowControl<QLineEdit>(w, "Edit", htSHA1)->text(),
             QStringLiteral("a9993e364706816aba3e25717850c26c9cd0d89d"));
    QCOMPARE(RowControl<QLineEdit>(w, "Edit", htSHA256)->text(), QString());
    QTRY_COMPARE(w.StatusText(5), QStringLiteral("Finished"));
    QCOMPARE(w.Find<QLineEdit>(QStringLiteral("EditFile"))->text(), path);
    QCOMPARE(w.Find<QLineEdit>(QStringLiteral("EditFileSize"))->text(), QStringLiteral("3 B"));
    QCOMPARE(f.FileLog().Count(), 1);
    QCOMPARE(w.StatusText(2), QStringLiteral("1"));
    QTRY_VERIFY(w.Action("ActionClearLog")->isEnabled());
    QVERIFY(!w.Action("ActionSkip")->isEnabled());
    QVERIFY(!w.Action("ActionCancel")->isEnabled());

    // Enter in the file box queues the same file again: a second log record.
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    w.Find<QLineEdit>(QStringLiteral("EditFile"))->setFocus();
    QTest::keyClick(w.Find<QLineEdit>(QStringLiteral("EditFile")), Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(f.FileLog().Count(), 2, 10000);
    QCOMPARE(f.FileLog().RecordAt(1)->FileName, path);
    QTRY_COMPARE(w.StatusText(5), QStringLiteral("Finished"));

    // Upper case chosen in the settings applies to the digests already shown.
    w.settings.UpperCaseHash = true;
    f.ApplySettings(false);
    QCOMPARE(RowControl<QLineEdit>(w, "Edit", htSHA1)->text(),
             QStringLiteral("A9993E364706816ABA3E25717850C26C9CD0D89D"));
  }

  void droppedFoldersAreWalkedFilesFirst() {
    QTemporaryDir dir;
    QDir root(dir.path());
    QVERIFY(root.mkpath(QStringLiteral("folder/sub")));
    QVERIFY(root.mkpath(QStringLiteral("empty")));
    WriteFile(root.filePath(QStringLiteral("folder/sub/c.txt")), "c");
    WriteFile(root.filePath(QStringLiteral("folder/a.txt")), "a");
    WriteFile(root.filePath(QStringLiteral("folder/.hidden")), "h");
    WriteFile(root.filePath(QStringLiteral("folder/b.txt")), "b");
    TTestWindow w({}, false);
    TFormMain& f = *w.form;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QVERIFY(w.Find<QWidget>(QStringLiteral("Panel_DragAndDrop"))->isVisible());
    QVERIFY(w.Find<QWidget>(QStringLiteral("Panel_HoldControl"))->isVisible());

    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(root.filePath(QStringLiteral("folder")))});
    QDropEvent drop(QPointF(50, 150), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    Deliver(f, drop);
    QVERIFY(drop.isAccepted());
    QVERIFY(!w.Find<QWidget>(QStringLiteral("Panel_DragAndDrop"))->isVisible());
    QVERIFY(!w.Find<QWidget>(QStringLiteral("Panel_HoldControl"))->isVisible());
    // The walk runs on a thread of its own; its files join the queue soon after.
    QTRY_COMPARE(w.StatusText(2), QStringLiteral("0 (4)"));
    const QStringList queued = QueuedPaths();
    QCOMPARE(queued.size(), 4);
    // The folder's own files first (in listing order, hidden ones too), then the subfolder's.
    QStringList firstThree = queued.mid(0, 3);
    firstThree.sort();
    const QString folder = root.filePath(QStringLiteral("folder"));
    QCOMPARE(firstThree, QStringList({folder + QStringLiteral("/.hidden"), folder + QStringLiteral("/a.txt"),
                                      folder + QStringLiteral("/b.txt")}));
    QCOMPARE(queued[3], folder + QStringLiteral("/sub/c.txt"));

    // An empty folder adds nothing and says nothing; a missing path gives a warning.
    mime.setUrls({QUrl::fromLocalFile(root.filePath(QStringLiteral("empty"))),
                  QUrl::fromLocalFile(root.filePath(QStringLiteral("missing.txt")))});
    QDropEvent drop2(QPointF(50, 150), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    Deliver(f, drop2);
    QTRY_VERIFY(f.WalkIdle());
    QVERIFY(QueuedPaths().isEmpty());
    QCOMPARE(w.Messages()->Count(), 2);
    QVERIFY(w.Messages()->Text(0).endsWith(QStringLiteral("] File not found")));
    QCOMPARE(w.Messages()->Kind(0), mkWarning);
    QCOMPARE(w.Messages()->Text(1), root.filePath(QStringLiteral("missing.txt")));
  }

  // Folders are walked on a thread of their own, yet files, folders' files and missing
  // paths join the queue in the order the paths came; Cancel drops a walk under way.
  void walksKeepTheOrderOfThePaths() {
    QTemporaryDir dir;
    QDir root(dir.path());
    QVERIFY(root.mkpath(QStringLiteral("one/sub")) && root.mkpath(QStringLiteral("two")));
    for (const char* name : {"a", "one/b", "one/sub/c", "d", "two/e", "f"})
      WriteFile(root.filePath(QString::fromLatin1(name)), name);
    TTestWindow w({}, false);
    TFormMain& f = *w.form;
    const auto path = [&root](const char* name) { return root.filePath(QString::fromLatin1(name)); };
    f.AddPathList({path("a"), path("one"), path("d"), path("gone"), path("two"), path("f")});
    QTRY_VERIFY(f.WalkIdle());
    QCOMPARE(QueuedPaths(), QStringList({path("a"), path("one/b"), path("one/sub/c"), path("d"), path("two/e"),
                                         path("f")}));
    QCOMPARE(w.Messages()->Count(), 2);
    QVERIFY(w.Messages()->Text(0).endsWith(QStringLiteral("] File not found")));
    QCOMPARE(w.Messages()->Text(1), path("gone"));

    QVERIFY(MakeEmptyFiles(path("big"), 20000));
    auto* walker = f.findChild<TFolderWalker*>();
    QVERIFY(walker != nullptr);
    int batches = 0;
    connect(walker, &TFolderWalker::FilesFound, this, [&] { ++batches; });
    f.AddPathList({path("big"), path("a")});
    QTRY_VERIFY(batches > 0);
    w.worker->Busy = true;  // Cancel is there while the worker is busy
    f.RunAction(w.Action("ActionCancel"));
    QVERIFY(f.WalkIdle());
    QTest::qWait(100);
    QCOMPARE(SharedFileQueue.Count(), 0);
    w.worker->Busy = false;
  }

  // A walk of 100,000 files comes in bounded batches, and what the window posts while it
  // takes one runs before the next arrives: the event loop keeps turning.
  void hugeWalkLeavesTheEventLoopTurning() {
    constexpr int Count = 100000;
    QTemporaryDir dir;
    QVERIFY(MakeEmptyFiles(dir.path(), Count));
    TTestWindow w({}, false);
    TFormMain& f = *w.form;
    auto* walker = f.findChild<TFolderWalker*>();
    QVERIFY(walker != nullptr);
    int batches = 0;
    int ran = 0;
    bool interleaved = true;
    connect(walker, &TFolderWalker::FilesFound, this, [&] {
      interleaved = interleaved && ran == batches;
      ++batches;
      QTimer::singleShot(0, this, [&] { ++ran; });
    });
    f.AddPathList({dir.path()});
    QTRY_VERIFY_WITH_TIMEOUT(f.WalkIdle(), 120000);
    QCOMPARE(SharedFileQueue.Count(), Count);
    QCOMPARE(w.StatusText(2), QStringLiteral("0 (100,000)"));
    QVERIFY(interleaved);
    QVERIFY(batches >= Count / TFolderWalker::BatchSize);
  }

  void commandLinePathsWaitForTheWindow() {
    TTestWindow w({QStringLiteral("--lang"), QStringLiteral("/no/such/file")}, false);
    TFormMain& f = *w.form;
    QCoreApplication::processEvents();
    QCOMPARE(w.Messages()->Count(), 0);
    f.show();
    QTRY_COMPARE(w.Messages()->Count(), 4);
    QCOMPARE(w.Messages()->Text(1), QStringLiteral("--lang"));
    QCOMPARE(w.Messages()->Text(3), QStringLiteral("/no/such/file"));
  }

  void comparisonModes() {
    TTestWindow w({}, false);
    auto a = FinishedRecord(QStringLiteral("/a"), QStringLiteral("aa"), QString());
    auto b = FinishedRecord(QStringLiteral("/b"), QStringLiteral("AA"), QString());
    auto c = FinishedRecord(QStringLiteral("/c"), QString(), QStringLiteral("CC"));
    // Compare to next file with nothing logged before: stays armed.
    w.Action("ActionCompareToNextFile")->trigger();
    QVERIFY(w.Action("ActionCompareToNextFile")->isChecked());
    w.Post(weFileStarted, a);
    w.Post(weFileFinished, a);
    QVERIFY(w.Action("ActionCompareToNextFile")->isChecked());
    // The next one matches (same digest, other case): no message, mode off.
    w.Post(weFileStarted, b);
    w.Post(weFileFinished, b);
    QVERIFY(!w.Action("ActionCompareToNextFile")->isChecked());
    QCOMPARE(w.Messages()->Count(), 0);
    // Compare next two files: the first finished file only arms the other mode.
    w.Action("ActionCompareNextTwoFiles")->trigger();
    w.Post(weFileStarted, c);
    w.Post(weFileFinished, c);
    QVERIFY(!w.Action("ActionCompareNextTwoFiles")->isChecked());
    QVERIFY(w.Action("ActionCompareToNextFile")->isChecked());
    auto d = FinishedRecord(QStringLiteral("/d"), QStringLiteral("dd"), QString());
    w.Post(weFileStarted, d);
    w.Post(weFileFinished, d);
    // d (MD5) and c (CRC32) share no type: a mismatch, current file first.
    QVERIFY(!w.Action("ActionCompareToNextFile")->isChecked());
    QCOMPARE(w.Messages()->Count(), 3);
    QVERIFY(w.Messages()->Text(0).endsWith(QStringLiteral("] Hashes of files do not match")));
    QCOMPARE(w.Messages()->Text(1), QStringLiteral("/d"));
    QCOMPARE(w.Messages()->Text(2), QStringLiteral("/c"));
  }
};

QTEST_MAIN(TestFormMain)
#include "test_formmain.moc"
