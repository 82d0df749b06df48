// The verify window's audit: the filter of the rows, the box that turns a
// verify run into an audit of the list's folder, and Update List.
#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

#include "dialogs/FormVerify.h"
#include "dialogs/VerifyTableModel.h"
#include "i18n/ResourceStrings.h"
#include "verify/AuditUpdate.h"
#include "verify/VerifyRunner.h"
#include "widgets/MessageBox.h"

// Status items carry int(status) as their data, the same number SetFilter compares with each row's
// status; the first two items carry the model's own filter constants instead.
void TFormVerify::BuildFilter(QBoxLayout* row) {
  auto* label = new QLabel(RS(rs::fverify_sshow), this);
  label->setObjectName(QStringLiteral("Label_Filter"));
  ComboBox_Filter = new QComboBox(this);
  ComboBox_Filter->setObjectName(QStringLiteral("ComboBox_Filter"));
  ComboBox_Filter->setAccessibleName(RS(rs::fverify_saccfilter));
  label->setBuddy(ComboBox_Filter);
  ComboBox_Filter->addItem(RS(rs::fverify_sshowall), TVerifyTableModel::FilterAll);
  ComboBox_Filter->addItem(RS(rs::fverify_sfailuresonly), TVerifyTableModel::FilterFailures);
  // The audit's categories first, then what only a verify run's rows have.
  for (TVerifyStatus status : {TVerifyStatus::Ok, TVerifyStatus::Failed, TVerifyStatus::Missing, TVerifyStatus::Moved,
                               TVerifyStatus::New, TVerifyStatus::Unreadable, TVerifyStatus::NotUnderstood,
                               TVerifyStatus::Skipped, TVerifyStatus::Cancelled})
    ComboBox_Filter->addItem(TVerifyTableModel::StatusText(status), int(status));
  // Each change of item hands the item's data to the model, which rebuilds the rows shown unless
  // that filter is already set.
  connect(ComboBox_Filter, &QComboBox::currentIndexChanged, this,
          [this] { Model->SetFilter(ComboBox_Filter->currentData().toInt()); });
  row->addWidget(label);
  row->addWidget(ComboBox_Filter);

  CheckBox_Audit = new QCheckBox(RS(rs::fverify_saudit), this);
  CheckBox_Audit->setObjectName(QStringLiteral("CheckBox_Audit"));
  // The '&' in the caption only marks the keyboard shortcut, so it is dropped from the name read
  // aloud.
  CheckBox_Audit->setAccessibleName(RS(rs::fverify_saudit).remove(u'&'));
  // A list already shown is checked again the way the box now says.
  connect(CheckBox_Audit, &QCheckBox::toggled, this, [this] {
    // Before any list has been opened there is nothing to check again, so ticking the box only
    // sets the mode of the next run.
    if (!ListPath_.isEmpty()) Verify(ListPath_);
  });
  row->addSpacing(12);
  row->addWidget(CheckBox_Audit);
}

void TFormVerify::Audit(const QString& listPath) {
  {
    // Blocked so that the toggled handler does not start a run of the list shown before; with the
    // box set quietly, the one run below is of listPath.
    const QSignalBlocker quiet(CheckBox_Audit);
    CheckBox_Audit->setChecked(true);
  }
  Verify(listPath);
}

bool TFormVerify::CanUpdateList() const {
  // Files changed in content (Failed) do not count here, so an audit whose only findings are
  // changed files offers no update.
  const int changes =
      Model->Count(TVerifyStatus::New) + Model->Count(TVerifyStatus::Moved) + Model->Count(TVerifyStatus::Missing);
  // Also false after a cancelled run and once the list has been updated, so the same findings are
  // not written twice.
  return Auditing() && !Cancelled_ && !Updated_ && changes > 0;
}

void TFormVerify::AskUpdateList() {
  // Guards the action as well as the button: during a run, or when CanUpdateList is false, nothing
  // is asked.
  if (Running() || !CanUpdateList()) return;
  const TListUpdate update = Runner_->Update();
  const QString crlf = QStringLiteral("\r\n");
  QString question = RSFormat(rs::fverify_supdateask, {ListPath_}) + crlf + crlf +
                     RSFormat(rs::fverify_supdatecounts, {QString::number(update.Added.size()),
                                                          QString::number(update.Renamed.size()),
                                                          QString::number(update.Dropped.size())});
  // Changed files are only mentioned in the question; their count is not among the update's three.
  if (const int changed = Model->Count(TVerifyStatus::Failed); changed > 0)
    question += crlf + RSFormat(rs::fverify_supdatechanged, {QString::number(changed)});
  // No is the default button, so pressing Enter leaves the list as it is.
  if (ShowMessageBox(this, TMessageBoxKind::Confirmation, question, QMessageBox::Yes | QMessageBox::No,
                     QMessageBox::No) != QMessageBox::Yes)
    return;
  QStringList refused;
  QString error;
  // On failure nothing below runs, so Updated_ stays false and CanUpdateList can still hold.
  if (!UpdateListFile(ListPath_, update, 0, refused, error)) {
    ShowMessageBox(this, TMessageBoxKind::Error, RSFormat(rs::fverify_supdatefailed, {ListPath_, error}));
    return;
  }
  // From here CanUpdateList is false, so UpdateButtons can turn Update List off for this run.
  Updated_ = true;
  State_ = RS(rs::fverify_sstateupdated);
  ShowSummary();
  UpdateButtons();
  // Entries UpdateListFile put in refused are listed one per line, after the success has been
  // shown.
  if (!refused.isEmpty())
    ShowMessageBox(this, TMessageBoxKind::Warning, RS(rs::fverify_supdaterefused) + crlf + refused.join(crlf));
}
