/*
 * Builds a non-modal dialog that shows two file names, a match picture and a read-only report on
 * the digest types two hashed files share. CompareFiles brings the window forward and fills in the
 * names. It then asks ReportLines for the verdict and the report text, passes the verdict to the
 * match picture, and lets FitReport size the report box to the lines before the text is set.
 * ReportLines is static and reads only the two digest lists, so it needs no window. The layout's
 * fixed-size constraint makes the window follow each new size of the report box.
 */
#include "dialogs/FormCompareFiles.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStyle>
#include <QTextDocument>
#include <QVBoxLayout>
#include <QtMath>

#include "widgets/FormTranslation.h"
#include "dialogs/MatchPictures.h"
#include "engine/HashFile.h"
#include "i18n/ResourceStrings.h"
#include "widgets/FormLocationWidget.h"

namespace {

// The smallest size of the report box: the box starts at this size, and FitReport never makes it
// smaller.
const QSize MinimumReportSize(520, 200);
// Room left on the screen for the window's frame.
constexpr int FrameAllowance = 24;

// The names of the types in the set, joined by commas with no space, in the order HashTypesIn
// gives them.
QString TypeNames(THashTypes set) {
  QStringList names;
  for (THashType type : HashTypesIn(set))
    names << HashTypeToName(type);
  return names.join(QLatin1Char(','));
}

// One report line per digest: a type named X with digest abc gives "* X: abc".
QString DigestLine(int type, const QString& digest) {
  return QStringLiteral("* ") + HashTypeToName(type) + QStringLiteral(": ") + digest;
}

}  // namespace

// The controls must exist before TranslateForm and KeepWithinScreen work on the form.
TFormCompareFiles::TFormCompareFiles(QWidget* parent) : QDialog(parent) {
  BuildControls();
  TranslateForm(this);
  KeepWithinScreen(this);
}

void TFormCompareFiles::BuildControls() {
  setObjectName(QStringLiteral("FormCompareFiles"));
  setWindowTitle(QStringLiteral("Compare Files"));
  // A fixed-size dialog with only a title and a close button; no minimise or maximise flags are
  // set.
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  // Not modal, so the main window stays usable while the report is open.
  setModal(false);

  Label_FileA = new QLabel(QStringLiteral("File A:"), this);
  Label_FileA->setObjectName(QStringLiteral("Label_FileA"));
  Edit_FileA = new QLineEdit(this);
  Edit_FileA->setObjectName(QStringLiteral("Edit_FileA"));
  Edit_FileA->setReadOnly(true);
  Label_FileA->setBuddy(Edit_FileA);
  Label_FileB = new QLabel(QStringLiteral("File B:"), this);
  Label_FileB->setObjectName(QStringLiteral("Label_FileB"));
  Edit_FileB = new QLineEdit(this);
  Edit_FileB->setObjectName(QStringLiteral("Edit_FileB"));
  Edit_FileB->setReadOnly(true);
  Label_FileB->setBuddy(Edit_FileB);
  Pictures = new TMatchPictures(this);

  Label1 = new QLabel(QStringLiteral("Additional information:"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Memo_Notes = new QPlainTextEdit(this);
  Memo_Notes->setObjectName(QStringLiteral("Memo_Notes"));
  Memo_Notes->setReadOnly(true);
  // No wrapping by default. FitReport switches to widget-width wrapping only when the report is
  // wider than the screen allows. The word-wrap mode then lets a digest with no spaces break
  // anywhere.
  Memo_Notes->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo_Notes->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  Memo_Notes->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // The report's base colour is set to the window colour, so the read-only text looks like part of
  // the dialog rather than an edit field.
  QPalette palette = Memo_Notes->palette();
  palette.setColor(QPalette::Base, palette.color(QPalette::Window));
  Memo_Notes->setPalette(palette);
  // A fixed size, so the box never grows with the layout; only FitReport changes it.
  Memo_Notes->setFixedSize(MinimumReportSize);
  Label1->setBuddy(Memo_Notes);

  auto* files = new QGridLayout;
  files->addWidget(Label_FileA, 0, 0);
  files->addWidget(Edit_FileA, 0, 1);
  files->addWidget(Label_FileB, 1, 0);
  files->addWidget(Edit_FileB, 1, 1);
  // The picture spans both file rows in column 2, and the column's minimum width of 44 keeps room
  // for it.
  files->addWidget(Pictures, 0, 2, 2, 1, Qt::AlignCenter);
  files->setColumnMinimumWidth(2, 44);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(files);
  layout->addSpacing(6);
  layout->addWidget(Label1);
  layout->addWidget(Memo_Notes);
  // With SetFixedSize the dialog takes its layout's size hint, so it resizes whenever FitReport
  // changes the report box.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

// CompareWith fills the matched and mismatched type sets and gives the verdict. The first line
// states the matched count out of all compared types: 2 matching and 1 differing give the numbers
// 2 and 3. Each section, with the blank line before it, appears only when its set is not empty.
QStringList TFormCompareFiles::ReportLines(const THashList& a, const THashList& b, bool& match) {
  THashTypes matched = 0;
  THashTypes mismatched = 0;
  match = a.CompareWith(b, matched, mismatched);
  const int matchedCount = CountHashTypes(matched);
  QStringList lines;
  lines << RSFormat(rs::fcomparefiles_snummatchedhashes,
                    {QString::number(matchedCount), QString::number(matchedCount + CountHashTypes(mismatched))});
  if (CountHashTypes(matched) > 0) {
    lines << QString();
    lines << RS(rs::fcomparefiles_smatchinghashes) + QLatin1Char(' ') + TypeNames(matched);
    for (THashType type : HashTypesIn(matched))
      lines << DigestLine(type, a.GetHash(type));
  }
  if (CountHashTypes(mismatched) > 0) {
    lines << QString();
    lines << RS(rs::fcomparefiles_snotmatchinghashes) + QLatin1Char(' ') + TypeNames(mismatched);
    for (THashType type : HashTypesIn(mismatched)) {
      lines << DigestLine(type, a.GetHash(type));
      lines << DigestLine(type, b.GetHash(type));
    }
  }
  return lines;
}

// Raises and activates an open window, or shows a hidden one. The earlier report is cleared and
// replaced in both cases. Returns the verdict from ReportLines.
bool TFormCompareFiles::CompareFiles(const THashFile& a, const THashFile& b) {
  if (isVisible()) {
    raise();
    activateWindow();
  } else {
    show();
  }
  Memo_Notes->clear();
  Edit_FileA->setText(a.FileName);
  // Sets the cursor to 0 after setText, so a long path shows its beginning.
  Edit_FileA->setCursorPosition(0);
  Edit_FileB->setText(b.FileName);
  Edit_FileB->setCursorPosition(0);
  bool match = false;
  const QStringList lines = ReportLines(a.Hashes, b.Hashes, match);
  Pictures->ShowMatch(match);
  // The size and wrap mode are set before the text, so the text is laid out once in its final box.
  FitReport(lines);
  Memo_Notes->setPlainText(lines.join(QLatin1Char('\n')));
  return match;
}

void TFormCompareFiles::FitReport(const QStringList& lines) {
  // Sized to the report, so that no line is cut at either side, whichever way the
  // window reads; only a report wider than the screen wraps, and one taller than half
  // of it scrolls.
  const QFontMetrics metrics(Memo_Notes->font());
  int widest = 0;
  for (const QString& line : lines) widest = qMax(widest, metrics.horizontalAdvance(line));
  // Both sides are counted: the frame width plus the document margin rounded up, doubled.
  const int frame = 2 * (Memo_Notes->frameWidth() + qCeil(Memo_Notes->document()->documentMargin()));
  const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, Memo_Notes);
  // Without a screen, a 1024 by 768 area is assumed.
  const QRect screenArea = screen() != nullptr ? screen()->availableGeometry() : QRect(0, 0, 1024, 768);
  // Half the screen's height, but never less than the minimum: 1000 gives 500, and 300 gives 200.
  const int maxHeight = qMax(MinimumReportSize.height(), screenArea.height() / 2);
  // The height fits the lines within the bounds: 10 lines at 16 pixels with a frame of 10 need
  // 170, which is raised to 200.
  const int height = qBound(MinimumReportSize.height(), frame + static_cast<int>(lines.size()) * metrics.lineSpacing(),
                            maxHeight);
  // The scroll bar's width counts only when the lines are taller than maxHeight, since only then
  // does a vertical bar appear.
  const bool scrolls = frame + static_cast<int>(lines.size()) * metrics.lineSpacing() > maxHeight;
  // The caret's width and a character of slack keep the last letter off the frame.
  const int wanted = widest + frame + metrics.averageCharWidth() + (scrolls ? scrollBar : 0);
  // The screen width minus the left layout margin taken twice and minus FrameAllowance, but never
  // less than the minimum width.
  const int maxWidth = qMax(MinimumReportSize.width(), screenArea.width() - 2 * layout()->contentsMargins().left() -
                                                           FrameAllowance);
  // Wraps only when the widest line would not fit. The width is then capped at maxWidth.
  Memo_Notes->setLineWrapMode(wanted > maxWidth ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
  Memo_Notes->setFixedSize(qBound(MinimumReportSize.width(), wanted, maxWidth), height);
}
