#include "util/HeapRoom.h"

#include <cstdlib>  // defines __GLIBC__ on the GNU C library
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {
// A thread's heap is at most 64 MiB; with this padding it is made whole at once.
constexpr int HeapPadding = 64 << 20;
// The C library's own.
constexpr int DefaultPadding = 128 << 10;
}  // namespace

void KeepHeapRoom() {
#if defined(__GLIBC__)
  mallopt(M_TOP_PAD, HeapPadding);
#endif
}

TReturnFreeMemory::TReturnFreeMemory() {
#if defined(__GLIBC__)
  mallopt(M_TOP_PAD, DefaultPadding);
#endif
}

TReturnFreeMemory::~TReturnFreeMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
  KeepHeapRoom();
#endif
}
