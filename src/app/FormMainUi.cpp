// Building the main window: commands, menus, tool bar, body and status bar.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QToolBar>
#include <QVBoxLayout>

#include "app/FilePanel.h"
#include "app/FormMain.h"
#include "app/HashRowsPanel.h"
#include "app/MessageList.h"
#include "app/StartHints.h"
#include "app/StatusBar.h"
#include "i18n/ResourceStrings.h"
#include "widgets/Icons.h"
#include "widgets/ProgressBar.h"

namespace {

void AddMenuEntries(QMenu* menu, std::initializer_list<QAction*> entries) {
  for (QAction* entry : entries) {
    if (entry != nullptr) {
      menu->addAction(entry);
    } else {
      menu->addSeparator();
    }
  }
}

}  // namespace

void TFormMain::BuildActions() {
  using SP = QStyle::StandardPixmap;
  // Captions and hints are the English texts; TranslateForm translates them.
  struct TActionInfo {
    QAction* TFormMain::*Member;
    const char* Name;
    const char* Caption;
    const char* Hint;
    const char* Icon;  // theme name; nullptr: no picture
    SP Fallback;
    void (TFormMain::*Execute)();
  };
  static const TActionInfo actions[] = {
      {&TFormMain::ActionAddFiles, "ActionAddFiles", "Add Files", "Add Files", "document-open",
       SP::SP_DialogOpenButton, &TFormMain::ActionAddFilesExecute},
      {&TFormMain::ActionAddFolder, "ActionAddFolder", "Add Folder", "Add Folder", "folder-open", SP::SP_DirOpenIcon,
       &TFormMain::ActionAddFolderExecute},
      {&TFormMain::ActionTextHash, "ActionTextHash", "Hash Text", "Hash Text", "accessories-text-editor",
       SP::SP_FileDialogContentsView, &TFormMain::ActionTextHashExecute},
      {&TFormMain::ActionCompareHash, "ActionCompareHash", "Compare Hash...", "Compare a digest with the one shown",
       "edit-find", SP::SP_FileDialogContentsView, &TFormMain::ActionCompareHashExecute},
      {&TFormMain::ActionVerifyFile, "ActionVerifyFile", "Verify Checksum File...", "Verify the files a checksum file lists",
       "document-properties", SP::SP_DialogApplyButton, &TFormMain::ActionVerifyFileExecute},
      {&TFormMain::ActionSettings, "ActionSettings", "Settings", "", "preferences-system", SP::SP_FileDialogListView,
       &TFormMain::ActionSettingsExecute},
      {&TFormMain::ActionExit, "ActionExit", "Exit", "", "application-exit", SP::SP_DialogCloseButton,
       &TFormMain::ActionExitExecute},
      {&TFormMain::ActionViewLog, "ActionViewLog", "View Log", "View Log", "x-office-spreadsheet",
       SP::SP_FileDialogDetailedView, &TFormMain::ActionViewLogExecute},
      {&TFormMain::ActionSaveLog, "ActionSaveLog", "Save Log", "", "document-save", SP::SP_DialogSaveButton,
       &TFormMain::ActionSaveLogExecute},
      {&TFormMain::ActionClearLog, "ActionClearLog", "Clear Log", "", "edit-clear-all", SP::SP_DialogResetButton,
       &TFormMain::ActionClearLogExecute},
      {&TFormMain::ActionToggleMessages, "ActionToggleMessages", "Toggle Messages", "Toggle Messages",
       "dialog-information", SP::SP_MessageBoxInformation, &TFormMain::ActionToggleMessagesExecute},
      {&TFormMain::ActionCopyMessages, "ActionCopyMessages", "Copy Messages", "", "edit-copy",
       SP::SP_FileDialogDetailedView, &TFormMain::ActionCopyMessagesExecute},
      {&TFormMain::ActionClearMessages, "ActionClearMessages", "Clear Messages", "", "edit-clear",
       SP::SP_LineEditClearButton, &TFormMain::ActionClearMessagesExecute},
      {&TFormMain::ActionSkip, "ActionSkip", "Skip", "Skip current file", "media-skip-forward",
       SP::SP_MediaSkipForward, &TFormMain::ActionSkipExecute},
      {&TFormMain::ActionCancel, "ActionCancel", "Cancel", "Cancel all files", "process-stop", SP::SP_BrowserStop,
       &TFormMain::ActionCancelExecute},
      {&TFormMain::ActionSelectAll, "ActionSelectAll", "Select All", "", "edit-select-all", SP::SP_DialogApplyButton,
       &TFormMain::ActionSelectAllExecute},
      {&TFormMain::ActionSelectNone, "ActionSelectNone", "Select None", "", "list-remove",
       SP::SP_DialogDiscardButton, &TFormMain::ActionSelectNoneExecute},
      {&TFormMain::ActionCompareToNextFile, "ActionCompareToNextFile", "Compare to next file (Hold SHIFT)", "",
       nullptr, SP::SP_CustomBase, &TFormMain::ActionCompareToNextFileExecute},
      {&TFormMain::ActionCompareNextTwoFiles, "ActionCompareNextTwoFiles", "Compare next two files (Hold CTRL)", "",
       nullptr, SP::SP_CustomBase, &TFormMain::ActionCompareNextTwoFilesExecute},
      {&TFormMain::ActionExportToClipboard, "ActionExportToClipboard", "Export file info to clipboard", "",
       "edit-paste", SP::SP_FileDialogInfoView, &TFormMain::ActionExportToClipboardExecute},
      {&TFormMain::ActionRehashFile, "ActionRehashFile", "", "Rehash current file", "view-refresh",
       SP::SP_BrowserReload, &TFormMain::ActionRehashFileExecute},
      {&TFormMain::ActionHelp, "ActionHelp", "Help (online)", "", "help-browser", SP::SP_DialogHelpButton,
       &TFormMain::ActionHelpExecute},
      {&TFormMain::ActionForum, "ActionForum", "Forum (online)", "", "web-browser", SP::SP_DriveNetIcon,
       &TFormMain::ActionForumExecute},
      {&TFormMain::ActionHistory, "ActionHistory", "Version History", "", "text-x-generic", SP::SP_FileIcon,
       &TFormMain::ActionHistoryExecute},
      {&TFormMain::ActionCopyrights, "ActionCopyrights", "Copyrights", "", "application-certificate", SP::SP_FileIcon,
       &TFormMain::ActionCopyrightsExecute},
      {&TFormMain::ActionAbout, "ActionAbout", "About", "", "help-about", SP::SP_MessageBoxInformation,
       &TFormMain::ActionAboutExecute},
  };
  for (const TActionInfo& info : actions) {
    auto* action = new QAction(info.Icon != nullptr ? ThemeIcon(info.Icon, info.Fallback) : QIcon(),
                               QString::fromLatin1(info.Caption), this);
    action->setObjectName(QString::fromLatin1(info.Name));
    action->setStatusTip(QString::fromLatin1(info.Hint));
    action->setIconVisibleInMenu(true);
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, info.Execute);
    addAction(action);
    this->*info.Member = action;
  }
  SetActionShortcuts();
}

void TFormMain::SetActionShortcuts() {
  ActionSaveLog->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  ActionCompareHash->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
  ActionVerifyFile->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V));
  // Ctrl and the plus/equals key of the main block; both key codes that key may report.
  ActionSelectAll->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Equal), QKeySequence(Qt::CTRL | Qt::Key_Plus)});
  ActionSelectNone->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus));
  // The comparison modes are the check marks of their commands.
  ActionCompareToNextFile->setCheckable(true);
  ActionCompareNextTwoFiles->setCheckable(true);
  ActionExportToClipboard->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
  ActionHelp->setShortcut(QKeySequence(Qt::Key_F1));
  ActionAbout->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F1));
}

void TFormMain::BuildMenus() {
  QMenuBar* bar = menuBar();
  bar->setObjectName(QStringLiteral("MainMenu"));
  auto newMenu = [this, bar](const char* name, const QString& caption) {
    QMenu* menu = bar->addMenu(caption);
    menu->setObjectName(QString::fromLatin1(name));
    menu->setToolTipsVisible(false);
    return menu;
  };
  // A null entry stands for a separator line.
  QMenu* fileMenu = newMenu("MI_File", QStringLiteral("&File"));
  AddMenuEntries(fileMenu, {ActionAddFiles, ActionAddFolder, nullptr, ActionTextHash, ActionCompareHash, ActionVerifyFile, nullptr, ActionSettings,
                            nullptr, ActionExit});
  QMenu* logMenu = newMenu("MI_Log", QStringLiteral("&Log"));
  AddMenuEntries(logMenu, {ActionViewLog, ActionSaveLog, ActionClearLog, nullptr, ActionToggleMessages,
                           ActionCopyMessages, ActionClearMessages});
  QMenu* optionsMenu = newMenu("MI_Options", QStringLiteral("&Options"));
  AddMenuEntries(optionsMenu, {ActionSkip, ActionCancel, nullptr, ActionSelectAll, ActionSelectNone, nullptr,
                               ActionCompareToNextFile, ActionCompareNextTwoFiles, nullptr, ActionExportToClipboard});
  MI_Language = newMenu("MI_Language", QStringLiteral("L&anguage"));
  QMenu* helpMenu = newMenu("MI_Help", QStringLiteral("&Help"));
  AddMenuEntries(helpMenu, {ActionHelp, ActionForum, nullptr, ActionHistory, ActionCopyrights, ActionAbout});

  PopupMenu_HashTypes = new QMenu(this);
  PopupMenu_HashTypes->setObjectName(QStringLiteral("PopupMenu_HashTypes"));
  PopupMenu_HashTypes->addActions({ActionSelectAll, ActionSelectNone});
  PopupMenu_Messages = new QMenu(this);
  PopupMenu_Messages->setObjectName(QStringLiteral("PopupMenu_Messages"));
  PopupMenu_Messages->addActions({ActionCopyMessages, ActionClearMessages});
}

void TFormMain::BuildToolBar() {
  MainToolBar = addToolBar(QStringLiteral("Tool bar"));
  MainToolBar->setObjectName(QStringLiteral("MainToolBar"));
  MainToolBar->setMovable(false);
  MainToolBar->setFloatable(false);
  MainToolBar->setIconSize(QSize(32, 32));
  MainToolBar->setContextMenuPolicy(Qt::PreventContextMenu);
  MainToolBar->addActions({ActionAddFiles, ActionAddFolder, ActionTextHash});
  MainToolBar->addSeparator();
  MainToolBar->addActions({ActionViewLog, ActionSaveLog});
  MainToolBar->addSeparator();
  MainToolBar->addActions({ActionSkip, ActionCancel});
  // The Save Log button carries a hint of its own; the command has none.
  SaveLogButton_ = MainToolBar->widgetForAction(ActionSaveLog);
  if (SaveLogButton_ != nullptr) {
    SaveLogButton_->setObjectName(QStringLiteral("TB_SaveLog"));
  }
  for (QAction* action : MainToolBar->actions()) {
    if (QWidget* w = MainToolBar->widgetForAction(action)) w->setMinimumSize(40, 38);
  }
}

// From the top: the body (file panel, digest rows, progress bar) of fixed height, the
// messages area that takes whatever height the window leaves, and the status bar.
void TFormMain::BuildBody() {
  auto* central = new QWidget(this);
  central->setObjectName(QStringLiteral("ClientArea"));
  setCentralWidget(central);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  auto* body = new QWidget(central);
  body->setObjectName(QStringLiteral("Panel_Body"));
  body->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  auto* bodyLayout = new QVBoxLayout(body);
  bodyLayout->setContentsMargins(8, 6, 8, 6);
  bodyLayout->setSpacing(4);
  layout->addWidget(body);
  FilePanel_ = new TFilePanel(ActionRehashFile, body);
  bodyLayout->addWidget(FilePanel_);
  HashRows_ = new THashRowsPanel(body);
  bodyLayout->addWidget(HashRows_);
  ProgressBar = new TProgressBar(body);
  ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
  ProgressBar->setRange(0, 100);
  ProgressBar->setValue(0);
  ProgressBar->setTextVisible(false);
  ProgressBar->setFixedHeight(20);
  ProgressBar->setAccessibleName(RS(rs::fmain_sprogress));
  bodyLayout->addSpacing(2);
  bodyLayout->addWidget(ProgressBar);

  Messages_ = new TMessagesPanel(central);
  layout->addWidget(Messages_, 1);
  BuildStatusBar();
  layout->addWidget(StatusBar);
  StartHints_ = new TStartHints(central);
}

// Over the file box and the file panel until the first path is added.
void TFormMain::PlaceStartHints() {
  if (StartHints_ == nullptr) return;
  const QRect boxes = FilePanel_->BoxesArea();
  const QPoint top = FilePanel_->mapTo(centralWidget(), boxes.topLeft());
  StartHints_->Cover(QRect(0, top.y() - 4, centralWidget()->width(), boxes.height() + 8));
}

void TFormMain::BuildStatusBar() {
  StatusBar = new TStatusBar(centralWidget());
  StatusBar->setObjectName(QStringLiteral("StatusBar"));
  StatusBar->setAccessibleName(RS(rs::fmain_sstatusbar));
  // The designed widths, widened to the samples in a larger font.
  StatusBar->SetPanels({{30, Qt::AlignCenter, {}, true},
                        {30, Qt::AlignCenter, {}, true},
                        {70, Qt::AlignCenter, QStringLiteral("0,000 (00)")},
                        {100, Qt::AlignCenter, QStringLiteral("000.00 MB/s")},
                        {50, Qt::AlignCenter, QStringLiteral("100%")},
                        {-1, Qt::AlignLeft}});
  connect(StatusBar, &TStatusBar::PanelClicked, this, &TFormMain::StatusBarClick);
  connect(StatusBar, &TStatusBar::MouseMoved, this, &TFormMain::StatusBarMouseMove);
}

void TFormMain::ConnectPanels() {
  connect(FilePanel_, &TFilePanel::EnterPressed, this, [this] { RunAction(ActionRehashFile); });
  connect(FilePanel_, &TFilePanel::EscapePressed, this, [this] { RunAction(ActionSkip); });
  connect(HashRows_, &THashRowsPanel::TickedTypesChanged, this, &TFormMain::UpdateWorkerTypes);
  connect(HashRows_, &THashRowsPanel::DigestCopied, this, &TFormMain::DigestCopied);
  connect(HashRows_, &THashRowsPanel::CompareRequested, this, &TFormMain::CompareDigest);
  connect(HashRows_, &THashRowsPanel::TickMenuRequested, PopupMenu_HashTypes,
          [this](const QPoint& p) { PopupMenu_HashTypes->popup(p); });
  connect(Messages_, &TMessagesPanel::MessageAdded, this, &TFormMain::MessageAdded);
  connect(Messages_, &TMessagesPanel::Cleared, this, &TFormMain::MessagesCleared);
  connect(Messages_, &TMessagesPanel::MenuRequested, PopupMenu_Messages,
          [this](const QPoint& p) { PopupMenu_Messages->popup(p); });
}
