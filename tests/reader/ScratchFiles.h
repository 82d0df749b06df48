#pragma once
// Shared by the tests of hostile file systems (the reader's and digrexsum's):
// entries made by the exact bytes of their names, and a scratch folder that
// is removed by bytes too, since QTemporaryDir cannot remove names that are
// not UTF-8 nor enter folders left locked.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QTemporaryDir>
#include <fcntl.h>
#include <ftw.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "util/PathCodec.h"

inline void MakeFile(const QByteArray& path, const QByteArray& data = {}) {
  const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0) << path.constData() << ": " << std::strerror(errno);
  ASSERT_EQ(::write(fd, data.constData(), size_t(data.size())), data.size());
  ::close(fd);
}

inline void MakeFolder(const QByteArray& path) { ASSERT_EQ(::mkdir(path.constData(), 0755), 0) << path.constData(); }

// A socket entry, which nothing listens on.
inline void MakeSocket(const QByteArray& path) {
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(size_t(path.size()), sizeof(address.sun_path));
  std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
  ::close(sock);
}

class TScratchFolder {
 public:
  TScratchFolder() { EXPECT_TRUE(Dir_.isValid()); }
  ~TScratchFolder() { ::nftw(Root.constData(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS); }
  TScratchFolder(const TScratchFolder&) = delete;
  TScratchFolder& operator=(const TScratchFolder&) = delete;

  QByteArray Path(const char* relative) const { return Root + '/' + relative; }

 private:
  static int RemoveEntry(const char* path, const struct stat*, int type, FTW*) {
    if (type == FTW_DP) return ::rmdir(path), 0;
    return ::unlink(path), 0;
  }
  QTemporaryDir Dir_;

 public:
  const QByteArray Root = EncodePath(Dir_.path());
};
