#pragma once
// What the benchmarks of the windows share: how an event loop's pauses are
// measured, and a main that sets up the application as the program does.
//
// TTickGaps ticks a 10 ms timer on the calling thread's event loop and keeps the
// longest gap between two ticks, the most CPU time the thread spent between two
// ticks, and of the longest gap the thread's CPU time and its time runnable but
// waiting for a processor. TSleepProbe is a bare thread that only sleeps 10 ms at
// a time: on a virtual machine the host now and then leaves a sleeping thread
// unwoken for tens of milliseconds, which no window can do better than.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "app/Application.h"
#include "widgets/Icons.h"

// The process's resident memory, in bytes (0 where the system does not say).
inline int64_t ResidentBytes() {
  QFile status(QStringLiteral("/proc/self/statm"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  return status.readAll().split(' ').value(1).toLongLong() * sysconf(_SC_PAGESIZE);
}

// CPU time of the calling thread, in ns.
inline qint64 ThreadCpuNanoseconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// The calling thread's time spent runnable but waiting for a processor, in ns
// (/proc/thread-self/schedstat; 0 where the system does not say).
inline qint64 RunQueueWaitNanoseconds() {
  QFile stat(QStringLiteral("/proc/thread-self/schedstat"));
  if (!stat.open(QIODevice::ReadOnly)) return 0;
  const QList<QByteArray> fields = stat.readLine().simplified().split(' ');
  return fields.size() >= 2 ? fields[1].toLongLong() : 0;
}

class TTickGaps {
 public:
  TTickGaps() {
    Ticker_.setTimerType(Qt::PreciseTimer);
    Ticker_.setInterval(10);
    QObject::connect(&Ticker_, &QTimer::timeout, [this] { Tick(); });
  }

  // Starts the clock and the timer; the first gap runs from here.
  void Start() {
    LastCpu_ = ThreadCpuNanoseconds();
    LastWait_ = RunQueueWaitNanoseconds();
    Clock_.start();
    Ticker_.start();
  }

  // What the timer calls; once more at the end counts the last stretch too.
  void Tick() {
    const qint64 now = Clock_.nsecsElapsed();
    const qint64 cpu = ThreadCpuNanoseconds();
    const qint64 wait = RunQueueWaitNanoseconds();
    if (now - Last_ > MaxGap_) {
      MaxGap_ = now - Last_;
      GapCpu_ = cpu - LastCpu_;
      GapWait_ = wait - LastWait_;
    }
    MaxBusy_ = std::max(MaxBusy_, cpu - LastCpu_);
    Last_ = now;
    LastCpu_ = cpu;
    LastWait_ = wait;
  }

  // Since Start, in seconds.
  double Seconds() const { return double(Clock_.nsecsElapsed()) / 1e9; }
  // In ms: the longest gap; the most CPU time between two ticks; of the longest
  // gap, the CPU time and the time waiting for a processor.
  double Gap() const { return double(MaxGap_) / 1e6; }
  double Busy() const { return double(MaxBusy_) / 1e6; }
  double GapCpu() const { return double(GapCpu_) / 1e6; }
  double GapWait() const { return double(GapWait_) / 1e6; }

 private:
  QTimer Ticker_;
  QElapsedTimer Clock_;
  qint64 Last_ = 0, LastCpu_ = 0, LastWait_ = 0;
  qint64 MaxGap_ = 0, MaxBusy_ = 0, GapCpu_ = 0, GapWait_ = 0;
};

// A thread that only sleeps 10 ms at a time, for as long as it lives; Longest()
// is its longest sleep, in ms: what the machine alone makes of a 10 ms wait.
class TSleepProbe {
 public:
  TSleepProbe() : Thread_([this] { Run(); }) {}
  ~TSleepProbe() {
    Stop_ = true;
    Thread_.join();
  }
  TSleepProbe(const TSleepProbe&) = delete;
  TSleepProbe& operator=(const TSleepProbe&) = delete;
  double Longest() const { return double(Longest_) / 1e6; }

 private:
  void Run() {
    QElapsedTimer clock;
    while (!Stop_) {
      clock.start();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      Longest_ = std::max<qint64>(Longest_, clock.nsecsElapsed());
    }
  }
  std::atomic<bool> Stop_{false};
  std::atomic<qint64> Longest_{0};
  std::thread Thread_;
};

// The benchmarks' main: the application set up as the program does, on the
// offscreen platform when there is no display.
inline int RunWindowBenchmarks(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
      qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  PrepareProcess();
  QApplication app(argc, argv);
  SetupIconTheme();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
