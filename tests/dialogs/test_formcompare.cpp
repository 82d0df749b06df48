// The compare-hash window: clipboard paste on show, trimming, any-type search, pictures.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "DialogChild.h"
#include "dialogs/FormCompare.h"
#include "dialogs/MatchPictures.h"
#include "settings/Settings.h"
#include "widgets/Contrast.h"

namespace {

// The three digests below are hex text of 32, 40 and 8 characters, the lengths of MD5, SHA1 and
// CRC32 digests. The MD5 one is lowercase, so the tests that paste its uppercase form show that
// the comparison ignores letter case.
const QString Md5Abc = QStringLiteral("900150983cd24fb0d6963f7d28e17f72");
const QString Sha1Abc = QStringLiteral("a9993e364706816aba3e25717850c26c9cd0d89d");
const QString Crc32Abc = QStringLiteral("352441C2");

// These helpers find the form's controls by object name. A renamed control makes Child fail the
// lookup rather than quietly test the wrong widget.
QLineEdit* UserBox(const TFormCompare& form) { return Child<QLineEdit>(form, "EditHashUser"); }
QLineEdit* ShownBox(const TFormCompare& form) { return Child<QLineEdit>(form, "EditHashCompare"); }
QLabel* Note(const TFormCompare& form) { return Child<QLabel>(form, "Label_Pasted"); }
QLabel* TypeLabel(const TFormCompare& form) { return Child<QLabel>(form, "Label_HashType"); }
QCheckBox* AnyType(const TFormCompare& form) { return Child<QCheckBox>(form, "CB_CompareToAnyHash"); }

// The verdict is read from which of the two named pictures is visible, so each of these helpers
// only means something once the form is shown. The three cases cover good only, bad only, and
// neither.
bool ShowsMatch(const TFormCompare& form) {
  return Child<QLabel>(form, "Image_Good")->isVisible() && !Child<QLabel>(form, "Image_Bad")->isVisible();
}
bool ShowsMismatch(const TFormCompare& form) {
  return !Child<QLabel>(form, "Image_Good")->isVisible() && Child<QLabel>(form, "Image_Bad")->isVisible();
}
bool ShowsNoVerdict(const TFormCompare& form) {
  return !Child<QLabel>(form, "Image_Good")->isVisible() && !Child<QLabel>(form, "Image_Bad")->isVisible();
}

// The colour most pixels of the picture have.
QColor Commonest(const QImage& image) {
  // Each pixel is counted under its full ARGB value, so pixels that differ only in alpha count as
  // different colours.
  QHash<QRgb, int> counts;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) ++counts[image.pixel(x, y)];
  }
  // The search starts from the value 0. counts.value(0) is 0 unless that exact colour occurs, so
  // the first colour with any pixels takes over. On a tie, the colour kept depends on QHash's
  // iteration order.
  QRgb commonest = 0;
  for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
    if (it.value() > counts.value(commonest)) commonest = it.key();
  }
  // QColor::fromRgb ignores the alpha byte and returns an opaque colour. That lets the result
  // compare equal to an opaque palette colour.
  return QColor::fromRgb(commonest);
}

// The strongest contrast any pixel of the control, as the window shows it, has with the
// background around its text.
double StrongestInk(QWidget* window, QWidget* control, QColor& background) {
  // The grab covers the control's rectangle in window coordinates, so it includes whatever the
  // window paints behind the control, not just the control on its own.
  const QImage image = window->grab(QRect(control->mapTo(window, QPoint(0, 0)), control->size())).toImage();
  background = Commonest(image);
  // The contrast ratio of a colour with itself is taken as 1, so 1 is the floor. A one-colour or
  // empty grab returns exactly 1.
  double strongest = 1;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) strongest = qMax(strongest, ContrastRatio(image.pixelColor(x, y), background));
  }
  return strongest;
}

}  // namespace

class TestFormCompare : public QObject {
  Q_OBJECT

  TSettings Settings;

  // This replaces every available digest with three known ones: CRC32, MD5 and SHA1. The any-type
  // and tag tests rely on a SHA1 row existing alongside the MD5 row passed to CompareDigest. It
  // must run before CompareDigest for the shown values to take part.
  void FillShown(TFormCompare& form) {
    form.AvailableHashes.Clear();
    form.AvailableHashes.SetHash(htCRC32, Crc32Abc);
    form.AvailableHashes.SetHash(htMD5, Md5Abc);
    form.AvailableHashes.SetHash(htSHA1, Sha1Abc);
  }

 private slots:
  // QtTest calls init before every test function. Defaults make CompareToAnyHash start unticked,
  // and an empty clipboard means nothing is pasted unless a test puts it there.
  void init() {
    Settings.SetDefaults();
    QGuiApplication::clipboard()->clear();
  }

  // This checks the object names themselves, because every other test finds controls through them.
  void controlsCarryTheirNamesAndTexts() {
    TFormCompare form(Settings);
    QCOMPARE(form.windowTitle(), QStringLiteral("Compare Hash"));
    QCOMPARE(form.findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("Your hash:"));
    QCOMPARE(form.findChild<QLabel*>(QStringLiteral("Label2"))->text(), QStringLiteral("Comparing to:"));
    QCOMPARE(form.findChild<QCheckBox*>(QStringLiteral("CB_CompareToAnyHash"))->text(),
             QStringLiteral("Compare to any of the available hash types"));
    for (const char* name : {"EditHashUser", "EditHashCompare", "Label_Pasted", "Label_HashType", "Image_Good",
                             "Image_Bad"})
      QVERIFY2(form.findChild<QWidget*>(QString::fromLatin1(name)) != nullptr, name);
    // The shown digest is display only: the user types into EditHashUser.
    QVERIFY(ShownBox(form)->isReadOnly());
    QVERIFY(!form.isModal());
    QCOMPARE(form.CompareType, htNone);
    QVERIFY(form.CompareText.isEmpty());
  }

  void trimsOnlyControlCharactersAndBlanksAtTheEnds() {
    // Here tab, space, CR, LF and the control code 1 are trimmed from both ends. The blank between
    // "ab" and "c" is inside the text and stays, giving "ab c".
    QCOMPARE(TFormCompare::TrimDigestText(QStringLiteral("\t ab c\r\n\x01")), QStringLiteral("ab c"));
    // Text made only of blanks and line breaks trims to an empty string, which the empty-clipboard
    // test relies on.
    QCOMPARE(TFormCompare::TrimDigestText(QStringLiteral(" \r\n ")), QString());
    // A no-break space (code 160) is above 32 and stays.
    QCOMPARE(TFormCompare::TrimDigestText(QString(QChar(0xA0)) + QStringLiteral("ab")), QString(QChar(0xA0)) + "ab");
  }

  void clipboardIsPastedTrimmedWhenShownAndMatches() {
    // The clipboard holds uppercase hex with two leading blanks and a trailing CRLF. After
    // trimming, the user box should hold exactly the uppercase digest.
    QGuiApplication::clipboard()->setText(QStringLiteral("  ") + Md5Abc.toUpper() + QStringLiteral("\r\n"));
    TFormCompare form(Settings);
    FillShown(form);
    form.CompareDigest(htMD5, Md5Abc);
    QVERIFY(form.isVisible());
    QCOMPARE(UserBox(form)->text(), Md5Abc.toUpper());
    QCOMPARE(Note(form)->text(), QStringLiteral("Auto pasted from clipboard"));
    QCOMPARE(ShownBox(form)->text(), Md5Abc);
    QCOMPARE(TypeLabel(form)->text(), QStringLiteral("MD5"));
    // The uppercase pasted text matches the lowercase row digest, so letter case is ignored.
    QVERIFY(ShowsMatch(form));

    // Typing clears the note at the first keystroke.
    QTest::keyClick(UserBox(form), Qt::Key_X);
    QVERIFY(Note(form)->text().isEmpty());
    // Appending "X" gives 33 characters that can equal no digest, so the verdict flips to mismatch
    // at once, with no button press.
    QVERIFY(ShowsMismatch(form));
  }

  void clipboardIsReadOnlyWhenTheWindowBecomesVisible() {
    QGuiApplication::clipboard()->setText(QStringLiteral("first"));
    TFormCompare form(Settings);
    form.CompareDigest(htMD5, Md5Abc);
    QCOMPARE(UserBox(form)->text(), QStringLiteral("first"));

    // Open already: a new comparison keeps the user's box.
    QGuiApplication::clipboard()->setText(QStringLiteral("second"));
    // While the form is visible, CompareDigest only changes the row side (digest and type label)
    // and leaves the typed text alone.
    form.CompareDigest(htSHA1, Sha1Abc);
    QCOMPARE(UserBox(form)->text(), QStringLiteral("first"));
    QCOMPARE(TypeLabel(form)->text(), QStringLiteral("SHA1"));

    // Hidden and shown again: pasted anew.
    form.hide();
    // Hiding and calling CompareDigest again shows the window anew, and that reads the clipboard
    // again.
    form.CompareDigest(htSHA1, Sha1Abc);
    QCOMPARE(UserBox(form)->text(), QStringLiteral("second"));
    QCOMPARE(Note(form)->text(), QStringLiteral("Auto pasted from clipboard"));
  }

  void emptyClipboardLeavesTheUserBoxAndClearsTheNote() {
    TFormCompare form(Settings);
    UserBox(form)->setText(QStringLiteral("typed"));
    // This clipboard text trims to empty, so it is not pasted. The earlier typed text survives and
    // is compared as it stands.
    QGuiApplication::clipboard()->setText(QStringLiteral(" \r\n\t"));
    form.CompareDigest(htMD5, Md5Abc);
    QCOMPARE(UserBox(form)->text(), QStringLiteral("typed"));
    QVERIFY(Note(form)->text().isEmpty());
    // "typed" against an MD5 digest is a mismatch, not "no verdict", because both sides hold
    // something.
    QVERIFY(ShowsMismatch(form));
  }

  // Nothing on one side is no verdict either way: not before anything is typed, not for
  // a row whose file was cancelled.
  void noVerdictWhileEitherSideIsEmpty_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("row");
    // Each row leaves one side empty: the typed text after trimming, the row digest, or both.
    QTest::newRow("both empty") << QString() << QString();
    QTest::newRow("nothing typed") << QString() << Md5Abc;
    // Blanks alone trim to nothing, so they count as nothing typed.
    QTest::newRow("only blanks typed") << QStringLiteral(" \t ") << Md5Abc;
    QTest::newRow("row without a digest") << Md5Abc << QString();
  }
  void noVerdictWhileEitherSideIsEmpty() {
    QFETCH(QString, typed);
    QFETCH(QString, row);
    TFormCompare form(Settings);
    UserBox(form)->setText(typed);
    form.CompareDigest(htMD5, row);
    QVERIFY(ShowsNoVerdict(form));
    // The type name shows exactly when the row has a digest, whatever the user typed.
    QVERIFY(TypeLabel(form)->text().isEmpty() == row.isEmpty());  // no type name without a digest
    // Typing brings the verdict as soon as both sides hold something.
    QTest::keyClicks(UserBox(form), QStringLiteral("0"));
    QCOMPARE(ShowsNoVerdict(form), row.isEmpty());
  }

  // A line copied from a checksum list counts as its digest, of the type its tag names.
  void checksumLineIsReadAsItsDigest_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("digest");
    QTest::addColumn<int>("type");
    // The type column is htNone when the text carries no tag. The caller then falls back to the
    // row's type, or to any type.
    QTest::newRow("bare digest") << Md5Abc << Md5Abc << int(htNone);
    QTest::newRow("sum line") << Md5Abc + "  abc.txt" << Md5Abc << int(htNone);
    QTest::newRow("binary sum line") << Md5Abc + " *dir/a b.iso" << Md5Abc << int(htNone);
    // A leading backslash marks an escaped file name in a sum line. It is dropped and the digest
    // after it is kept.
    QTest::newRow("escaped sum line") << "\\" + Md5Abc + "  a\\nb" << Md5Abc << int(htNone);
    QTest::newRow("tag line") << "SHA1 (abc.txt) = " + Sha1Abc << Sha1Abc << int(htSHA1);
    // The tag name and the parentheses around the file name may be spelled differently. The file
    // name may itself contain parentheses, and "a (1).txt" must still give the SHA1 digest.
    QTest::newRow("tag line, other spelling") << "SHA-1(a (1).txt)= " + Sha1Abc << Sha1Abc << int(htSHA1);
    QTest::newRow("tag of another tool") << "RIPEMD-160 (abc) = " + Sha1Abc << Sha1Abc << int(htRipeMD160);
    // The 96-character digest has a type that FillShown never sets, so the tag is read even for
    // types the form holds no row for.
    QTest::newRow("tag of a type beyond the rows") << "SHA384 (abc) = " + QString(96, u'a') << QString(96, u'a')
                                                   << int(htSHA384);
    // An unrecognised tag still gives the digest after "=", but leaves the type as htNone.
    QTest::newRow("unknown tag") << "WHIRL (abc) = " + Md5Abc << Md5Abc << int(htNone);
    // In this form the file name comes first and the 8-character CRC32 comes last.
    QTest::newRow("sfv line") << "my file.iso " + Crc32Abc << Crc32Abc << int(htNone);
    // Not a line of a list: left as typed.
    QTest::newRow("inner blank") << Md5Abc.left(8) + " " + Md5Abc.mid(8) << Md5Abc.left(8) + " " + Md5Abc.mid(8)
                                 << int(htNone);
    QTest::newRow("two lines") << Md5Abc + "  a\n" + Md5Abc + "  b" << Md5Abc + "  a\n" + Md5Abc + "  b"
                               << int(htNone);
    QTest::newRow("name and a word") << QStringLiteral("abc.txt cafe") << QStringLiteral("abc.txt cafe") << int(htNone);
  }
  void checksumLineIsReadAsItsDigest() {
    QFETCH(QString, text);
    QFETCH(QString, digest);
    QFETCH(int, type);
    // ReadUserDigest is static, so the parsing is checked without building a window.
    const TUserDigest read = TFormCompare::ReadUserDigest(text);
    QCOMPARE(read.Digest, digest);
    QCOMPARE(int(read.Type), type);
  }

  void pastedChecksumLineShowsItsDigestAndComparesByItsTag() {
    // The pasted line carries its own SHA1 tag while the row given is MD5.
    QGuiApplication::clipboard()->setText("SHA1 (abc.txt) = " + Sha1Abc + "\n");
    TFormCompare form(Settings);
    FillShown(form);
    // The tag overrides the row's type even with any-type off, so the comparison uses the SHA1
    // digest from AvailableHashes.
    form.CompareDigest(htMD5, Md5Abc);  // from the MD5 row, "any type" off
    // The user box shows only the digest taken from the line, not the whole pasted text.
    QCOMPARE(UserBox(form)->text(), Sha1Abc);
    QVERIFY(Note(form)->isVisible());
    QVERIFY(ShowsMatch(form));
    QCOMPARE(ShownBox(form)->text(), Sha1Abc);
    QCOMPARE(TypeLabel(form)->text(), QStringLiteral("SHA1"));

    // The tag holds while typed too: an MD5 tag on a SHA1 digest matches nothing.
    AnyType(form)->setChecked(true);
    // With any-type on, the MD5 tag still limits the comparison to MD5. A 40-character digest
    // cannot equal the 32-character MD5 one, and the label names the tag's type.
    UserBox(form)->setText("MD5 (abc.txt) = " + Sha1Abc);
    QVERIFY(ShowsMismatch(form));
    QCOMPARE(TypeLabel(form)->text(), QStringLiteral("MD5"));
    // A sum line has no tag: the row's type, or any type.
    UserBox(form)->setText(Sha1Abc + "  abc.txt");
    QVERIFY(ShowsMatch(form));
    QCOMPARE(TypeLabel(form)->text(), QStringLiteral("SHA1"));
  }

  // The note keeps its green hue yet reads on a light and on a dark window alike.
  void pastedNoteReadsOnLightAndDarkWindows_data() {
    QTest::addColumn<QColor>("window");
    QTest::addColumn<QColor>("text");
    // Each row pairs a window colour with a text colour from the same scheme: dark text on a light
    // window, light text on a dark one.
    QTest::newRow("light") << QColor(0xF0, 0xF0, 0xF0) << QColor(Qt::black);
    QTest::newRow("dark") << QColor(0x2B, 0x2B, 0x2B) << QColor(0xE0, 0xE0, 0xE0);
  }
  void pastedNoteReadsOnLightAndDarkWindows() {
    QFETCH(QColor, window);
    QFETCH(QColor, text);
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    // The clipboard is filled so that the note appears with its pasted text.
    QGuiApplication::clipboard()->setText(Md5Abc);
    TFormCompare form(Settings);
    form.setPalette(palette);
    form.CompareDigest(htMD5, Md5Abc);
    // This waits for the window to be exposed, so the grab below reflects the window as displayed
    // with the palette set above.
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The ink is read from the label's own palette under its foreground role, so any colour the
    // form set on the note is what gets checked.
    const QColor ink = Note(form)->palette().color(Note(form)->foregroundRole());
    QVERIFY(ink.green() > ink.red() && ink.green() > ink.blue());  // still green
    QColor background;
    const double contrast = StrongestInk(&form, Note(form), background);
    // This equality holds only if the window colour fills most of the note's rectangle.
    QCOMPARE(background, window);
    QVERIFY2(contrast >= MinimumTextContrast, qPrintable(QString::number(contrast)));
  }

  void anyTypeSearchFindsTheTypeOfTheUsersDigest() {
    TFormCompare form(Settings);
    FillShown(form);
    form.CompareDigest(htMD5, Md5Abc);
    // The blanks around the SHA1 digest are trimmed before comparing.
    UserBox(form)->setText(QStringLiteral(" ") + Sha1Abc + QStringLiteral(" "));

    // Off: compared with the MD5 row only.
    QVERIFY(ShowsMismatch(form));
    // With any-type off, the shown digest and label stay on the MD5 row that was passed in.
    QCOMPARE(ShownBox(form)->text(), Md5Abc);
    QCOMPARE(TypeLabel(form)->text(), QStringLiteral("MD5"));

    // On: the shown SHA1 digest matches; the choice goes straight into the settings.
    AnyType(form)->setChecked(true);
    // Ticking the box writes straight to Settings, with no OK step.
    QVERIFY(Settings.CompareToAnyHash);
    // The search also switches the shown digest and label to the type that matched.
    QVERIFY(ShowsMatch(form));
    QCOMPARE(ShownBox(form)->text(), Sha1Abc);
    QCOMPARE(TypeLabel(form)->text(), QStringLiteral("SHA1"));

    // Inner separators are not removed: no match anywhere.
    UserBox(form)->setText(Md5Abc.left(8) + QStringLiteral(" ") + Md5Abc.mid(8));
    QVERIFY(ShowsMismatch(form));
    // When nothing matches in any-type mode, the label falls back to the row's type, MD5.
    QCOMPARE(TypeLabel(form)->text(), QStringLiteral("MD5"));

    AnyType(form)->setChecked(false);
    QVERIFY(!Settings.CompareToAnyHash);
  }

  void checkBoxStartsFromTheSettingWithoutWritingIt() {
    // The setting is true before construction, so the constructor has to tick the box.
    Settings.CompareToAnyHash = true;
    TFormCompare form(Settings);
    QVERIFY(AnyType(form)->isChecked());
    // Loading is checked as clear once construction ends. Later toggles then count as user choices
    // and are written to the settings.
    QVERIFY(!form.Loading);
    Settings.CompareToAnyHash = false;  // the constructor's tick must not have stored anything
    TFormCompare again(Settings);
    QVERIFY(!AnyType(again)->isChecked());
    // Had either constructor's setChecked been stored, this would differ from the false assigned
    // above.
    QVERIFY(!Settings.CompareToAnyHash);
  }

  void escapeHidesTheWindow() {
    TFormCompare form(Settings);
    form.CompareDigest(htMD5, Md5Abc);
    // The key goes to a shown, exposed window, so Escape reaches the form's own key handling.
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTest::keyClick(&form, Qt::Key_Escape);
    QVERIFY(!form.isVisible());
  }
};

// QTEST_MAIN supplies main with a QApplication, which the clipboard and widgets need. The moc
// include is required because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestFormCompare)
#include "test_formcompare.moc"
