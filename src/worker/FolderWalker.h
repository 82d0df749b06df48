#pragma once
// Walks folders on a thread of its own, so that a drop of a huge tree never holds up the
// thread that asked, and hands the files back to that thread in walk order.
//
//   TFolderWalker walker;                        // lives on the window's thread
//   connect(&walker, &TFolderWalker::FilesFound, [](const QStringList& files) { ... });
//   connect(&walker, &TFolderWalker::NotFound, [](const QString& path) { ... });
//   walker.Add(folder);                          // then more paths; all come back in order
//   walker.Cancel();                             // nothing of those paths arrives any more
//
// Each path comes back in the order it was added: a file as itself, a folder as every
// file below it (WalkFolder's order), anything else through NotFound, or through
// Unreadable with the system's reason when the system refused to look (a path longer
// than it takes...); so does every folder of a walk that could not be read. Batches are handed
// over one at a time: the next one is posted only after the last was received, so the
// receiving thread's event loop turns between two batches however fast the walk is.
#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>
#include <thread>

// What a path names, as the main window queues it.
enum class TPathKind { File, Folder, Missing };
// A regular file (links followed), a folder, or anything else: missing, unreadable
// metadata, a device or a pipe named on its own. error, when given, takes the system's
// error number for a path it could not look up (0 otherwise).
TPathKind ClassifyPath(const QString& path, int* error = nullptr);

class TFolderWalker : public QObject {
  Q_OBJECT
 public:
  explicit TFolderWalker(QObject* parent = nullptr);
  // Stops the walk in progress and joins the thread.
  ~TFolderWalker() override;
  TFolderWalker(const TFolderWalker&) = delete;
  TFolderWalker& operator=(const TFolderWalker&) = delete;

  // Queues a path behind every path added before.
  void Add(const QString& path);
  // Forgets every path added so far and stops the walk in progress; no batch or
  // NotFound of them is emitted after this returns.
  void Cancel();
  // Every added path has been handed back in full (or cancelled).
  bool Idle() const { return Outstanding_ == 0; }

  // The most files one batch holds.
  static constexpr int BatchSize = 2048;
  // A batch waits no longer than this for more files while the receiver is free.
  static constexpr int FlushIntervalMs = 20;

 signals:
  void FilesFound(const QStringList& files);
  void NotFound(const QString& path);
  // reason: the system's words for its error ("File name too long").
  void Unreadable(const QString& path, const QString& reason);
  // Every added path has been handed back.
  void Finished();

 private:
  struct TJob {
    QString Path;
    uint64_t Generation;
  };
  // What the walking thread has gathered for the receiver, in order: the files, the
  // folders that could not be read, then the missing path (if any), then the number of
  // paths now complete.
  struct TBatch {
    QStringList Files;
    QList<std::pair<QString, QString>> Unreadable;  // path, reason
    std::optional<QString> Missing;
    int Completed = 0;
    std::chrono::steady_clock::time_point Since;  // when the first file came
    bool Empty() const { return Files.isEmpty() && Unreadable.isEmpty() && !Missing && Completed == 0; }
    // In place: GCC 12 takes the move of a fresh batch's empty optional for a read of
    // uninitialised memory when it inlines it (a false -Wmaybe-uninitialized).
    void Clear() {
      Files.clear();
      Unreadable.clear();
      Missing.reset();
      Completed = 0;
      Since = {};
    }
  };

  class TBatchEvent;

  bool event(QEvent* event) override;
  void Run();
  void RunJob(const TJob& job, TBatch& batch);
  bool Cancelled(uint64_t generation) const;
  static bool Due(const TBatch& batch);
  bool Busy() const;
  // Posts the batch, and empties it, once the previous one has been received; false
  // when cancelled.
  bool HandOver(TBatch& batch, uint64_t generation);
  void Receive(const TBatch& batch, uint64_t generation);

  int Outstanding_ = 0;  // receiving thread only

  mutable std::mutex Lock_;
  std::condition_variable Signal_;
  std::deque<TJob> Jobs_;
  bool InFlight_ = false;  // a posted batch not yet received
  bool Stop_ = false;
  std::atomic<uint64_t> Generation_{0};
  std::thread Thread_;
};
