/*
 * Runs the verification window. Verify resets the state and starts a TVerifyRunner on a checksum
 * list, or an audit of it. Each RowsReady signal schedules TakeRows after a short delay; TakeRows
 * moves at most RowsPerTurn rows into the TVerifyTableModel and reschedules itself while rows
 * remain. TakeQueued_ keeps at most one TakeRows pending. Finished sets Finishing_, and the
 * TakeRows that then finds no rows left stops the 200 ms progress timer, shows the final progress
 * and emits VerifyFinished. Meanwhile the timer polls the runner for the progress bar, the speed
 * line and the row being checked.
 */
#include "dialogs/FormVerify.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QUrl>
#include <QVBoxLayout>

#include "checksums/ListFormats.h"
#include "dialogs/VerifyTableModel.h"
#include "dialogs/WindowAccessibility.h"
#include "engine/HashTypes.h"
#include "i18n/ResourceStrings.h"
#include "util/PathCodec.h"
#include "util/SafeSave.h"
#include "util/TextFormat.h"
#include "widgets/MessageBox.h"
#include "verify/VerifyRunner.h"

namespace {

// Names, digests and line numbers read left to right in a right-to-left window
// too; the status column follows the window.
class TVerifyCells : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  // Every column except ColumnStatus is forced left to right; the status column keeps the window's
  // direction.
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    if (index.column() != TVerifyTableModel::ColumnStatus) option->direction = Qt::LeftToRight;
  }
};

// "1:05:09" or "4:05": short enough to sit beside the speed.
QString ClockText(int64_t seconds) {
  // Builds "m:ss" from the seconds within the hour: 3909 seconds gives 65 % 60 = 5 minutes and 9
  // seconds, so "5:09"; 245 seconds gives "4:05".
  const QString minutes = QStringLiteral("%1:%2").arg(seconds / 60 % 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
  if (seconds < 3600) return minutes;
  // From one hour up, the minutes part is padded to five characters and the hours go in front:
  // 3909 gives 1 and "05:09", so "1:05:09".
  return QStringLiteral("%1:%2").arg(seconds / 3600).arg(minutes.rightJustified(5, QLatin1Char('0')));
}

// Rows moved into the model per turn of the event loop: a larger number means fewer turns but
// longer pauses in which the window does not answer.
constexpr size_t RowsPerTurn = 512;
// How long after the first RowsReady the rows are taken, so that rows arriving in between are
// taken together.
constexpr int RowsDelayMs = 25;

}  // namespace

// The progress timer is only set up here; Verify starts it and the end of a run or closeEvent
// stops it.
TFormVerify::TFormVerify(QWidget* parent) : QWidget(parent, Qt::Window) {
  InstallWindowAccessibility();
  BuildControls();
  ProgressTimer_.setInterval(200);
  connect(&ProgressTimer_, &QTimer::timeout, this, &TFormVerify::ShowProgress);
}

TFormVerify::~TFormVerify() = default;

void TFormVerify::BuildControls() {
  setObjectName(QStringLiteral("FormVerify"));
  // The caption is formatted with an empty file name and trimmed, to give a title for the window
  // before any list is opened.
  setWindowTitle(RSFormat(rs::fverify_scaption, {QString()}).trimmed());
  setAcceptDrops(true);
  resize(900, 440);
  auto* layout = new QVBoxLayout(this);

  Label_Summary = new QLabel(this);
  Label_Summary->setObjectName(QStringLiteral("Label_Summary"));
  Label_Summary->setAccessibleName(RS(rs::fverify_saccsummary));
  layout->addWidget(Label_Summary);
  auto* progressRow = new QHBoxLayout();
  ProgressBar_Total = new QProgressBar(this);
  ProgressBar_Total->setObjectName(QStringLiteral("ProgressBar_Total"));
  ProgressBar_Total->setAccessibleName(RS(rs::fverify_saccprogressbar));
  // The bar counts in thousandths, matching the permille values that ShowProgress computes.
  ProgressBar_Total->setRange(0, 1000);
  ProgressBar_Total->setValue(0);
  progressRow->addWidget(ProgressBar_Total, 1);
  Label_Progress = new QLabel(this);
  Label_Progress->setObjectName(QStringLiteral("Label_Progress"));
  Label_Progress->setAccessibleName(RS(rs::fverify_saccprogress));
  progressRow->addWidget(Label_Progress);
  layout->addLayout(progressRow);
  BuildTable();
  layout->addWidget(Table_Files, 1);
  BuildButtons(layout);
  BuildActions();
  // With no runner yet, Running and Auditing are false, so Skip and Cancel start disabled and
  // Update List starts hidden.
  ShowSummary();
  UpdateButtons();
}

void TFormVerify::BuildTable() {
  Model = new TVerifyTableModel(this);
  Model->setObjectName(QStringLiteral("VerifyTableModel"));
  Table_Files = new QTableView(this);
  Table_Files->setObjectName(QStringLiteral("Table_Files"));
  Table_Files->setAccessibleName(RS(rs::fverify_sacctable));
  Table_Files->setModel(Model);
  Table_Files->setItemDelegate(new TVerifyCells(Table_Files));
  Table_Files->setSelectionBehavior(QAbstractItemView::SelectRows);
  Table_Files->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Table_Files->setShowGrid(false);
  Table_Files->setWordWrap(false);
  Table_Files->verticalHeader()->setVisible(false);
  // Fixed row heights keep appending thousands of rows cheap.
  Table_Files->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Row height is the font height plus 6 pixels.
  Table_Files->verticalHeader()->setDefaultSectionSize(Table_Files->fontMetrics().height() + 6);
  Table_Files->horizontalHeader()->setStretchLastSection(true);
  Table_Files->setColumnWidth(TVerifyTableModel::ColumnLine, 50);
  Table_Files->setColumnWidth(TVerifyTableModel::ColumnName, 200);
  Table_Files->setColumnWidth(TVerifyTableModel::ColumnType, 70);
  Table_Files->setColumnWidth(TVerifyTableModel::ColumnStatus, 150);
  Table_Files->setColumnWidth(TVerifyTableModel::ColumnExpected, 140);
  // The model gets the current base and text colours; changeEvent passes on later palette changes.
  Model->SetColours(palette().color(QPalette::Base), palette().color(QPalette::Text));
}

void TFormVerify::BuildButtons(QBoxLayout* layout) {
  auto* row = new QHBoxLayout();
  BuildFilter(row);
  row->addStretch(1);
  // The accessible name drops "..." from the caption. No button is auto-default, so Enter presses
  // none of them.
  auto button = [this, row](const char* name, rs::Id text) {
    auto* b = new QPushButton(RS(text), this);
    b->setObjectName(QString::fromLatin1(name));
    b->setAccessibleName(RS(text).remove(QStringLiteral("...")));
    b->setAutoDefault(false);
    row->addWidget(b);
    return b;
  };
  Button_Skip = button("Button_Skip", rs::fverify_sskip);
  Button_Cancel = button("Button_Cancel", rs::fverify_scancel);
  Button_CopyReport = button("Button_CopyReport", rs::fverify_scopyreport);
  Button_SaveReport = button("Button_SaveReport", rs::fverify_ssavereport);
  Button_UpdateList = button("Button_UpdateList", rs::fverify_supdatelist);
  Button_Close = button("Button_Close", rs::fverify_sclose);
  // Skip and Cancel only forward to the runner, if there is one; UpdateButtons enables them only
  // while Running is true.
  connect(Button_Skip, &QPushButton::clicked, this, [this] {
    if (Runner_) Runner_->Skip();
  });
  connect(Button_Cancel, &QPushButton::clicked, this, [this] {
    if (Runner_) Runner_->Cancel();
  });
  // Close goes through close(), so closeEvent cancels a run still in progress.
  connect(Button_Close, &QPushButton::clicked, this, &QWidget::close);
  layout->addLayout(row);
}

void TFormVerify::BuildActions() {
  auto action = [this](const char* name, const QString& text, const QKeySequence& keys) {
    auto* a = new QAction(text, this);
    a->setObjectName(QString::fromLatin1(name));
    a->setShortcut(keys);
    // WidgetWithChildrenShortcut makes the keys work only while the focus is in this window, so
    // Ctrl+S or Esc here do not reach other windows.
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(a);
    return a;
  };
  ActionCopyReport = action("ActionCopyReport", RS(rs::fverify_scopyreport), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
  ActionSaveReport = action("ActionSaveReport", RS(rs::fverify_ssavereport), QKeySequence::Save);
  ActionUpdateList = action("ActionUpdateList", RS(rs::fverify_supdatelist), QKeySequence(Qt::CTRL | Qt::Key_U));
  ActionClose = action("ActionClose", RS(rs::fverify_sclose), QKeySequence(Qt::Key_Escape));
  connect(ActionCopyReport, &QAction::triggered, this, &TFormVerify::CopyReport);
  connect(ActionSaveReport, &QAction::triggered, this, &TFormVerify::AskSaveReport);
  connect(ActionUpdateList, &QAction::triggered, this, &TFormVerify::AskUpdateList);
  connect(ActionClose, &QAction::triggered, this, &QWidget::close);
  // The buttons trigger the actions instead of the slots. A disabled QAction ignores trigger, so
  // ActionUpdateList's enabled state also guards the button.
  connect(Button_UpdateList, &QPushButton::clicked, ActionUpdateList, &QAction::trigger);
  connect(Button_CopyReport, &QPushButton::clicked, ActionCopyReport, &QAction::trigger);
  connect(Button_SaveReport, &QPushButton::clicked, ActionSaveReport, &QAction::trigger);
  Button_CopyReport->setToolTip(ActionCopyReport->shortcut().toString(QKeySequence::NativeText));
  Button_UpdateList->setToolTip(ActionUpdateList->shortcut().toString(QKeySequence::NativeText));
}

QString TFormVerify::OpenFilter() {
  // Names such as "MD5SUMS" are written in either case; the dialog may match case.
  QStringList patterns;
  // A glob that does not start with '*' names a whole file and is listed in upper case too, before
  // the original. For example, "name" gives "NAME name", while "*.sfv" is listed once.
  for (const QString& glob : ListNameGlobs()) {
    if (!glob.startsWith(u'*')) patterns << glob.toUpper();
    patterns << glob;
  }
  return RSFormat(rs::fverify_sopenfilter, {patterns.join(u' ')});
}

// With no list, the report goes to report.txt in the home folder. Otherwise it goes beside the
// list with ".report.txt" appended: /data/files.md5 gives /data/files.md5.report.txt.
QString TFormVerify::SuggestedReportPath(const QString& listPath) {
  if (listPath.isEmpty()) return QDir::home().filePath(QStringLiteral("report.txt"));
  const QFileInfo list(listPath);
  return list.absoluteDir().filePath(list.fileName() + QStringLiteral(".report.txt"));
}

void TFormVerify::Verify(const QString& listPath) {
  // The audit box is read once, so ticking it during a run does not change the mode of the current
  // model.
  const bool audit = CheckBox_Audit->isChecked();
  // Assigning to the unique_ptr destroys any previous runner, and its connections to this window
  // with it, before the new one is wired.
  Runner_ = std::make_unique<TVerifyRunner>();
  // Rows are taken a little after the first of them is ready: taken one by one, each
  // small file's row would cost a turn of the event loop and a new summary.
  connect(Runner_.get(), &TVerifyRunner::RowsReady, this, [this] {
    if (TakeQueued_) return;
    TakeQueued_ = true;
    QTimer::singleShot(RowsDelayMs, this, &TFormVerify::TakeRows);
  });
  connect(Runner_.get(), &TVerifyRunner::Finished, this, &TFormVerify::RunnerFinished);
  connect(Runner_.get(), &TVerifyRunner::ListFailed, this, &TFormVerify::ListFailed);
  ListPath_ = listPath;
  setWindowTitle(RSFormat(rs::fverify_scaption, {QFileInfo(listPath).fileName()}));
  Model->Clear();
  Model->SetAudit(audit);
  // Finishing_ is cleared, so Running reports true until this runner's Finished signal arrives;
  // the other flags are cleared so nothing from the last run carries over.
  Finishing_ = false;
  Updated_ = false;
  TakeQueued_ = false;
  Cancelled_ = false;
  State_ = RS(rs::fverify_sstatereading);
  ProgressBar_Total->setValue(0);
  Label_Progress->clear();
  // The clock starts just before the runner, so speed and elapsed time cover only this run.
  Clock_.start();
  if (audit)
    Runner_->StartAudit(listPath);
  else
    Runner_->Start(listPath);
  ProgressTimer_.start();
  ShowSummary();
  UpdateButtons();
}

// True until the run is fully over: the runner is still working, rows are still waiting to be
// taken, or Finished has not arrived yet. Without a runner it is false.
bool TFormVerify::Running() const { return Runner_ && (Runner_->Running() || Runner_->HasRows() || !Finishing_); }

bool TFormVerify::Auditing() const { return Runner_ && Runner_->Auditing(); }

void TFormVerify::TakeRows() {
  // The flag is cleared first, so a RowsReady that arrives from now on may schedule another pass.
  TakeQueued_ = false;
  if (!Runner_) return;
  Model->Append(Runner_->TakeRows(RowsPerTurn));
  ShowSummary();
  if (Runner_->HasRows()) {
    // A long list arrives in turns, so that the window keeps answering.
    TakeQueued_ = true;
    // A zero delay lets waiting events run between batches: 1300 rows arrive as 512, 512 and 276
    // over three turns.
    QTimer::singleShot(0, this, &TFormVerify::TakeRows);
  } else if (Finishing_) {
    ProgressTimer_.stop();
    Model->SetCurrent(TVerifyProgress());
    ShowFinalProgress();
    ShowSummary();
    UpdateButtons();
    emit VerifyFinished();
  }
}

void TFormVerify::RunnerFinished(bool cancelled) {
  Cancelled_ = cancelled;
  // The state becomes Finished or Cancelled, unless the current state text contains a double
  // quote; in that case it stays as it was.
  if (!State_.contains(u'"')) State_ = RS(cancelled ? rs::fverify_sstatecancelled : rs::fverify_sstatefinished);
  Finishing_ = true;
  // A TakeRows already queued will see Finishing_ and complete the run; otherwise one runs now, so
  // the end is never missed.
  if (!TakeQueued_) TakeRows();
}

// The message replaces the state in the summary before the error box is shown.
void TFormVerify::ListFailed(const QString& message) {
  State_ = message;
  ShowSummary();
  ShowMessageBox(this, TMessageBoxKind::Error, message);
}

void TFormVerify::ShowProgress() {
  // Stops once Finishing_ is set, so a late tick cannot overwrite the final progress text.
  if (!Runner_ || Finishing_) return;
  const TVerifyProgress p = Runner_->Progress();
  // The state moves from Reading to Checking once entries are known, and from Checking to Walking
  // once the runner reports walking; each step happens only from the state before it.
  if (p.Entries > 0 && State_ == RS(rs::fverify_sstatereading)) {
    State_ = RS(rs::fverify_sstatechecking);
    ShowSummary();
  }
  if (p.Walking && State_ == RS(rs::fverify_sstatechecking)) {
    State_ = RS(rs::fverify_sstatewalking);
    ShowSummary();
  }
  // Counts by bytes when a byte total is known: 250 of 1000 MB gives 250. Otherwise it counts by
  // entries: 3 of 12 checked also gives 250.
  const int permille = p.BytesTotal > 0 ? int(p.BytesDone * 1000 / p.BytesTotal)
                                        : (p.Entries > 0 ? p.Checked * 1000 / p.Entries : 0);
  ProgressBar_Total->setValue(permille);
  // At least one millisecond, so the speed never divides by zero.
  const double seconds = std::max<qint64>(Clock_.elapsed(), 1) / 1000.0;
  const double speed = double(p.BytesDone) / seconds;
  // Time left is the remaining bytes over the average speed so far: 600 MB left at 20 MB/s gives
  // 30 seconds, shown as "0:30". std::min keeps the remainder from going below zero if BytesDone
  // passes BytesTotal.
  const int64_t left = speed > 0 ? int64_t(double(p.BytesTotal - std::min(p.BytesDone, p.BytesTotal)) / speed) : 0;
  // Each number is isolated left to right, so sizes, speed and time keep their order inside
  // right-to-left text.
  if (p.Entries > 0)
    Label_Progress->setText(RSFormat(rs::fverify_sprogress, {LeftToRightIsolate(FormatFileSize(int64_t(p.BytesDone))),
                                                             LeftToRightIsolate(FormatFileSize(int64_t(p.BytesTotal))),
                                                             LeftToRightIsolate(FormatSpeed(speed)),
                                                             LeftToRightIsolate(ClockText(left))}));
  Model->SetCurrent(p);
}

// What happened, without a time left that no longer means anything.
void TFormVerify::ShowFinalProgress() {
  const TVerifyProgress p = Runner_->Progress();
  if (p.Entries == 0) {
    Label_Progress->clear();
    return;
  }
  // The bar is filled to the end only when the run was neither cancelled nor had any file skipped;
  // otherwise it stays at the last value polled.
  const bool whole = !Cancelled_ && Model->Count(TVerifyStatus::Skipped) == 0;
  if (whole) ProgressBar_Total->setValue(1000);
  Label_Progress->setText(RSFormat(
      rs::fverify_sprogressdone,
      {RS(Cancelled_ ? rs::fverify_sstatecancelled : rs::fverify_sstatefinished),
       LeftToRightIsolate(FormatFileSize(int64_t(p.BytesDone))),
       LeftToRightIsolate(FormatFileSize(int64_t(p.BytesTotal))), LeftToRightIsolate(ClockText(Clock_.elapsed() / 1000))}));
}

void TFormVerify::ShowSummary() {
  const auto count = [this](TVerifyStatus s) { return QString::number(Model->Count(s)); };
  // The audit summary also counts Moved and New entries; the Skipped and Cancelled parts are added
  // only when their count is not zero, and the state, if any, goes in front with a dash.
  QString text = Auditing() ? RSFormat(rs::fverify_ssummaryaudit,
                                       {count(TVerifyStatus::Ok), count(TVerifyStatus::Failed),
                                        count(TVerifyStatus::Missing), count(TVerifyStatus::Moved),
                                        count(TVerifyStatus::New), count(TVerifyStatus::Unreadable),
                                        count(TVerifyStatus::NotUnderstood)})
                            : RSFormat(rs::fverify_ssummary,
                                       {count(TVerifyStatus::Ok), count(TVerifyStatus::Failed),
                                        count(TVerifyStatus::Missing), count(TVerifyStatus::Unreadable),
                                        count(TVerifyStatus::NotUnderstood)});
  if (Model->Count(TVerifyStatus::Skipped) > 0)
    text += RSFormat(rs::fverify_ssummaryskipped, {count(TVerifyStatus::Skipped)});
  if (Model->Count(TVerifyStatus::Cancelled) > 0)
    text += RSFormat(rs::fverify_ssummarycancelled, {count(TVerifyStatus::Cancelled)});
  if (!State_.isEmpty()) text = State_ + QStringLiteral(" — ") + text;
  Label_Summary->setText(text);
}

void TFormVerify::UpdateButtons() {
  const bool running = Running();
  Button_Skip->setEnabled(running);
  Button_Cancel->setEnabled(running);
  const bool update = !running && CanUpdateList();
  // Update List is shown only for an audit, and the button and its action are enabled together,
  // only after the run is over and CanUpdateList agrees.
  Button_UpdateList->setVisible(Auditing());
  Button_UpdateList->setEnabled(update);
  ActionUpdateList->setEnabled(update);
}

QString TFormVerify::ReportText() const { return Model->ReportText(); }

void TFormVerify::CopyReport() { QApplication::clipboard()->setText(ReportText()); }

bool TFormVerify::SaveReport(const QString& path) {
  QString error;
  // The report is written as UTF-8. On failure the error box shows the message, the path and
  // SaveFileSafely's error text on separate lines, and the result is false.
  if (SaveFileSafely(path, ReportText().toUtf8(), &error)) return true;
  ShowMessageBox(this, TMessageBoxKind::Error,
                 RS(rs::fverify_sfailedtosavereport) + QStringLiteral("\r\n") + path + QStringLiteral("\r\n") + error);
  return false;
}

void TFormVerify::AskSaveReport() {
  QFileDialog dialog(this, RS(rs::fverify_ssavereporttitle), SuggestedReportPath(ListPath_),
                     RS(rs::fverify_sreportfilter));
  dialog.setObjectName(QStringLiteral("SaveReportDialog"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(QStringLiteral("txt"));
  // Nothing happens when the dialog is cancelled or returns no file.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  QString path = dialog.selectedFiles().first();
  // A name without an extension gets ".txt", even where the dialog did not add its default suffix.
  if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".txt");
  SaveReport(path);
}

void TFormVerify::changeEvent(QEvent* event) {
  // The form hears of a new palette before its children take it.
  if (event->type() == QEvent::PaletteChange)
    Model->SetColours(palette().color(QPalette::Base), palette().color(QPalette::Text));
  QWidget::changeEvent(event);
}

void TFormVerify::closeEvent(QCloseEvent* event) {
  // The runner is cancelled but kept, so the table and the report are still there if the window is
  // shown again.
  if (Runner_) Runner_->Cancel();
  ProgressTimer_.stop();
  QWidget::closeEvent(event);
}

void TFormVerify::dragEnterEvent(QDragEnterEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  // A drag is accepted only when its first URL maps to a local path; anything else is refused.
  if (!urls.isEmpty() && !LocalPathOfUrl(urls.first()).isEmpty()) event->acceptProposedAction();
}

void TFormVerify::dropEvent(QDropEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  if (urls.isEmpty()) return;
  const QString path = LocalPathOfUrl(urls.first());
  if (path.isEmpty()) return;
  event->acceptProposedAction();
  // Only the first dropped file is used, and it starts a new run that replaces any current one.
  Verify(path);
}
