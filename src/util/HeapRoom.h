#pragma once
// The window keeps a record of every file it hashes, and its hashing threads make
// them, so each thread's heap grows all through a run. The C library grows such a heap
// a page at a time, with a system call and a change of the address map for each page.

// Has the C library give each heap its whole extent at once (address space only: a
// page costs memory when first written) and keep freed room for the next run. Called
// once, before the first thread starts.
void KeepHeapRoom();
// Gives the memory that is free back to the system: after the log is cleared.
void ReturnFreeMemory();
