// The main window's Save Log as the user runs it, and closing the window while a verify
// window is still checking.
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "AppTestSupport.h"
#include "dialogs/FormSaveLog.h"
#include "dialogs/FormVerify.h"
#include "checksums/VerificationWriter.h"
#include "widgets/MessageBox.h"

class TestFormMainSaveClose : public QObject {
  Q_OBJECT

 private slots:
  void init() { SharedFileQueue.Clear(); }

  // Cancelled and failed files have no digest: their records get no line, and the
  // messages list says how many were left out.
  void saveLogSaysHowManyFilesWereLeftOut() {
    TTestWindow w({}, false);
    TFormMain& f = *w.form;
    auto* saveLog = new TFormSaveLog(w.settings, &f);
    TFormMain::TForms forms;
    forms.LogViewer = w.logViewer;
    forms.SaveLog = saveLog;
    f.AttachForms(forms);
    const auto finished = FinishedRecord(QStringLiteral("/data/abc.txt"), QStringLiteral("900150983cd24fb0d6963f7d28e17f72"),
                                         QStringLiteral("352441C2"));
    const auto crcOnly = FinishedRecord(QStringLiteral("/data/crc.txt"), QString(), QStringLiteral("352441C2"));
    const auto cancelled = std::make_shared<THashFile>(QStringLiteral("/data/big.iso"));
    for (const auto& record : {finished, crcOnly, cancelled}) w.Post(weFileStarted, record);
    w.Post(weFileFinished, finished);
    w.Post(weFileFinished, crcOnly);
    w.Post(weFileSkipped, QStringLiteral("/data/big.iso"));
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("log.md5"));
    const int messages = w.Messages()->Count();
    // The user picks a sum file of MD5 digests with full paths and saves.
    QTimer::singleShot(0, saveLog, [saveLog, target] {
      auto* format = saveLog->findChild<QComboBox*>(QStringLiteral("ComboBox_FileFormat"));
      format->setCurrentIndex(format->findData(int(vfSUM)));
      auto* type = saveLog->findChild<QComboBox*>(QStringLiteral("ComboBox_HashType"));
      type->setCurrentIndex(type->findData(int(htMD5)));
      saveLog->findChild<QRadioButton*>(QStringLiteral("RadioButton_UseFilePath"))->setChecked(true);
      saveLog->findChild<QLineEdit*>(QStringLiteral("Edit_TargetPath"))->setText(target);
      saveLog->findChild<QPushButton*>(QStringLiteral("BitBtn_Save"))->click();
    });
    w.Action("ActionSaveLog")->trigger();
    QFile log(target);
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = log.readAll().split('\n');
    QCOMPARE(lines.size(), 3);  // the header, one file, and the empty rest after the last line end
    QCOMPARE(lines[1], QByteArray("900150983cd24fb0d6963f7d28e17f72  /data/abc.txt\r"));
    QCOMPARE(w.StatusText(5), QStringLiteral("Log file saved"));
    QCOMPARE(w.Messages()->Count(), messages + 1);
    QVERIFY2(w.Messages()->Text(messages).endsWith(QStringLiteral("Files without a MD5 digest, left out of the log: 2")),
             qPrintable(w.Messages()->Text(messages)));
    QCOMPARE(w.Messages()->Kind(messages), mkWarning);
  }

  // Closing while a list is verified asks first; No keeps the window, Yes closes it.
  // Once the run is over, the window closes without a question.
  void closingWhileAListIsVerifiedAsksFirst() {
    TTestWindow w({}, false);
    TFormMain& f = *w.form;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QTemporaryDir dir;
    QFile big(dir.filePath(QStringLiteral("big")));
    QVERIFY(big.open(QIODevice::WriteOnly) && big.resize(2000LL * 1000 * 1000));  // sparse; MD2 takes minutes
    big.close();
    WriteFile(dir.filePath(QStringLiteral("sums.txt")), "MD2 (big) = 00000000000000000000000000000000\n");
    f.VerifyChecksumFiles({dir.filePath(QStringLiteral("sums.txt"))});
    auto* verify = f.findChild<TFormVerify*>();
    QVERIFY(verify != nullptr);
    QTRY_VERIFY(verify->Running());
    {
      TMessageBoxCapture boxes(QMessageBox::No);
      QVERIFY(!f.close());
      QCOMPARE(boxes.Boxes.size(), size_t(1));
      QCOMPARE(boxes.Boxes[0].Kind, TMessageBoxKind::Confirmation);
      QVERIFY(boxes.Boxes[0].Buttons.testFlag(QMessageBox::Yes) && boxes.Boxes[0].Buttons.testFlag(QMessageBox::No));
      QVERIFY(f.isVisible());
      QVERIFY(verify->Running());
    }
    {
      TMessageBoxCapture boxes(QMessageBox::Yes);
      QVERIFY(f.close());
      QCOMPARE(boxes.Boxes.size(), size_t(1));
    }
    verify->close();  // its run ends with it
    QTRY_VERIFY(f.findChild<TFormVerify*>() == nullptr || !f.findChild<TFormVerify*>()->Running());
    f.show();
    TMessageBoxCapture none;
    QVERIFY(f.close());
    QCOMPARE(none.Boxes.size(), size_t(0));
  }
};

QTEST_MAIN(TestFormMainSaveClose)
#include "test_formmain_saveclose.moc"
