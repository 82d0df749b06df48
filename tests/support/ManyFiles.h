#pragma once
// A folder of very many empty files, for the tests of walks that must not hold up the
// window: f0, f1... in subfolders d0, d1... of 1,000 files each.
#include <QDir>
#include <QFile>
#include <QString>
#include <fcntl.h>
#include <unistd.h>

// False when a folder or file could not be made.
inline bool MakeEmptyFiles(const QString& root, int count) {
  for (int i = 0; i < count; ++i) {
    const QString folder = root + QStringLiteral("/d%1").arg(i / 1000);
    if (i % 1000 == 0 && !QDir().mkpath(folder)) return false;
    const int fd = ::open(QFile::encodeName(folder + QStringLiteral("/f%1").arg(i)).constData(),
                          O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    ::close(fd);
  }
  return true;
}
