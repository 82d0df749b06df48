#pragma once
// TFormMain: the main window. It holds the commands, the tool bar and menus, the
// settings it was given, the log of the run (FileLog) and the worker, and routes the
// worker's events to its panels:
//   - TFilePanel (FilePanel.h): the file box and the file's size, attributes and times;
//   - THashRowsPanel (HashRowsPanel.h): one row per digest type, ticks and digests;
//   - TMessagesPanel (MessageList.h): warnings and errors with their counts;
//   - TStatusBar (StatusBar.h): the six status panels; the progress bar sits above it.
// It feeds the shared file queue from dialogs, drops, the file box and the command line.
//
// Start-up creates it first; the other windows are handed to it with AttachForms
// (each may be missing: the command that needs it is then disabled).
#include <QElapsedTimer>
#include <QEvent>
#include <QList>
#include <QMainWindow>
#include <QUrl>
#include <functional>
#include <memory>

#include "app/PanelHelpers.h"
#include "app/TimeLeft.h"
#include "engine/HashFile.h"
#include "engine/HashList.h"
#include "engine/HashTypes.h"
#include "util/DateTime.h"
#include "worker/WorkerEvent.h"

class QAction;
class QMenu;
class QProgressBar;
class QTimer;
class QToolBar;
class TDigrexThread;
class TFilePanel;
class TFolderWalker;
class TFormAbout;
class TFormCompare;
class TFormCompareFiles;
class TFormLogViewer;
class TFormSaveLog;
class TFormSettings;
class TFormText;
class THashRowsPanel;
class TMessagesPanel;
class TSettings;
class TStartHints;
class TStatusBar;
enum TMessageKind : int;

// The private message the window posts to itself at the end of FormShow.
constexpr QEvent::Type WM_AFTER_SHOW = QEvent::Type(1025);

class TFormMain : public QMainWindow {
  Q_OBJECT
 public:
  // settings: read here, written back when the window closes.
  // commandLine: the paths to queue once the window is shown (program name excluded).
  explicit TFormMain(TSettings& settings, const QStringList& commandLine = QStringList(), QWidget* parent = nullptr);
  // worker: the hashing thread, not yet started; the window feeds it from the shared
  // file queue, receives its events and starts it. nullptr: the usual one.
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

  // The Add Files and Add Folder dialogs: the addresses chosen, as a file dialog gives
  // them (a desktop's dialog keeps a name's bytes there), empty when cancelled. An empty
  // function stands for the standard dialog (PathDialogs.h).
  struct TPathDialogs {
    std::function<QList<QUrl>(QWidget*)> ChooseFiles;
    std::function<QList<QUrl>(QWidget*)> ChooseFolders;
  };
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
  // Queues each file, or each folder's files, then shows the counts. Folders are walked
  // on a thread of their own; the queue keeps the order of the paths all the same.
  void AddPathList(const QStringList& paths);
  // No folder walk is under way.
  bool WalkIdle() const;
  // Files and folders dropped on the window; Shift and Ctrl arm the comparison modes.
  void FormDropFiles(const QStringList& names);
  // Opens a verify window on each checksum file and starts it.
  void VerifyChecksumFiles(const QStringList& lists);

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
  const THashFileList& FileLog() const { return FileLog_; }
  bool WorkerBusy() const;
  void LanguageSelected(const QString& code);
  // Updates the command's enabled state, then runs it if it is enabled (as the toolkit
  // does when a short cut or a key runs a command).
  void RunAction(QAction* action);
  // Runs every update handler (the toolkit's idle-time update of commands).
  void UpdateActions();
  // Writes pending display changes to the controls now. The panels collect the many
  // small changes the worker's events make and show them a few dozen times a second;
  // what reads the controls from outside calls this first.
  void FlushDisplay();

  // The addresses the Help and Forum commands open.
  static QString HelpAddress();
  static QString ForumAddress();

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
  void BuildActions();
  void SetActionShortcuts();
  void BuildMenus();
  void BuildToolBar();
  void BuildBody();
  void BuildStatusBar();
  void ConnectPanels();
  void PlaceStartHints();
  void BuildLanguageMenu();

  // Life cycle (FormMain.cpp).
  void FormCreate(std::unique_ptr<TDigrexThread> worker);
  void CreateWorker(std::unique_ptr<TDigrexThread> worker);
  void FormShow();
  void HandleAfterShow();
  bool FormCloseQuery();
  void FormDestroy();
  void OtherFormShown(QWidget* window);
  // The application's hint (the hint of what the pointer is over) changed; panel 5 shows it.
  void SetApplicationHint(const QString& hint);
  void CopyHintToStatusBar(const QString& hint);

  // Files, the worker's events and the comparison modes (FormMainQueue.cpp).
  void AddPath(const QString& path);
  void AddCommandLinePaths();
  void HandleWorkerEvent(const TWorkerEvent& event);
  void ShowStartedFile(const THashFilePtr& record);
  void ShowFinishedFile(THashFile& record);
  void ReportNotFound(const QString& path);
  void ReportUnreadable(const QString& path, const QString& reason);
  void QueueWalkedFiles(const QStringList& files);
  void ReadComparisonKeys();
  void CompareFinishedFile(THashFile& record);
  void UpdateWorkerTypes();
  void ClearFileDisplay();

  // Messages area, status bar, progress and speed (FormMainStatus.cpp).
  void ShowMessages(bool show, bool force);
  void MessageAdded(TMessageKind kind);
  void MessagesCleared();
  void RefreshStatusBar();
  void FlushProgress();
  void ShowTimeLeft();
  // Buttons as wide as their captions need, and the window wide enough for the bar.
  void FitToolBar();
  void StatusBarClick();
  void StatusBarMouseMove(int x, int y);
  void TimerSpeedTimer();

  // Command handlers (FormMainCommands.cpp).
  bool NextLogFile(THashFilePtr& record);
  void DigestCopied(THashType type);
  void CompareDigest(THashType type);
  void ActionAddFilesExecute();
  void ActionAddFolderExecute();
  void ActionTextHashExecute();
  void ActionCompareHashExecute();
  void ActionVerifyFileExecute();
  void ActionSettingsExecute();
  void ActionExitExecute();
  void ActionViewLogExecute();
  void ActionSaveLogExecute();
  void ActionClearLogExecute();
  void ActionToggleMessagesExecute();
  void ActionCopyMessagesExecute();
  void ActionClearMessagesExecute();
  void ActionSkipExecute();
  void ActionCancelExecute();
  void ActionSelectAllExecute();
  void ActionSelectNoneExecute();
  void ActionCompareToNextFileExecute();
  void ActionCompareNextTwoFilesExecute();
  void ActionExportToClipboardExecute();
  void ActionRehashFileExecute();
  void ActionHelpExecute();
  void ActionForumExecute();
  void ActionHistoryExecute();
  void ActionCopyrightsExecute();
  void ActionAboutExecute();
  void ActionSkipUpdate();
  void ActionCancelUpdate();
  void ActionClearLogUpdate();

  TSettings& Preferences_;  // the settings handed in; not the process-wide Settings
  TForms Forms_;
  TPathDialogs PathDialogs_;
  QStringList CommandLine_;
  THashFileList FileLog_;
  std::unique_ptr<TDigrexThread> Worker_;
  TFolderWalker* Walker_ = nullptr;
  const THashFile* InProgress_ = nullptr;  // the record the worker may still be writing
  int SaveLogIndex_ = 0;
  TDateTime LastSpeedTime_ = 0;
  int64_t LastSpeedBytes_ = 0;
  QString ApplicationHint_;
  QString StatusText_;  // the last status text, shown again when a hint goes
  static constexpr int PanelStatusText = 5;  // the status bar's panel of status texts and hints
  bool Shown_ = false;
  bool Destroyed_ = false;

  // Controls.
  QToolBar* MainToolBar = nullptr;
  QWidget* SaveLogButton_ = nullptr;
  QString SaveLogButtonHint_;
  TStartHints* StartHints_ = nullptr;
  TFilePanel* FilePanel_ = nullptr;
  THashRowsPanel* HashRows_ = nullptr;
  QProgressBar* ProgressBar = nullptr;
  int ShownProgress_ = -1;
  int PendingProgress_ = -2;  // -2: nothing pending
  TTimeLeft TimeLeft_;
  QElapsedTimer Clock_;
  int DesignedMinimumWidth_ = 0;  // without the tool bar's captions
  TDisplayBatch ProgressBatch_;
  TMessagesPanel* Messages_ = nullptr;
  TStatusBar* StatusBar = nullptr;
  QTimer* TimerSpeed = nullptr;
  QMenu* MI_Language = nullptr;
  QMenu* PopupMenu_HashTypes = nullptr;
  QMenu* PopupMenu_Messages = nullptr;

  // Commands.
  QAction* ActionAddFiles = nullptr;
  QAction* ActionAddFolder = nullptr;
  QAction* ActionTextHash = nullptr;
  QAction* ActionCompareHash = nullptr;
  QAction* ActionVerifyFile = nullptr;
  QAction* ActionSettings = nullptr;
  QAction* ActionExit = nullptr;
  QAction* ActionViewLog = nullptr;
  QAction* ActionSaveLog = nullptr;
  QAction* ActionClearLog = nullptr;
  QAction* ActionToggleMessages = nullptr;
  QAction* ActionCopyMessages = nullptr;
  QAction* ActionClearMessages = nullptr;
  QAction* ActionSkip = nullptr;
  QAction* ActionCancel = nullptr;
  QAction* ActionSelectAll = nullptr;
  QAction* ActionSelectNone = nullptr;
  QAction* ActionCompareToNextFile = nullptr;
  QAction* ActionCompareNextTwoFiles = nullptr;
  QAction* ActionExportToClipboard = nullptr;
  QAction* ActionRehashFile = nullptr;
  QAction* ActionHelp = nullptr;
  QAction* ActionForum = nullptr;
  QAction* ActionHistory = nullptr;
  QAction* ActionCopyrights = nullptr;
  QAction* ActionAbout = nullptr;
};
