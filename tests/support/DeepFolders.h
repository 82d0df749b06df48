#pragma once
// A chain of folders whose full path is longer than the system takes (PATH_MAX,
// 4,096 bytes), made and removed through handles of the folders, since no path
// reaches its far end.
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <QByteArray>
#include <cstring>

// Makes levels nested folders of names of 200 bytes below root, with a file f.txt in
// each; returns the path of the deepest (too long to use) or an empty array on failure.
inline QByteArray MakeDeepFolders(const QByteArray& root, int levels) {
  int fd = ::open(root.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  QByteArray path = root;
  for (int level = 0; fd >= 0 && level < levels; ++level) {
    const QByteArray name(200, char('a' + level % 26));
    if (::mkdirat(fd, name.constData(), 0755) != 0) break;
    const int next = ::openat(fd, name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::close(fd);
    fd = next;
    path += '/' + name;
    const int file = fd >= 0 ? ::openat(fd, "f.txt", O_WRONLY | O_CREAT | O_CLOEXEC, 0644) : -1;
    if (file >= 0) ::close(file);
    if (level + 1 == levels) {
      ::close(fd);
      return path;
    }
  }
  if (fd >= 0) ::close(fd);
  return {};
}

// Removes everything below the folder open as fd (closed by this call).
inline void RemoveBelow(int fd) {
  DIR* dir = ::fdopendir(fd);
  if (!dir) return (void)::close(fd);
  while (const dirent* entry = ::readdir(dir)) {
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    const int child = ::openat(fd, entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (child >= 0) {
      RemoveBelow(child);
      ::unlinkat(fd, entry->d_name, AT_REMOVEDIR);
    } else {
      ::unlinkat(fd, entry->d_name, 0);
    }
  }
  ::closedir(dir);
}

// Removes the folder at path and everything below it, however deep.
inline void RemoveDeepFolders(const QByteArray& path) {
  const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return;
  RemoveBelow(fd);
  ::rmdir(path.constData());
}
