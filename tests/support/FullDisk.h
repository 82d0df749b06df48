#pragma once
// A small file system of its own that a test can fill: a tmpfs mounted on a
// temporary folder (the test runs as root, or in a user namespace that may
// mount). Where no tmpfs can be mounted, Mounted() is false and the test says
// so and skips.
//
//   TFullDisk disk(64 * 1024);
//   if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
//   disk.Fill(20 * 1024);                 // leaves about 20 KiB free
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

class TFullDisk {
 public:
  explicit TFullDisk(qint64 bytes) {
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0777";
    if (::mount("tmpfs", QFile::encodeName(Dir_.path()).constData(), "tmpfs", 0, options.constData()) == 0) {
      Mounted_ = true;
    } else {
      Why_ = QStringLiteral("cannot mount a tmpfs here: ") + QString::fromLocal8Bit(std::strerror(errno));
    }
  }
  ~TFullDisk() {
    if (Mounted_) ::umount2(QFile::encodeName(Dir_.path()).constData(), MNT_DETACH);
  }
  TFullDisk(const TFullDisk&) = delete;
  TFullDisk& operator=(const TFullDisk&) = delete;

  bool Mounted() const { return Mounted_; }
  QString Why() const { return Why_; }
  QString Path(const QString& name) const { return Dir_.filePath(name); }

  // Writes a filler file until the disk is full, then gives back about `leave` bytes.
  void Fill(qint64 leave) {
    const QByteArray path = QFile::encodeName(Path(QStringLiteral(".filler")));
    const int fd = ::open(path.constData(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return;
    const QByteArray block(4096, 'x');
    off_t size = 0;
    for (;;) {
      const ssize_t n = ::write(fd, block.constData(), size_t(block.size()));
      if (n <= 0) break;
      size += n;
    }
    if (leave > 0) (void)::ftruncate(fd, size > leave ? size - leave : 0);
    ::close(fd);
  }

  // The names in the folder, the filler left out: what a failed save must not leave behind.
  QStringList Names() const {
    QStringList names = QDir(Dir_.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    names.removeAll(QStringLiteral(".filler"));
    return names;
  }

 private:
  QTemporaryDir Dir_;
  bool Mounted_ = false;
  QString Why_;
};
