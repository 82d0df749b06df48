/*
 * Holds the process's shared queue of file names. TStringQueue pushes at the front and pops from
 * the back, so names leave in arrival order. TFileQueue guards it with a mutex, mirrors its size
 * into an atomic for lock-free reads, and counts clears.
 */
#include "worker/FileQueue.h"

TFileQueue SharedFileQueue;

void TStringQueue::Push(const QString& text) { List.emplace_front(text); }

bool TStringQueue::Pop(QString& text) {
  if (List.empty()) {
    text.clear();
    return false;
  }
  text = std::move(List.back().Text);
  List.pop_back();
  return true;
}

void TFileQueue::Push(const QString& text) {
  std::lock_guard guard(Lock);
  Items.Push(text);
  Count_.store(Items.Count(), std::memory_order_relaxed);
}

void TFileQueue::Push(const QStringList& texts) {
  std::lock_guard guard(Lock);
  for (const QString& text : texts) Items.Push(text);
  Count_.store(Items.Count(), std::memory_order_relaxed);
}

bool TFileQueue::Pop(QString& text) {
  uint64_t clears = 0;
  return Pop(text, clears);
}

bool TFileQueue::Pop(QString& text, uint64_t& clears) {
  text.clear();
  std::lock_guard guard(Lock);
  // Read under the same lock as the pop, so the returned count is the one in force when this name
  // was taken.
  clears = Clears_.load(std::memory_order_relaxed);
  const bool taken = Items.Pop(text);
  Count_.store(Items.Count(), std::memory_order_relaxed);
  return taken;
}

void TFileQueue::Clear() {
  std::lock_guard guard(Lock);
  Items.Clear();
  Count_.store(0, std::memory_order_relaxed);
  Clears_.fetch_add(1, std::memory_order_release);
}
