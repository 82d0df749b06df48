// The verify window's files: Save Report on a full disk keeps the old report
// whole, the save dialog's suggestion and suffix, and the open dialog's filter.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "dialogs/FormVerify.h"
#include "support/FullDisk.h"
#include "widgets/MessageBox.h"

namespace {

bool Write(const QString& path, const QByteArray& data) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.flush();
}

bool WaitDone(TFormVerify& form) {
  QElapsedTimer clock;
  clock.start();
  while (form.Running() && clock.elapsed() < 60000) QTest::qWait(10);
  return !form.Running();
}

}  // namespace

class TestFormVerifySave : public QObject {
  Q_OBJECT

 private slots:
  // A report of 1,000 long lines (about 75 KB) saved over an old one on a 64 KiB
  // disk: with no byte free, and with 20 KiB free, so that the save fails midway.
  void fullDiskKeepsTheOldReport_data() {
    QTest::addColumn<qint64>("free");
    QTest::newRow("before the first byte") << qint64(0);
    QTest::newRow("in the middle") << qint64(20 * 1024);
  }
  void fullDiskKeepsTheOldReport() {
    QFETCH(qint64, free);
    QTemporaryDir dir;
    QByteArray list;
    for (int i = 0; i < 1000; ++i)
      list += "d41d8cd98f00b204e9800998ecf8427e  a_file_whose_name_is_long_enough_to_fill_the_disk_" +
              QByteArray::number(i) + "\n";
    QVERIFY(Write(dir.filePath("list.md5"), list));
    TFormVerify form;
    form.Verify(dir.filePath("list.md5"));
    QVERIFY(WaitDone(form));
    QVERIFY(form.ReportText().size() > 64 * 1024);

    TFullDisk disk(64 * 1024);
    if (!disk.Mounted()) QSKIP(qPrintable(disk.Why()));
    const QString report = disk.Path("list.md5.report.txt");
    const QByteArray old = "old: OK\n";
    QVERIFY(Write(report, old));
    disk.Fill(free);

    TMessageBoxCapture boxes;
    QVERIFY(!form.SaveReport(report));
    QCOMPARE(boxes.Boxes.size(), size_t(1));
    QVERIFY2(boxes.Boxes[0].Text.contains("No space left on device"), qPrintable(boxes.Boxes[0].Text));
    QFile kept(report);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), old);
    QCOMPARE(disk.Names(), QStringList({"list.md5.report.txt"}));
  }

  // Proposed beside the list, named for it; a name typed without a suffix gets ".txt".
  void saveDialogSuggestsANameBesideTheList() {
    QTemporaryDir dir;
    QVERIFY(Write(dir.filePath("a"), "abc"));
    QVERIFY(Write(dir.filePath("SHA256SUMS"),
                  "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad  a\n"));
    TFormVerify form;
    form.show();
    form.Verify(dir.filePath("SHA256SUMS"));
    QVERIFY(WaitDone(form));
    QCOMPARE(TFormVerify::SuggestedReportPath(dir.filePath("SHA256SUMS")), dir.filePath("SHA256SUMS.report.txt"));

    QString title, suggested;
    QTimer::singleShot(0, this, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr) return;
      title = dialog->windowTitle();
      suggested = dialog->selectedFiles().value(0);
      dialog->selectFile(QStringLiteral("report1"));
      QMetaObject::invokeMethod(dialog, "accept");
    });
    form.findChild<QAction*>(QStringLiteral("ActionSaveReport"))->trigger();
    QCOMPARE(title, QStringLiteral("Save Report"));
    QCOMPARE(suggested, dir.filePath("SHA256SUMS.report.txt"));
    QFile saved(dir.filePath("report1.txt"));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), QByteArray("a: OK\n"));
  }

  // The usual list names, which have no suffix, show under the first filter.
  void openFilterShowsTheUsualListNames() {
    const QString filter = TFormVerify::OpenFilter();
    const QStringList entries = filter.split(QStringLiteral(";;"));
    QVERIFY(entries.last().startsWith("All files"));
    const QString first = entries.first();
    const QStringList patterns =
        first.mid(first.indexOf(u'(') + 1, first.lastIndexOf(u')') - first.indexOf(u'(') - 1).split(u' ');
    for (const char* name : {"SHA256SUMS", "MD5SUMS", "SHA1SUMS", "SHA512SUMS", "B2SUMS", "x.sha256", "x.md5",
                             "x.sfv", "x.md5sum", "x.sha1", "x.b3", "x.sha384"})
      QVERIFY2(QDir::match(patterns, QString::fromLatin1(name)), name);
    QVERIFY(!QDir::match(patterns, QStringLiteral("photo.jpg")));
  }
};

QTEST_MAIN(TestFormVerifySave)
#include "test_formverify_save.moc"
