// The verify window's audit of a folder: one file of each category through the
// real window, its filter, the report against digrexsum --audit, and Update
// List, answered through the message-box wrapper, after which a second audit
// finds only the changed file; a failed write leaves the list whole.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "DialogChild.h"
#include "dialogs/FormVerify.h"
#include "dialogs/VerifyTableModel.h"
#include "support/FullDisk.h"
#include "widgets/MessageBox.h"

namespace {

// Unlike the Write in test_formverify, this returns success instead of failing the test, so
// callers decide what to do. flush makes a short write show up here.
bool Write(const QString& path, const QByteArray& data) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.flush();
}

// Returns a marker that no list content here equals, so a comparison fails visibly when the file
// can't be read.
QByteArray Read(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// Hex in lower case, the form the list lines use.
QByteArray Sha256(const QByteArray& data) { return QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex(); }

// ok.txt as listed, changed.txt not, old.txt now at sub/new.txt, gone.txt
// nowhere, the listed "adir" a folder, fresh.txt not listed. Returns the list's path.
QString WriteAuditFixture(const QString& dir) {
  QDir(dir).mkpath(QStringLiteral("sub"));
  QDir(dir).mkpath(QStringLiteral("adir"));
  Write(dir + "/ok.txt", "same");
  Write(dir + "/changed.txt", "after");
  Write(dir + "/sub/new.txt", "moved");
  Write(dir + "/fresh.txt", "fresh");
  const QString list = dir + "/SHA256SUMS";
  // The adir line lists a digest of the string "adir", but the entry is a folder and is expected
  // to be Unreadable whatever digest it lists.
  Write(list, Sha256("same") + "  ok.txt\n" + Sha256("before") + "  changed.txt\n" + Sha256("moved") +
                  "  old.txt\n" + Sha256("gone") + "  gone.txt\n" + Sha256("adir") + "  adir\n");
  return list;
}

// Starts an audit and polls like WaitDone in test_formverify: up to 60 s, returning false if it is
// still running.
bool Audit(TFormVerify& form, const QString& list) {
  form.Audit(list);
  QElapsedTimer clock;
  clock.start();
  while (form.Running() && clock.elapsed() < 60000) QTest::qWait(10);
  return !form.Running();
}

TVerifyTableModel* Model(const QWidget& form) { return Child<TVerifyTableModel>(form, "VerifyTableModel"); }

}  // namespace

class TestFormVerifyAudit : public QObject {
  Q_OBJECT

 private slots:
  void auditFilterReportAndUpdate() {
    QTemporaryDir dir;
    const QString list = WriteAuditFixture(dir.path());
    TFormVerify form;
    form.show();
    QVERIFY(Audit(form, list));
    // Audit puts the window in audit mode and ticks its box to match.
    QVERIFY(form.Auditing());
    QVERIFY(Child<QCheckBox>(form, "CheckBox_Audit")->isChecked());

    struct TExpected {
      TVerifyStatus Status;
      const char* Name;  // as the name column shows it
    };
    // Entries that were read come in list order, adir included, then the moved, missing and new
    // rows; adir, listed last, comes third.
    const TExpected expected[] = {{TVerifyStatus::Ok, "ok.txt"},
                                  {TVerifyStatus::Failed, "changed.txt"},
                                  {TVerifyStatus::Unreadable, "adir"},
                                  {TVerifyStatus::Moved, "old.txt → sub/new.txt"},
                                  {TVerifyStatus::Missing, "gone.txt"},
                                  {TVerifyStatus::New, "fresh.txt"}};
    TVerifyTableModel* model = Model(form);
    QCOMPARE(model->rowCount(), int(std::size(expected)));
    for (int r = 0; r < model->rowCount(); ++r) {
      QCOMPARE(model->Row(r).Status, expected[r].Status);
      QCOMPARE(model->index(r, TVerifyTableModel::ColumnName).data().toString(), QString::fromUtf8(expected[r].Name));
    }
    QCOMPARE(model->index(3, TVerifyTableModel::ColumnStatus).data().toString(), QStringLiteral("moved"));
    QCOMPARE(model->index(5, TVerifyTableModel::ColumnStatus).data().toString(), QStringLiteral("new"));
    // moved and new are also told apart by colour.
    QVERIFY(model->index(3, TVerifyTableModel::ColumnStatus).data(Qt::ForegroundRole) !=
            model->index(5, TVerifyTableModel::ColumnStatus).data(Qt::ForegroundRole));
    QCOMPARE(Child<QLabel>(form, "Label_Summary")->text().section(QStringLiteral(" — "), 1),
             QStringLiteral("1 OK, 1 failed, 1 missing, 1 moved, 1 new, 1 unreadable, 0 not understood"));

    // Each category on its own, then back to every row.
    auto* filter = Child<QComboBox>(form, "ComboBox_Filter");
    // The filter's data for each category is the status as an int; here each category holds
    // exactly one row.
    for (const TExpected& e : expected) {
      filter->setCurrentIndex(filter->findData(int(e.Status)));
      QCOMPARE(model->rowCount(), 1);
      QCOMPARE(model->index(0, TVerifyTableModel::ColumnName).data().toString(), QString::fromUtf8(e.Name));
    }
    filter->setCurrentIndex(filter->findData(TVerifyTableModel::FilterAll));
    QCOMPARE(model->rowCount(), int(std::size(expected)));

#if !defined(__SANITIZE_THREAD__)  // see test_formverify: no child processes under ThreadSanitizer
    QProcess cli;
    cli.start(QStringLiteral(DIGREXSUM_PATH), {QStringLiteral("--audit"), list});
    QVERIFY(cli.waitForFinished(60000));
    const QString lines = QString::fromUtf8(cli.readAllStandardOutput());
    // One line per row, six in all.
    QCOMPARE(lines.count(u'\n'), 6);
    QCOMPARE(form.ReportText(), lines);
    QApplication::clipboard()->clear();
    Child<QPushButton>(form, "Button_CopyReport")->click();
    QCOMPARE(QApplication::clipboard()->text(), lines);
#endif

    // No writes nothing; Yes adds fresh.txt, renames old.txt and drops gone.txt.
    auto* update = Child<QPushButton>(form, "Button_UpdateList");
    QVERIFY(update->isVisible() && update->isEnabled());
    // Kept to show that answering No leaves the list byte for byte as it was.
    const QByteArray before = Read(list);
    {
      TMessageBoxCapture boxes(QMessageBox::No);
      update->click();
      QCOMPARE(boxes.Boxes.size(), size_t(1));
      QCOMPARE(boxes.Boxes[0].Kind, TMessageBoxKind::Confirmation);
      // The box's counts come from the audit: one new, one moved, one missing, and one changed
      // file that Update List does not rewrite.
      QVERIFY2(boxes.Boxes[0].Text.contains(
                   "1 new files will be added, 1 moved entries renamed and 1 missing entries dropped.") &&
                   boxes.Boxes[0].Text.contains("1 changed files keep their old digests"),
               qPrintable(boxes.Boxes[0].Text));
    }
    QCOMPARE(Read(list), before);
    {
      TMessageBoxCapture boxes(QMessageBox::Yes);
      update->click();
      QCOMPARE(boxes.Boxes.size(), size_t(1));
    }
    // After the write the button stays disabled until another audit.
    QVERIFY(!update->isEnabled());
    // changed.txt keeps its old digest, old.txt is renamed in place, gone.txt's line is dropped
    // and fresh.txt is appended last.
    QCOMPARE(Read(list), Sha256("same") + "  ok.txt\n" + Sha256("before") + "  changed.txt\n" + Sha256("moved") +
                             "  sub/new.txt\n" + Sha256("adir") + "  adir\n" + Sha256("fresh") + "  fresh.txt\n");

    // In the second audit ok.txt, sub/new.txt and fresh.txt match, changed.txt still fails and
    // adir is still unreadable: five rows, and Update List stays disabled.
    QVERIFY(Audit(form, list));
    QCOMPARE(model->Count(TVerifyStatus::Ok), 3);
    QCOMPARE(model->Count(TVerifyStatus::Failed), 1);
    QCOMPARE(model->Count(TVerifyStatus::Unreadable), 1);
    QCOMPARE(model->rowCount(), 5);
    QVERIFY(!update->isEnabled());
  }

  // Ticking the box audits the list shown; unticking verifies it again.
  void boxSwitchesTheListShown() {
    QTemporaryDir dir;
    const QString list = WriteAuditFixture(dir.path());
    TFormVerify form;
    form.Verify(list);
    QTRY_VERIFY_WITH_TIMEOUT(!form.Running(), 60000);
    QVERIFY(!form.Auditing());
    // Verify shows one row per list line, five here, and Update List is hidden outside audit mode.
    QCOMPARE(Model(form)->rowCount(), 5);
    QVERIFY(!Child<QPushButton>(form, "Button_UpdateList")->isVisibleTo(&form));
    Child<QCheckBox>(form, "CheckBox_Audit")->setChecked(true);
    QTRY_VERIFY_WITH_TIMEOUT(!form.Running(), 60000);
    QVERIFY(form.Auditing());
    // The audit adds the unlisted fresh.txt as a sixth row.
    QCOMPARE(Model(form)->rowCount(), 6);
  }

  // A list the window refuses gives its message and no rows, however many files its folder holds.
  void refusedListsSayWhy_data() {
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("message");
    QTest::newRow("no line understood") << "sums.md5" << "No properly formatted checksum lines were found";
    // "adir" is a folder the fixture makes, passed here as the list itself.
    QTest::newRow("a folder") << "adir" << "is not a checksum file but a folder";
  }
  void refusedListsSayWhy() {
    QFETCH(QString, list);
    QFETCH(QString, message);
    QTemporaryDir dir;
    // The fixture fills the folder with files an audit would otherwise report.
    WriteAuditFixture(dir.path());
    QVERIFY(Write(dir.filePath("sums.md5"), "this line is no checksum line\n"));
    TMessageBoxCapture boxes;
    TFormVerify form;
    QVERIFY(Audit(form, dir.filePath(list)));
    QCOMPARE(boxes.Boxes.size(), size_t(1));
    QVERIFY2(boxes.Boxes[0].Text.contains(message), qPrintable(boxes.Boxes[0].Text));
    // No row is checked and Update List stays disabled, as there is nothing to write.
    QCOMPARE(Model(form)->CheckedRows(), 0);
    QVERIFY(!Child<QPushButton>(form, "Button_UpdateList")->isEnabled());
  }

  void failedWriteKeepsTheList() {
    TFullDisk disk(64 * 1024);
    // If the full-disk mount could not be made, the test is skipped with its reason.
    if (!disk.Mounted()) QSKIP(qPrintable(disk.Why()));
    // The fixture goes in the folder of a path on that mount.
    const QString list = WriteAuditFixture(QFileInfo(disk.Path(QStringLiteral("x"))).absolutePath());
    TFormVerify form;
    QVERIFY(Audit(form, list));
    const QByteArray before = Read(list);
    // The disk is filled only after the audit, so only the update's write meets a full device.
    disk.Fill(0);
    TMessageBoxCapture boxes(QMessageBox::Yes);
    Child<QPushButton>(form, "Button_UpdateList")->click();
    // Two boxes appear: the confirmation answered Yes, then the error from the write.
    QCOMPARE(boxes.Boxes.size(), size_t(2));
    QCOMPARE(boxes.Boxes[1].Kind, TMessageBoxKind::Error);
    QVERIFY2(boxes.Boxes[1].Text.contains("was not updated") && boxes.Boxes[1].Text.contains("No space left on device"),
             qPrintable(boxes.Boxes[1].Text));
    QCOMPARE(Read(list), before);
    // The list is unchanged and the button stays enabled, so the update can be tried again.
    QVERIFY(Child<QPushButton>(form, "Button_UpdateList")->isEnabled());
  }
};

QTEST_MAIN(TestFormVerifyAudit)
#include "test_formverify_audit.moc"
