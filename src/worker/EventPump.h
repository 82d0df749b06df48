#pragma once
// Hands the worker's events to their receiver in posting order, a batch at a time.
// Posted one by one, each event of a small file costs the worker a Qt posting and,
// as often as not, a wake-up of the receiver's thread: six events a file, thousands
// of files a second. Here the worker only adds an event to a list under a lock, and
// posts one wake-up to the pump when none is pending; on the receiver's thread the pump
// then sends the listed events one by one, so the receiver still gets each TWorkerEvent
// in its event(), in the order posted (a weFileRead as the events it stands for). While
// events keep coming, the pump takes them every IntervalMs rather than being woken for
// each: a receiver as fast as the worker would otherwise be woken once for every file.
#include <QBasicTimer>
#include <QObject>
#include <memory>
#include <mutex>
#include <vector>

#include "worker/WorkerEvent.h"

class TEventPump final : public QObject {
 public:
  static constexpr int IntervalMs = 10;
  static constexpr size_t MaxKeptEvents = 4096;

  TEventPump() = default;
  ~TEventPump() override;
  TEventPump(const TEventPump&) = delete;
  TEventPump& operator=(const TEventPump&) = delete;

  // The receiver of the events; nullptr: events are dropped and those pending freed,
  // and none is sent once this returns. Called on the pump's thread, which becomes the
  // receiver's.
  void SetReceiver(QObject* receiver);
  QObject* Receiver() const;
  // Any thread: the event is sent to the receiver on its thread after those posted before.
  void Post(TWorkerMessage message);

 protected:
  bool event(QEvent* e) override;
  void timerEvent(QTimerEvent* e) override;

 private:
  void Deliver();
  // The next of the events a weFileRead stands for.
  void SendReadStep(TWorkerMessage& message);
  void Wake();

  mutable std::mutex Lock_;
  QObject* Receiver_ = nullptr;
  std::vector<TWorkerMessage> Pending_;
  // Taken from Pending_ by the pump's thread and being sent, from Next_ on: no lock.
  // Both keep their room from one batch to the next.
  std::vector<TWorkerMessage> Sending_;
  size_t Next_ = 0;
  int ReadStep_ = 0;  // of the weFileRead at Next_: the events sent of it
  // A wake-up is posted, or the timer runs: Post need not wake the pump.
  bool WakePosted_ = false;
  QBasicTimer Timer_;
};
