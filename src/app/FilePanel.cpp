/*
 * Builds the file panel and delays its box updates. ShowFileName, ShowProperties and Clear only
 * record the change in Pending_ and schedule Batch_, whose callback is Flush. Flush swaps the
 * pending state out and writes it to the boxes. FileName and InformationText flush first, so they
 * read what was last asked for rather than stale box text. The event filter on the file box turns
 * Enter and Escape into the panel's signals.
 */
#include "app/FilePanel.h"

#include <QAction>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "i18n/ResourceStrings.h"
#include "util/DateTime.h"
#include "util/TextFormat.h"
#include "widgets/WidgetHelpers.h"

namespace {

// "YYYY-MM-DD HH:MM:SS" with the locale's time separator; empty for 0.
QString FormatFileTime(TDateTime value) {
  // 0 stands for no time and gives an empty box; a time that converts to an invalid QDateTime does
  // the same.
  if (value == 0) return {};
  const QDateTime time = DateTimeToQDateTime(value);
  if (!time.isValid()) return {};
  const QString separator = TimeSeparator();
  // With "." as the separator the result reads yyyy-MM-dd HH.mm.ss; the date part always keeps
  // dashes.
  return time.toString(QStringLiteral("yyyy-MM-dd ")) + time.toString(QStringLiteral("HH")) + separator +
         time.toString(QStringLiteral("mm")) + separator + time.toString(QStringLiteral("ss"));
}

}  // namespace

TFilePanel::TFilePanel(QAction* rehash, QWidget* parent) : QWidget(parent), Batch_(this, [this] { Flush(); }) {
  setObjectName(QStringLiteral("Panel_File"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(4);
  auto* fileRow = new QHBoxLayout();
  fileRow->setSpacing(2);
  EditFile = NewEdit(this, QStringLiteral("EditFile"), false);
  EditFile->setFont(PixelFont(font(), 13));
  // Lets eventFilter catch Enter and Escape in the file box.
  EditFile->installEventFilter(this);
  EditFile->setAccessibleName(RS(rs::fmain_sfilepath));
  QToolButton* rehashButton = NewFlatButton(this, QStringLiteral("SB_Rehash"), rehash->icon(), QString());
  // The button triggers the action and follows its enabled state; it has no text of its own, so
  // its accessible name is taken from the action's status tip.
  rehashButton->setDefaultAction(rehash);
  rehashButton->setAccessibleName(rehash->statusTip());
  fileRow->addWidget(EditFile, 1);
  fileRow->addWidget(rehashButton);
  layout->addLayout(fileRow);
  BuildFileInfo();
  layout->addWidget(GroupBoxFileInfo);
}

// Two columns of label and read-only box.
void TFilePanel::BuildFileInfo() {
  GroupBoxFileInfo = new QFrame(this);
  GroupBoxFileInfo->setObjectName(QStringLiteral("GroupBoxFileInfo"));
  GroupBoxFileInfo->setFrameShape(QFrame::StyledPanel);
  GroupBoxFileInfo->setFrameShadow(QFrame::Sunken);
  GroupBoxFileInfo->setMinimumHeight(80);
  auto* grid = new QGridLayout(GroupBoxFileInfo);
  grid->setContentsMargins(8, 8, 8, 8);
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(6);
  auto newLabel = [this](const char* name, const char* caption, QLineEdit* buddy) {
    auto* label = new QLabel(QString::fromLatin1(caption), GroupBoxFileInfo);
    label->setObjectName(QString::fromLatin1(name));
    label->setBuddy(buddy);
    return label;
  };
  EditFileSize = NewEdit(GroupBoxFileInfo, QStringLiteral("EditFileSize"), true);
  EditAttributes = NewEdit(GroupBoxFileInfo, QStringLiteral("EditAttributes"), true);
  EditFileTimeCreated = NewEdit(GroupBoxFileInfo, QStringLiteral("EditFileTimeCreated"), true);
  EditFileTimeModified = NewEdit(GroupBoxFileInfo, QStringLiteral("EditFileTimeModified"), true);
  LabelFileSize = newLabel("LabelFileSize", "File size:", EditFileSize);
  LabelAttributes = newLabel("LabelAttributes", "Attributes:", EditAttributes);
  LabelFileTimeCreated = newLabel("LabelFileTimeCreated", "Created:", EditFileTimeCreated);
  LabelFileTimeModified = newLabel("LabelFileTimeModified", "Modified:", EditFileTimeModified);
  // Columns 0–1 hold size and attributes, 3–4 the two times; column 2 stays empty as a gap of at
  // least 12 pixels, and columns 1 and 4 share any extra width.
  grid->addWidget(LabelFileSize, 0, 0);
  grid->addWidget(EditFileSize, 0, 1);
  grid->addWidget(LabelAttributes, 1, 0);
  grid->addWidget(EditAttributes, 1, 1);
  grid->addWidget(LabelFileTimeCreated, 0, 3);
  grid->addWidget(EditFileTimeCreated, 0, 4);
  grid->addWidget(LabelFileTimeModified, 1, 3);
  grid->addWidget(EditFileTimeModified, 1, 4);
  grid->setColumnStretch(1, 1);
  grid->setColumnMinimumWidth(2, 12);
  grid->setColumnStretch(4, 1);
  // Each box is sized to fit a sample of its widest expected text plus a fixed 14 pixels.
  const int timeWidth =
      EditFileTimeCreated->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00 00:00:00")) + 14;
  EditFileTimeCreated->setMinimumWidth(timeWidth);
  EditFileTimeModified->setMinimumWidth(timeWidth);
  EditFileSize->setMinimumWidth(EditFileSize->fontMetrics().horizontalAdvance(QStringLiteral("0,000.00 MB")) + 14);
  EditAttributes->setMinimumWidth(EditAttributes->fontMetrics().horizontalAdvance(QStringLiteral("RHSVDAL")) + 14);
  for (QLineEdit* e : {EditFileSize, EditAttributes, EditFileTimeCreated, EditFileTimeModified}) {
    // Tab skips these read-only boxes, while a click can still focus one to select its text.
    e->setFocusPolicy(Qt::ClickFocus);
  }
}

void TFilePanel::ShowFileName(const QString& name) {
  // A later call before the flush replaces this name; only the last one is shown.
  Pending_.FileName = name;
  Batch_.Schedule();
}

void TFilePanel::ShowProperties(const TFileProperties& properties) {
  // Overwrites a pending Clear, as Clear overwrites a pending Show: the last request wins.
  Pending_.Boxes = TPending::Show;
  Pending_.Properties = properties;
  Batch_.Schedule();
}

void TFilePanel::Clear() {
  // An empty but set name, so the flush empties the file box too, which ShowProperties leaves
  // alone.
  Pending_.FileName = QString();
  Pending_.Boxes = TPending::Clear;
  Batch_.Schedule();
}

void TFilePanel::Flush() {
  Batch_.Written();
  TPending pending;
  // Leaves Pending_ at its defaults, so a second Flush with nothing new writes nothing.
  std::swap(pending, Pending_);
  // An unset optional keeps the box as it is, typed text included; an empty string empties it.
  if (pending.FileName) SetEditText(EditFile, *pending.FileName);
  if (pending.Boxes == TPending::Clear) {
    for (QLineEdit* edit : {EditFileSize, EditAttributes, EditFileTimeCreated, EditFileTimeModified}) {
      SetEditText(edit, QString());
    }
  } else if (pending.Boxes == TPending::Show) {
    SetEditText(EditFileSize, FormatFileSize(pending.Properties.Size));
    SetEditText(EditAttributes, FileAttributesText(pending.Properties.Attributes));
    SetEditText(EditFileTimeCreated, FormatFileTime(LocalDateTime(pending.Properties.Created)));
    SetEditText(EditFileTimeModified, FormatFileTime(LocalDateTime(pending.Properties.Modified)));
  }
}

QString TFilePanel::FileName() {
  // A name still pending replaces what the user typed before it is read.
  Flush();
  return EditFile->text();
}

// Five lines for the default empty list, e.g. "File size: " followed by the size box's text; one
// more per digest type in digests.Types, in the order HashTypesIn gives.
QString TFilePanel::InformationText(const THashList& digests) {
  Flush();
  const QString crlf = QStringLiteral("\r\n");
  QString text = EditFile->text() + crlf;
  const std::pair<QLabel*, QLineEdit*> lines[] = {{LabelFileSize, EditFileSize},
                                                  {LabelAttributes, EditAttributes},
                                                  {LabelFileTimeCreated, EditFileTimeCreated},
                                                  {LabelFileTimeModified, EditFileTimeModified}};
  for (const auto& [label, edit] : lines) text += label->text() + QLatin1Char(' ') + edit->text() + crlf;
  for (THashType t : HashTypesIn(digests.Types))
    text += HashTypeToName(t) + QStringLiteral(": ") + digests.GetHash(t) + crlf;
  return text;
}

QRect TFilePanel::BoxesArea() const {
  const QPoint top = EditFile->mapTo(this, QPoint(0, 0));
  const QPoint bottom = GroupBoxFileInfo->mapTo(this, QPoint(0, GroupBoxFileInfo->height()));
  // Spans the panel's full width; only the vertical extent comes from the two widgets.
  return QRect(0, top.y(), width(), bottom.y() - top.y());
}

bool TFilePanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == EditFile && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      emit EnterPressed();
      // Returning true consumes the key, so the file box never receives it.
      return true;
    }
    if (key == Qt::Key_Escape) {
      emit EscapePressed();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}
