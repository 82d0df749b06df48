#pragma once
// Faults of reads on one file, for the tests of files that end early and reads
// that never return. The library digrex_faults replaces read and pread
// (open files are told apart by their path): linked into a test, it is armed
// with ReadFaultArm; preloaded into a program (LD_PRELOAD), by the environment:
//   DIGREX_READ_FAULT=end:OFFSET:PATH   the file's content ends at OFFSET, while
//                                        its size stays (as when a file is cut
//                                        and written again between two reads)
//   DIGREX_READ_FAULT=hang:OFFSET:PATH  reads at or past OFFSET never return
//   DIGREX_READ_FAULT_HELD=FILE         FILE is made once a read hangs
// A sanitizer's runtime replaces these calls itself, so there the faults may
// never fire: ReadFaultWorks and ThreadFaultWorks say whether they do.
#include <cstdint>

enum TReadFaultMode { rfOff, rfEnd, rfHang };

extern "C" {
// Arms the fault for the file at path (taken as it is, no links resolved). Reads held
// by a hang return, as if nothing had happened, at the next arming or disarming.
void ReadFaultArm(const char* path, int mode, int64_t offset);
// Disarms it.
void ReadFaultDisarm();
// Reads held by a hang right now.
int ReadFaultHeld();
// Whether this process's reads go through the fault at all.
int ReadFaultWorks();
// Lets count more threads start, after which starting one fails with EAGAIN, as
// under a small `ulimit -u`; -1: no limit.
void ThreadFaultAllow(int count);
// Whether this process's thread starts go through the fault at all.
int ThreadFaultWorks();
}
