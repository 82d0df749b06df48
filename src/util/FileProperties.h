#pragma once
// Size, times and attributes of one file-system entry.
#include <QString>
#include <cstdint>
#include <vector>

#include "util/DateTime.h"
#include "util/PathCodec.h"

// Attribute bits as shown by the attribute letters RHSVDAL.
enum : uint32_t {
  faReadOnly = 0x01,
  faHidden = 0x02,
  faSysFile = 0x04,
  faVolumeId = 0x08,
  faDirectory = 0x10,
  faArchive = 0x20,
  faSymLink = 0x40,
};

// A time as the file system keeps it: since the Unix epoch, in UTC, to 100 ns, in 8
// bytes (a record keeps two for every file).
struct TFileTime {
  static constexpr int64_t UnknownTicks = INT64_MIN;
  // Unknown for a time beyond any date shown (beyond 2^38 s either way).
  static TFileTime FromUnix(int64_t seconds, int64_t nanoseconds);
  // A file system that keeps no birth time leaves Created unknown.
  bool Known() const { return Ticks != UnknownTicks; }
  bool operator==(const TFileTime&) const = default;
  int64_t Ticks = UnknownTicks;
};

TDateTime LocalDateTime(const TFileTime& time);

struct TFileProperties {
  int64_t Size = 0;
  TFileTime Created;
  TFileTime Modified;
  uint32_t Attributes = 0;
  bool Valid = false;
};

// What one look at an entry gives: statx's fields, or stat's where statx is missing.
struct TFileEntry {
  uint32_t Mode = 0;  // st_mode
  uint32_t Uid = 0;
  uint32_t Gid = 0;
  int64_t Size = 0;
  int64_t ModifiedSec = 0;
  int64_t ModifiedNsec = 0;
  bool HasBirth = false;
  int64_t BirthSec = 0;
  int64_t BirthNsec = 0;
  bool HasMountId = false;
  uint64_t MountId = 0;
};

// What GetFileProperties learns once and keeps for the next entries it reads: the
// user's ids and groups, and whether the mount of the last entry was read-only. For one
// thread; a run of files keeps one, so that each costs one statx.
class TFilePropertiesCache {
 public:
  // Whether the user's class (owner, group, other) has the write bit clear.
  bool WriteBitClear(uint32_t mode, uint32_t uid, uint32_t gid);
  // Whether the mount with this id (statx's) is read-only; path is an entry on it.
  bool MountReadOnly(uint64_t mountId, const char* path);

 private:
  bool InGroup(uint32_t gid);

  bool EuidKnown_ = false;
  uint32_t Euid_ = 0;
  bool GroupsKnown_ = false;
  uint32_t Egid_ = 0;
  std::vector<uint32_t> Groups_;
  bool MountKnown_ = false;
  uint64_t MountId_ = 0;
  bool MountReadOnly_ = false;
};

// Fills info from the entry named by path (in the form of PathCodec.h); false, with info
// untouched, when there is no such entry. The attribute bits are derived: R when the
// permission bits of the class the user falls in (owner, group, other) grant no write, or
// the file system is mounted read-only; H for a name with a leading dot; D for a folder;
// L for a symbolic link; S, V and A stay clear. A symbolic link reports its target's size,
// times and bits plus L; a link whose target is missing is still found, with size 0 and
// the link's own times. Folders report size 0. Created is 0 where the file system keeps no birth time.
bool GetFileProperties(const QString& path, TFileProperties& info, TFilePropertiesCache* cache = nullptr);

// The entry of the open file, in one call; false (errno set) where it cannot be asked.
bool ReadOpenEntry(int handle, TFileEntry& entry);
// The properties GetFileProperties gives, of path opened without following a link
// (O_NOFOLLOW), from what ReadOpenEntry gave of it: no second look-up of the path.
// native: path encoded (EncodePath).
void GetEntryProperties(const QString& path, const QByteArray& native, const TFileEntry& entry,
                        TFileProperties& info, TFilePropertiesCache* cache = nullptr);
// Whether the open file lives on a block device that says it spins
// (/sys/dev/block/MAJOR:MINOR/queue/rotational, or its parent's for a partition).
// False for file systems with no such device (tmpfs, network and FUSE file
// systems, btrfs' own device numbers) and wherever the system does not say.
// Some virtual disks (virtio) say they spin whatever is behind them.
bool OnRotationalDisk(int handle);

// Whether the first size bytes of the open file seem to be in the page cache: at
// least 15 in 16 of a sample of pages spread over them all are (mincore). False
// wherever the system cannot say.
bool FileSeemsCached(int handle, uint64_t size);

// Whether the open file lives on a file system whose files are made up as they
// are read (procfs, sysfs: known by statfs), so that the size they claim tells
// nothing of how much they hold.
bool OnPseudoFileSystem(int handle);
