// Building the main window's commands, menus and tool bar.
#include "app/MainActions.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include "i18n/Languages.h"
#include "settings/LanguageChoice.h"
#include "widgets/Icons.h"
#include "widgets/Mnemonics.h"

namespace {

// A null entry adds a separator line; the others are added in the order given.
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

// The actions must exist before the shortcuts, menus and tool bar refer to them.
void TMainActions::Build(QMainWindow* window) {
  BuildActions(window);
  SetShortcuts();
  BuildMenus(window);
  BuildToolBar(window);
}

void TMainActions::BuildActions(QMainWindow* window) {
  using SP = QStyle::StandardPixmap;
  // Captions and hints are the English texts; the window translates them.
  struct TActionInfo {
    // A pointer to the member field that the loop stores the new action in.
    QAction* TMainActions::*Member;
    const char* Name;
    const char* Caption;
    const char* Hint;
    const char* Icon;  // theme name; nullptr: no picture
    // Passed with the theme name to ThemeIcon; an entry with no theme name gets no picture, and
    // its fallback is not used.
    SP Fallback;
  };
  // An empty hint gives the action no status tip, and RehashFile has an empty caption.
  static const TActionInfo actions[] = {
      {&TMainActions::AddFiles, "ActionAddFiles", "Add Files", "Add Files", "document-open", SP::SP_DialogOpenButton},
      {&TMainActions::AddFolder, "ActionAddFolder", "Add Folder", "Add Folder", "folder-open", SP::SP_DirOpenIcon},
      {&TMainActions::TextHash, "ActionTextHash", "Hash Text", "Hash Text", "accessories-text-editor",
       SP::SP_FileDialogContentsView},
      {&TMainActions::CompareHash, "ActionCompareHash", "Compare Hash...", "Compare a digest with the one shown",
       "edit-find", SP::SP_FileDialogContentsView},
      {&TMainActions::VerifyFile, "ActionVerifyFile", "Verify Checksum File...",
       "Verify the files a checksum file lists", "document-properties", SP::SP_DialogApplyButton},
      {&TMainActions::AuditFolder, "ActionAuditFolder", "Audit Folder Against Checksum File...",
       "Find the changed, missing, moved and new files of a folder that a checksum file lists", "folder-saved-search",
       SP::SP_FileDialogContentsView},
      {&TMainActions::Settings, "ActionSettings", "Settings", "", "preferences-system", SP::SP_FileDialogListView},
      {&TMainActions::Exit, "ActionExit", "Exit", "", "application-exit", SP::SP_DialogCloseButton},
      {&TMainActions::ViewLog, "ActionViewLog", "View Log", "View Log", "x-office-spreadsheet",
       SP::SP_FileDialogDetailedView},
      {&TMainActions::SaveLog, "ActionSaveLog", "Save Log", "", "document-save", SP::SP_DialogSaveButton},
      {&TMainActions::ClearLog, "ActionClearLog", "Clear Log", "", "edit-clear-all", SP::SP_DialogResetButton},
      {&TMainActions::ToggleMessages, "ActionToggleMessages", "Toggle Messages", "Toggle Messages",
       "dialog-information", SP::SP_MessageBoxInformation},
      {&TMainActions::CopyMessages, "ActionCopyMessages", "Copy Messages", "", "edit-copy",
       SP::SP_FileDialogDetailedView},
      {&TMainActions::ClearMessages, "ActionClearMessages", "Clear Messages", "", "edit-clear",
       SP::SP_LineEditClearButton},
      {&TMainActions::Skip, "ActionSkip", "Skip", "Skip current file", "media-skip-forward", SP::SP_MediaSkipForward},
      {&TMainActions::Cancel, "ActionCancel", "Cancel", "Cancel all files", "process-stop", SP::SP_BrowserStop},
      {&TMainActions::SelectAll, "ActionSelectAll", "Select All", "", "edit-select-all", SP::SP_DialogApplyButton},
      {&TMainActions::SelectNone, "ActionSelectNone", "Select None", "", "list-remove", SP::SP_DialogDiscardButton},
      {&TMainActions::CompareToNextFile, "ActionCompareToNextFile", "Compare to next file (Hold SHIFT)", "", nullptr,
       SP::SP_CustomBase},
      {&TMainActions::CompareNextTwoFiles, "ActionCompareNextTwoFiles", "Compare next two files (Hold CTRL)", "",
       nullptr, SP::SP_CustomBase},
      {&TMainActions::ExportToClipboard, "ActionExportToClipboard", "Export file info to clipboard", "", "edit-paste",
       SP::SP_FileDialogInfoView},
      {&TMainActions::RehashFile, "ActionRehashFile", "", "Rehash current file", "view-refresh", SP::SP_BrowserReload},
      {&TMainActions::Help, "ActionHelp", "Help (online)", "", "help-browser", SP::SP_DialogHelpButton},
      {&TMainActions::Forum, "ActionForum", "Forum (online)", "", "web-browser", SP::SP_DriveNetIcon},
      {&TMainActions::History, "ActionHistory", "Version History", "", "text-x-generic", SP::SP_FileIcon},
      {&TMainActions::Copyrights, "ActionCopyrights", "Copyrights", "", "application-certificate", SP::SP_FileIcon},
      {&TMainActions::About, "ActionAbout", "About", "", "help-about", SP::SP_MessageBoxInformation},
  };
  for (const TActionInfo& info : actions) {
    // Each action is owned by the window.
    auto* action = new QAction(info.Icon != nullptr ? ThemeIcon(info.Icon, info.Fallback) : QIcon(),
                               QString::fromLatin1(info.Caption), window);
    action->setObjectName(QString::fromLatin1(info.Name));
    action->setStatusTip(QString::fromLatin1(info.Hint));
    action->setIconVisibleInMenu(true);
    // The shortcut works anywhere in the active window, not only while a menu or the tool bar has
    // the focus.
    action->setShortcutContext(Qt::WindowShortcut);
    // Added to the window as well, so its shortcut fires even when the action sits in no menu and
    // not on the tool bar.
    window->addAction(action);
    // Stores the new action in the field the entry names.
    this->*info.Member = action;
  }
}

void TMainActions::SetShortcuts() {
  SaveLog->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  CompareHash->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
  VerifyFile->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V));
  // Ctrl and the plus/equals key of the main block; both key codes that key may report.
  SelectAll->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Equal), QKeySequence(Qt::CTRL | Qt::Key_Plus)});
  SelectNone->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus));
  // The comparison modes are the check marks of their commands.
  CompareToNextFile->setCheckable(true);
  CompareNextTwoFiles->setCheckable(true);
  ExportToClipboard->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
  Help->setShortcut(QKeySequence(Qt::Key_F1));
  About->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F1));
}

void TMainActions::BuildMenus(QMainWindow* window) {
  QMenuBar* bar = window->menuBar();
  bar->setObjectName(QStringLiteral("MainMenu"));
  // Each menu is added to the bar in the order created, gets its object name and shows no tool
  // tips.
  auto newMenu = [bar](const char* name, const QString& caption) {
    QMenu* menu = bar->addMenu(caption);
    menu->setObjectName(QString::fromLatin1(name));
    menu->setToolTipsVisible(false);
    return menu;
  };
  // A null entry stands for a separator line.
  QMenu* fileMenu = newMenu("MI_File", QStringLiteral("&File"));
  AddMenuEntries(fileMenu,
                 {AddFiles, AddFolder, nullptr, TextHash, CompareHash, VerifyFile, AuditFolder, nullptr, Settings,
                  nullptr, Exit});
  QMenu* logMenu = newMenu("MI_Log", QStringLiteral("&Log"));
  AddMenuEntries(logMenu, {ViewLog, SaveLog, ClearLog, nullptr, ToggleMessages, CopyMessages, ClearMessages});
  QMenu* optionsMenu = newMenu("MI_Options", QStringLiteral("&Options"));
  AddMenuEntries(optionsMenu, {Skip, Cancel, nullptr, SelectAll, SelectNone, nullptr, CompareToNextFile,
                               CompareNextTwoFiles, nullptr, ExportToClipboard});
  // Left empty here; FillLanguageMenu fills it.
  Language = newMenu("MI_Language", QStringLiteral("L&anguage"));
  QMenu* helpMenu = newMenu("MI_Help", QStringLiteral("&Help"));
  AddMenuEntries(helpMenu, {Help, Forum, nullptr, History, Copyrights, About});

  // The popups are parented to the window, not the menu bar, and reuse the same actions as the
  // menus, so the shortcuts and states stay one.
  HashTypesPopup = new QMenu(window);
  HashTypesPopup->setObjectName(QStringLiteral("PopupMenu_HashTypes"));
  HashTypesPopup->addActions({SelectAll, SelectNone});
  MessagesPopup = new QMenu(window);
  MessagesPopup->setObjectName(QStringLiteral("PopupMenu_Messages"));
  MessagesPopup->addActions({CopyMessages, ClearMessages});
}

void TMainActions::BuildToolBar(QMainWindow* window) {
  ToolBar = window->addToolBar(QStringLiteral("Tool bar"));
  ToolBar->setObjectName(QStringLiteral("MainToolBar"));
  // A fixed bar: not movable, not floatable, and with no context menu of its own.
  ToolBar->setMovable(false);
  ToolBar->setFloatable(false);
  ToolBar->setIconSize(QSize(32, 32));
  ToolBar->setContextMenuPolicy(Qt::PreventContextMenu);
  ToolBar->addActions({AddFiles, AddFolder, TextHash});
  ToolBar->addSeparator();
  ToolBar->addActions({ViewLog, SaveLog});
  ToolBar->addSeparator();
  ToolBar->addActions({Skip, Cancel});
  // The Save Log button carries a hint of its own; the command has none.
  SaveLogButton = ToolBar->widgetForAction(SaveLog);
  if (SaveLogButton != nullptr) {
    SaveLogButton->setObjectName(QStringLiteral("TB_SaveLog"));
  }
  for (QAction* action : ToolBar->actions()) {
    // The designed minimum of 40 × 38 for each button; FitToolBarButtons later widens buttons
    // whose caption needs more.
    if (QWidget* w = ToolBar->widgetForAction(action)) w->setMinimumSize(40, 38);
  }
}

void TMainActions::FillLanguageMenu() {
  // The catalogue is rescanned from the folders on each call, and the old items are removed before
  // the new ones go in.
  LanguageCatalogue.Scan(LanguagesFolder(), FlagsFolder());
  Language->clear();
  const QList<TLanguageMenuEntry> entries = LanguageCatalogue.BuildMenu();
  for (const TLanguageMenuEntry& entry : entries) {
    // Separator entries add a line and no item.
    if (entry.Separator) {
      Language->addSeparator();
      continue;
    }
    QAction* item = Language->addAction(entry.Caption);
    item->setObjectName(QStringLiteral("MI_Language_") + entry.Code);
    item->setCheckable(true);
    item->setChecked(entry.Checked);
    if (!entry.FlagFile.isEmpty()) {
      const QIcon flag(entry.FlagFile);
      // The flag is used only if the file gave an icon with at least one size.
      if (!flag.isNull() && !flag.availableSizes().isEmpty()) item->setIcon(flag);
    }
    // The tick stays where it was until the next start.
    const int tag = entry.Tag;
    const bool checked = entry.Checked;
    // A checkable item flips its tick before triggered arrives; the handler sets it back to the
    // state it had when the menu was filled, then passes the tag on.
    QObject::connect(item, &QAction::triggered, item, [item, tag, checked] {
      item->setChecked(checked);
      LanguageCatalogue.LanguageItemClick(tag);
    });
  }
  // Mnemonics are assigned only once every item is in the menu.
  AssignMnemonics(Language);
}

void TMainActions::FitToolBarButtons() {
  // A button narrower than its hint cuts its caption short ("A…s"): each keeps the width
  // its picture and caption need, and no less than the designed 40 × 38.
  for (QAction* action : ToolBar->actions()) {
    if (QWidget* button = ToolBar->widgetForAction(action)) {
      button->setMinimumSize(0, 0);
      // The hint grown to at least 40 × 38: a hint of 56 × 36 gives a minimum of 56 × 38.
      button->setMinimumSize(button->sizeHint().expandedTo(QSize(40, 38)));
    }
  }
}
