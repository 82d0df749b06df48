// The verify window: statuses, counts and the report against digrexsum -c on a
// mixed list, lists it must refuse, entries that are no regular files, Skip,
// closing during a run, and a list dropped on the window.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <sys/stat.h>

#include "dialogs/FormVerify.h"
#include "dialogs/VerifyTableModel.h"
#include "widgets/MessageBox.h"

namespace {

// Writes data and fails the test if the file can't be opened or fully written. QVERIFY2 and
// QCOMPARE here return only from this helper, so the calling test goes on, already marked failed.
void Write(const QString& path, const QByteArray& data) {
  QFile file(path);
  QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
  QCOMPARE(file.write(data), data.size());
}

// A digest made of the given number of '0' digits. It is used where the test expects the listed
// digest not to match (b.txt) or where the entry is never read (sub).
QByteArray Zeros(int digits) { return QByteArray(digits, '0'); }

// Made on Windows: a byte-order mark, CR LF, a backslash in a name. The 32-digit
// line in a .txt list may be of five types; the others have a tag or one type.
void WriteMixedFixture(const QString& dir) {
  // The name sub is both a folder holding c.txt and, on the last list line, an entry; being a
  // folder, that entry is expected to be Unreadable.
  QDir(dir).mkpath(QStringLiteral("sub"));
  Write(dir + "/a.txt", "abc");
  Write(dir + "/b.txt", "abc");
  Write(dir + "/sub/c.txt", "abc");
  Write(dir + "/list.txt", "\xEF\xBB\xBF; made elsewhere\r\n"
                           "900150983cd24fb0d6963f7d28e17f72  a.txt\r\n"
                           "SHA1 (b.txt) = " + Zeros(40) + "\r\n"
                           "this line is no checksum line\r\n"
                           "sub\\c.txt 352441C2\r\n"
                           "d41d8cd98f00b204e9800998ecf8427e  gone.txt\r\n"
                           "SHA256 (sub) = " + Zeros(64) + "\r\n");
}

// Polls every 10 ms for at most 60 s. qWait keeps the event loop turning so the run's results
// reach the window. Returns false if the run is still going, so QVERIFY fails instead of hanging.
bool WaitDone(TFormVerify& form) {
  QElapsedTimer clock;
  clock.start();
  while (form.Running() && clock.elapsed() < 60000) QTest::qWait(10);
  return !form.Running();
}

// Runs digrexsum -c on the list plus any options and returns its standard output only. On a 60 s
// timeout it returns a message no report can equal, and exitCode is left as the caller set it.
QString DigrexsumStdout(const QString& list, int& exitCode, const QStringList& options = {}) {
  // An empty folder: names the list gives are not found where digrexsum runs, whatever
  // the machine's temporary folder holds.
  const QTemporaryDir empty;
  QProcess process;
  process.setWorkingDirectory(empty.path());
  process.start(QStringLiteral(DIGREXSUM_PATH), QStringList{QStringLiteral("-c"), list} + options);
  if (!process.waitForFinished(60000)) return QStringLiteral("digrexsum did not finish");
  exitCode = process.exitCode();
  return QString::fromUtf8(process.readAllStandardOutput());
}

// Looks a child up by object name. qFatal ends the whole run when the name is missing, so the test
// never dereferences null.
template <class T>
T* Child(const QWidget& form, const char* name) {
  T* child = form.findChild<T*>(QString::fromLatin1(name));
  if (child == nullptr) qFatal("the verify window has no %s", name);
  return child;
}

TVerifyTableModel* Model(const QWidget& form) { return Child<TVerifyTableModel>(form, "VerifyTableModel"); }

}  // namespace

class TestFormVerify : public QObject {
  Q_OBJECT

 private slots:
  void mixedListMatchesDigrexsum() {
    QTemporaryDir dir;
    WriteMixedFixture(dir.path());
    const QString list = dir.path() + "/list.txt";
    TMessageBoxCapture boxes;
    TFormVerify form;
    form.show();
    // Verify starts the run and returns; WaitDone waits it out.
    form.Verify(list);
    QVERIFY(WaitDone(form));
    // No message box appears: a list with bad lines and failures is still shown in the table, not
    // refused.
    QVERIFY(boxes.Boxes.empty());
    QCOMPARE(form.windowTitle(), QStringLiteral("Verify list.txt"));

    struct TExpected {
      int Line;
      TVerifyStatus Status;
      const char* Name;
      const char* Type;
    };
    // Rows follow the list's line numbers. a.txt narrows to MD5 once its content matched, while
    // gone.txt, never read, keeps every 32-digit type its line could be.
    const TExpected expected[] = {{2, TVerifyStatus::Ok, "a.txt", "MD5"},
                                  {3, TVerifyStatus::Failed, "b.txt", "SHA1"},
                                  {4, TVerifyStatus::NotUnderstood, "this line is no checksum line", ""},
                                  {5, TVerifyStatus::Ok, "sub\\c.txt", "CRC32"},
                                  {6, TVerifyStatus::Missing, "gone.txt", "MD2/MD4/MD5/RipeMD128/ED2K/XXH128"},
                                  {7, TVerifyStatus::Unreadable, "sub", "SHA256"}};
    TVerifyTableModel* model = Model(form);
    QCOMPARE(model->rowCount(), int(std::size(expected)));
    for (int r = 0; r < model->rowCount(); ++r) {
      const TExpected& e = expected[r];
      QCOMPARE(model->Row(r).LineNumber, e.Line);
      QCOMPARE(model->Row(r).Status, e.Status);
      QCOMPARE(model->index(r, TVerifyTableModel::ColumnName).data().toString(), QString::fromUtf8(e.Name));
      QCOMPARE(model->index(r, TVerifyTableModel::ColumnType).data().toString(), QString::fromLatin1(e.Type));
      // Every status, NotUnderstood included, carries an icon.
      QVERIFY(model->index(r, TVerifyTableModel::ColumnStatus).data(Qt::DecorationRole).value<QIcon>().isNull() ==
              false);
    }
    QCOMPARE(model->index(0, TVerifyTableModel::ColumnComputed).data().toString(),
             QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
    // For the Failed SHA1 row the computed column holds the digest of b.txt's content, which
    // differs from the forty zeros listed.
    QCOMPARE(model->index(1, TVerifyTableModel::ColumnComputed).data().toString(),
             QStringLiteral("a9993e364706816aba3e25717850c26c9cd0d89d"));
    // Ok and Failed are told apart by colour as well as by icon.
    QVERIFY(model->index(0, TVerifyTableModel::ColumnStatus).data(Qt::ForegroundRole).value<QColor>() !=
            model->index(1, TVerifyTableModel::ColumnStatus).data(Qt::ForegroundRole).value<QColor>());
    // Only the part after the first " — " is compared, so the lead-in before it can change without
    // breaking this check.
    QCOMPARE(Child<QLabel>(form, "Label_Summary")->text().section(QStringLiteral(" — "), 1),
             QStringLiteral("2 OK, 1 failed, 1 missing, 1 unreadable, 1 not understood"));
    // Sizes and time are set apart as left-to-right runs, so that "3 B of 9 B"
    // keeps its order inside a right-to-left sentence; no time is left once done.
    const QString progress = Child<QLabel>(form, "Label_Progress")->text();
    QVERIFY2(progress.startsWith("Finished: ") && !progress.contains("left"), qPrintable(progress));
    // There are three opening and three closing isolates, so every run the label sets apart is
    // closed again.
    QCOMPARE(progress.count(QChar(0x2066)), 3);
    QCOMPARE(progress.count(QChar(0x2069)), 3);

#if defined(__SANITIZE_THREAD__)
    // QProcess starts children with a vfork-like clone, after which ThreadSanitizer takes
    // this process, which has threads, for a forked child and stops it at its next thread.
    QSKIP("digrexsum is not started from a process under ThreadSanitizer");
#endif
    int exitCode = -1;
    const QString cli = DigrexsumStdout(list, exitCode);
    // digrexsum exits with 1 here, as lines of this list fail.
    QCOMPARE(exitCode, 1);
    QCOMPARE(form.ReportText(), cli);
    // Six rows give five lines: the row not understood adds no line, neither to digrexsum's output
    // nor to the window's report.
    QCOMPARE(cli.count(u'\n'), 5);

    // The clipboard is cleared first so text left on it earlier can't pass the comparison.
    QApplication::clipboard()->clear();
    QAction* copy = form.findChild<QAction*>(QStringLiteral("ActionCopyReport"));
    QVERIFY(copy != nullptr);
    QCOMPARE(copy->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+C")));
    copy->trigger();
    QCOMPARE(QApplication::clipboard()->text(), cli);

    const QString saved = dir.path() + "/report.txt";
    QVERIFY(form.SaveReport(saved));
    QFile file(saved);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The saved file holds the same text as the report, read back as UTF-8.
    QCOMPARE(QString::fromUtf8(file.readAll()), cli);
    // A folder that does not exist makes SaveReport fail. The box count then goes from none to
    // one, the error for that save.
    QVERIFY(!form.SaveReport(dir.path() + "/no/such/folder/report.txt"));
    QCOMPARE(boxes.Boxes.size(), size_t(1));

    // With failures only, the report is what is shown: digrexsum -c --quiet's lines.
    auto* filter = Child<QComboBox>(form, "ComboBox_Filter");
    filter->setCurrentIndex(filter->findData(TVerifyTableModel::FilterFailures));
    QCOMPARE(Child<QTableView>(form, "Table_Files")->model()->rowCount(), 4);
    QCOMPARE(model->index(0, TVerifyTableModel::ColumnLine).data().toInt(), 3);
    QCOMPARE(model->index(3, TVerifyTableModel::ColumnLine).data().toInt(), 7);
    const QString quiet = DigrexsumStdout(list, exitCode, {QStringLiteral("--quiet")});
    // Three lines come from four rows: as before, the row not understood writes none.
    QCOMPARE(quiet.count(u'\n'), 3);
    QCOMPARE(form.ReportText(), quiet);
    copy->trigger();
    QCOMPARE(QApplication::clipboard()->text(), quiet);
    filter->setCurrentIndex(filter->findData(TVerifyTableModel::FilterAll));
    // Going back to every row restores the six rows and the full report.
    QCOMPARE(Child<QTableView>(form, "Table_Files")->model()->rowCount(), 6);
    QCOMPARE(form.ReportText(), cli);
  }

  // A tag line of a type no table here knows names that type, as digrexsum -w does.
  void unknownTypeIsNamed() {
    QTemporaryDir dir;
    Write(dir.path() + "/a.txt", "abc");
    // The SM3 line is not understood, yet the MD5 line after it is still checked and found Ok, so
    // one unknown type does not end the run.
    Write(dir.path() + "/list", "SM3 (a.txt) = " + Zeros(64) + "\nMD5 (a.txt) = 900150983cd24fb0d6963f7d28e17f72\n");
    TFormVerify form;
    form.Verify(dir.path() + "/list");
    QVERIFY(WaitDone(form));
    TVerifyTableModel* model = Model(form);
    QCOMPARE(model->rowCount(), 2);
    QCOMPARE(model->Row(0).Status, TVerifyStatus::NotUnderstood);
    QCOMPARE(model->index(0, TVerifyTableModel::ColumnStatus).data().toString(),
             QStringLiteral("not understood: unknown digest type \"SM3\""));
    QCOMPARE(model->Row(1).Status, TVerifyStatus::Ok);
  }

  void refusedListsSayWhy_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    // Each data row names how the list is made below and a piece of text that both the error box
    // and the summary must contain.
    QTest::newRow("binary") << "binary" << "holds binary data";
    QTest::newRow("empty") << "empty" << "is empty";
    QTest::newRow("blank lines only") << "blank" << "is empty";
    QTest::newRow("no line understood") << "prose" << "No properly formatted checksum lines";
    QTest::newRow("100 MB") << "huge" << "is too large";
    QTest::newRow("folder gone") << "gone" << "No such file or directory";
    QTest::newRow("a folder") << "folder" << "not a checksum file";
    QTest::newRow("a FIFO") << "fifo" << "not a checksum file";
  }
  void refusedListsSayWhy() {
    QFETCH(QString, kind);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QString list = dir.path() + "/list.md5";
    // Twenty bytes with zero bytes among them, repeated 50 times into a 1000-byte file.
    if (kind == "binary") Write(list, QByteArray("\x7f" "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\x03\0>\0", 20).repeated(50));
    if (kind == "empty") Write(list, {});
    if (kind == "blank") Write(list, "\r\n\n   \n");
    if (kind == "prose") Write(list, "Dear reader,\nthis is a letter.\n");
    if (kind == "huge") {
      QFile file(list);
      // resize makes a file of 100,000,000 bytes without writing them.
      QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(100 * 1000 * 1000));
    }
    // The path lies in a folder that is never made.
    if (kind == "gone") list = dir.path() + "/vanished/list.md5";
    if (kind == "folder") QVERIFY(QDir(dir.path()).mkdir("list.md5"));
    // A FIFO with no writer. If the window opened and read it, the run would block and WaitDone
    // would fail after 60 s.
    if (kind == "fifo") QCOMPARE(::mkfifo(QFile::encodeName(list).constData(), 0600), 0);

    TMessageBoxCapture boxes;
    TFormVerify form;
    form.Verify(list);
    QVERIFY(WaitDone(form));
    // There is exactly one box, an error, and no rows: a refused list is not checked at all.
    QCOMPARE(boxes.Boxes.size(), size_t(1));
    QVERIFY2(boxes.Boxes[0].Text.contains(message), qPrintable(boxes.Boxes[0].Text));
    QCOMPARE(boxes.Boxes[0].Kind, TMessageBoxKind::Error);
    QCOMPARE(Model(form)->rowCount(), 0);
    QVERIFY(Child<QLabel>(form, "Label_Summary")->text().contains(message));
  }

  // A FIFO or device would block or never end; they are named, not read.
  void entriesThatAreNoRegularFilesAreUnreadable() {
    QTemporaryDir dir;
    // Three entries that a plain read could not finish or could not take: a FIFO, a device given
    // by an absolute path outside the folder, and a folder.
    QCOMPARE(::mkfifo(QFile::encodeName(dir.path() + "/pipe").constData(), 0600), 0);
    QVERIFY(QDir(dir.path()).mkdir("folder"));
    Write(dir.path() + "/list.md5", "d41d8cd98f00b204e9800998ecf8427e  pipe\n"
                                    "d41d8cd98f00b204e9800998ecf8427e  /dev/zero\n"
                                    "d41d8cd98f00b204e9800998ecf8427e  folder\n");
    TMessageBoxCapture boxes;
    TFormVerify form;
    form.Verify(dir.path() + "/list.md5");
    QVERIFY(WaitDone(form));
    QCOMPARE(Model(form)->rowCount(), 3);
    for (int r = 0; r < 3; ++r) {
      QCOMPARE(Model(form)->Row(r).Status, TVerifyStatus::Unreadable);
      // Each Unreadable row still carries a detail, while its report line is the same fixed
      // verdict for all three.
      QVERIFY(!Model(form)->Row(r).Detail.isEmpty());
    }
    QCOMPARE(form.ReportText(), QStringLiteral("pipe: FAILED open or read\n/dev/zero: FAILED open or read\n"
                                               "folder: FAILED open or read\n"));
  }

  // MD2 reads about 10 MB/s: a 200 MB file is still being read when Skip, Cancel
  // or Escape come, whatever the host. The file being read stays as a row of its
  // own, counted and in the report, and the progress line tells what happened.
  void skipAndCancelKeepEveryRow_data() {
    QTest::addColumn<QString>("stop");
    QTest::newRow("Cancel") << "Cancel";
    QTest::newRow("Escape closes the window") << "Escape";
  }
  void skipAndCancelKeepEveryRow() {
    QFETCH(QString, stop);
    QTemporaryDir dir;
    {
      QFile big(dir.path() + "/big");
      // 200,000,000 bytes are made by resize; at the MD2 rate above that is about 20 s, far longer
      // than the steps below take.
      QVERIFY(big.open(QIODevice::WriteOnly) && big.resize(200 * 1000 * 1000));
    }
    Write(dir.path() + "/small", "abc");
    // The list is big, small, then big again. The first big is skipped, small is checked, and the
    // second big is being read when the run is stopped.
    Write(dir.path() + "/list.txt", "MD2 (big) = " + Zeros(32) + "\nMD2 (small) = da853b0d3f88d99b30283a69e6ded6bb\n" +
                                        "MD2 (big) = " + Zeros(32) + "\n");
    TFormVerify form;
    form.show();
    // The window must be exposed for the Escape key below to reach it.
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.Verify(dir.path() + "/list.txt");
    TVerifyTableModel* model = Model(form);
    // Rows are appended as each file is reached, so a single row whose status starts with
    // "checking" means the first big file is being read.
    QTRY_VERIFY(model->rowCount() == 1 &&
                model->index(0, TVerifyTableModel::ColumnStatus).data().toString().startsWith("checking"));
    // The row being read shows what it is checked against, aligned as the others.
    QCOMPARE(model->index(0, TVerifyTableModel::ColumnType).data().toString(), QStringLiteral("MD2"));
    QCOMPARE(model->index(0, TVerifyTableModel::ColumnExpected).data().toString(), QString::fromLatin1(Zeros(32)));
    QCOMPARE(model->index(0, TVerifyTableModel::ColumnLine).data(Qt::TextAlignmentRole).value<Qt::Alignment>(),
             Qt::AlignRight | Qt::AlignVCenter);
    QVERIFY2(Child<QLabel>(form, "Label_Summary")->text().startsWith("Checking the listed files"),
             qPrintable(Child<QLabel>(form, "Label_Summary")->text()));
    QVERIFY(Child<QPushButton>(form, "Button_Skip")->isEnabled());
    Child<QPushButton>(form, "Button_Skip")->click();
    // Skip moves on to small; both the skipped row and small's Ok row count as checked.
    QTRY_VERIFY(model->CheckedRows() >= 2);
    QCOMPARE(model->Row(0).Status, TVerifyStatus::Skipped);
    QCOMPARE(model->Row(1).Status, TVerifyStatus::Ok);
    QTRY_VERIFY(model->rowCount() == 3);  // the second big file is being read
    if (stop == "Cancel")
      Child<QPushButton>(form, "Button_Cancel")->click();
    else
      QTest::keyClick(Child<QTableView>(form, "Table_Files"), Qt::Key_Escape);
    QVERIFY(WaitDone(form));
    // Escape closes the window while Cancel leaves it open; either way the run ends.
    QCOMPARE(form.isVisible(), stop == "Cancel");
    // The cancelled row counts as checked, so all three rows stay in the table and in the report.
    QCOMPARE(model->CheckedRows(), 3);
    QCOMPARE(model->rowCount(), 3);
    QCOMPARE(model->Row(2).Status, TVerifyStatus::Cancelled);
    QCOMPARE(model->index(2, TVerifyTableModel::ColumnStatus).data().toString(), QStringLiteral("cancelled"));
    QCOMPARE(form.ReportText(), QStringLiteral("big: SKIPPED\nsmall: OK\nbig: CANCELLED\n"));
    const QString summary = Child<QLabel>(form, "Label_Summary")->text();
    QVERIFY2(summary.startsWith("Cancelled") && summary.endsWith(", 1 skipped, 1 cancelled"), qPrintable(summary));
    const QString progress = Child<QLabel>(form, "Label_Progress")->text();
    QVERIFY2(progress.startsWith("Cancelled: ") && !progress.contains("left"), qPrintable(progress));
    // With nothing running, Cancel is disabled.
    QVERIFY(!Child<QPushButton>(form, "Button_Cancel")->isEnabled());
  }

  void droppedListIsVerified() {
    QTemporaryDir dir;
    Write(dir.path() + "/a", "abc");
    Write(dir.path() + "/sums.md5", "900150983cd24fb0d6963f7d28e17f72  a\n");
    TFormVerify form;
    form.show();
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(dir.path() + "/sums.md5")});
    // The drag must be accepted on entry, since a real drag is only dropped where it was accepted.
    // The drop then verifies the dropped list.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &drop);
    QVERIFY(WaitDone(form));
    // The title takes the dropped file's name, as it does for a list passed to Verify.
    QCOMPARE(form.windowTitle(), QStringLiteral("Verify sums.md5"));
    QCOMPARE(form.ReportText(), QStringLiteral("a: OK\n"));
  }
};

QTEST_MAIN(TestFormVerify)
#include "test_formverify.moc"
