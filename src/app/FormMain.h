#pragma once
// TFormMain: the main window. It holds the commands (TMainActions), the settings it was
// given and its panels, and wires them to the hashing session (THashingSession), which
// owns the file queue, the folder walk, the worker and the log of the run:
//   - TFilePanel (FilePanel.h): the file box and the file's size, attributes and times;
//   - THashRowsPanel (HashRowsPanel.h): one row per digest type, ticks and digests;
//   - TMessagesPanel (MessageList.h): warnings and errors with their counts;
//   - TMainStatus (MainStatus.h): the progress bar and the status bar's six panels.
// Paths come from dialogs, drops, the file box and the command line.
//
// Start-up creates it first; the other windows are handed to it with AttachForms
// (each may be missing: the command that needs it is then disabled).
#include <QEvent>
#include <QMainWindow>
#include <functional>
#include <memory>

#include "app/MainActions.h"
#include "app/PathDialogs.h"
#include "engine/HashFile.h"
#include "engine/HashTypes.h"

class QTimer;
class TDigrexThread;
class TFilePanel;
class TFormAbout;
class TFormCompare;
class TFormCompareFiles;
class TFormLogViewer;
class TFormSaveLog;
class TFormSettings;
class TFormText;
class THashingSession;
class THashRowsPanel;
class THashRowsScroll;
class TMainStatus;
class TMessagesPanel;
class TSettings;
class TStartHints;

// The private message the window posts to itself at the end of FormShow.
constexpr QEvent::Type WM_AFTER_SHOW = QEvent::Type(1025);

class TFormMain : public QMainWindow {
  Q_OBJECT
 public:
  // settings: read here, written back when the window closes.
  // commandLine: the paths to queue once the window is shown (program name excluded).
  // worker: the hashing thread, not yet started, for the session; nullptr: the usual one.
  explicit TFormMain(TSettings& settings, const QStringList& commandLine = QStringList(), QWidget* parent = nullptr);
  TFormMain(TSettings& settings, const QStringList& commandLine, std::unique_ptr<TDigrexThread> worker,
            QWidget* parent = nullptr);
  ~TFormMain() override;

  // The secondary windows, created after this one; any may be nullptr.
  struct TForms {
    TFormText* Text = nullptr;
    TFormLogViewer* LogViewer = nullptr;
    TFormAbout* About = nullptr;
    TFormCompare* Compare = nullptr;
    TFormCompareFiles* CompareFiles = nullptr;
    TFormSaveLog* SaveLog = nullptr;
    TFormSettings* Settings = nullptr;
  };
  void AttachForms(const TForms& forms);

  // The Add Files and Add Folder dialogs in place of the standard ones.
  void SetPathDialogs(TPathDialogs dialogs) { PathDialogs_ = std::move(dialogs); }

  // Applies the stay-on-top, tool bar caption and, unless initial, digest case settings.
  void ApplySettings(bool initial);

  // --- the digest rows ---
  THashTypes GetTickedTypes() const;
  void SetTickedTypes(THashTypes types);
  void TickAllTypes(bool on);
  // Digests the bytes with the ticked types here and shows them in place of a file.
  void HashText(const QByteArray& text);

  // --- adding files ---
  // Queues each file, or each folder's files, then shows the counts.
  void AddPathList(const QStringList& paths);
  // No folder walk is under way.
  bool WalkIdle() const;
  // Files and folders dropped on the window; Shift and Ctrl arm the comparison modes.
  void FormDropFiles(const QStringList& names);
  // Opens a verify window on each checksum file and starts it.
  void VerifyChecksumFiles(const QStringList& lists, bool audit = false);

  // --- messages area and status bar ---
  bool MessagesVisible() const;
  // The client height at which the messages area is shut.
  int CollapsedClientHeight() const;
  void SetStatusText(const QString& text);
  void SetSpeed(int64_t bytesPerSecond);
  // A percentage of the current file, or -1 for none.
  void SetProgress(int percentage);
  void UpdateFileCount();

  // --- commands ---
  THashingSession& Session() const { return *Session_; }
  const THashFileList& FileLog() const;
  bool WorkerBusy() const;
  void LanguageSelected(const QString& code);
  // Updates the command's enabled state, then runs it if enabled (as a short cut does).
  void RunAction(QAction* action);
  // Runs every update handler (the toolkit's idle-time update of commands).
  void UpdateActions();
  // Writes the display changes the panels collect (a few dozen times a second) now.
  void FlushDisplay();

 signals:
  // The window was closed (its close was accepted).
  void Closed();

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // Building the window (FormMainUi.cpp).
  void BuildBody();
  void ConnectActions();
  void ConnectPanels();
  void ConnectSession();
  void PlaceStartHints();
  void FitToolBar();

  // Life cycle (FormMain.cpp).
  void FormShow();
  bool FormCloseQuery();

  // The session's signals and the comparison modes (FormMainQueue.cpp).
  void ShowBusy(bool busy);
  void ReadComparisonKeys();
  void CompareFinishedFile(THashFile& record);
  void UpdateWorkerTypes();
  void ClearFileDisplay();

  // Messages area and status bar (FormMainUi.cpp).
  void ShowMessages(bool show, bool force);
  // The digest rows' area as tall as its rows, unless the window would then not fit on
  // its screen; returns by how many pixels the area grew (or shrank).
  int FitRowsToScreen();
  void RefreshStatusBar();

  // Command handlers (FormMainCommands.cpp).
  void CompareDigest(THashType type);
  void AddChosenPaths(const TPathDialog& choose, QList<QUrl> (*standard)(QWidget*), bool readKeys);
  void ActionSaveLogExecute();

  TSettings& Preferences_;  // the settings handed in; not the process-wide Settings
  TForms Forms_;
  TPathDialogs PathDialogs_;
  QStringList CommandLine_;
  THashingSession* Session_ = nullptr;
  bool Shown_ = false;
  TMainActions A_;

  // Controls.
  QString SaveLogButtonHint_;
  TStartHints* StartHints_ = nullptr;
  TFilePanel* FilePanel_ = nullptr;
  THashRowsPanel* HashRows_ = nullptr;
  THashRowsScroll* RowsScroll_ = nullptr;
  TMainStatus* Status_ = nullptr;
  int DesignedMinimumWidth_ = 0;  // without the tool bar's captions
  TMessagesPanel* Messages_ = nullptr;
  QTimer* TimerSpeed = nullptr;
};
