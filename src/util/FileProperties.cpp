#include "util/FileProperties.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <linux/magic.h>

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <vector>

namespace {

// The entry path names, or with handle >= 0 the open file itself (path then unused).
bool ReadEntry(const char* path, bool followLink, TFileEntry& entry, int handle = -1) {
  struct statx sx{};
  const int flags = AT_NO_AUTOMOUNT | (handle >= 0 ? AT_EMPTY_PATH : followLink ? 0 : AT_SYMLINK_NOFOLLOW);
  if (statx(handle >= 0 ? handle : AT_FDCWD, handle >= 0 ? "" : path, flags,
            STATX_BASIC_STATS | STATX_BTIME | STATX_MNT_ID, &sx) == 0) {
    entry.Mode = sx.stx_mode;
    entry.Uid = sx.stx_uid;
    entry.Gid = sx.stx_gid;
    entry.Size = int64_t(sx.stx_size);
    entry.ModifiedSec = sx.stx_mtime.tv_sec;
    entry.ModifiedNsec = sx.stx_mtime.tv_nsec;
    entry.HasBirth = (sx.stx_mask & STATX_BTIME) != 0;
    entry.BirthSec = sx.stx_btime.tv_sec;
    entry.BirthNsec = sx.stx_btime.tv_nsec;
    entry.HasMountId = (sx.stx_mask & STATX_MNT_ID) != 0;
    entry.MountId = sx.stx_mnt_id;
    return true;
  }
  // Kernels or sandboxes without statx: the classic calls, which know no birth time.
  if (errno != ENOSYS && errno != EPERM) return false;
  struct stat st{};
  if ((handle >= 0 ? fstat(handle, &st) : followLink ? stat(path, &st) : lstat(path, &st)) != 0) return false;
  entry = TFileEntry{};
  entry.Mode = st.st_mode;
  entry.Uid = st.st_uid;
  entry.Gid = st.st_gid;
  entry.Size = int64_t(st.st_size);
  entry.ModifiedSec = st.st_mtim.tv_sec;
  entry.ModifiedNsec = st.st_mtim.tv_nsec;
  return true;
}

// Read-only is a property of the file, as on systems with an attribute word: the write
// bit of the class the user belongs to, whatever extra rights an administrator has.
bool IsReadOnly(const char* path, const TFileEntry& entry, TFilePropertiesCache& cache) {
  if (cache.WriteBitClear(entry.Mode, entry.Uid, entry.Gid)) return true;
  if (entry.HasMountId) return cache.MountReadOnly(entry.MountId, path);
  return access(path, W_OK) != 0 && errno == EROFS;
}

bool HasHiddenName(const QString& path) {
  qsizetype end = path.size();
  while (end > 1 && path[end - 1] == u'/') --end;
  const qsizetype slash = path.lastIndexOf(u'/', end - 1);
  // A view of the name: asked for every file, a copy would cost an allocation each.
  const QStringView name = QStringView(path).mid(slash + 1, end - slash - 1);
  return name.startsWith(u'.') && name != u"." && name != u"..";
}
}  // namespace

TFileTime TFileTime::FromUnix(int64_t seconds, int64_t nanoseconds) {
  constexpr int64_t Limit = int64_t(1) << 38;
  TFileTime time;
  if (seconds >= -Limit && seconds <= Limit && nanoseconds >= 0 && nanoseconds < 1000000000)
    time.Ticks = seconds * 10000000 + nanoseconds / 100;
  return time;
}

TDateTime LocalDateTime(const TFileTime& time) {
  if (!time.Known()) return 0;
  const int64_t seconds = time.Ticks / 10000000 - (time.Ticks % 10000000 < 0 ? 1 : 0);
  return FileTimeToLocalDateTime(seconds, (time.Ticks - seconds * 10000000) * 100);
}

bool TFilePropertiesCache::InGroup(uint32_t gid) {
  if (!GroupsKnown_) {
    Egid_ = getegid();
    const int count = getgroups(0, nullptr);
    std::vector<gid_t> groups(static_cast<size_t>(std::max(count, 0)));
    const int got = count > 0 ? getgroups(count, groups.data()) : 0;
    Groups_.assign(groups.begin(), groups.begin() + std::max(got, 0));
    GroupsKnown_ = true;
  }
  return gid == Egid_ || std::find(Groups_.begin(), Groups_.end(), gid) != Groups_.end();
}

bool TFilePropertiesCache::WriteBitClear(uint32_t mode, uint32_t uid, uint32_t gid) {
  if (!EuidKnown_) {
    Euid_ = geteuid();
    EuidKnown_ = true;
  }
  mode_t writeBit = S_IWOTH;
  if (Euid_ == uid)
    writeBit = S_IWUSR;
  else if (InGroup(gid))
    writeBit = S_IWGRP;
  return (mode & writeBit) == 0;
}

bool TFilePropertiesCache::MountReadOnly(uint64_t mountId, const char* path) {
  if (!MountKnown_ || MountId_ != mountId) {
    struct statvfs fs{};
    MountReadOnly_ = statvfs(path, &fs) == 0 && (fs.f_flag & ST_RDONLY) != 0;
    MountId_ = mountId;
    MountKnown_ = true;
  }
  return MountReadOnly_;
}

namespace {

// The properties of the entry self of path, and where it is a link of its target.
void FillProperties(const QString& path, const QByteArray& native, const TFileEntry& self, TFileProperties& info,
                    TFilePropertiesCache* cache) {
  uint32_t attributes = 0;
  TFileEntry entry = self;
  bool targetFound = true;
  if (S_ISLNK(self.Mode)) {
    attributes |= faSymLink;
    targetFound = ReadEntry(native.constData(), true, entry);
    if (!targetFound) entry = self;
  }

  info = TFileProperties{};
  if (targetFound) {
    if (S_ISDIR(entry.Mode))
      attributes |= faDirectory;
    else if (!S_ISLNK(entry.Mode))
      info.Size = entry.Size;
    TFilePropertiesCache once;
    if (IsReadOnly(native.constData(), entry, cache ? *cache : once)) attributes |= faReadOnly;
  }
  if (HasHiddenName(path)) attributes |= faHidden;

  info.Attributes = attributes;
  info.Modified = TFileTime::FromUnix(entry.ModifiedSec, entry.ModifiedNsec);
  if (entry.HasBirth) info.Created = TFileTime::FromUnix(entry.BirthSec, entry.BirthNsec);
  info.Valid = true;
}

}  // namespace

bool GetFileProperties(const QString& path, TFileProperties& info, TFilePropertiesCache* cache) {
  if (path.isEmpty()) return false;
  const QByteArray native = EncodePath(path);
  TFileEntry self;
  if (!ReadEntry(native.constData(), false, self)) return false;
  FillProperties(path, native, self, info, cache);
  return true;
}

bool ReadOpenEntry(int handle, TFileEntry& entry) { return handle >= 0 && ReadEntry("", false, entry, handle); }

void GetEntryProperties(const QString& path, const QByteArray& native, const TFileEntry& entry,
                        TFileProperties& info, TFilePropertiesCache* cache) {
  FillProperties(path, native, entry, info, cache);
}


bool OnRotationalDisk(int handle) {
  struct stat info {};
  if (::fstat(handle, &info) != 0 || major(info.st_dev) == 0) return false;
  const QString device = QStringLiteral("/sys/dev/block/%1:%2/").arg(major(info.st_dev)).arg(minor(info.st_dev));
  for (const char* flag : {"queue/rotational", "../queue/rotational"}) {
    QFile file(device + QLatin1String(flag));
    if (file.open(QIODevice::ReadOnly)) return file.read(1) == "1";
  }
  return false;
}

bool FileSeemsCached(int handle, uint64_t size) {
  const uint64_t page = uint64_t(sysconf(_SC_PAGESIZE));
  if (size == 0 || size > uint64_t(SIZE_MAX)) return false;
  void* map = ::mmap(nullptr, size_t(size), PROT_READ, MAP_SHARED, handle, 0);
  if (map == MAP_FAILED) return false;
  // 64 runs of 16 pages each, from the start to the end: a few microseconds
  // whatever the size, where a look at every page of a large file takes milliseconds.
  constexpr uint64_t Runs = 64, RunPages = 16;
  const uint64_t pages = (size + page - 1) / page;
  unsigned char resident[RunPages];
  uint64_t sampled = 0, found = 0;
  bool known = true;
  for (uint64_t run = 0; run < Runs && known; ++run) {
    const uint64_t first = pages <= RunPages ? 0 : (pages - RunPages) * run / (Runs - 1);
    const uint64_t count = std::min(RunPages, pages - first);
    known = ::mincore(static_cast<char*>(map) + first * page, size_t(count * page), resident) == 0;
    for (uint64_t i = 0; i < count && known; ++i) found += resident[i] & 1;
    sampled += count;
    if (pages <= RunPages) break;
  }
  // Nearly every page: a system that reclaims cold pages on its own leaves a few
  // holes in a file just read, which cost little to fill.
  const bool cached = known && sampled > 0 && found * 16 >= sampled * 15;
  ::munmap(map, size_t(size));
  return cached;
}

bool OnPseudoFileSystem(int handle) {
  struct statfs info {};
  if (::fstatfs(handle, &info) != 0) return false;
  return info.f_type == PROC_SUPER_MAGIC || info.f_type == SYSFS_MAGIC;
}
