#include "worker/EventPump.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimerEvent>
#include <iterator>
#include <utility>

namespace {

constexpr QEvent::Type WM_PUMP_WAKE = QEvent::Type(1035);

}  // namespace

TEventPump::~TEventPump() { SetReceiver(nullptr); }

void TEventPump::SetReceiver(QObject* receiver) {
  std::vector<TWorkerMessage> dropped;
  {
    std::lock_guard guard(Lock_);
    Receiver_ = receiver;
    if (receiver == nullptr) dropped.swap(Pending_);
  }
  if (receiver == nullptr) {
    Sending_.clear();
    Next_ = 0;
    ReadStep_ = 0;
    if (thread() == QThread::currentThread()) Timer_.stop();
  }
  if (receiver != nullptr && receiver->thread() != thread()) moveToThread(receiver->thread());
  // The events not sent are freed here, on the receiver's thread, outside the lock.
}

QObject* TEventPump::Receiver() const {
  std::lock_guard guard(Lock_);
  return Receiver_;
}

void TEventPump::Post(TWorkerMessage message) {
  {
    std::lock_guard guard(Lock_);
    if (Receiver_ == nullptr) return;
    WorkerEventSync::Release();
    Pending_.push_back(std::move(message));
    if (WakePosted_) return;
    WakePosted_ = true;
  }
  // Outside the lock, which the receiver's thread then seldom waits for. A wake-up that
  // comes after a detach finds no receiver and sends nothing.
  Wake();
}

void TEventPump::Wake() { QCoreApplication::postEvent(this, new QEvent(WM_PUMP_WAKE)); }

bool TEventPump::event(QEvent* e) {
  if (e->type() != WM_PUMP_WAKE) return QObject::event(e);
  Deliver();
  return true;
}

void TEventPump::timerEvent(QTimerEvent* e) {
  if (e->timerId() != Timer_.timerId()) return QObject::timerEvent(e);
  Deliver();
}

void TEventPump::Deliver() {
  bool idle = false;
  {
    std::lock_guard guard(Lock_);
    idle = Pending_.empty();
    // Events added from here on are taken by the timer, which also runs in an event loop
    // of a receiver's handler, so that loop still gets the later ones, in order. Once a
    // tick finds none, the next event wakes the pump at once.
    WakePosted_ = !idle;
    if (Sending_.empty()) {
      Sending_.swap(Pending_);  // the worker gets the room of the batch sent before
    } else {
      std::move(Pending_.begin(), Pending_.end(), std::back_inserter(Sending_));
      Pending_.clear();
    }
    // A burst the receiver fell behind on leaves no lasting room.
    if (idle && Pending_.capacity() > MaxKeptEvents) Pending_.shrink_to_fit();
  }
  if (idle)
    Timer_.stop();
  else if (!Timer_.isActive())
    Timer_.start(IntervalMs, this);
  // Only those taken now: a worker that keeps adding does not hold the event loop. A
  // handler's own event loop may send the rest, and take more, before this one goes on.
  // Receiver_ changes on this thread only, so it is read here without the lock.
  while (Receiver_ != nullptr && Next_ < Sending_.size()) {
    if (Sending_[Next_].Code == weFileRead) {
      SendReadStep(Sending_[Next_]);
      continue;
    }
    // Straight to the receiver: the application's notify() would treat each as a
    // possible input event first, and there are several events for every file.
    TWorkerEvent next(std::move(Sending_[Next_++]));
    Receiver_->event(&next);
  }
  if (Next_ < Sending_.size()) return;
  Sending_.clear();
  Next_ = 0;
  if (idle && Sending_.capacity() > MaxKeptEvents) Sending_.shrink_to_fit();
}

void TEventPump::SendReadStep(TWorkerMessage& message) {
  // One step a call, counted before the receiver has it: a handler's own event loop
  // goes on from the next step, and may move the batch (message then dangles).
  const int step = ReadStep_++;
  const int64_t blocks = message.Value;
  if (step == 0 || step == 1) {
    TWorkerEvent next(step == 0 ? weFileStarted : weFileInfo, message.File);
    Receiver_->event(&next);
    return;
  }
  if (step < 4 + blocks) {
    TWorkerEvent next(weProgress, step == 2 ? 0 : 100);
    Receiver_->event(&next);
    return;
  }
  ReadStep_ = 0;
  ++Next_;
  TWorkerEvent next(weFileFinished, std::move(message.File));
  Receiver_->event(&next);
}
