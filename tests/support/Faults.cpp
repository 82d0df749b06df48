/*
 * Replaces read, pread, pread64 and pthread_create, reaching the real calls through
 * dlsym(RTLD_NEXT). Reads on the one armed path are shortened at an offset (end) or held on a
 * condition variable (hang) until the next ReadFaultArm bumps Generation. Arming comes from a
 * test's ReadFaultArm call or, at the first read, from DIGREX_READ_FAULT. pthread_create spends
 * ThreadsAllowed and fails with EAGAIN at zero. Seen is set by every replaced read, which is how
 * ReadFaultWorks tells whether the replacement is reached at all.
 */
#include "Faults.h"

#include <dlfcn.h>
#include <errno.h>
#include <pthread.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>

namespace {

using TRead = ssize_t (*)(int, void*, size_t);
using TPread = ssize_t (*)(int, void*, size_t, off_t);

// Never destroyed: a read still held when the process ends waits on them.
std::mutex& Lock = *new std::mutex;
std::condition_variable& Released = *new std::condition_variable;
std::string& Path = *new std::string;  // under Lock
// Read without the lock on every call, so the off case costs one atomic load.
std::atomic<int> Mode{rfOff};
std::atomic<int64_t> Offset{0};
std::atomic<int> Held{0};
uint64_t Generation = 0;  // of the arming; under Lock
std::atomic<bool> Seen{false};
// Threads that may still start; negative means no limit.
std::atomic<int> ThreadsAllowed{-1};

TRead RealRead() {
  static const auto real = reinterpret_cast<TRead>(dlsym(RTLD_NEXT, "read"));
  return real;
}

// Each name resolves to its own next definition, so pread and pread64 never forward to each other.
TPread RealPread(const char* name) {
  static const auto real = reinterpret_cast<TPread>(dlsym(RTLD_NEXT, "pread"));
  static const auto real64 = reinterpret_cast<TPread>(dlsym(RTLD_NEXT, "pread64"));
  return strcmp(name, "pread") == 0 ? real : real64;
}

// Only the first two colons split: "end:100:/a:b" gives mode end, offset 100, path "/a:b". Any
// other mode word arms rfOff, and fewer than two colons arms nothing.
bool ArmFromEnvironment() {
  const char* setting = getenv("DIGREX_READ_FAULT");
  const char* first = setting ? strchr(setting, ':') : nullptr;
  const char* second = first ? strchr(first + 1, ':') : nullptr;
  if (!second) return false;
  const std::string mode(setting, first);
  ReadFaultArm(second + 1, mode == "hang" ? rfHang : mode == "end" ? rfEnd : rfOff, atoll(first + 1));
  return true;
}

// On the first read, not at load time: the globals above may not be made yet then.
void ArmOnce() { static const bool armed = ArmFromEnvironment(); (void)armed; }

// readlink writes no terminating zero, so the length is compared before the bytes.
bool IsTarget(int fd) {
  char link[64];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  char target[PATH_MAX];
  const ssize_t n = readlink(link, target, sizeof target);
  if (n <= 0) return false;
  std::lock_guard guard(Lock);
  return Path.size() == size_t(n) && memcmp(Path.data(), target, size_t(n)) == 0;
}

// How many of count bytes at offset may be read; -1 after a hang that was released.
ssize_t Allowed(int fd, size_t count, int64_t offset) {
  Seen = true;
  const int mode = Mode.load();
  if (mode == rfOff || !IsTarget(fd)) return ssize_t(count);
  const int64_t limit = Offset.load();
  // With limit 100, a read of 64 bytes at 80 gets 20, and one at 100 or past gets 0, an end of
  // file.
  if (mode == rfEnd) return offset >= limit ? 0 : ssize_t(std::min<int64_t>(int64_t(count), limit - offset));
  // A read that straddles the limit is cut to end exactly on it, so only the read that follows
  // hangs.
  if (offset + int64_t(count) <= limit) return ssize_t(count);
  if (offset < limit) return ssize_t(limit - offset);
  std::unique_lock lock(Lock);
  ++Held;
  // A program that has the library preloaded says so through a file.
  if (const char* mark = getenv("DIGREX_READ_FAULT_HELD")) {
    const int fd = open(mark, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0) close(fd);
  }
  // Released by the next arming or disarming, even one that hangs again.
  const uint64_t generation = Generation;
  Released.wait(lock, [generation] { return Generation != generation; });
  return ssize_t(count);
}

}  // namespace

extern "C" {

void ReadFaultArm(const char* path, int mode, int64_t offset) {
  {
    std::lock_guard guard(Lock);
    Path = path;
    Offset = offset;
    ++Generation;
    Held = 0;  // every read held is released by this
    Mode = mode;
  }
  // Wakes held reads, each of which returns once its captured generation is stale.
  Released.notify_all();
}

// Disarming also releases held reads, since it bumps Generation too.
void ReadFaultDisarm() { ReadFaultArm("", rfOff, 0); }

int ReadFaultHeld() { return Held.load(); }

int ReadFaultWorks() {
  Seen = false;
  char byte;
  const int fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
  (void)read(fd, &byte, 1);
  close(fd);
  return Seen.load() ? 1 : 0;
}

ssize_t read(int fd, void* buffer, size_t count) {
  ArmOnce();
  if (Mode.load() == rfOff) {
    Seen = true;
    return RealRead()(fd, buffer, count);
  }
  // The file's current position stands for the offset of a plain read.
  const ssize_t allowed = Allowed(fd, count, lseek(fd, 0, SEEK_CUR));
  // Zero is returned directly as an end of file, without calling the real read.
  return allowed == 0 ? 0 : RealRead()(fd, buffer, size_t(allowed));
}

ssize_t pread(int fd, void* buffer, size_t count, off_t offset) {
  ArmOnce();
  const ssize_t allowed = Allowed(fd, count, offset);
  return allowed == 0 ? 0 : RealPread("pread")(fd, buffer, size_t(allowed), offset);
}

ssize_t pread64(int fd, void* buffer, size_t count, off_t offset) {
  ArmOnce();
  const ssize_t allowed = Allowed(fd, count, offset);
  return allowed == 0 ? 0 : RealPread("pread64")(fd, buffer, size_t(allowed), offset);
}

void ThreadFaultAllow(int count) { ThreadsAllowed = count; }

// Restores the limit to -1 before joining, so the join and later starts are not limited.
int ThreadFaultWorks() {
  ThreadFaultAllow(0);
  pthread_t thread;
  const int result = pthread_create(&thread, nullptr, [](void*) -> void* { return nullptr; }, nullptr);
  ThreadFaultAllow(-1);
  if (result == 0) pthread_join(thread, nullptr);
  return result == EAGAIN ? 1 : 0;
}

int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*body)(void*), void* argument) {
  using TCreate = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
  static const auto real = reinterpret_cast<TCreate>(dlsym(RTLD_NEXT, "pthread_create"));
  // compare_exchange_weak reloads allowed on failure, so concurrent starts each take exactly one
  // slot.
  for (int allowed = ThreadsAllowed.load(); allowed >= 0;) {
    if (allowed == 0) return EAGAIN;
    if (ThreadsAllowed.compare_exchange_weak(allowed, allowed - 1)) break;
  }
  return real(thread, attributes, body, argument);
}
}
