/*
 * A top-level window that lists logged files in a table backed by TLogTableModel, with a toolbar
 * of Save, Clear and Copy buttons. AddFile and UpdateFile pass records to the model, which may
 * hold rows pending until Flush. Flush is therefore called whenever the window is shown and before
 * rows are selected or read. Digest columns start hidden, and each is shown once an updated record
 * carries its type. The window's place is restored from the given TFormLocation when it is shown.
 * It is stored again when the window loses activation, or is hidden while active.
 */
#include "dialogs/FormLogViewer.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QShowEvent>
#include <QStyledItemDelegate>
#include <algorithm>
#include <QScreen>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "dialogs/WindowAccessibility.h"
#include "i18n/ResourceStrings.h"
#include "widgets/FormLocationWidget.h"
#include "widgets/FormTranslation.h"
#include "widgets/Icons.h"
#include "i18n/Translator.h"
#include "settings/FormLocation.h"

namespace {
// Every cell holds left-to-right text (paths, sizes, times, digests): laid out as such
// in a right-to-left window too, so that "/tmp/a" does not read "tmp/a/". The cell keeps
// to the side the window reads from, as its caption does.
class TLeftToRightCells : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  // Resolves the alignment to a visual side under the window's own direction, then forces
  // left-to-right layout. A cell in a right-to-left window thus stays on the right while its text
  // reads left to right. Reversing the two steps would resolve the alignment as left-to-right.
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    option->displayAlignment = QStyle::visualAlignment(option->direction, option->displayAlignment);
    option->direction = Qt::LeftToRight;
  }
};
}  // namespace

// The order matters: the controls are built before translation, FormCreate needs the model's
// columns, and KeepWithinScreen sees the finished window.
TFormLogViewer::TFormLogViewer(TFormLocation& location, QWidget* parent)
    : QWidget(parent, Qt::Window), Location_(location) {
  InstallWindowAccessibility();
  BuildControls();
  TranslateForm(this);
  FormCreate();
  KeepWithinScreen(this);
}

void TFormLogViewer::BuildControls() {
  setObjectName(QStringLiteral("FormLogViewer"));
  setWindowTitle(QStringLiteral("Log Viewer"));
  resize(640, 360);

  auto* layout = new QVBoxLayout(this);
  // No margins or spacing, so the toolbar and the table reach the window's edges.
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  ToolBar = new QToolBar(this);
  ToolBar->setObjectName(QStringLiteral("ToolBar"));
  ToolBar->setIconSize(QSize(16, 16));
  ToolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  layout->addWidget(ToolBar);

  // Makes a flat toolbar button with its text beside its icon. The Save and Clear buttons get
  // their text, icon and command only from SetCommands; Copy is set up here.
  auto newButton = [this](const char* name) {
    auto* button = new QToolButton(ToolBar);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    ToolBar->addWidget(button);
    return button;
  };
  TB_SaveToFile = newButton("TB_SaveToFile");
  TB_ClearLog = newButton("TB_ClearLog");
  TB_CopyToClipboard = newButton("TB_CopyToClipboard");
  TB_CopyToClipboard->setText(QStringLiteral("Copy to clipboard"));
  TB_CopyToClipboard->setIcon(ThemeIcon("edit-copy", QStyle::SP_FileDialogDetailedView));
  connect(TB_CopyToClipboard, &QToolButton::clicked, this, &TFormLogViewer::TB_CopyToClipboardClick);

  Model = new TLogTableModel(this);
  ListView = new QTableView(this);
  ListView->setObjectName(QStringLiteral("ListView"));
  ListView->setModel(Model);
  // Parented to the table, so the delegate is deleted with it.
  ListView->setItemDelegate(new TLeftToRightCells(ListView));
  ListView->setSelectionBehavior(QAbstractItemView::SelectRows);
  ListView->setSelectionMode(QAbstractItemView::ExtendedSelection);
  ListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ListView->setShowGrid(false);
  ListView->setWordWrap(false);
  ListView->setTextElideMode(Qt::ElideMiddle);
  ListView->setAccessibleName(RS(rs::flogviewer_sloggedfiles));
  ListView->verticalHeader()->setVisible(false);
  // Fixed row heights keep scrolling and appending independent of the row count.
  ListView->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // A row is the font's height plus 4 pixels.
  ListView->verticalHeader()->setDefaultSectionSize(ListView->fontMetrics().height() + 4);
  ListView->horizontalHeader()->setHighlightSections(false);
  ListView->horizontalHeader()->setStretchLastSection(false);
  ListView->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  ListView->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // Lets eventFilter see the table's key events for Ctrl+A.
  ListView->installEventFilter(this);
  layout->addWidget(ListView, 1);

  // Columns are translated as the collection items they are.
  for (int c = TLogTableModel::ColumnNumber; c <= TLogTableModel::ColumnSize; ++c) {
    // Only the columns from ColumnNumber to ColumnSize are translated here. Each key names the
    // form, the table, "Columns[c]" and "Caption". The model's current header is passed as the
    // text to fall back on.
    const QString key = FormTextKey({QStringLiteral("TFormLogViewer"), QStringLiteral("ListView"),
                                     QStringLiteral("Columns[%1]").arg(c), QStringLiteral("Caption")});
    Model->setHeaderData(c, Qt::Horizontal, TranslateFormText(key, Model->headerData(c, Qt::Horizontal,
                                                                                      Qt::DisplayRole).toString()),
                         Qt::DisplayRole);
  }
  // Starting widths; the user can resize the columns, since the header is interactive.
  ListView->setColumnWidth(TLogTableModel::ColumnNumber, 30);
  ListView->setColumnWidth(TLogTableModel::ColumnFile, 200);
  ListView->setColumnWidth(TLogTableModel::ColumnSize, 80);
}

void TFormLogViewer::FormCreate() {
  // Entry htNone gets -1, meaning no column.
  DigestColumns[htNone] = -1;
  // Each known type gets its column from the model, 80 pixels wide, hidden until UpdateFile shows
  // it.
  for (THashType t : EveryKnownHashType()) {
    DigestColumns[static_cast<size_t>(t)] = TLogTableModel::DigestColumn(t);
    ListView->setColumnWidth(DigestColumns[static_cast<size_t>(t)], 80);
    ListView->setColumnHidden(DigestColumns[static_cast<size_t>(t)], true);
  }
}

// A null action leaves its button as built, with no text, icon or command.
void TFormLogViewer::SetCommands(QAction* saveLog, QAction* clearLog) {
  if (saveLog != nullptr) TB_SaveToFile->setDefaultAction(saveLog);
  if (clearLog != nullptr) TB_ClearLog->setDefaultAction(clearLog);
}

void TFormLogViewer::AddFile(const THashFilePtr& record) { Model->AddFile(record); }

// Suppose the MD5 column is already shown and a record brings MD5 and SHA1. The SHA1 bit remains,
// so the loop runs and shows that column. A later MD5-only record leaves no bit and skips the
// loop.
void TFormLogViewer::UpdateFile(const THashFile& record) {
  // A column, once shown, stays: only a type not seen before is looked at.
  if ((record.Hashes.Types & ~ShownDigestTypes_) != 0) {
    for (THashType t : EveryKnownHashType()) {
      const int column = DigestColumns[static_cast<size_t>(t)];
      if (record.Hashes.HasHash(t) && ListView->isColumnHidden(column)) ListView->setColumnHidden(column, false);
    }
    // Records the shown types, so a type is looked at only once.
    ShownDigestTypes_ |= record.Hashes.Types;
  }
  Model->UpdateFile(&record);
}

void TFormLogViewer::ClearRows() { Model->ClearRows(); }

// Types outside FirstHashType..LastKnownHashType give false before the array is indexed.
bool TFormLogViewer::DigestColumnVisible(int type) const {
  return type >= FirstHashType && type <= LastKnownHashType && !ListView->isColumnHidden(DigestColumns[static_cast<size_t>(type)]);
}

// Only visible columns are joined by TABs, so a hidden digest column leaves no empty cell.
QString TFormLogViewer::RowText(int row) const {
  QStringList cells;
  for (int c = 0; c < TLogTableModel::ColumnCount; ++c) {
    if (!ListView->isColumnHidden(c)) cells << Model->CellText(row, c);
  }
  return cells.join(QLatin1Char('\t'));
}

// Flushes first, so pending rows can be chosen and read. Selected rows arrive in the order they
// were selected, so they are sorted into table order. An empty table gives an empty string.
QString TFormLogViewer::RowsAsText() {
  Flush();
  QList<int> rows;
  const QModelIndexList selected = ListView->selectionModel()->selectedRows();
  for (const QModelIndex& index : selected) rows << index.row();
  if (rows.isEmpty()) {
    for (int r = 0; r < Model->rowCount(); ++r) rows << r;
  }
  std::sort(rows.begin(), rows.end());
  QString text;
  for (int row : rows) {
    text += RowText(row);
    text += QStringLiteral("\r\n");
  }
  return text;
}

void TFormLogViewer::TB_CopyToClipboardClick() { QApplication::clipboard()->setText(RowsAsText()); }

// Flushes, so rows added while the window was hidden appear now. A restored place ends the work.
// Otherwise only the first showing is placed: over the visible main window's frame, else over the
// screen's free area. With neither, the rectangle is invalid and the window stays where it is.
void TFormLogViewer::FormShow() {
  Flush();
  if (RestoreFormLocation(Location_, this)) {
    Placed_ = true;
    return;
  }
  if (Placed_) return;
  Placed_ = true;
  // First showing without a remembered place: centred on the main window.
  const QWidget* owner = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
  const QRect area = owner != nullptr && owner->isVisible() ? owner->frameGeometry()
                                                            : (screen() != nullptr ? screen()->availableGeometry()
                                                                                   : QRect());
  if (area.isValid()) move(area.center() - QPoint(width() / 2, height() / 2));
}

void TFormLogViewer::FormDeactivate() { CaptureFormLocation(Location_, this); }

// Spontaneous show events come from the window system, such as restoring a minimised window. Only
// shows made by the program run FormShow.
void TFormLogViewer::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!event->spontaneous()) FormShow();
}

void TFormLogViewer::hideEvent(QHideEvent* event) {
  // Stores the place while the window is still active and before it hides. If the window was not
  // active, changeEvent already stored it when activation was lost.
  if (!event->spontaneous() && isActiveWindow()) FormDeactivate();
  QWidget::hideEvent(event);
}

void TFormLogViewer::changeEvent(QEvent* event) {
  // Any loss of activation while visible stores the window's current place.
  if (event->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible()) FormDeactivate();
  QWidget::changeEvent(event);
}

// Acts on key release and does not consume the event, so the table still handles the key itself.
// The Flush comes first, so pending rows are included in the selection.
bool TFormLogViewer::eventFilter(QObject* watched, QEvent* event) {
  // ListViewKeyUp: Ctrl+A selects every row.
  if (watched == ListView && event->type() == QEvent::KeyRelease) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_A && key->modifiers().testFlag(Qt::ControlModifier)) {
      Flush();
      ListView->selectAll();
    }
  }
  return QWidget::eventFilter(watched, event);
}
