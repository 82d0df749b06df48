#include "app/PathDialogs.h"

#include <QFile>
#include <QFileDialog>
#include <dirent.h>
#include <sys/stat.h>

#include "i18n/ResourceStrings.h"
#include "util/PathCodec.h"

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
  dialog.setOption(QFileDialog::ShowDirsOnly, true);
  if (dialog.exec() != QDialog::Accepted) return {};
  return dialog.selectedUrls();
}

QStringList LocalPathsOfUrls(const QList<QUrl>& urls) {
  QStringList paths;
  for (const QUrl& url : urls) {
    if (url.isLocalFile()) paths << FindDecodedPath(LocalPathOfUrl(url));
  }
  return paths;
}

namespace {

bool Exists(const QByteArray& path) {
  struct stat info {};
  return ::lstat(path.constData(), &info) == 0;
}

// The one entry of the folder whose name Qt decodes to name; empty for none or several.
QByteArray EntryDecodedAs(const QByteArray& folder, const QString& name) {
  DIR* dir = ::opendir(folder.isEmpty() ? "." : folder.constData());
  if (dir == nullptr) return {};
  QByteArray found;
  int matches = 0;
  while (const dirent* entry = ::readdir(dir)) {
    if (QFile::decodeName(entry->d_name) == name && ++matches == 1) found = entry->d_name;
  }
  ::closedir(dir);
  return matches == 1 ? found : QByteArray();
}

}  // namespace

QString FindDecodedPath(const QString& path) {
  if (path.isEmpty() || Exists(EncodePath(path))) return path;
  QByteArray found = path.startsWith(QLatin1Char('/')) ? QByteArray("/") : QByteArray();
  for (const QString& part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
    if (!found.isEmpty() && !found.endsWith('/')) found += '/';
    const QByteArray exact = EncodePath(part);
    if (Exists(found + exact)) {
      found += exact;
      continue;
    }
    const QByteArray entry = EntryDecodedAs(found, part);
    if (entry.isEmpty()) return path;
    found += entry;
  }
  return DecodePath(found);
}
