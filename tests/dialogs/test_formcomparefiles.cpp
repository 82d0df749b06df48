// The compare-files window: the report text, the pictures and the result.
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>

#include "DialogChild.h"
#include "dialogs/FormCompareFiles.h"
#include "dialogs/MatchPictures.h"
#include "engine/HashFile.h"

namespace {

using TDigests = QList<QPair<int, QString>>;

// The record's digests are set in list order through SetHash. A type given twice keeps whatever
// SetHash does with the second value.
THashFile Record(const QString& name, const TDigests& digests) {
  THashFile record(name);
  for (const auto& [type, text] : digests) record.Hashes.SetHash(type, text);
  return record;
}

// Digests of "abc" and of the empty input, as the digesters write them.
const QString CrcAbc = QStringLiteral("352441C2");
// These are lowercase hex strings of 32 and 40 characters. CrcAbc is uppercase with 8 characters.
const QString Md5Abc = QStringLiteral("900150983cd24fb0d6963f7d28e17f72");
const QString Md5Empty = QStringLiteral("d41d8cd98f00b204e9800998ecf8427e");
const QString Sha1Abc = QStringLiteral("a9993e364706816aba3e25717850c26c9cd0d89d");
const QString Sha1Empty = QStringLiteral("da39a3ee5e6b4b0d3255bfef95601890afd80709");

}  // namespace

class TestFormCompareFiles : public QObject {
  Q_OBJECT

 private slots:
  // Each row gives the digests of file A and file B, the expected return value, and the report
  // line by line. Joined with "\n", the report must equal the memo text exactly.
  void reports_data() {
    QTest::addColumn<TDigests>("a");
    QTest::addColumn<TDigests>("b");
    QTest::addColumn<bool>("match");
    QTest::addColumn<QStringList>("report");

    // Only types both files have are counted: two here, CRC32 matching and MD5 differing. A
    // mismatch shows A's digest, then B's.
    QTest::newRow("one matches, one differs")
        << TDigests{{htCRC32, CrcAbc}, {htMD5, Md5Abc}} << TDigests{{htCRC32, CrcAbc}, {htMD5, Md5Empty}} << false
        << QStringList{"Result: 1 out of 2 available hashes matched.",
                       "",
                       "Matching: CRC32",
                       "* CRC32: 352441C2",
                       "",
                       "Not matching: MD5",
                       "* MD5: " + Md5Abc,
                       "* MD5: " + Md5Empty};
    // With no type in common, the count is 0 of 0 and the report is the result line alone. An
    // empty comparison returns false, not true.
    QTest::newRow("nothing in common")
        << TDigests{{htCRC32, CrcAbc}} << TDigests{{htMD5, Md5Abc}} << false
        << QStringList{"Result: 0 out of 0 available hashes matched."};
    QTest::newRow("neither has digests")
        << TDigests{} << TDigests{} << false << QStringList{"Result: 0 out of 0 available hashes matched."};
    // Letter case does not count; a type only one file has is left out; A's digest is shown.
    QTest::newRow("all common types match")
        << TDigests{{htMD5, Md5Abc}, {htSHA1, Sha1Abc}, {htED2K, Md5Abc}}
        << TDigests{{htCRC32, CrcAbc}, {htMD5, Md5Abc.toUpper()}, {htSHA1, Sha1Abc}} << true
        << QStringList{"Result: 2 out of 2 available hashes matched.", "", "Matching: MD5,SHA1", "* MD5: " + Md5Abc,
                       "* SHA1: " + Sha1Abc};
    QTest::newRow("two differ")
        << TDigests{{htMD5, Md5Abc}, {htSHA1, Sha1Abc}} << TDigests{{htMD5, Md5Empty}, {htSHA1, Sha1Empty}} << false
        << QStringList{"Result: 0 out of 2 available hashes matched.",
                       "",
                       "Not matching: MD5,SHA1",
                       "* MD5: " + Md5Abc,
                       "* MD5: " + Md5Empty,
                       "* SHA1: " + Sha1Abc,
                       "* SHA1: " + Sha1Empty};
  }

  void reports() {
    QFETCH(TDigests, a);
    QFETCH(TDigests, b);
    QFETCH(bool, match);
    QFETCH(QStringList, report);
    // The names contain a space and a subfolder, and must appear unchanged in the two edit boxes.
    const THashFile fileA = Record(QStringLiteral("/data/a b.txt"), a);
    const THashFile fileB = Record(QStringLiteral("/data/old/b.txt"), b);

    TFormCompareFiles form;
    // CompareFiles both shows the window and returns the verdict. The picture checks below depend
    // on it having made the form visible.
    QCOMPARE(form.CompareFiles(fileA, fileB), match);
    QVERIFY(form.isVisible());
    QCOMPARE(Child<QPlainTextEdit>(form, "Memo_Notes")->toPlainText(), report.join(QLatin1Char('\n')));
    QCOMPARE(Child<QLineEdit>(form, "Edit_FileA")->text(), fileA.FileName);
    QCOMPARE(Child<QLineEdit>(form, "Edit_FileB")->text(), fileB.FileName);
    // Exactly one picture is visible, chosen by the returned verdict.
    QCOMPARE(Child<QLabel>(form, "Image_Good")->isVisible(), match);
    QCOMPARE(Child<QLabel>(form, "Image_Bad")->isVisible(), !match);
  }

  void allTenTypesMatching() {
    THashFile a(QStringLiteral("/x/one"));
    THashFile b(QStringLiteral("/x/two"));
    // The Matching line expects this fixed order, so the loop's EveryHashType order must list the
    // types the same way.
    QStringList expected{"Result: 10 out of 10 available hashes matched.", "",
                         "Matching: CRC32,MD2,MD4,MD5,SHA1,SHA256,SHA512,RipeMD128,RipeMD160,ED2K"};
    for (THashType type : EveryHashType()) {
      // type * 1111 turns each type number into its own made-up digest text. Identical text on
      // both sides makes every type match.
      const QString digest = QString::number(type * 1111);
      a.Hashes.SetHash(type, digest);
      b.Hashes.SetHash(type, digest);
      expected << QStringLiteral("* ") + HashTypeToName(type) + QStringLiteral(": ") + digest;
    }
    bool match = false;
    // ReportLines is static and returns the verdict through its out parameter, so the report is
    // checked without a window.
    QCOMPARE(TFormCompareFiles::ReportLines(a.Hashes, b.Hashes, match), expected);
    QVERIFY(match);
  }

  void laterComparisonReplacesEverything() {
    TFormCompareFiles form;
    form.CompareFiles(Record("/a", {{htMD5, Md5Abc}}), Record("/b", {{htMD5, Md5Abc}}));
    // The second comparison mismatches. Its result, file names, text and picture must all replace
    // those of the first.
    QVERIFY(!form.CompareFiles(Record("/c", {{htMD5, Md5Abc}}), Record("/d", {{htMD5, Md5Empty}})));
    QCOMPARE(Child<QLineEdit>(form, "Edit_FileA")->text(), QStringLiteral("/c"));
    // No line from the earlier matching report survives.
    QVERIFY(!Child<QPlainTextEdit>(form, "Memo_Notes")->toPlainText().contains(QStringLiteral("Matching:")));
    QVERIFY(Child<QLabel>(form, "Image_Bad")->isVisible());
  }

  // The report box shows every line whole, read left to right or right to left: it
  // grows to the longest line, and wraps only a report wider than the screen.
  void reportIsNeverCutAtEitherSide_data() {
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<TDigests>("b");
    // Only rows whose report fits any screen are expected to stay unwrapped. The SHA512 rows may
    // wrap on a narrow screen.
    QTest::addColumn<bool>("unwrapped");  // fits any screen
    const TDigests shortDigests{{htCRC32, CrcAbc}, {htMD5, Md5Empty}};
    QTest::newRow("left to right, short digests") << Qt::LeftToRight << shortDigests << true;
    QTest::newRow("right to left, short digests") << Qt::RightToLeft << shortDigests << true;
    // The SHA512 row and the uppercase RIPEMD-160 row give the widest report lines.
    const TDigests sha512{{htSHA512, QString(128, QLatin1Char('F'))}, {htRipeMD160, Sha1Empty.toUpper()}};
    QTest::newRow("left to right, SHA512") << Qt::LeftToRight << sha512 << false;
    QTest::newRow("right to left, SHA512") << Qt::RightToLeft << sha512 << false;
  }
  void reportIsNeverCutAtEitherSide() {
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(TDigests, b);
    QFETCH(bool, unwrapped);
    TDigests a;
    // A gets B's digests with every 'F' turned to '0'. The short digests have no uppercase F, so
    // both pairs match. The 128-'F' digest becomes 128 '0's, and "DA39...AFD80709" loses its F's,
    // so the long rows differ and print both digests.
    for (const auto& [type, digest] : b) a.append({type, QString(digest).replace(QLatin1Char('F'), QLatin1Char('0'))});
    TFormCompareFiles form;
    form.setLayoutDirection(direction);
    form.CompareFiles(Record("/a", a), Record("/b", b));
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QPlainTextEdit* memo = Child<QPlainTextEdit>(form, "Memo_Notes");
    // A scroll bar maximum of 0 means nothing is hidden off either side or below.
    QCOMPARE(memo->horizontalScrollBar()->maximum(), 0);
    QCOMPARE(memo->verticalScrollBar()->maximum(), 0);
    // Every character of every line lies inside the box's visible area.
    const QRect visible = memo->viewport()->rect();
    for (QTextBlock block = memo->document()->begin(); block.isValid(); block = block.next()) {
      QTextCursor cursor(block);
      // block.length() counts the block separator, so i runs one past the last character and the
      // caret after the line's end is checked too.
      for (int i = 0; i <= block.length() - 1; ++i) {
        cursor.setPosition(block.position() + i);
        const QRect caret = memo->cursorRect(cursor);
        // Checking the caret centre catches text clipped at either edge, whether the line runs
        // left to right or right to left.
        QVERIFY2(visible.contains(caret.center()), qPrintable(block.text() + QStringLiteral(" at %1").arg(i)));
      }
    }
    if (unwrapped) QCOMPARE(memo->lineWrapMode(), QPlainTextEdit::NoWrap);
  }

  // Opened near the right edge, the window that grows to a wide report keeps all of
  // itself, and its close button, on the screen.
  void staysOnTheScreenAsItGrows() {
    // The available geometry excludes panels and task bars, so the window's frame must fit inside
    // it.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const TDigests wide{{htSHA512, QString(128, QLatin1Char('F'))}};
    const TDigests narrow{{htCRC32, CrcAbc}};
    TFormCompareFiles form;
    form.CompareFiles(Record("/a", narrow), Record("/b", narrow));
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(area.contains(form.frameGeometry()));
    // The window is moved a third of the way across, so growing to the wide report would cross the
    // right edge unless the form moves it back.
    form.move(area.left() + area.width() / 3, area.top() + area.height() / 2);
    form.CompareFiles(Record("/a", wide), Record("/b", narrow + wide));
    // QTRY_VERIFY2 polls, because the resize and any move the form makes can land after
    // CompareFiles returns, through the window system.
    QTRY_VERIFY2(area.contains(form.frameGeometry()),
                 qPrintable(QStringLiteral("%1,%2 %3x%4").arg(form.x()).arg(form.y()).arg(form.width()).arg(form.height())));
    // The window must actually have grown for the wide report; fitting on screen by staying small
    // does not pass.
    QVERIFY(form.width() > area.width() / 2);
  }

  void windowAndControls() {
    TFormCompareFiles form;
    QCOMPARE(form.windowTitle(), QStringLiteral("Compare Files"));
    QCOMPARE(Child<QLabel>(form, "Label_FileA")->text(), QStringLiteral("File A:"));
    QCOMPARE(Child<QLabel>(form, "Label_FileB")->text(), QStringLiteral("File B:"));
    QCOMPARE(Child<QLabel>(form, "Label1")->text(), QStringLiteral("Additional information:"));
    // All three text controls are read-only, so the report and file names cannot be edited.
    QVERIFY(Child<QLineEdit>(form, "Edit_FileA")->isReadOnly() && Child<QLineEdit>(form, "Edit_FileB")->isReadOnly() && Child<QPlainTextEdit>(form, "Memo_Notes")->isReadOnly());
    // The memo starts unwrapped. Wrapping is for reports wider than the screen only.
    QCOMPARE(Child<QPlainTextEdit>(form, "Memo_Notes")->lineWrapMode(), QPlainTextEdit::NoWrap);
    QVERIFY(!form.isModal());
    for (const char* name : {"Label_FileA", "Edit_FileA", "Label_FileB", "Edit_FileB", "Image_Good", "Image_Bad",
                             "Label1", "Memo_Notes"})
      QVERIFY2(form.findChild<QWidget*>(QString::fromLatin1(name)) != nullptr, name);
  }
};

// QTEST_MAIN supplies main with a QApplication, and the moc include is needed for the Q_OBJECT
// class declared here.
QTEST_MAIN(TestFormCompareFiles)
#include "test_formcomparefiles.moc"
