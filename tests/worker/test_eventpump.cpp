// The pump between the worker and its receiver: every event arrives, in posting order,
// also when posted from another thread and when a handler runs an event loop of its own;
// none arrives once the receiver is detached.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "worker/EventPump.h"
#include "worker/WorkerTestSupport.h"

namespace {

// Keeps the value of every progress event; calls OnValue after each.
class TValues : public QObject {
 public:
  bool event(QEvent* e) override {
    const TWorkerEvent* w = TWorkerEvent::Accept(e);
    if (w == nullptr) return QObject::event(e);
    Values.push_back(w->Value);
    if (OnValue) OnValue(w->Value);
    return true;
  }
  std::vector<int64_t> Values;
  std::function<void(int64_t)> OnValue;
};

std::vector<int64_t> Count(int64_t n) {
  std::vector<int64_t> values;
  for (int64_t i = 0; i < n; ++i) values.push_back(i);
  return values;
}

void Post(TEventPump& pump, int64_t value) { pump.Post({weProgress, value, nullptr, {}}); }

TEST(EventPumpTest, EventsFromAnotherThreadArriveInOrder) {
  constexpr int64_t n = 20000;
  TValues receiver;
  TEventPump pump;
  pump.SetReceiver(&receiver);
  std::thread worker([&] {
    for (int64_t i = 0; i < n; ++i) Post(pump, i);
  });
  ASSERT_TRUE(WaitUntil([&] { return receiver.Values.size() >= static_cast<size_t>(n); }));
  worker.join();
  QCoreApplication::processEvents();
  EXPECT_EQ(receiver.Values, Count(n));
}

// The handler of 1 gets more events posted and turns the event loop: 2, still in the
// batch being sent, comes before them, however the loop then takes them.
TEST(EventPumpTest, AnEventLoopInAHandlerKeepsTheOrder) {
  TValues receiver;
  TEventPump pump;
  receiver.OnValue = [&](int64_t value) {
    if (value != 1) return;
    for (int64_t i = 3; i < 6; ++i) Post(pump, i);
    QCoreApplication::processEvents();
  };
  pump.SetReceiver(&receiver);
  for (int64_t i = 0; i < 3; ++i) Post(pump, i);
  ASSERT_TRUE(WaitUntil([&] { return receiver.Values.size() >= 6; }));
  EXPECT_EQ(receiver.Values, Count(6));
}

// Keeps each event as "code value", the record's name for a file's events.
class TLines : public QObject {
 public:
  bool event(QEvent* e) override {
    const TWorkerEvent* w = TWorkerEvent::Accept(e);
    if (w == nullptr) return QObject::event(e);
    Lines.push_back(std::to_string(w->Code) + " " + (w->File ? w->File->FileName.toStdString() : std::to_string(w->Value)));
    if (OnEvent) OnEvent(*w);
    return true;
  }
  std::vector<std::string> Lines;
  std::function<void(const TWorkerEvent&)> OnEvent;
};

// A file read whole arrives as the events it stands for, with or without a block's
// progress; a handler's event loop in the middle of them goes on with the rest first.
TEST(EventPumpTest, AFileReadWholeArrivesAsItsEvents) {
  TLines receiver;
  TEventPump pump;
  const auto a = std::make_shared<THashFile>(QStringLiteral("a"));
  const auto b = std::make_shared<THashFile>(QStringLiteral("b"));
  bool nested = false;
  receiver.OnEvent = [&](const TWorkerEvent& event) {
    if (event.Code != weFileInfo || event.File != a) return;
    Post(pump, 7);
    nested = WaitUntil([&] { return receiver.Lines.size() >= 12; });
  };
  pump.SetReceiver(&receiver);
  pump.Post({weFileRead, 1, a, {}});
  pump.Post({weFileRead, 0, b, {}});
  ASSERT_TRUE(WaitUntil([&] { return receiver.Lines.size() >= 12; }));
  const std::vector<std::string> expected{"2 a", "4 a", "5 0", "5 100", "5 100", "3 a",
                                          "2 b", "4 b", "5 0", "5 100", "3 b", "5 7"};
  EXPECT_TRUE(nested);
  EXPECT_EQ(receiver.Lines, expected);
  // The pump holds no record once its events are sent.
  EXPECT_EQ(a.use_count(), 1);
}

TEST(EventPumpTest, NothingArrivesOnceDetachedAndTheRecordsAreFreed) {
  TValues receiver;
  TEventPump pump;
  pump.SetReceiver(&receiver);
  const auto record = std::make_shared<THashFile>(QStringLiteral("f"));
  pump.Post({weFileStarted, 0, record, {}});
  Post(pump, 1);
  EXPECT_EQ(record.use_count(), 2);
  pump.SetReceiver(nullptr);
  EXPECT_EQ(record.use_count(), 1);
  Post(pump, 2);
  QCoreApplication::processEvents();
  EXPECT_TRUE(receiver.Values.empty());
  // Attached again, it delivers what comes from then on.
  pump.SetReceiver(&receiver);
  Post(pump, 3);
  QCoreApplication::processEvents();
  EXPECT_EQ(receiver.Values, std::vector<int64_t>{3});
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
