#pragma once
// The messages panel of the main window: the list of warnings and errors with
// their detail lines, their counts, and the colour of each kind of line.
#include <QAbstractListModel>
#include <QStyledItemDelegate>
#include <QWidget>
#include <vector>

class QFrame;
class QListView;

enum TMessageKind : int { mkDetail = 0, mkWarning = 1, mkError = 2 };

class TMessageListModel : public QAbstractListModel {
  Q_OBJECT
 public:
  static constexpr int KindRole = Qt::UserRole + 1;

  using QAbstractListModel::QAbstractListModel;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;

  void Append(const QString& text, TMessageKind kind);
  void Clear();
  int Count() const { return static_cast<int>(Entries_.size()); }
  const QString& Text(int row) const { return Entries_[static_cast<size_t>(row)].Text; }
  TMessageKind Kind(int row) const { return Entries_[static_cast<size_t>(row)].Kind; }

 private:
  struct TEntry {
    QString Text;
    TMessageKind Kind;
  };
  std::vector<TEntry> Entries_;
};

// Fills each entry with its kind's colour and draws its text at the top, where reading
// starts, a few pixels in from the edge; selection and focus do not change the look.
class TMessageItemDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  static QColor BackgroundColor(TMessageKind kind, const QPalette& palette);
  // The palette's text colour, or one of its hue that reads on the kind's background.
  static QColor TextColor(TMessageKind kind, const QPalette& palette);
};

// TMessagesPanel: the band between the progress bar and the status bar, a thin rule
// along its top and the list below it. Its height is what the window leaves it.
class TMessagesPanel : public QWidget {
  Q_OBJECT
 public:
  explicit TMessagesPanel(QWidget* parent = nullptr);

  // A line "[HH:MM:SS] text" of kind mkWarning or mkError, counted.
  void AddMessage(TMessageKind kind, const QString& text);
  // A line as given that belongs to the one above it; not counted.
  void AddMessageDetail(const QString& text);
  // The message and its detail lines.
  void AddMessage(TMessageKind kind, const QString& text, const QStringList& details);
  // Empties the list and its counts.
  void Clear();

  int Count() const { return Model_->Count(); }
  const QString& Text(int row) const { return Model_->Text(row); }
  TMessageKind Kind(int row) const { return Model_->Kind(row); }
  int WarningCount() const { return WarningCount_; }
  int ErrorCount() const { return ErrorCount_; }
  // mkError after an error line, else mkWarning after a warning line, else mkDetail (none).
  TMessageKind Severity() const;
  // Every line, each followed by CR LF.
  QString AllText() const;
  // The band counts as open when it is more than 10 pixels high.
  bool IsOpen() const { return height() > 10; }

 signals:
  // After each line; mkDetail for a detail line.
  void MessageAdded(TMessageKind kind);
  void Cleared();
  // The list's context menu, at a global position.
  void MenuRequested(const QPoint& position);

 private:
  TMessageListModel* Model_ = nullptr;
  QListView* List_ = nullptr;
  int WarningCount_ = 0;
  int ErrorCount_ = 0;
  bool Following_ = true;  // the newest line is kept in sight
};
