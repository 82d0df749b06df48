/*
 * Builds the text-hashing window and turns its text into bytes for the main window. The button,
 * Ctrl+Enter and a newly ticked encoding button all lead to HashTypedText. It reads the text with
 * CR LF line breaks, encodes it with EncodeText in the chosen encoding, puts EncodeText's version
 * of the text in the box when it differs, and emits HashTextRequested with the bytes. The form's
 * own key presses and an event filter on the text box both go through FormKeyDown, so Esc and
 * Ctrl+Enter work while the text box has focus. Placement beside the owner happens at most once,
 * on the first show the program asks for.
 */
#include "dialogs/FormText.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTextDocument>
#include <QVBoxLayout>

#include "widgets/Icons.h"
#include "widgets/FormTranslation.h"
#include "widgets/BusyCursor.h"
#include "widgets/FormLocationWidget.h"
#include "dialogs/WindowAccessibility.h"
#include "i18n/ResourceStrings.h"

namespace {

// Radio buttons with the same parent are auto-exclusive, so the three made in GroupBoxEncoding
// form a single choice.
QRadioButton* NewRadio(QWidget* parent, const char* name, const char* caption) {
  auto* radio = new QRadioButton(QString::fromLatin1(caption), parent);
  radio->setObjectName(QString::fromLatin1(name));
  return radio;
}

}  // namespace

// Qt::Window makes this a separate top-level window even though it has a parent: the parent owns
// and deletes it, but it is not drawn inside the parent.
TFormText::TFormText(QWidget* parent) : QWidget(parent, Qt::Window) {
  InstallWindowAccessibility();
  BuildControls();
  TranslateForm(this);
  KeepWithinScreen(this);
}

void TFormText::BuildControls() {
  setObjectName(QStringLiteral("FormText"));
  setWindowTitle(QStringLiteral("Hash Text"));

  BitBtnHash = new QPushButton(QStringLiteral("Hash Text"), this);
  BitBtnHash->setObjectName(QStringLiteral("BitBtnHash"));
  // The icon depends on layoutDirection, so changeEvent calls this again whenever the direction
  // changes.
  ShowHashIcon();
  BitBtnHash->setMinimumHeight(40);

  GroupBoxEncoding = new QGroupBox(QStringLiteral("Encoding:"), this);
  GroupBoxEncoding->setObjectName(QStringLiteral("GroupBoxEncoding"));
  RB_EncodingUTF8 = NewRadio(GroupBoxEncoding, "RB_EncodingUTF8", "UTF-8");
  RB_EncodingUnicode = NewRadio(GroupBoxEncoding, "RB_EncodingUnicode", "Unicode");
  RB_EncodingANSI = NewRadio(GroupBoxEncoding, "RB_EncodingANSI", "ANSI");
  // UTF-8 is ticked before the toggled connections at the end exist, so this first tick does not
  // hash.
  RB_EncodingUTF8->setChecked(true);
  auto* encodings = new QHBoxLayout(GroupBoxEncoding);
  encodings->setContentsMargins(8, 2, 8, 4);
  encodings->addWidget(RB_EncodingUTF8);
  encodings->addWidget(RB_EncodingUnicode);
  encodings->addWidget(RB_EncodingANSI);

  MemoText = new QPlainTextEdit(this);
  MemoText->setObjectName(QStringLiteral("MemoText"));
  MemoText->setLineWrapMode(QPlainTextEdit::NoWrap);
  MemoText->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  MemoText->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // A tab typed into the text would be hashed unseen; Tab moves on, as in any form.
  MemoText->setTabChangesFocus(true);
  MemoText->setAccessibleName(RS(rs::ftext_stexttohash));
  // Key presses in the text box pass through eventFilter, and so through FormKeyDown, before the
  // text box handles them.
  MemoText->installEventFilter(this);

  auto* top = new QHBoxLayout;
  top->addWidget(BitBtnHash);
  top->addWidget(GroupBoxEncoding);
  top->addStretch();

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  // Stretch 1 gives all extra height to the text box; the button row keeps its own height.
  layout->addWidget(MemoText, 1);
  resize(460, 300);

  connect(BitBtnHash, &QPushButton::clicked, this, &TFormText::HashTypedText);
  for (QRadioButton* radio : {RB_EncodingUTF8, RB_EncodingUnicode, RB_EncodingANSI})
    connect(radio, &QRadioButton::toggled, this, &TFormText::HandleEncodingChange);
}

void TFormText::ShowHashIcon() {
  // The picture points the way of reading.
  const QIcon icon = ThemeIcon("system-run", QStyle::SP_MediaPlay);
  SetButtonIcon(BitBtnHash, layoutDirection() == Qt::RightToLeft ? MirroredIcon(icon) : icon);
}

// Picks the mirrored or the plain icon again, for example after a switch to a right-to-left
// language.
void TFormText::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LayoutDirectionChange) ShowHashIcon();
  QWidget::changeEvent(event);
}

// UTF-8 is the fallback whenever neither of the other two buttons is checked.
TTextEncoding TFormText::SelectedEncoding() const {
  if (RB_EncodingUnicode->isChecked()) return teUnicode;
  if (RB_EncodingANSI->isChecked()) return teANSI;
  return teUTF8;
}

QString TFormText::TypedText() const {
  // The raw text keeps every character as typed (toPlainText would turn no-break spaces
  // into blanks); only the document's paragraph and line separators become CR LF.
  QString raw = MemoText->document()->toRawText();
  QString text;
  // Leaves room for about one line break in sixteen characters to grow from one character to two.
  // For example, 160 characters reserve 170; text with more breaks simply grows the string.
  text.reserve(raw.size() + raw.size() / 16);
  for (const QChar ch : raw) {
    if (ch == QChar::ParagraphSeparator || ch == QChar::LineSeparator)
      text += QStringLiteral("\r\n");
    else
      text += ch;
  }
  return text;
}

// The busy cursor lasts until the method returns, so it also covers the emit; with a direct
// connection, the main window's digesting runs inside it.
void TFormText::HashTypedText() {
  TBusyCursor busy;
  const TTextEncoding encoding = SelectedEncoding();
  const QString text = TypedText();
  QByteArray bytes;
  QString shown;
  // EncodeText fills both bytes and shown; when shown differs from the typed text, the box is
  // updated so it shows what was hashed.
  EncodeText(text, encoding, bytes, shown);
  // Replacing an unchanged text would only lose the caret and the scroll position.
  if (shown != text) MemoText->setPlainText(shown);
  emit HashTextRequested(bytes);
}

void TFormText::HandleEncodingChange(bool checked) {
  // Each change unticks one button and ticks another; the ticked one hashes.
  if (checked && isVisible()) HashTypedText();
}

// A restore from minimized neither moves the focus nor places the window. Placed_ is set before
// the owner check, so a first show while the owner is hidden skips placement for good.
void TFormText::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (event->spontaneous()) return;
  MemoText->setFocus();
  if (Placed_) return;
  Placed_ = true;
  if (QWidget* owner = parentWidget(); owner && owner->isVisible()) PlaceBesideOwner(this, owner->window());
}

// Esc closes only with no modifiers at all. Return and keypad Enter both count, and need Ctrl but
// allow other modifiers too, so Ctrl+Shift+Enter also hashes. True means the key was handled and
// its caller stops there.
bool TFormText::FormKeyDown(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    close();
    return true;
  }
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (!enter || !(event->modifiers() & Qt::ControlModifier)) return false;
  HashTypedText();
  return true;
}

void TFormText::keyPressEvent(QKeyEvent* event) {
  if (FormKeyDown(event)) return;
  QWidget::keyPressEvent(event);
}

// Returning true swallows the key, so Ctrl+Enter hashes without the text box also inserting a line
// break.
bool TFormText::eventFilter(QObject* watched, QEvent* event) {
  if (watched == MemoText && event->type() == QEvent::KeyPress && FormKeyDown(static_cast<QKeyEvent*>(event)))
    return true;
  return QWidget::eventFilter(watched, event);
}
