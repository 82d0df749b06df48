#include "worker/EventPump.h"

#include <QCoreApplication>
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
  if (receiver == nullptr) Sending_.clear();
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

void TEventPump::Deliver() {
  {
    std::lock_guard guard(Lock_);
    // Events added from here on wake the pump again, so that an event loop run inside
    // a receiver's handler still gets the later ones, in order.
    WakePosted_ = false;
    std::move(Pending_.begin(), Pending_.end(), std::back_inserter(Sending_));
    Pending_.clear();
  }
  // Only those taken now: a worker that keeps adding does not hold the event loop.
  // Receiver_ changes on this thread only, so it is read here without the lock.
  while (Receiver_ != nullptr && !Sending_.empty()) {
    const std::unique_ptr<TWorkerEvent> next = std::move(Sending_.front());
    Sending_.pop_front();
    QCoreApplication::sendEvent(Receiver_, next.get());
  }
}
