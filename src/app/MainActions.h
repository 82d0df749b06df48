#pragma once
// The main window's commands and where they are shown: the menu bar, the two pop-up
// menus and the tool bar. Every command is a QAction child of the window, named for
// itself (objectName), with its English caption and hint (the window translates them),
// its picture and its keys. The window connects each to its handler.
#include <QString>

class QAction;
class QMainWindow;
class QMenu;
class QToolBar;
class QWidget;

struct TMainActions {
  // Creates the commands, menus and tool bar on the window.
  void Build(QMainWindow* window);
  // Fills the Language menu from the language catalogue.
  void FillLanguageMenu();
  // Each tool bar button as wide as its picture and caption need.
  void FitToolBarButtons();

  QAction* AddFiles = nullptr;
  QAction* AddFolder = nullptr;
  QAction* TextHash = nullptr;
  QAction* CompareHash = nullptr;
  QAction* VerifyFile = nullptr;
  QAction* AuditFolder = nullptr;
  QAction* Settings = nullptr;
  QAction* Exit = nullptr;
  QAction* ViewLog = nullptr;
  QAction* SaveLog = nullptr;
  QAction* ClearLog = nullptr;
  QAction* ToggleMessages = nullptr;
  QAction* CopyMessages = nullptr;
  QAction* ClearMessages = nullptr;
  QAction* Skip = nullptr;
  QAction* Cancel = nullptr;
  QAction* SelectAll = nullptr;
  QAction* SelectNone = nullptr;
  QAction* CompareToNextFile = nullptr;
  QAction* CompareNextTwoFiles = nullptr;
  QAction* ExportToClipboard = nullptr;
  QAction* RehashFile = nullptr;
  QAction* Help = nullptr;
  QAction* Forum = nullptr;
  QAction* History = nullptr;
  QAction* Copyrights = nullptr;
  QAction* About = nullptr;

  QMenu* Language = nullptr;
  QMenu* HashTypesPopup = nullptr;
  QMenu* MessagesPopup = nullptr;
  QToolBar* ToolBar = nullptr;
  QWidget* SaveLogButton = nullptr;  // the tool bar's Save Log button, with a hint of its own

 private:
  void BuildActions(QMainWindow* window);
  void SetShortcuts();
  void BuildMenus(QMainWindow* window);
  void BuildToolBar(QMainWindow* window);
};
