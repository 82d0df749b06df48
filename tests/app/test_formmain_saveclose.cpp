// The main window's Save Log as the user runs it, and closing the window while a verify
// window is still checking.
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "AppTestSupport.h"
#include "dialogs/FormVerify.h"
#include "widgets/MessageBox.h"

class TestFormMainSaveClose : public QObject {
  Q_OBJECT

 private slots:
  void init() { SharedFileQueue.Clear(); }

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
