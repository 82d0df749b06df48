#include "app/PathDialogs.h"

#include <QFileDialog>

QStringList RunOpenDialog(QWidget* parent) {
  QFileDialog dialog(parent, QStringLiteral("Add files"));
  dialog.setObjectName(QStringLiteral("OpenDialog"));
  dialog.setFileMode(QFileDialog::ExistingFiles);
  dialog.setNameFilters({QStringLiteral("All files (*)"), QStringLiteral("Executables (*.exe *.dll)")});
  dialog.setViewMode(QFileDialog::Detail);
  dialog.setSizeGripEnabled(true);
  if (dialog.exec() != QDialog::Accepted) return {};
  return dialog.selectedFiles();
}

QStringList RunFolderDialog(QWidget* parent) {
  QFileDialog dialog(parent, QStringLiteral("Add folders"));
  dialog.setObjectName(QStringLiteral("SelectDirectoryDialog"));
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly, true);
  if (dialog.exec() != QDialog::Accepted) return {};
  return dialog.selectedFiles();
}
