#include "dialogs/FormVerify.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QSortFilterProxyModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QUrl>
#include <QVBoxLayout>

#include "dialogs/VerifyTableModel.h"
#include "engine/HashTypes.h"
#include "i18n/ResourceStrings.h"
#include "util/PathCodec.h"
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
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    if (index.column() != TVerifyTableModel::ColumnStatus) option->direction = Qt::LeftToRight;
  }
};

// "1:05:09" or "4:05": short enough to sit beside the speed.
QString ClockText(int64_t seconds) {
  const QString minutes = QStringLiteral("%1:%2").arg(seconds / 60 % 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
  if (seconds < 3600) return minutes;
  return QStringLiteral("%1:%2").arg(seconds / 3600).arg(minutes.rightJustified(5, QLatin1Char('0')));
}

constexpr size_t RowsPerTurn = 512;
constexpr int RowsDelayMs = 25;

}  // namespace

TFormVerify::TFormVerify(QWidget* parent) : QWidget(parent, Qt::Window) {
  BuildControls();
  ProgressTimer_.setInterval(200);
  connect(&ProgressTimer_, &QTimer::timeout, this, &TFormVerify::ShowProgress);
}

TFormVerify::~TFormVerify() = default;

void TFormVerify::BuildControls() {
  setObjectName(QStringLiteral("FormVerify"));
  setWindowTitle(RSFormat(rs::fverify_scaption, {QString()}).trimmed());
  setAcceptDrops(true);
  resize(900, 440);
  auto* layout = new QVBoxLayout(this);

  Label_Summary = new QLabel(this);
  Label_Summary->setObjectName(QStringLiteral("Label_Summary"));
  layout->addWidget(Label_Summary);
  auto* progressRow = new QHBoxLayout();
  ProgressBar_Total = new QProgressBar(this);
  ProgressBar_Total->setObjectName(QStringLiteral("ProgressBar_Total"));
  ProgressBar_Total->setRange(0, 1000);
  ProgressBar_Total->setValue(0);
  progressRow->addWidget(ProgressBar_Total, 1);
  Label_Progress = new QLabel(this);
  Label_Progress->setObjectName(QStringLiteral("Label_Progress"));
  progressRow->addWidget(Label_Progress);
  layout->addLayout(progressRow);

  Model = new TVerifyTableModel(this);
  Filter_ = new QSortFilterProxyModel(this);
  Filter_->setSourceModel(Model);
  Filter_->setFilterRole(TVerifyTableModel::FailureRole);
  Filter_->setFilterKeyColumn(TVerifyTableModel::ColumnStatus);
  Table_Files = new QTableView(this);
  Table_Files->setObjectName(QStringLiteral("Table_Files"));
  Table_Files->setModel(Filter_);
  Table_Files->setItemDelegate(new TVerifyCells(Table_Files));
  Table_Files->setSelectionBehavior(QAbstractItemView::SelectRows);
  Table_Files->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Table_Files->setShowGrid(false);
  Table_Files->setWordWrap(false);
  Table_Files->verticalHeader()->setVisible(false);
  // Fixed row heights keep appending thousands of rows cheap.
  Table_Files->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  Table_Files->verticalHeader()->setDefaultSectionSize(Table_Files->fontMetrics().height() + 6);
  Table_Files->horizontalHeader()->setStretchLastSection(true);
  Table_Files->setColumnWidth(TVerifyTableModel::ColumnLine, 50);
  Table_Files->setColumnWidth(TVerifyTableModel::ColumnName, 200);
  Table_Files->setColumnWidth(TVerifyTableModel::ColumnType, 70);
  Table_Files->setColumnWidth(TVerifyTableModel::ColumnStatus, 150);
  Table_Files->setColumnWidth(TVerifyTableModel::ColumnExpected, 140);
  layout->addWidget(Table_Files, 1);
  BuildButtons(layout);
  ShowSummary();
  UpdateButtons();
}

void TFormVerify::BuildButtons(QBoxLayout* layout) {
  auto* row = new QHBoxLayout();
  CheckBox_FailuresOnly = new QCheckBox(RS(rs::fverify_sfailuresonly), this);
  CheckBox_FailuresOnly->setObjectName(QStringLiteral("CheckBox_FailuresOnly"));
  connect(CheckBox_FailuresOnly, &QCheckBox::toggled, this,
          [this](bool on) { Filter_->setFilterFixedString(on ? QStringLiteral("true") : QString()); });
  row->addWidget(CheckBox_FailuresOnly);
  row->addStretch(1);
  auto button = [this, row](const char* name, rs::Id text) {
    auto* b = new QPushButton(RS(text), this);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    row->addWidget(b);
    return b;
  };
  Button_Skip = button("Button_Skip", rs::fverify_sskip);
  Button_Cancel = button("Button_Cancel", rs::fverify_scancel);
  Button_CopyReport = button("Button_CopyReport", rs::fverify_scopyreport);
  Button_SaveReport = button("Button_SaveReport", rs::fverify_ssavereport);
  Button_Close = button("Button_Close", rs::fverify_sclose);
  connect(Button_Skip, &QPushButton::clicked, this, [this] {
    if (Runner_) Runner_->Skip();
  });
  connect(Button_Cancel, &QPushButton::clicked, this, [this] {
    if (Runner_) Runner_->Cancel();
  });
  connect(Button_Close, &QPushButton::clicked, this, &QWidget::close);

  ActionCopyReport = new QAction(RS(rs::fverify_scopyreport), this);
  ActionCopyReport->setObjectName(QStringLiteral("ActionCopyReport"));
  ActionCopyReport->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
  connect(ActionCopyReport, &QAction::triggered, this, &TFormVerify::CopyReport);
  connect(Button_CopyReport, &QPushButton::clicked, ActionCopyReport, &QAction::trigger);
  ActionSaveReport = new QAction(RS(rs::fverify_ssavereport), this);
  ActionSaveReport->setObjectName(QStringLiteral("ActionSaveReport"));
  ActionSaveReport->setShortcut(QKeySequence::Save);
  connect(ActionSaveReport, &QAction::triggered, this, &TFormVerify::AskSaveReport);
  connect(Button_SaveReport, &QPushButton::clicked, ActionSaveReport, &QAction::trigger);
  addAction(ActionCopyReport);
  addAction(ActionSaveReport);
  Button_CopyReport->setToolTip(ActionCopyReport->shortcut().toString(QKeySequence::NativeText));
  layout->addLayout(row);
}

QString TFormVerify::OpenFilter() {
  QStringList patterns;
  for (THashType t : EveryHashType())
    for (const QString& suffix : HashTypeSuffixes(t))
      patterns << QStringLiteral("*.") + suffix << QStringLiteral("*.") + suffix + QStringLiteral("sum");
  patterns.removeDuplicates();
  return RSFormat(rs::fverify_sopenfilter, {patterns.join(u' ')});
}

void TFormVerify::Verify(const QString& listPath) {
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
  Finishing_ = false;
  TakeQueued_ = false;
  State_ = RS(rs::fverify_sstatereading);
  ProgressBar_Total->setValue(0);
  Label_Progress->clear();
  Clock_.start();
  Runner_->Start(listPath);
  ProgressTimer_.start();
  ShowSummary();
  UpdateButtons();
}

bool TFormVerify::Running() const { return Runner_ && (Runner_->Running() || Runner_->HasRows() || !Finishing_); }

void TFormVerify::TakeRows() {
  TakeQueued_ = false;
  if (!Runner_) return;
  Model->Append(Runner_->TakeRows(RowsPerTurn));
  ShowSummary();
  if (Runner_->HasRows()) {
    // A long list arrives in turns, so that the window keeps answering.
    TakeQueued_ = true;
    QTimer::singleShot(0, this, &TFormVerify::TakeRows);
  } else if (Finishing_) {
    ProgressTimer_.stop();
    Model->SetCurrent(0, QString(), 0);
    ShowProgress();
    ShowSummary();
    UpdateButtons();
    emit VerifyFinished();
  }
}

void TFormVerify::RunnerFinished(bool cancelled) {
  if (!State_.contains(u'"')) State_ = RS(cancelled ? rs::fverify_sstatecancelled : rs::fverify_sstatefinished);
  Finishing_ = true;
  if (!TakeQueued_) TakeRows();
}

void TFormVerify::ListFailed(const QString& message) {
  State_ = message;
  ShowSummary();
  ShowMessageBox(this, TMessageBoxKind::Error, message);
}

void TFormVerify::ShowProgress() {
  if (!Runner_) return;
  const TVerifyProgress p = Runner_->Progress();
  const int permille = p.BytesTotal > 0 ? int(p.BytesDone * 1000 / p.BytesTotal)
                                        : (p.Entries > 0 ? p.Checked * 1000 / p.Entries : 0);
  ProgressBar_Total->setValue(Finishing_ && p.Checked == p.Entries && p.Entries > 0 ? 1000 : permille);
  const double seconds = std::max<qint64>(Clock_.elapsed(), 1) / 1000.0;
  const double speed = double(p.BytesDone) / seconds;
  const int64_t left = speed > 0 ? int64_t(double(p.BytesTotal - std::min(p.BytesDone, p.BytesTotal)) / speed) : 0;
  if (p.Entries > 0)
    Label_Progress->setText(RSFormat(rs::fverify_sprogress, {LeftToRightIsolate(FormatFileSize(int64_t(p.BytesDone))),
                                                             LeftToRightIsolate(FormatFileSize(int64_t(p.BytesTotal))),
                                                             LeftToRightIsolate(FormatSpeed(speed)),
                                                             LeftToRightIsolate(ClockText(left))}));
  if (!Finishing_ && !p.Current.isEmpty())
    Model->SetCurrent(p.CurrentLine, p.Current,
                      p.CurrentSize > 0 ? int(std::min<uint64_t>(p.CurrentDone * 100 / p.CurrentSize, 100)) : 0);
}

void TFormVerify::ShowSummary() {
  const auto count = [this](TVerifyStatus s) { return QString::number(Model->Count(s)); };
  QString text = RSFormat(rs::fverify_ssummary,
                          {count(TVerifyStatus::Ok), count(TVerifyStatus::Failed), count(TVerifyStatus::Missing),
                           count(TVerifyStatus::Unreadable), count(TVerifyStatus::NotUnderstood)});
  if (!State_.isEmpty()) text = State_ + QStringLiteral(" — ") + text;
  Label_Summary->setText(text);
}

void TFormVerify::UpdateButtons() {
  const bool running = Running();
  Button_Skip->setEnabled(running);
  Button_Cancel->setEnabled(running);
}

QString TFormVerify::ReportText() const { return Model->ReportText(); }

void TFormVerify::CopyReport() { QApplication::clipboard()->setText(ReportText()); }

bool TFormVerify::SaveReport(const QString& path) {
  QSaveFile file(path);
  if (file.open(QIODevice::WriteOnly) && file.write(ReportText().toUtf8()) >= 0 && file.commit()) return true;
  ShowMessageBox(this, TMessageBoxKind::Error, RS(rs::fverify_sfailedtosavereport) + QStringLiteral("\r\n") +
                                                   path + QStringLiteral("\r\n") + file.errorString());
  return false;
}

void TFormVerify::AskSaveReport() {
  const QString path = QFileDialog::getSaveFileName(this, RS(rs::fverify_ssavereport), QString(),
                                                    RS(rs::fverify_sreportfilter));
  if (!path.isEmpty()) SaveReport(path);
}

void TFormVerify::closeEvent(QCloseEvent* event) {
  if (Runner_) Runner_->Cancel();
  ProgressTimer_.stop();
  QWidget::closeEvent(event);
}

void TFormVerify::dragEnterEvent(QDragEnterEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  if (!urls.isEmpty() && !LocalPathOfUrl(urls.first()).isEmpty()) event->acceptProposedAction();
}

void TFormVerify::dropEvent(QDropEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  if (urls.isEmpty()) return;
  const QString path = LocalPathOfUrl(urls.first());
  if (path.isEmpty()) return;
  event->acceptProposedAction();
  Verify(path);
}
