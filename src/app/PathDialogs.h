#pragma once
// The dialogs of the Add Files and Add Folder commands.
#include <QStringList>

class QWidget;

// "Add files": several existing files, All files or Executables; empty when cancelled.
QStringList RunOpenDialog(QWidget* parent);
// "Add folders": the folders chosen; empty when cancelled.
QStringList RunFolderDialog(QWidget* parent);
