#pragma once
// The dialogs of the Add Files and Add Folder commands, and the paths of what the window
// is handed as addresses: the dialogs' answers and drops.
#include <QList>
#include <QStringList>
#include <QUrl>

class QWidget;

// "Add files": several existing files; empty when cancelled.
QList<QUrl> RunOpenDialog(QWidget* parent);
// Its filters, translated: all files first, then the kinds of files people check on Linux.
QStringList OpenDialogFilters();
// "Add folders": the folders chosen; empty when cancelled.
QList<QUrl> RunFolderDialog(QWidget* parent);

// The local paths the addresses name, in order, other addresses left out. A name that
// is not UTF-8 keeps its bytes (LocalPathOfUrl, PathCodec.h): a file manager's drop and
// the desktop portal's file dialog send them percent-encoded, where a QString from Qt
// would have turned them into replacement marks. A dialog that decoded them itself
// (GTK's, through Qt) is answered by FindDecodedPath.
QStringList LocalPathsOfUrls(const QList<QUrl>& urls);

// The path itself when it exists; otherwise, where a part of it does not, the one entry
// of that folder whose name decodes to that part as Qt decodes names (replacement marks
// for bytes that are not UTF-8), in the lossless form. Unchanged when no part or more
// than one part matches, so that queuing it reports the file as not found.
QString FindDecodedPath(const QString& path);
