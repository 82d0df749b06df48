/*
 * Shows the dialogs for adding files or a folder and returns what was chosen as addresses, or an
 * empty list when the dialog is cancelled.
 */
#include "app/PathDialogs.h"

#include <QFileDialog>

#include "i18n/ResourceStrings.h"

// One translated string holds every filter, separated by ";;"; each part becomes one name filter.
QStringList OpenDialogFilters() { return RS(rs::fmain_saddfilesfilter).split(QStringLiteral(";;")); }

QList<QUrl> RunOpenDialog(QWidget* parent) {
  QFileDialog dialog(parent, RS(rs::fmain_saddfiles));
  dialog.setObjectName(QStringLiteral("OpenDialog"));
  dialog.setFileMode(QFileDialog::ExistingFiles);
  dialog.setNameFilters(OpenDialogFilters());
  dialog.setViewMode(QFileDialog::Detail);
  dialog.setSizeGripEnabled(true);
  if (dialog.exec() != QDialog::Accepted) return {};
  // The addresses, not selectedFiles(): those are decoded, and lose what is not UTF-8.
  return dialog.selectedUrls();
}

QList<QUrl> RunFolderDialog(QWidget* parent) {
  QFileDialog dialog(parent, RS(rs::fmain_saddfolders));
  dialog.setObjectName(QStringLiteral("SelectDirectoryDialog"));
  dialog.setFileMode(QFileDialog::Directory);
  // Only folders are listed, so files cannot be picked here.
  dialog.setOption(QFileDialog::ShowDirsOnly, true);
  if (dialog.exec() != QDialog::Accepted) return {};
  return dialog.selectedUrls();
}
