#pragma once
// The dialogs of the Add Files and Add Folder commands. They answer with addresses, not
// names: a desktop's dialog keeps a name's bytes there (LocalPathsOfUrls, PathCodec.h).
#include <QList>
#include <QStringList>
#include <QUrl>
#include <functional>

class QWidget;

// "Add files": several existing files; empty when cancelled.
QList<QUrl> RunOpenDialog(QWidget* parent);
// Its filters, translated: all files first, then the kinds of files people check on Linux.
QStringList OpenDialogFilters();
// "Add folders": the folders chosen; empty when cancelled.
QList<QUrl> RunFolderDialog(QWidget* parent);

// A dialog that chooses paths; an empty one stands for the standard dialog.
using TPathDialog = std::function<QList<QUrl>(QWidget*)>;
struct TPathDialogs {
  TPathDialog ChooseFiles;
  TPathDialog ChooseFolders;
};
