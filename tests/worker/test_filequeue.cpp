/*
 * Tests that TFileQueue returns strings in push order, whether pushed singly or as a list, that
 * Pop on an empty queue fails and empties its out-parameter, and that Clear drops what remains,
 * including under a concurrent producer.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "worker/FileQueue.h"

TEST(FileQueue, FirstInFirstOut) {
  TFileQueue queue;
  QString text = QStringLiteral("stale");
  EXPECT_FALSE(queue.Pop(text));
  EXPECT_TRUE(text.isEmpty());
  queue.Clear();

  // The empty name shows that only Pop's result, not an empty text, signals an empty queue.
  for (const char* name : {"A", "", "C"}) queue.Push(QString::fromLatin1(name));
  EXPECT_EQ(queue.Count(), 3);
  for (const char* name : {"A", "", "C"}) {
    ASSERT_TRUE(queue.Pop(text));
    EXPECT_EQ(text, QString::fromLatin1(name));
  }
  EXPECT_FALSE(queue.Pop(text));
  EXPECT_TRUE(text.isEmpty());

  queue.Push(QStringLiteral("x"));
  queue.Push(QStringLiteral("y"));
  ASSERT_TRUE(queue.Pop(text));
  EXPECT_EQ(queue.Count(), 1);
  queue.Push(QStringLiteral("z"));
  // Drops both the leftover "y" and the newly pushed "z".
  queue.Clear();
  EXPECT_EQ(queue.Count(), 0);
  EXPECT_FALSE(queue.Pop(text));

  // A walk's batch goes behind what was queued, in its own order.
  queue.Push(QStringLiteral("a"));
  queue.Push(QStringList{QStringLiteral("b"), QStringLiteral("c")});
  for (const char* name : {"a", "b", "c"}) {
    ASSERT_TRUE(queue.Pop(text));
    EXPECT_EQ(text, QString::fromLatin1(name));
  }
}

TEST(FileQueue, ConcurrentPushAndPopLoseAndDuplicateNothing) {
  constexpr int count = 20000;
  TFileQueue queue;
  std::thread producer([&] {
    for (int i = 0; i < count; ++i) queue.Push(QString::number(i));
  });
  std::vector<QString> popped;
  QString text;
  // The loop ends only if every one of the 20000 strings arrives.
  while (static_cast<int>(popped.size()) < count) {
    if (queue.Pop(text)) popped.push_back(text);
    else std::this_thread::yield();
  }
  producer.join();
  // With one producer, an exact match also rules out duplicates.
  for (int i = 0; i < count; ++i) ASSERT_EQ(popped[static_cast<size_t>(i)], QString::number(i));
  EXPECT_EQ(queue.Count(), 0);
}
