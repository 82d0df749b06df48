#pragma once
// TFormVerify: checks the files a checksum list names and shows each as it is
// checked, with the counts, the overall progress, Skip and Cancel, a filter
// of the rows and the report digrexsum -c would print. With "Also look for new
// and moved files" ticked it audits the list's folder instead, as
// digrexsum --audit does, and Update List can then bring the list up to date.
// Not modal; one window per list. Closing it (Escape too) cancels its run. Its controls are reached
// by their object names (findChild), as the main window's are.
//
//   auto* form = new TFormVerify(mainWindow);
//   form->setAttribute(Qt::WA_DeleteOnClose);
//   form->show();
//   form->Verify(path);
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <memory>

class QAction;
class QBoxLayout;
class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableView;
class TVerifyRunner;
class TVerifyTableModel;

class TFormVerify : public QWidget {
  Q_OBJECT
 public:
  explicit TFormVerify(QWidget* parent = nullptr);
  ~TFormVerify() override;

  // Verifies the list at path (audits its folder, when the box for that is
  // ticked), replacing what the window showed.
  void Verify(const QString& listPath);
  // Ticks the box for new and moved files and audits the list's folder.
  void Audit(const QString& listPath);
  bool Running() const;
  // Whether the rows shown are of an audit.
  bool Auditing() const;
  QString ListPath() const { return ListPath_; }
  // The lines digrexsum -c (or --audit) prints on standard output for the rows
  // checked so far; filtered, those of the rows shown (with failures only, --quiet's).
  QString ReportText() const;
  // Writes the report to path, replacing a file there only when the whole
  // report was written; a message tells when that fails.
  bool SaveReport(const QString& path);
  // The file dialog filter for checksum lists.
  static QString OpenFilter();
  // Where Save Report first proposes to save: "<list>.report.txt" beside the list.
  static QString SuggestedReportPath(const QString& listPath);

 signals:
  // The run is over (finished, cancelled, or the list refused).
  void VerifyFinished();

 protected:
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void BuildControls();
  void BuildTable();
  void BuildButtons(QBoxLayout* layout);
  void BuildFilter(QBoxLayout* row);
  void BuildActions();
  void TakeRows();
  void RunnerFinished(bool cancelled);
  void ListFailed(const QString& message);
  void ShowProgress();
  void ShowFinalProgress();
  void ShowSummary();
  void UpdateButtons();
  void CopyReport();
  void AskSaveReport();
  bool CanUpdateList() const;
  void AskUpdateList();

  QLabel* Label_Summary = nullptr;
  QLabel* Label_Progress = nullptr;
  QProgressBar* ProgressBar_Total = nullptr;
  QTableView* Table_Files = nullptr;
  QComboBox* ComboBox_Filter = nullptr;
  QCheckBox* CheckBox_Audit = nullptr;
  QPushButton* Button_Skip = nullptr;
  QPushButton* Button_Cancel = nullptr;
  QPushButton* Button_CopyReport = nullptr;
  QPushButton* Button_SaveReport = nullptr;
  QPushButton* Button_UpdateList = nullptr;
  QPushButton* Button_Close = nullptr;
  QAction* ActionCopyReport = nullptr;
  QAction* ActionSaveReport = nullptr;
  QAction* ActionUpdateList = nullptr;
  QAction* ActionClose = nullptr;
  TVerifyTableModel* Model = nullptr;

  std::unique_ptr<TVerifyRunner> Runner_;
  QTimer ProgressTimer_;
  QElapsedTimer Clock_;
  QString ListPath_;
  QString State_;
  bool Finishing_ = false;
  bool TakeQueued_ = false;
  bool Cancelled_ = false;
  bool Updated_ = false;  // the list was brought up to date after this run
};
