// The main window: the messages area, the status panels, and the commands with their
// enabled states; closing and the remembered place.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStatusTipEvent>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "AppTestSupport.h"
#include "app/TimeLeft.h"
#include "dialogs/FormVerify.h"
#include "engine/HashTypes.h"
#include "widgets/MessageBox.h"
#include "worker/FileQueue.h"

class TestFormMainCommands : public QObject {
  Q_OBJECT

 private slots:
  void init() { SharedFileQueue.Clear(); }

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

  // The newest line stays in sight as lines pile up, unless the user has scrolled up to
  // read older ones; back at the bottom, the list follows again.
  void newestMessageStaysInSight() {
    TTestWindow w({}, false);
    TFormMain& f = *w.form;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    auto* list = w.Find<QListView>(QStringLiteral("ListBox_Messages"));
    const auto newestInSight = [list] {
      const QModelIndex newest = list->model()->index(list->model()->rowCount() - 1, 0);
      return list->viewport()->rect().contains(list->visualRect(newest));
    };
    for (int i = 0; i < 200; ++i) {
      w.Messages()->AddMessage(mkWarning, QStringLiteral("File cancelled"));
      w.Messages()->AddMessageDetail(QStringLiteral("/data/file%1.bin").arg(i));
    }
    QTRY_VERIFY(f.MessagesVisible());
    QTRY_VERIFY(newestInSight());

    list->scrollToTop();
    w.Messages()->AddMessage(mkWarning, QStringLiteral("File cancelled"));
    QTest::qWait(50);
    QCOMPARE(list->indexAt(QPoint(1, 1)).row(), 0);
    QVERIFY(!newestInSight());

    list->scrollToBottom();
    w.Messages()->AddMessageDetail(QStringLiteral("/data/last.bin"));
    QTRY_VERIFY(newestInSight());
  }

  // From the first showing: forty missing paths at start open the area on the newest
  // line, also when the window grows only after the lines are in.
  void messagesFollowFromTheFirstShowing() {
    QStringList missing;
    for (int i = 0; i < 40; ++i) missing << QStringLiteral("/no/such/file%1").arg(i);
    TTestWindow w(missing, false);
    TFormMain& f = *w.form;
    auto* list = w.Find<QListView>(QStringLiteral("ListBox_Messages"));
    const auto newestInSight = [list] {
      const QModelIndex newest = list->model()->index(list->model()->rowCount() - 1, 0);
      return list->viewport()->rect().contains(list->visualRect(newest));
    };
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QTRY_COMPARE(w.Messages()->Count(), 80);
    QTRY_VERIFY(f.MessagesVisible());
    QTest::qWait(100);
    QVERIFY(newestInSight());

    // A window manager that applies the taller window only after the lines are in.
    w.Action("ActionClearMessages")->trigger();
    QTRY_VERIFY(!f.MessagesVisible());
    f.setMaximumHeight(f.height());
    for (int i = 0; i < 40; ++i) {
      w.Messages()->AddMessage(mkWarning, QStringLiteral("File not found"));
      w.Messages()->AddMessageDetail(QStringLiteral("/later/file%1").arg(i));
    }
    QTest::qWait(100);
    f.setMaximumHeight(QWIDGETSIZE_MAX);
    f.resize(f.width(), f.CollapsedClientHeight() + 80);
    QTRY_VERIFY(f.MessagesVisible());
    QTest::qWait(100);
    QVERIFY(newestInSight());
  }

  // A file that takes more than a few seconds shows its time left on the progress bar,
  // from its pace so far; a short one, a finished one and a skipped one show nothing.
  void progressBarShowsTheTimeLeftOfALongFile() {
    TTestWindow w({}, false);
    auto* bar = w.Find<QProgressBar>(QStringLiteral("ProgressBar"));
    // The bar is written with the rest of the display, a few dozen times a second.
    const auto post = [&](TWorkerEventCode code, auto value) {
      w.Post(code, value);
      w.form->FlushDisplay();
    };
    post(weFileStarted, std::make_shared<THashFile>(QStringLiteral("/data/big.iso")));
    post(weProgress, 10);
    QVERIFY(!bar->isTextVisible());
    QTest::qWait(TTimeLeft::ShowAfterMs + 100);
    post(weProgress, 25);
    QVERIFY(bar->isTextVisible());
    // 3.1 s for a quarter: a little over 9 s for the rest.
    const QRegularExpression text(QStringLiteral("^25% \u00B7 (9|10) s left$"));
    QVERIFY2(text.match(bar->text()).hasMatch(), qPrintable(bar->text()));
    post(weProgress, 100);
    QVERIFY(!bar->isTextVisible());
    post(weProgress, 50);
    QVERIFY(bar->isTextVisible());
    post(weFileSkipped, QStringLiteral("/data/big.iso"));
    QVERIFY(!bar->isTextVisible());
  }

  void statusPanelsShowCountsSpeedAndHints() {
    TTestWindow w({}, false);
    TFormMain& f = *w.form;
    QCOMPARE(w.StatusText(2), QString());
    // The pictures of an idle worker and of no problem, from the start.
    QVERIFY(!w.StatusBar()->PanelIcon(0).isNull());
    QVERIFY(!w.StatusBar()->PanelIcon(1).isNull());
    const qint64 noProblem = w.StatusBar()->PanelIcon(1).cacheKey();
    w.Messages()->AddMessage(mkWarning, QStringLiteral("File not found"));
    QVERIFY(w.StatusBar()->PanelIcon(1).cacheKey() != noProblem);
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
    // When the hint goes, the status text is back.
    moveTo(250);
    QCOMPARE(w.StatusText(5), QStringLiteral("Finished"));
    QCOMPARE(w.StatusBar()->cursor().shape(), Qt::ArrowCursor);

    // Hints of commands and buttons arrive as status tips; the Save Log button has its own.
    QStatusTipEvent tip(w.Action("ActionSkip")->statusTip());
    QApplication::sendEvent(&f, &tip);
    QCOMPARE(w.StatusText(5), QStringLiteral("Skip current file"));
    QStatusTipEvent gone((QString()));
    QApplication::sendEvent(&f, &gone);
    QCOMPARE(w.StatusText(5), QStringLiteral("Finished"));
    QWidget* saveButton =
        w.Find<QToolBar>(QStringLiteral("MainToolBar"))->widgetForAction(w.Action("ActionSaveLog"));
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(saveButton, &enter);
    QCOMPARE(w.StatusText(5), QStringLiteral("Save Log"));
    // A status text that comes while a hint shows is shown, and stays once the hint goes.
    w.Post(weFileSkipped, QStringLiteral("/data/big.iso"));
    QCOMPARE(w.StatusText(5), QStringLiteral("Cancelled"));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(saveButton, &leave);
    QCOMPARE(w.StatusText(5), QStringLiteral("Cancelled"));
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
                        return QList<QUrl>();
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

  // File, Audit Folder Against Checksum File... follows Verify Checksum File...;
  // the list chosen opens in a verify window with the audit ticked.
  void auditCommandOpensAnAuditingWindow() {
    TTestWindow w({}, false);
    TFormMain& f = *w.form;
    const QList<QAction*> file = w.Find<QMenu>(QStringLiteral("MI_File"))->actions();
    const qsizetype verify = file.indexOf(w.Action("ActionVerifyFile"));
    QVERIFY(verify >= 0);
    QCOMPARE(file.value(verify + 1), w.Action("ActionAuditFolder"));
    QTemporaryDir dir;
    const QString list = dir.filePath(QStringLiteral("MD5SUMS"));
    WriteFile(list, "900150983cd24fb0d6963f7d28e17f72  abc\n");
    QTimer::singleShot(0, [list] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr) return;
      dialog->selectFile(list);
      static_cast<QDialog*>(dialog)->accept();  // QFileDialog keeps its override protected
    });
    w.Action("ActionAuditFolder")->trigger();
    auto* verifyForm = f.findChild<TFormVerify*>();
    QVERIFY(verifyForm != nullptr);
    QCOMPARE(verifyForm->ListPath(), list);
    QVERIFY(verifyForm->Auditing());
    QVERIFY(verifyForm->findChild<QCheckBox*>(QStringLiteral("CheckBox_Audit"))->isChecked());
    verifyForm->close();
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
    QCOMPARE(w.Find<QMenu>(QStringLiteral("MI_Language"))->actions().first()->iconText(),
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

QTEST_MAIN(TestFormMainCommands)
#include "test_formmain_commands.moc"
