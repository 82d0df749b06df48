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
  std::deque<std::unique_ptr<TWorkerEvent>> dropped;
  {
    std::lock_guard guard(Lock_);
    Receiver_ = receiver;
    if (receiver == nullptr) dropped.swap(Pending_);
  }
  if (receiver == nullptr) {
    Sending_.clear();
    if (thread() == QThread::currentThread()) Timer_.stop();
  }
  if (receiver != nullptr && receiver->thread() != thread()) moveToThread(receiver->thread());
  // The events not sent are freed here, on the receiver's thread, outside the lock.
}

QObject* TEventPump::Receiver() const {
  std::lock_guard guard(Lock_);
  return Receiver_;
}

void TEventPump::Post(std::unique_ptr<TWorkerEvent> event) {
  {
    std::lock_guard guard(Lock_);
    if (Receiver_ == nullptr) return;
    WorkerEventSync::Release();
    Pending_.push_back(std::move(event));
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
    std::move(Pending_.begin(), Pending_.end(), std::back_inserter(Sending_));
    Pending_.clear();
  }
  if (idle)
    Timer_.stop();
  else if (!Timer_.isActive())
    Timer_.start(IntervalMs, this);
  // Only those taken now: a worker that keeps adding does not hold the event loop.
  // Receiver_ changes on this thread only, so it is read here without the lock.
  while (Receiver_ != nullptr && !Sending_.empty()) {
    const std::unique_ptr<TWorkerEvent> next = std::move(Sending_.front());
    Sending_.pop_front();
    // Straight to the receiver: the application's notify() would treat each as a
    // possible input event first, and there are several events for every file.
    Receiver_->event(next.get());
  }
}
