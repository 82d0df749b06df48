// The about box: version and date texts, and the identification copied by a right click.
#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "DialogChild.h"
#include "dialogs/FormAbout.h"
#include "util/Version.h"

class TestFormAbout : public QObject {
  Q_OBJECT

 private slots:
  // Runs before every test function and puts a marker on the clipboard, so each test can tell
  // whether a click copied anything.
  void init() { QGuiApplication::clipboard()->setText(QStringLiteral("untouched")); }

  void showsNameVersionAndDate() {
    TFormAbout form;
    QCOMPARE(form.windowTitle(), QStringLiteral("About"));
    QCOMPARE(Child<QLabel>(form, "Label_Title")->text(), QStringLiteral("Digrex"));
    QCOMPARE(Child<QLabel>(form, "Label_Version")->text(), QStringLiteral("Version: ") + GetVersionText());
    QCOMPARE(Child<QLabel>(form, "Label_Date")->text(), QStringLiteral("Date: 2016-12-04"));
    QVERIFY(!Child<QLabel>(form, "Image_Icon")->pixmap().isNull());
    // These controls are only checked to exist as widgets of any type.
    for (const char* name : {"Panel_Header", "Image_Icon", "Label_Title", "Label_Version", "Label_Date",
                             "Bevel_Header"})
      QVERIFY2(form.findChild<QWidget*>(QString::fromLatin1(name)) != nullptr, name);
  }

  void identificationOfThisBuild() {
    const TVersionNumbers v = GetVersionNumbers();
    // The identification is "Digrex ", the version text, and the date in parentheses.
    QCOMPARE(TFormAbout::BuildIdentification(), QStringLiteral("Digrex ") + GetVersionText() + " (2016-12-04)");
    if (v.Major == 3 && v.Minor == 3 && v.Release == 0 && v.Build == 0)
      QCOMPARE(TFormAbout::BuildIdentification(), QStringLiteral("Digrex 3.3 (2016-12-04)"));
  }

  void rightClickOnTheHeaderCopies() {
    TFormAbout form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // A left click must leave the marker on the clipboard; only the right click below copies.
    QTest::mouseClick(Child<QFrame>(form, "Panel_Header"), Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("untouched"));
    QTest::mouseClick(Child<QFrame>(form, "Panel_Header"), Qt::RightButton, {}, QPoint(5, 5));
    QCOMPARE(QGuiApplication::clipboard()->text(), TFormAbout::BuildIdentification());
  }

  void rightClickOnALabelOfTheHeaderCopiesToo() {
    TFormAbout form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // With no position given, the click lands in the middle of the label.
    QTest::mouseClick(Child<QLabel>(form, "Label_Version"), Qt::RightButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), TFormAbout::BuildIdentification());
  }

  void closeButtonCloses() {
    TFormAbout form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QPushButton* close = Child<QPushButton>(form, "BitBtn_Close");
    QCOMPARE(close->text(), QStringLiteral("Close"));
    QVERIFY(close->isVisible());
    close->click();
    QVERIFY(!form.isVisible());
  }

  void escapeCloses() {
    TFormAbout form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The key goes to the form itself, not to the close button.
    QTest::keyClick(&form, Qt::Key_Escape);
    QVERIFY(!form.isVisible());
  }
};

QTEST_MAIN(TestFormAbout)
#include "test_formabout.moc"
