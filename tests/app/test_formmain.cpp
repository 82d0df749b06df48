// The main window: rows and ticks, the worker's events on screen, adding files,
// messages and the area's height, status panels and commands.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStatusTipEvent>
#include <QToolBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include "AppTestSupport.h"
#include "app/StatusBar.h"
#include "widgets/MessageBox.h"
#include "engine/HashTypes.h"
#include "worker/FileQueue.h"

namespace {

const char* const RowSuffixes[] = {"CRC32", "MD2", "MD4", "MD5", "SHA1", "SHA256", "SHA512", "RMD128", "RMD160", "ED2K"};

void WriteFile(const QString& path, const QByteArray& data) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(data);
}

// The application object passes drop events on only during a real drag, so the
// test hands them to the window's event handler itself.
void Deliver(QObject& window, QEvent& event) { window.event(&event); }

QStringList QueuedPaths() {
  QStringList paths;
  QString p;
  while (SharedFileQueue.Pop(p)) paths << p;
  return paths;
}

// The control of a row: its kind prefix and the row's label.
template <class T>
T* RowControl(const TTestWindow& w, const char* prefix, THashType type) {
  return w.Find<T>(QString::fromLatin1(prefix) + QString::fromLatin1(RowSuffixes[type - 1]));
}

THashFilePtr FinishedRecord(const QString& name, const QString& md5, const QString& crc) {
  auto record = std::make_shared<THashFile>(name);
  record->Properties.Size = 1234567;
  record->Properties.Attributes = 0x21;
  record->Properties.Valid = true;
  if (!md5.isEmpty()) record->Hashes.SetHash(htMD5, md5);
  if (!crc.isEmpty()) record->Hashes.SetHash(htCRC32, crc);
  return record;
}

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

    record->Properties = {3, 45000.5, 45001.25, 0x21, true};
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
    QCOMPARE(w.StatusText(2), QStringLiteral("0 (4)"));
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
    QVERIFY(QueuedPaths().isEmpty());
    QCOMPARE(w.Messages()->Count(), 2);
    QVERIFY(w.Messages()->Text(0).endsWith(QStringLiteral("] File not found")));
    QCOMPARE(w.Messages()->Kind(0), mkWarning);
    QCOMPARE(w.Messages()->Text(1), root.filePath(QStringLiteral("missing.txt")));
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

  void messagesOpenAndShutTheArea() {
    TTestWindow w({}, false);
    TFormMain& f = *w.form;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    const int collapsed = f.height();
    QCOMPARE(f.minimumHeight(), collapsed);
    QVERIFY(!f.MessagesVisible());
    QCOMPARE(f.CollapsedClientHeight(), collapsed);

    w.Messages()->AddMessage(mkWarning, QStringLiteral("File not found"));
    QTRY_COMPARE(f.height(), collapsed + 80);
    QTRY_VERIFY(f.MessagesVisible());
    const QRegularExpression stamp(QStringLiteral("^\\[\\d\\d:\\d\\d:\\d\\d\\] File not found$"));
    QVERIFY2(stamp.match(w.Messages()->Text(0)).hasMatch(), qPrintable(w.Messages()->Text(0)));
    w.Messages()->AddMessageDetail(QStringLiteral("/a/b"));
    w.Messages()->AddMessage(mkWarning, QStringLiteral("again"));
    QCOMPARE(f.height(), collapsed + 80);
    QCOMPARE(w.Messages()->WarningCount(), 2);

    // Copy Messages: every line with CR LF.
    w.Action("ActionCopyMessages")->trigger();
    const QString copied = QApplication::clipboard()->text();
    QCOMPARE(copied.count(QStringLiteral("\r\n")), 3);
    QVERIFY(copied.startsWith(w.Messages()->Text(0) + QStringLiteral("\r\n/a/b\r\n")));

    // Toggle shuts and opens it again.
    w.Action("ActionToggleMessages")->trigger();
    QTRY_COMPARE(f.height(), collapsed);
    QVERIFY(!f.MessagesVisible());
    w.Action("ActionToggleMessages")->trigger();
    QTRY_COMPARE(f.height(), collapsed + 80);

    // Clear Messages shuts it and says so; the severity starts again from nothing.
    w.Messages()->AddMessage(mkError, QStringLiteral("bad"));
    QCOMPARE(w.Messages()->Severity(), mkError);
    w.Action("ActionClearMessages")->trigger();
    QTRY_COMPARE(f.height(), collapsed);
    QCOMPARE(w.Messages()->Count(), 0);
    QCOMPARE(w.StatusText(5), QStringLiteral("Messages cleared"));
    QCOMPARE(w.Messages()->Severity(), mkDetail);
    w.Messages()->AddMessageDetail(QStringLiteral("detail alone"));
    QCOMPARE(w.Messages()->Severity(), mkDetail);
    w.Messages()->AddMessage(mkWarning, QStringLiteral("w"));
    QCOMPARE(w.Messages()->Severity(), mkWarning);

    // A maximised window is not resized; the lines still arrive.
    w.Messages()->Clear();
    f.showMaximized();
    QTRY_VERIFY(f.isMaximized() && f.height() > collapsed + 100);
    const int maximised = f.height();
    w.Messages()->AddMessage(mkWarning, QStringLiteral("while maximised"));
    QCoreApplication::processEvents();
    QCOMPARE(f.height(), maximised);
    QCOMPARE(w.Messages()->Count(), 1);
  }

  void statusPanelsShowCountsSpeedAndHints() {
    TTestWindow w({}, false);
    TFormMain& f = *w.form;
    QCOMPARE(w.StatusText(2), QString());
    for (int i = 0; i < 3; ++i) SharedFileQueue.Push(QStringLiteral("/q%1").arg(i));
    f.UpdateFileCount();
    QCOMPARE(w.StatusText(2), QStringLiteral("0 (3)"));
    SharedFileQueue.Clear();
    for (int i = 0; i < 1000; ++i) w.Post(weFileStarted, std::make_shared<THashFile>(QStringLiteral("/f")));
    for (int i = 0; i < 2500; ++i) SharedFileQueue.Push(QStringLiteral("/q"));
    f.UpdateFileCount();
    QCOMPARE(w.StatusText(2), QStringLiteral("1,000 (2,500)"));
    SharedFileQueue.Clear();

    f.SetSpeed(5000000);
    QCOMPARE(w.StatusText(3), QStringLiteral("4.77 MB/s"));
    f.SetSpeed(0);
    QCOMPARE(w.StatusText(3), QString());
    f.SetProgress(37);
    QCOMPARE(w.StatusText(4), QStringLiteral("37%"));
    f.SetProgress(-1);
    QCOMPARE(w.StatusText(4), QString());
    QTRY_COMPARE(w.Find<QProgressBar>(QStringLiteral("ProgressBar"))->value(), 0);

    // The timer turns the byte count into a speed; an idle second empties it. Its ticks
    // come from the test: one before the bytes are read, one a quarter second after.
    QTimer* timer = w.Find<QTimer>(QStringLiteral("TimerSpeed"));
    timer->stop();
    QMetaObject::invokeMethod(timer, "timeout");
    w.worker->BytesProcessed = 5000000;
    QTest::qWait(250);
    QMetaObject::invokeMethod(timer, "timeout");
    QVERIFY2(w.StatusText(3).endsWith(QStringLiteral("MB/s")), qPrintable(w.StatusText(3)));
    QMetaObject::invokeMethod(timer, "timeout");
    QCOMPARE(w.StatusText(3), QString());

    // Hovering: panel 1 names Toggle Messages, panels 0 and 2 View Log, others nothing.
    f.resize(600, f.height());
    f.SetStatusText(QStringLiteral("Finished"));
    auto moveTo = [&w](int x) {
      QMouseEvent move(QEvent::MouseMove, QPointF(x, 5), w.StatusBar()->mapToGlobal(QPointF(x, 5)), Qt::NoButton,
                       Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(w.StatusBar(), &move);
    };
    moveTo(45);
    QCOMPARE(w.StatusText(5), QStringLiteral("Toggle Messages"));
    QCOMPARE(w.StatusBar()->cursor().shape(), Qt::PointingHandCursor);
    moveTo(100);
    QCOMPARE(w.StatusText(5), QStringLiteral("View Log"));
    moveTo(250);
    QCOMPARE(w.StatusText(5), QString());
    QCOMPARE(w.StatusBar()->cursor().shape(), Qt::ArrowCursor);

    // Hints of commands and buttons arrive as status tips; the Save Log button has its own.
    QStatusTipEvent tip(w.Action("ActionSkip")->statusTip());
    QApplication::sendEvent(&f, &tip);
    QCOMPARE(w.StatusText(5), QStringLiteral("Skip current file"));
    QWidget* saveButton =
        w.Find<QToolBar>(QStringLiteral("MainToolBar"))->widgetForAction(w.Action("ActionSaveLog"));
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(saveButton, &enter);
    QCOMPARE(w.StatusText(5), QStringLiteral("Save Log"));
  }

  void busyFlagEnablesSkipCancelAndClearLog() {
    TTestWindow w({}, false);
    TFormMain& f = *w.form;
    w.worker->Busy = true;
    w.Post(weBusy);
    QVERIFY(w.Action("ActionSkip")->isEnabled());
    QVERIFY(w.Action("ActionCancel")->isEnabled());
    QVERIFY(!w.Action("ActionClearLog")->isEnabled());
    // Cancel empties the queue and asks the worker to skip.
    SharedFileQueue.Push(QStringLiteral("/a"));
    w.Action("ActionCancel")->trigger();
    QCOMPARE(SharedFileQueue.Count(), 0);
    QVERIFY(w.worker->SkipRequested.load());
    w.worker->SkipRequested = false;
    w.worker->Busy = false;
    w.Post(weIdle);
    QVERIFY(!w.Action("ActionSkip")->isEnabled());
    QVERIFY(w.Action("ActionClearLog")->isEnabled());
    // Escape in the file box while idle does nothing.
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QTest::keyClick(w.Find<QLineEdit>(QStringLiteral("EditFile")), Qt::Key_Escape);
    QVERIFY(!w.worker->SkipRequested.load());
  }

  void clearLogKeepsTheDisplayAndRestartsNumbering() {
    TTestWindow w({}, false);
    TFormMain& f = *w.form;
    auto first = FinishedRecord(QStringLiteral("/one"), QStringLiteral("aa"), QString());
    w.Post(weFileStarted, first);
    w.Post(weFileFinished, first);
    w.Action("ActionClearLog")->trigger();
    QCOMPARE(f.FileLog().Count(), 0);
    QCOMPARE(w.logViewer->Model->TotalRows(), 0);
    QCOMPARE(w.StatusText(2), QString());
    QCOMPARE(w.StatusText(5), QStringLiteral("Log cleared"));
    QTRY_COMPARE(RowControl<QLineEdit>(w, "Edit", htMD5)->text(), QStringLiteral("aa"));
    auto second = FinishedRecord(QStringLiteral("/two"), QString(), QStringLiteral("BB"));
    w.Post(weFileStarted, second);
    w.Post(weFileFinished, second);
    // MD5's column stays visible, empty.
    QCOMPARE(w.logViewer->RowsAsText(), QStringLiteral("1\t/two\t1,234,567\tBB\t\r\n"));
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

  void exportCopyAndRehashCommands() {
    TTestWindow w({}, false);
    TFormMain& f = *w.form;
    // Nothing hashed yet: five lines, labels followed by a blank.
    w.Action("ActionExportToClipboard")->trigger();
    QCOMPARE(QApplication::clipboard()->text(),
             QStringLiteral("\r\nFile size: \r\nAttributes: \r\nCreated: \r\nModified: \r\n"));
    // After hashing text: no path, one line per ticked type.
    f.SetTickedTypes(HashTypeBit(htCRC32) | HashTypeBit(htMD5));
    f.HashText("abc");
    QCOMPARE(w.StatusText(5), QStringLiteral("Text hashed"));
    w.Action("ActionExportToClipboard")->trigger();
    QCOMPARE(QApplication::clipboard()->text(),
             QStringLiteral("\r\nFile size: \r\nAttributes: \r\nCreated: \r\nModified: \r\n"
                            "CRC32: 352441c2\r\nMD5: 900150983cd24fb0d6963f7d28e17f72\r\n"));
    // The copy button copies the row as shown and names the type.
    RowControl<QToolButton>(w, "SB_Copy", htMD5)->click();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
    QCOMPARE(w.StatusText(5), QStringLiteral("MD5 copied"));
    RowControl<QToolButton>(w, "SB_Copy", htSHA1)->click();
    QCOMPARE(w.StatusText(5), QStringLiteral("SHA1 copied"));
    // Rehash with an empty (or blank) file box opens Add Files; a typed path is queued as typed.
    int dialogs = 0;
    f.SetPathDialogs({[&dialogs](QWidget*) {
                        ++dialogs;
                        return QStringList();
                      },
                      {}});
    w.Find<QLineEdit>(QStringLiteral("EditFile"))->setText(QStringLiteral(" \t"));
    w.Action("ActionRehashFile")->trigger();
    QCOMPARE(dialogs, 1);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x"));
    WriteFile(path, "x");
    w.Find<QLineEdit>(QStringLiteral("EditFile"))->setText(path);
    w.Action("ActionRehashFile")->trigger();
    QCOMPARE(dialogs, 1);
    QCOMPARE(QueuedPaths(), QStringList({path}));
  }

  void languageChoiceAsksForARestart() {
    TTestWindow w({}, false);
    TFormMain& f = *w.form;
    TMessageBoxCapture boxes;
    w.settings.LanguageCode = QStringLiteral("DEFAULT");
    f.LanguageSelected(QStringLiteral("DEFAULT"));
    QCOMPARE(boxes.Boxes.size(), size_t(0));
    f.LanguageSelected(QStringLiteral("AUTOMATIC"));
    QCOMPARE(w.settings.LanguageCode, QStringLiteral("AUTOMATIC"));
    QCOMPARE(boxes.Boxes.size(), size_t(1));
    QCOMPARE(boxes.Boxes[0].Kind, TMessageBoxKind::Information);
    QCOMPARE(boxes.Boxes[0].Text,
             QStringLiteral("You have selected a different language.\r\n\r\nPlease restart the application."));
    // The menu: at least the built-in English entry, which is the ticked one here.
    QVERIFY(!w.Find<QMenu>(QStringLiteral("MI_Language"))->actions().isEmpty());
    QCOMPARE(w.Find<QMenu>(QStringLiteral("MI_Language"))->actions().first()->text(),
             QStringLiteral("Original (English)"));
  }

  void closingStoresTicksAndPosition() {
    TTestWindow w({}, false);
    TFormMain& f = *w.form;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    f.SetTickedTypes(HashTypeBit(htSHA256));
    QSignalSpy closed(&f, &TFormMain::Closed);
    QVERIFY(f.close());
    QCOMPARE(closed.count(), 1);
    QCOMPARE(w.settings.HashTypes, HashTypeBit(htSHA256));
    QVERIFY(w.settings.MainForm.Valid);
    QCOMPARE(w.settings.MainForm.Width, f.width());
  }

  void rememberedPositionIsRestored() {
    TTestWindow w({}, false);
    w.settings.MainForm.FromText(QStringLiteral("1,40,50,700,500"));
    TFormMain& f = *w.form;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QTRY_COMPARE(f.geometry(), QRect(40, 50, 700, 500));
  }

  void stayOnTopReachesOtherWindows() {
    TTestWindow w({}, false);
    w.settings.StayOnTop = true;
    TFormMain& f = *w.form;
    f.ApplySettings(true);
    QVERIFY(f.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    f.show();
    w.logViewer->show();
    QTRY_VERIFY(w.logViewer->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  }
};

QTEST_MAIN(TestFormMain)
#include "test_formmain.moc"
