// The hash-type rows and the file panel of the main window.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDateTime>
#include <QLineEdit>
#include <QProgressBar>
#include <QToolButton>

#include "app/FormMain.h"
#include "app/StatusBar.h"
#include "widgets/WidgetHelpers.h"
#include "engine/DigrexList.h"
#include "i18n/ResourceStrings.h"
#include "settings/Settings.h"
#include "util/TextFormat.h"
#include "worker/DigrexThread.h"

#include "dialogs/FormCompare.h"

namespace {

// "YYYY-MM-DD HH:MM:SS" with the locale's time separator; empty for 0.
QString FormatFileTime(TDateTime value) {
  // A value of 0 means no time and gives an empty box; so does a time that does not convert.
  if (value == 0) return {};
  const QDateTime time = DateTimeToQDateTime(value);
  if (!time.isValid()) return {};
  // With a separator of ':' the time part reads as HH:mm:ss.
  const QString separator = TimeSeparator();
  return time.toString(QStringLiteral("yyyy-MM-dd ")) + time.toString(QStringLiteral("HH")) + separator +
         time.toString(QStringLiteral("mm")) + separator + time.toString(QStringLiteral("ss"));
}

}  // namespace

// Each ticked row adds its type's bit.
THashTypes TFormMain::GetTickedTypes() const {
  THashTypes types = 0;
  for (THashType t : EveryHashType()) {
    if (Rows[static_cast<size_t>(t)].CheckBox->isChecked()) types |= HashTypeBit(t);
  }
  return types;
}

// Signals are blocked so that no box's change handler runs for each box; the worker is updated
// once, at the end.
void TFormMain::SetTickedTypes(THashTypes types) {
  for (THashType t : EveryHashType()) {
    QCheckBox* box = Rows[static_cast<size_t>(t)].CheckBox;
    const QSignalBlocker block(box);
    box->setChecked(HasHashType(types, t));
  }
  UpdateWorkerTypes();
}

void TFormMain::TickAllTypes(bool on) { SetTickedTypes(on ? AllHashTypes() : 0); }

void TFormMain::UpdateWorkerTypes() {
  // Without a worker only the ticks change.
  if (Worker) Worker->SelectedTypes = GetTickedTypes();
}

void TFormMain::HandleHashTypeChange() { UpdateWorkerTypes(); }

// Only the row whose select button was clicked stays ticked; every other row is cleared.
void TFormMain::HandleHashSelectClick() {
  const QObject* sender = QObject::sender();
  for (THashType t : EveryHashType()) {
    const THashRow& row = Rows[static_cast<size_t>(t)];
    const QSignalBlocker block(row.CheckBox);
    row.CheckBox->setChecked(row.SelectButton == sender);
  }
  UpdateWorkerTypes();
}

// Unchanged text is skipped, which keeps the cursor and the selection and avoids a redraw.
void TFormMain::SetEditText(QLineEdit* edit, const QString& text) {
  if (edit->text() == text) return;
  edit->setText(text);
  // Digests and properties read from their start; the file box shows the file's name at its end.
  if (edit->isReadOnly()) edit->setCursorPosition(0);
}

// A timer that is already running is not restarted, so a steady stream of changes is still written
// once per interval instead of being put off.
void TFormMain::ScheduleDisplayFlush() {
  if (!DisplayTimer_->isActive()) DisplayTimer_->start();
}

// Pending_ is swapped out, so anything changed while writing waits for the next flush. A progress
// of -2 leaves the bar as it is; any other negative value sets it to 0, for example -1.
void TFormMain::FlushDisplay() {
  DisplayTimer_->stop();
  TPendingDisplay pending;
  std::swap(pending, Pending_);
  if (pending.FileName) SetEditText(EditFile, *pending.FileName);
  // Clear empties the four property boxes and Show fills them; any other state leaves them as they
  // are.
  if (pending.Panel == TPendingDisplay::Clear) {
    for (QLineEdit* edit : {EditFileSize, EditAttributes, EditFileTimeCreated, EditFileTimeModified}) {
      SetEditText(edit, QString());
    }
  } else if (pending.Panel == TPendingDisplay::Show) {
    SetEditText(EditFileSize, FormatFileSize(pending.Properties.Size));
    SetEditText(EditAttributes, FileAttributesText(pending.Properties.Attributes));
    SetEditText(EditFileTimeCreated, FormatFileTime(pending.Properties.Created));
    SetEditText(EditFileTimeModified, FormatFileTime(pending.Properties.Modified));
  }
  // The case is applied when the digest is written, following the current setting.
  if (pending.Digests) {
    for (THashType t : EveryHashType()) {
      SetEditText(Rows[static_cast<size_t>(t)].DigestEdit,
                  ApplyDigestCase(pending.Digests->GetHash(t), Settings.UpperCaseHash));
    }
  }
  if (pending.Progress != -2) ProgressBar->setValue(pending.Progress >= 0 ? pending.Progress : 0);
}

// Flushing first writes any pending digests, so they are converted too rather than written later
// in the old case.
void TFormMain::ConvertDisplayedDigests(bool upper) {
  FlushDisplay();
  for (THashType t : EveryHashType()) {
    QLineEdit* edit = Rows[static_cast<size_t>(t)].DigestEdit;
    edit->setText(ApplyDigestCase(edit->text(), upper));
  }
}

// Assigning an empty list still marks the digests as pending, so the next flush blanks every row.
void TFormMain::ClearFileDisplay() {
  Pending_.FileName = QString();
  Pending_.Panel = TPendingDisplay::Clear;
  Pending_.Digests = THashList();
  ScheduleDisplayFlush();
}

// Replaces any properties still pending; only the latest are shown.
void TFormMain::ShowFileProperties(const TFileProperties& properties) {
  Pending_.Panel = TPendingDisplay::Show;
  Pending_.Properties = properties;
  ScheduleDisplayFlush();
}

void TFormMain::ShowDigests(const THashList& hashes) {
  Pending_.Digests = hashes;
  ScheduleDisplayFlush();
}

// Flushes first so the rows hold the latest digests; only ticked rows with a digest are collected.
void TFormMain::CollectDigests(THashList& hashes) {
  FlushDisplay();
  hashes.Clear();
  for (THashType t : EveryHashType()) {
    const THashRow& row = Rows[static_cast<size_t>(t)];
    if (row.CheckBox->isChecked() && !row.DigestEdit->text().isEmpty()) hashes.SetHash(t, row.DigestEdit->text());
  }
}

void TFormMain::HashText(const QByteArray& text) {
  ClearFileDisplay();
  TDigrexList digesters;
  digesters.Init(GetTickedTypes());
  digesters.UpdateString(text);
  digesters.Final();
  THashList hashes;
  digesters.GetResults(hashes);
  ShowDigests(hashes);
  FlushDisplay();
  SetStatusText(RS(rs::fmain_stexthashed));
}

// The sender tells which row's button was clicked; its digest is flushed and then selected so the
// user sees what was copied.
void TFormMain::HandleHashCopyClick() {
  FlushDisplay();
  const QObject* sender = QObject::sender();
  for (THashType t : EveryHashType()) {
    const THashRow& row = Rows[static_cast<size_t>(t)];
    if (row.CopyButton != sender) continue;
    row.DigestEdit->selectAll();
    QApplication::clipboard()->setText(row.DigestEdit->text());
    SetStatusText(HashTypeToName(t) + QLatin1Char(' ') + RS(rs::fmain_shashcoppied));
    return;
  }
}

// Like the copy buttons, the sender picks the row whose digest is compared.
void TFormMain::HandleHashCompareClick() {
  if (Forms_.Compare == nullptr) return;
  const QObject* sender = QObject::sender();
  for (THashType t : EveryHashType()) {
    const THashRow& row = Rows[static_cast<size_t>(t)];
    if (row.CompareButton != sender) continue;
    CollectDigests(Forms_.Compare->AvailableHashes);
    Forms_.Compare->CompareDigest(static_cast<THashType>(t), row.DigestEdit->text());
    return;
  }
}
