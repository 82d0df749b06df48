#pragma once
// The window keeps a record of every file it hashes, and its hashing threads make
// them, so each thread's heap grows all through a run. The C library grows such a heap
// a page at a time, with a system call and a change of the address map for each page.

// Has the C library give each heap its whole extent at once (address space only: a
// page costs memory when first written) and keep freed room for the next run. Called
// once, before the first thread starts.
void KeepHeapRoom();
// For freeing much at once (Clear Log): while it lives, the heaps give room back as
// it is freed rather than keep it for the next run, and when it ends, what is still
// free goes back to the system and the heaps are roomy again. The C library's final
// trim alone reaches only the main thread's heap: the hashing threads' heaps give
// their free top back only as it is freed.
class TReturnFreeMemory {
 public:
  TReturnFreeMemory();
  ~TReturnFreeMemory();
  TReturnFreeMemory(const TReturnFreeMemory&) = delete;
  TReturnFreeMemory& operator=(const TReturnFreeMemory&) = delete;
};
