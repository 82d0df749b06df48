#pragma once
// The queue of file names between the main window and the worker thread.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <atomic>
#include <deque>
#include <mutex>

// One text; also the payload type of the worker's text events.
class TStringObject {
 public:
  explicit TStringObject(QString text = QString()) : Text(std::move(text)) {}
  QString Text;
};

// First in, first out; not safe for two threads at once.
class TStringQueue {
 public:
  void Push(const QString& text);
  // The oldest text, removed; false (and an empty text) when the queue is empty.
  bool Pop(QString& text);
  int Count() const { return static_cast<int>(List.size()); }
  void Clear() { List.clear(); }

  // Items enter at the front and leave from the back.
  std::deque<TStringObject> List;
};

// A TStringQueue behind a lock, shared by the main window and the worker.
class TFileQueue {
 public:
  TFileQueue() = default;
  TFileQueue(const TFileQueue&) = delete;
  TFileQueue& operator=(const TFileQueue&) = delete;

  void Push(const QString& text);
  // Each text in turn, under one hold of the lock: a walk hands over thousands at once.
  void Push(const QStringList& texts);
  bool Pop(QString& text);
  // Pop, with Clears() as it was then.
  bool Pop(QString& text, uint64_t& clears);
  // Without the lock: the window asks as every file starts, while the worker takes names.
  int Count() const { return Count_.load(std::memory_order_relaxed); }
  void Clear();
  // How many times the queue was cleared: a reader that took names ahead drops them
  // when this has changed since (a cancel).
  uint64_t Clears() const { return Clears_.load(std::memory_order_acquire); }

  // Held for one queue operation at a time, never together with another lock.
  std::mutex Lock;
  TStringQueue Items;

 private:
  std::atomic<uint64_t> Clears_{0};  // changed under the lock
  std::atomic<int> Count_{0};  // Items' count, set under the lock
};

// The process's one file queue; it outlives the main window and the worker.
extern TFileQueue SharedFileQueue;
