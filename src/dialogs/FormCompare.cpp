/*
 * Compares a digest the user types or pastes with a digest the program shows. CompareDigest sets
 * the shown digest and its type, and showing the window pastes the clipboard. Each edit, paste or
 * checkbox change ends in UpdateComparison, which reads the user's text with ReadUserDigest and
 * picks the shown digest of the tagged or matching type. AvailableHashes supplies the digests of
 * other types, both for a tagged digest and when the checkbox allows any type. The match pictures
 * then show the verdict.
 */
#include "dialogs/FormCompare.h"

#include <QCheckBox>
#include <QClipboard>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QShowEvent>

#include "widgets/FormTranslation.h"
#include "dialogs/MatchPictures.h"
#include "i18n/ResourceStrings.h"
#include "settings/Settings.h"
#include "widgets/Contrast.h"
#include "widgets/FormLocationWidget.h"

namespace {

// A monospaced face: Courier New or, where it is missing, whatever font the Monospace style hint
// finds.
QFont DigestFont() {
  QFont font(QStringLiteral("Courier New"));
  font.setStyleHint(QFont::Monospace);
  font.setPixelSize(13);
  return font;
}

QLabel* SmallLabel(QWidget* parent, const char* name) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  QFont font = label->font();
  // 85% of the label's normal point size.
  font.setPointSizeF(font.pointSizeF() * 0.85);
  label->setFont(font);
  label->setAlignment(Qt::AlignRight | Qt::AlignBottom);
  return label;
}

// The note's green, made readable on whatever the window's background is.
const QColor PastedNoteColour(0x1F, 0x6F, 0x2A);

// Hexadecimal digits as many as some type's digest has.
bool IsDigestText(QStringView text) {
  // E.g. 40 hex digits pass only if some known type has 20-byte digests. An empty text or any
  // non-hex character fails.
  if (text.isEmpty()) return false;
  for (const QChar ch : text) {
    if (!ch.isDigit() && !(ch.toLower() >= u'a' && ch.toLower() <= u'f')) return false;
  }
  // Only the length is checked against the types; this says nothing of which type it is.
  for (THashType type : EveryKnownHashType()) {
    if (HashTypeInfo(type).DigestBytes * 2 == text.size()) return true;
  }
  return false;
}

}  // namespace

TFormCompare::TFormCompare(TSettings& settings, QWidget* parent) : QDialog(parent), Settings_(settings) {
  BuildControls();
  TranslateForm(this);
  FormCreate();
  KeepWithinScreen(this);
}

void TFormCompare::BuildControls() {
  setObjectName(QStringLiteral("FormCompare"));
  setWindowTitle(QStringLiteral("Compare Hash"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setModal(false);

  Label1 = new QLabel(QStringLiteral("Your hash:"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label_Pasted = SmallLabel(this, "Label_Pasted");
  Label_Pasted->hide();
  // Coloured now, and again on every palette change.
  ColourPastedNote();
  EditHashUser = new QLineEdit(this);
  EditHashUser->setObjectName(QStringLiteral("EditHashUser"));
  EditHashUser->setFont(DigestFont());
  Label1->setBuddy(EditHashUser);

  Label2 = new QLabel(QStringLiteral("Comparing to:"), this);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label_HashType = SmallLabel(this, "Label_HashType");
  Label_HashType->hide();
  EditHashCompare = new QLineEdit(this);
  EditHashCompare->setObjectName(QStringLiteral("EditHashCompare"));
  EditHashCompare->setFont(DigestFont());
  EditHashCompare->setReadOnly(true);
  Label2->setBuddy(EditHashCompare);
  QPalette palette = EditHashCompare->palette();
  // The read-only field takes the window's colour, so it does not look editable.
  palette.setColor(QPalette::Base, palette.color(QPalette::Window));
  EditHashCompare->setPalette(palette);

  Pictures = new TMatchPictures(this);

  CB_CompareToAnyHash = new QCheckBox(QStringLiteral("Compare to any of the available hash types"), this);
  CB_CompareToAnyHash->setObjectName(QStringLiteral("CB_CompareToAnyHash"));

  // A SHA256 digest (64 digits) fits without scrolling; longer ones scroll.
  const int digestWidth = QFontMetrics(DigestFont()).horizontalAdvance(QString(68, QLatin1Char('0')));
  // 68 zero widths of the digest font.
  EditHashUser->setMinimumWidth(digestWidth);

  auto* grid = new QGridLayout(this);
  grid->addWidget(Label1, 0, 0, Qt::AlignLeft | Qt::AlignBottom);
  // Shares cell 0,0 with Label1 but is right-aligned, so the note sits over the right end of the
  // field.
  grid->addWidget(Label_Pasted, 0, 0, Qt::AlignRight | Qt::AlignBottom);
  grid->addWidget(EditHashUser, 1, 0);
  grid->addWidget(Label2, 2, 0, Qt::AlignLeft | Qt::AlignBottom);
  grid->addWidget(Label_HashType, 2, 0, Qt::AlignRight | Qt::AlignBottom);
  grid->addWidget(EditHashCompare, 3, 0);
  // The pictures span rows 0 to 3 of the second column, beside both fields.
  grid->addWidget(Pictures, 0, 1, 4, 1, Qt::AlignCenter);
  grid->addWidget(CB_CompareToAnyHash, 4, 0, 1, 2);
  grid->setColumnMinimumWidth(1, 48);
  grid->setRowMinimumHeight(2, 22);
  grid->setSizeConstraint(QLayout::SetFixedSize);

  connect(EditHashUser, &QLineEdit::textChanged, this, &TFormCompare::HandleHashChange);
  connect(CB_CompareToAnyHash, &QCheckBox::toggled, this, &TFormCompare::CB_CompareToAnyHashChange);
}

void TFormCompare::ColourPastedNote() {
  QPalette palette = Label_Pasted->palette();
  palette.setColor(QPalette::WindowText, ReadableOn(PastedNoteColour, this->palette().color(QPalette::Window)));
  Label_Pasted->setPalette(palette);
}

void TFormCompare::changeEvent(QEvent* event) {
  // Redone on palette changes, so the note stays readable when the theme changes.
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange) ColourPastedNote();
  QDialog::changeEvent(event);
}

void TFormCompare::FormCreate() {
  CompareType = htNone;
  CompareText.clear();
  AvailableHashes.Clear();
  Loading = true;
  // Loading stops CB_CompareToAnyHashChange from writing the setting back and comparing while the
  // stored value is being set.
  CB_CompareToAnyHash->setChecked(Settings_.CompareToAnyHash);
  Loading = false;
}

// Cuts blanks and every control character (code 32 and below) from both ends, e.g. "\t ab12 \r\n"
// gives "ab12".
QString TFormCompare::TrimDigestText(const QString& text) {
  qsizetype first = 0;
  qsizetype last = text.size();
  while (first < last && text.at(first).unicode() <= 32) ++first;
  while (last > first && text.at(last - 1).unicode() <= 32) --last;
  return text.mid(first, last - first);
}

TUserDigest TFormCompare::ReadUserDigest(const QString& text) {
  // A text of several lines is returned whole as the digest, with no type read from it.
  if (text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'))) return {text};
  // "ALG (name) = digest", as BSD tools and rhash --bsd write it.
  static const QRegularExpression tagLine(QStringLiteral("^([A-Za-z][A-Za-z0-9-]*) *\\((.*)\\) *= *(\\S+)$"));
  // E.g. "MD5 (a.txt) = <32 hex digits>" gives the digest and the type HashTypeFromAnyName finds
  // for its first word. The greedy (.*) lets the name hold parentheses.
  if (const QRegularExpressionMatch tag = tagLine.match(text); tag.hasMatch() && IsDigestText(tag.captured(3)))
    return {tag.captured(3), HashTypeFromAnyName(tag.captured(1))};
  // "digest  name" and "digest *name"; a leading backslash marks an escaped name.
  const QStringView line = QStringView(text).mid(text.startsWith(QLatin1Char('\\')) ? 1 : 0);
  const qsizetype blank = line.indexOf(QLatin1Char(' '));
  // blank > 0 means the text does not start with a blank, and blank + 2 < size means at least one
  // name character follows the two-character gap.
  if (blank > 0 && blank + 2 < line.size() && (line[blank + 1] == u' ' || line[blank + 1] == u'*') &&
      IsDigestText(line.left(blank)))
    return {line.left(blank).toString()};
  // "name digest", as in SFV files.
  static const QRegularExpression anyBlank(QStringLiteral("\\s"));
  // The last blank is used, so the digest is found even after a name with blanks, e.g. "my
  // file.zip 1a2b3c4d" gives "1a2b3c4d" when some type's digest has 8 digits.
  const qsizetype last = text.lastIndexOf(anyBlank);
  if (last > 0 && IsDigestText(QStringView(text).mid(last + 1))) return {text.mid(last + 1)};
  // Nothing recognised, so the whole text is compared as it is.
  return {text};
}

void TFormCompare::CompareDigest(THashType type, const QString& text) {
  CompareType = type;
  CompareText = text;
  // Already open, so it is only brought forward and the user's text stays.
  if (isVisible()) {
    raise();
    activateWindow();
  } else {
    show();  // pastes the clipboard, which compares too
  }
  // Needed when the window was already visible, since then nothing else compares against the new
  // digest.
  UpdateComparison();
}

void TFormCompare::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A spontaneous show is the window coming back from minimised, not from hidden.
  if (!event->spontaneous()) PasteFromClipboard();
}

void TFormCompare::PasteFromClipboard() {
  const QString clipboard = QGuiApplication::clipboard()->text();
  // Trimmed in place: the clipboard may hold a whole document.
  QStringView pasted(clipboard);
  while (!pasted.isEmpty() && pasted.front().unicode() <= 32) pasted = pasted.sliced(1);
  while (!pasted.isEmpty() && pasted.back().unicode() <= 32) pasted.chop(1);
  // A text far longer than any digest is left on the clipboard, as an empty one
  // would be: pasting it stalls the window and can never match.
  if (pasted.isEmpty() || pasted.size() > MaxPastedLength) {
    // The note is hidden, and the field keeps what it had.
    ShowPastedNote(QString());
    return;
  }
  // Only the trimmed slice is copied into a string.
  const TUserDigest user = ReadUserDigest(pasted.toString());
  // If the text changes, setText fires textChanged, whose handler hides the note and clears
  // PastedType_. Both are set again just below.
  EditHashUser->setText(user.Digest);
  PastedType_ = user.Type;
  ShowPastedNote(RS(rs::fcompare_sautopastedfromclipboard));
  // Compared again, now with PastedType_ set.
  UpdateComparison();
}

void TFormCompare::ShowPastedNote(const QString& text) {
  Label_Pasted->setText(text);
  Label_Pasted->setVisible(!text.isEmpty());
}

void TFormCompare::HandleHashChange() {
  ShowPastedNote(QString());
  // A hand edit drops the type that the pasted text was tagged with.
  PastedType_ = htNone;
  UpdateComparison();
}

void TFormCompare::CB_CompareToAnyHashChange() {
  if (Loading) return;
  Settings_.CompareToAnyHash = CB_CompareToAnyHash->isChecked();
  UpdateComparison();
}

void TFormCompare::UpdateComparison() {
  // The field is trimmed and read again on every change, so a tag typed by hand counts just like a
  // pasted one.
  const TUserDigest user = ReadUserDigest(TrimDigestText(EditHashUser->text()));
  // A tagged digest is compared with the shown digest of its own type.
  const THashType tagged = user.Type != htNone ? user.Type : PastedType_;
  THashType shownType = CompareType;
  QString shownDigest = CompareText;
  // E.g. an MD5-tagged digest while SHA256 is shown is compared with the MD5 digest from
  // AvailableHashes instead.
  if (tagged != htNone && tagged != CompareType) {
    shownType = tagged;
    shownDigest = AvailableHashes.GetHash(tagged);
  }
  bool match = !user.Digest.isEmpty() && SameDigest(user.Digest, shownDigest);
  // Any other type is tried only on a miss, and a tagged digest may match only its own type.
  if (!match && !user.Digest.isEmpty() && CB_CompareToAnyHash->isChecked()) {
    const THashType found = AvailableHashes.FindType(user.Digest);
    if (found != htNone && (tagged == htNone || found == tagged)) {
      match = true;
      shownDigest = AvailableHashes.GetHash(found);
      shownType = found;
    }
  }
  // The type name is shown only together with a digest.
  const QString typeName = !shownDigest.isEmpty() && shownType != htNone ? HashTypeToName(shownType) : QString();
  EditHashCompare->setText(shownDigest);
  // Shows the start of a digest too long for the field.
  EditHashCompare->setCursorPosition(0);
  Label_HashType->setText(typeName);
  Label_HashType->setVisible(!typeName.isEmpty());
  // Nothing to compare on one side is no verdict, neither way.
  if (user.Digest.isEmpty() || shownDigest.isEmpty())
    Pictures->ShowNone();
  else
    Pictures->ShowMatch(match);
  // Focus goes back to the user's field after each comparison, when that field can take it.
  if (EditHashUser->isVisible() && EditHashUser->isEnabled()) EditHashUser->setFocus();
}
