// The text hashing window: the bytes handed to the main window for each encoding.
#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QScreen>
#include <QTest>

#include "DialogChild.h"
#include "dialogs/FormText.h"
#include "support/ProgramLanguage.h"

namespace {

// Expected bytes are written as hex text and parsed here.
QByteArray Hex(const char* text) { return QByteArray::fromHex(text); }

// What the window handed over the last time it hashed.
QByteArray LastBytes(const QSignalSpy& spy) { return spy.isEmpty() ? QByteArray() : spy.last().at(0).toByteArray(); }

// Text as typed: line breaks with the Enter key, everything else inserted as a paste would.
void Type(QPlainTextEdit* memo, const QString& text) {
  // The text is split on '\n'. Before every line after the first, a Return key press goes to the
  // memo so that its own Enter handling makes the break; each line's text is then inserted. For
  // "a\n\n" this inserts "a", presses Return, inserts "", presses Return and inserts "".
  memo->setFocus();
  const QStringList lines = text.split(QLatin1Char('\n'));
  for (qsizetype i = 0; i < lines.size(); ++i) {
    if (i > 0) QTest::keyClick(memo, Qt::Key_Return);
    memo->insertPlainText(lines[i]);
  }
}

}  // namespace

class TestFormText : public QObject {
  Q_OBJECT

 private slots:
  // Columns: the radio button's object name, the text typed, the bytes expected in the signal, and
  // the memo text expected after hashing.
  void bytesOfEachEncoding_data() {
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QString>("typed");  // "\n" is the Enter key
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shownAfter");

    // "abc", a line break and U+00E9. In every encoding the break is hashed as 0D0A. The é becomes
    // C3A9 in UTF-8, E900 in little-endian UTF-16 and E9 in Windows-1252.
    const QString abcE = QStringLiteral("abc\n") + QChar(0xE9);
    QTest::newRow("utf8") << "RB_EncodingUTF8" << abcE << Hex("6162630D0AC3A9") << QString("abc\n") + QChar(0xE9);
    QTest::newRow("unicode") << "RB_EncodingUnicode" << abcE << Hex("610062006300" "0D000A00E900")
                             << QString("abc\n") + QChar(0xE9);
    QTest::newRow("ansi") << "RB_EncodingANSI" << abcE << Hex("6162630D0AE9") << QString("abc\n") + QChar(0xE9);
    // Ω is not in Windows-1252: hashed as "?" and shown as "?" afterwards; € is (0x80).
    QTest::newRow("ansi unmappable") << "RB_EncodingANSI" << QString(QChar(0x3A9)) + QChar(0x20AC) << Hex("3F80")
                                     << QString("?") + QChar(0x20AC);
    // A character beyond 16 bits, given as four UTF-8 bytes, is hashed as a UTF-16 surrogate pair,
    // with each 16-bit unit written low byte first.
    QTest::newRow("unicode beyond 16 bits") << "RB_EncodingUnicode" << QString::fromUtf8("\xF0\x9F\x98\x80")
                                            << Hex("3DD800DE") << QString::fromUtf8("\xF0\x9F\x98\x80");
    // Each line break, trailing ones included, is hashed as 0D0A, so nothing is trimmed from the
    // end.
    QTest::newRow("trailing line break") << "RB_EncodingUTF8" << QStringLiteral("a\n\n") << Hex("610D0A0D0A")
                                         << QStringLiteral("a\n\n");
    // A no-break space is hashed as itself, not as a blank.
    QTest::newRow("no-break space") << "RB_EncodingUTF8" << QString("a") + QChar(0xA0) << Hex("61C2A0")
                                    << QString("a") + QChar(0xA0);
    // Empty text still sends one signal, checked below, and that signal carries no bytes.
    QTest::newRow("empty") << "RB_EncodingUnicode" << QString() << QByteArray() << QString();
  }

  void bytesOfEachEncoding() {
    QFETCH(QString, encoding);
    QFETCH(QString, typed);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shownAfter);
    TFormText form;
    // The encoding is chosen before showing, because changing it while hidden sends nothing, so
    // the signal count starts at zero.
    form.findChild<QRadioButton*>(encoding)->setChecked(true);
    QSignalSpy hashed(&form, &TFormText::HashTextRequested);
    form.show();
    Type(Child<QPlainTextEdit>(form, "MemoText"), typed);
    QCOMPARE(hashed.count(), 0);  // typing alone hashes nothing
    Child<QPushButton>(form, "BitBtnHash")->click();
    QCOMPARE(hashed.count(), 1);
    QCOMPARE(LastBytes(hashed), bytes);
    // TypedText gives the text with CRLF breaks, as hashed. In the ANSI rows it also holds the "?"
    // replacements, so the memo text itself has changed.
    QCOMPARE(form.TypedText(), QString(shownAfter).replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
  }

  void selectedEncodingFollowsTheButtons() {
    TFormText form;
    QCOMPARE(form.SelectedEncoding(), teUTF8);
    QVERIFY(Child<QRadioButton>(form, "RB_EncodingUTF8")->isChecked());
    Child<QRadioButton>(form, "RB_EncodingUnicode")->setChecked(true);
    QCOMPARE(form.SelectedEncoding(), teUnicode);
    Child<QRadioButton>(form, "RB_EncodingANSI")->setChecked(true);
    QCOMPARE(form.SelectedEncoding(), teANSI);
  }

  // While hidden, an encoding change sends nothing. Once shown, each change sends exactly one
  // signal, although two radio buttons toggle each time.
  void changingTheEncodingRehashesOnlyWhileVisible() {
    TFormText form;
    QSignalSpy hashed(&form, &TFormText::HashTextRequested);
    Child<QPlainTextEdit>(form, "MemoText")->setPlainText(QString(QChar(0xE9)));
    Child<QRadioButton>(form, "RB_EncodingUnicode")->setChecked(true);  // hidden: nothing happens
    QCOMPARE(hashed.count(), 0);

    form.show();
    Child<QRadioButton>(form, "RB_EncodingUTF8")->setChecked(true);
    QCOMPARE(hashed.count(), 1);  // once per change, not once per button
    QCOMPARE(LastBytes(hashed), Hex("C3A9"));
    Child<QRadioButton>(form, "RB_EncodingUnicode")->setChecked(true);
    QCOMPARE(hashed.count(), 2);
    QCOMPARE(LastBytes(hashed), Hex("E900"));
  }

  // ANSI writes its "?" replacements back into the memo. After switching to UTF-8 the text hashed
  // is "x?", 78 3F, not the original character.
  void ansiReplacementsStayAfterSwitchingBack() {
    TFormText form;
    QSignalSpy hashed(&form, &TFormText::HashTextRequested);
    form.show();
    Child<QPlainTextEdit>(form, "MemoText")->setPlainText(QStringLiteral("x") + QChar(0x4E2D));
    Child<QRadioButton>(form, "RB_EncodingANSI")->setChecked(true);
    QCOMPARE(LastBytes(hashed), Hex("783F"));
    Child<QRadioButton>(form, "RB_EncodingUTF8")->setChecked(true);
    QCOMPARE(LastBytes(hashed), Hex("783F"));
    QCOMPARE(Child<QPlainTextEdit>(form, "MemoText")->toPlainText(), QStringLiteral("x?"));
  }

  // Ctrl+Return hashes the text without adding a line break, with or without extra modifiers, from
  // the keypad, or with the focus outside the memo. Plain Return only breaks the line.
  void ctrlEnterHashesWithoutALineBreak() {
    TFormText form;
    QSignalSpy hashed(&form, &TFormText::HashTextRequested);
    form.show();
    Type(Child<QPlainTextEdit>(form, "MemoText"), QStringLiteral("ab"));
    QTest::keyClick(Child<QPlainTextEdit>(form, "MemoText"), Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(hashed.count(), 1);
    QCOMPARE(LastBytes(hashed), QByteArray("ab"));
    QCOMPARE(Child<QPlainTextEdit>(form, "MemoText")->toPlainText(), QStringLiteral("ab"));
    // Other modifiers held as well do not matter; the keypad's Enter counts too.
    QTest::keyClick(Child<QPlainTextEdit>(form, "MemoText"), Qt::Key_Enter, Qt::ControlModifier | Qt::ShiftModifier | Qt::KeypadModifier);
    QCOMPARE(hashed.count(), 2);
    QCOMPARE(Child<QPlainTextEdit>(form, "MemoText")->toPlainText(), QStringLiteral("ab"));
    // With the focus elsewhere in the window as well.
    Child<QRadioButton>(form, "RB_EncodingANSI")->setFocus();
    QTest::keyClick(Child<QRadioButton>(form, "RB_EncodingANSI"), Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(hashed.count(), 3);
    // Enter alone breaks the line.
    QTest::keyClick(Child<QPlainTextEdit>(form, "MemoText"), Qt::Key_Return);
    QCOMPARE(hashed.count(), 3);
    QCOMPARE(Child<QPlainTextEdit>(form, "MemoText")->toPlainText(), QStringLiteral("ab\n"));
  }

  // The exception thrown by the slot passes out of HashTypedText through the direct connection.
  // The busy override cursor set for hashing must still be removed.
  void busyPointerIsRestoredWhenHashingFails() {
    TFormText form;
    connect(&form, &TFormText::HashTextRequested, this, [] { throw std::runtime_error("digest engine failed"); });
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, form.HashTypedText());
    QCOMPARE(QApplication::overrideCursor(), nullptr);
  }

  // The Hash button's ▶ points the way of reading.
  void hashPicturePointsTheWayOfReading() {
    // The temporary form lives until the end of this full expression, so Child's pointer is used
    // only while the form exists. The icon is drawn at 16 pixels.
    const QImage leftToRight = Child<QPushButton>(TFormText(), "BitBtnHash")->icon().pixmap(16).toImage();
    const QImage mirrored = leftToRight.mirrored(true, false);
    // A symmetric picture would equal its mirror and make the checks below pass without proving
    // anything.
    QVERIFY(leftToRight != mirrored);  // a picture that has a direction
    // As start-up sets it for a right-to-left language, before any window exists.
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    // The guard restores left-to-right even if a QCOMPARE below returns early, so later tests run
    // in the normal direction.
    const auto restore = qScopeGuard([] { QGuiApplication::setLayoutDirection(Qt::LeftToRight); });
    TFormText form;
    // The drawn image is converted to the mirror's format so that both are compared in the same
    // format.
    QCOMPARE(Child<QPushButton>(form, "BitBtnHash")->icon().pixmap(16).toImage().convertToFormat(mirrored.format()), mirrored);
    // Setting the form's own direction back to left-to-right changes the icon back to the
    // unmirrored picture.
    form.setLayoutDirection(Qt::LeftToRight);
    QCOMPARE(Child<QPushButton>(form, "BitBtnHash")->icon().pixmap(16).toImage(), leftToRight);
  }

  // The caption keeps clear of the button's frame in each language's catalogue.
  void hashCaptionFitsItsButton_data() { AddProgramLanguageRows(); }
  // AddProgramLanguageRows supplies a language and a layout direction for each row, and
  // TProgramLanguage loads that catalogue. An empty language stands for the untranslated texts;
  // any other language must change the caption.
  void hashCaptionFitsItsButton() {
    QFETCH(QString, language);
    QFETCH(Qt::LayoutDirection, direction);
    const TProgramLanguage program(language, direction);
    QVERIFY(program.Loaded);
    TFormText form;
    QVERIFY(language.isEmpty() || Child<QPushButton>(form, "BitBtnHash")->text() != QStringLiteral("Hash Text"));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QImage button = Child<QPushButton>(form, "BitBtnHash")->grab().toImage();
    // first starts past the right edge and last at -1, so last >= 0 later means some ink was found
    // at all.
    int first = button.width();
    int last = -1;
    for (int x = 0; x < button.width(); ++x) {
      // Only the middle half of the rows is scanned. Pixels with lightness below 90 count as ink,
      // and the leftmost and rightmost columns holding ink are kept.
      for (int y = button.height() / 4; y < button.height() * 3 / 4; ++y) {
        if (button.pixelColor(x, y).lightness() < 90) {
          first = qMin(first, x);
          last = x;
        }
      }
    }
    QVERIFY(last >= 0);
    // Ink must start at column 4 or later and end at least four columns before the right edge. For
    // a button 100 wide, ink must lie within columns 4 to 95.
    QVERIFY2(first >= 4 && last <= button.width() - 5,
             qPrintable(QStringLiteral("ink %1..%2 of %3").arg(first).arg(last).arg(button.width())));
  }

  // Focus starts in the memo at each showing. Tab leaves the memo without inserting a tab
  // character, and Escape hides the window even from the memo.
  void keyboardStartsInTheTextAndTabLeavesIt() {
    TFormText form;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QPlainTextEdit* memo = Child<QPlainTextEdit>(form, "MemoText");
    QCOMPARE(QApplication::focusWidget(), memo);
    QTest::keyClicks(memo, QStringLiteral("ab"));
    QTest::keyClick(memo, Qt::Key_Tab);
    QCOMPARE(memo->toPlainText(), QStringLiteral("ab"));  // no tab character to hash
    QVERIFY(QApplication::focusWidget() != memo);
    // Esc closes the window, from the text box too.
    memo->setFocus();
    QTest::keyClick(memo, Qt::Key_Escape);
    QVERIFY(!form.isVisible());
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QCOMPARE(QApplication::focusWidget(), memo);
  }

  // The digests show in the main window's rows: the window opens clear of it, on the screen.
  void opensBesideTheMainWindow_data() {
    // QRect is used here only to carry the percentages, which are converted to pixels below; for
    // example 55 percent of a 1000-pixel-wide area starts the owner at x 550.
    QTest::addColumn<QRect>("owner");  // as fractions of the screen's area, in percent
    QTest::newRow("left half") << QRect(2, 5, 40, 60);
    QTest::newRow("right half") << QRect(55, 5, 40, 60);
    QTest::newRow("top") << QRect(10, 2, 80, 35);
  }
  void opensBesideTheMainWindow() {
    QFETCH(QRect, owner);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget mainWindow;
    mainWindow.setGeometry(area.x() + area.width() * owner.x() / 100, area.y() + area.height() * owner.y() / 100,
                           area.width() * owner.width() / 100, area.height() * owner.height() / 100);
    mainWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
    // The form's parent is mainWindow, which deletes it, so the raw new needs no delete.
    auto* form = new TFormText(&mainWindow);
    // The form is two fifths of the area wide and a third high. It can therefore fit beside a
    // 40-percent-wide owner or below one 35 percent high; it must not overlap the owner's frame
    // and must lie within the available area.
    form->resize(area.width() * 2 / 5, area.height() / 3);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    QVERIFY(!form->frameGeometry().intersects(mainWindow.frameGeometry()));
    QVERIFY(area.contains(form->frameGeometry()));
  }

  // Checks the window's title, the captions, that the memo does not wrap lines, and that the form
  // is a window.
  void windowAndControls() {
    TFormText form;
    QCOMPARE(form.windowTitle(), QStringLiteral("Hash Text"));
    QCOMPARE(Child<QPushButton>(form, "BitBtnHash")->text(), QStringLiteral("Hash Text"));
    QCOMPARE(Child<QRadioButton>(form, "RB_EncodingUTF8")->text(), QStringLiteral("UTF-8"));
    QCOMPARE(Child<QRadioButton>(form, "RB_EncodingUnicode")->text(), QStringLiteral("Unicode"));
    QCOMPARE(Child<QRadioButton>(form, "RB_EncodingANSI")->text(), QStringLiteral("ANSI"));
    QCOMPARE(Child<QPlainTextEdit>(form, "MemoText")->lineWrapMode(), QPlainTextEdit::NoWrap);
    QVERIFY(form.isWindow());
    QVERIFY(form.findChild<QWidget*>(QStringLiteral("GroupBoxEncoding")) != nullptr);
  }
};

QTEST_MAIN(TestFormText)
#include "test_formtext.moc"
