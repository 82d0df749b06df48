#pragma once
// Shared by the worker's tests: waiting on the event loop, test files, and a worker with hooks.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <chrono>
#include <functional>
#include <thread>

#include "worker/DigrexThread.h"

// Turns the event loop until done() holds; false when the time ran out first.
inline bool WaitUntil(const std::function<bool()>& done, int milliseconds = 60000) {
  QDeadlineTimer deadline(milliseconds);
  for (;;) {
    QCoreApplication::processEvents();
    if (done()) return true;
    if (deadline.hasExpired()) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// Writes data to folder/name; the file's path.
inline QString WriteTestFile(const QString& folder, const QString& name, const QByteArray& data) {
  const QString path = folder + QLatin1Char('/') + name;
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size()) qFatal("cannot write %s", qPrintable(path));
  return path;
}

// The worker with hooks into its block loop and buffer taking.
class TTestThread : public TDigrexThread {
 public:
  using TDigrexThread::TDigrexThread;
  ~TTestThread() override {
    Terminate();
    WaitFor();
  }
  std::function<void(const THashFile&, int64_t)> OnBlock;
  bool FailBuffers = false;

 protected:
  bool TakeBuffers(uint32_t blockSize, int64_t fileSize) override {
    return !FailBuffers && TDigrexThread::TakeBuffers(blockSize, fileSize);
  }
  void BlockDone(const THashFile& record, int64_t position) override {
    if (OnBlock) OnBlock(record, position);
  }
};
