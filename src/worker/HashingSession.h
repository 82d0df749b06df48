#pragma once
// One hashing run of the window: the file queue, the folder walk, the worker thread and
// the log of the files it took. It is the worker's only receiver: the worker's events
// arrive here in posting order and leave as the typed signals below, in the same order.
//
//   THashingSession session;                     // on the window's thread
//   connect(&session, &THashingSession::FileFinished, ...);
//   session.Start(types);
//   session.AddPaths({file, folder});            // folders are walked on their own thread
//   session.Skip();  session.Cancel();
//
// Paths keep their order in the queue: a path that comes while a walk is under way
// waits behind it. The destructor detaches the worker, ends it and joins it.
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

#include "engine/HashFile.h"
#include "checksums/VerificationWriter.h"
#include "engine/HashTypes.h"

class QElapsedTimer;
class TDigrexThread;
class TFileQueue;
class TFolderWalker;

class THashingSession : public QObject {
  Q_OBJECT
 public:
  // worker: not yet started; nullptr for the usual one. queue: the one the worker takes
  // names from (the window's is SharedFileQueue); it outlives the session.
  explicit THashingSession(std::unique_ptr<TDigrexThread> worker, TFileQueue& queue, QObject* parent = nullptr);
  // The usual worker on the process's shared queue.
  explicit THashingSession(QObject* parent = nullptr);
  ~THashingSession() override;

  // Starts the worker; it hashes types from its first file on.
  void Start(THashTypes types);
  // The types of the next file taken.
  void SetTypes(THashTypes types);

  // Queues each file, or each folder's files, in order. Missing or unreadable paths are
  // reported through NotFound and Unreadable.
  void AddPaths(const QStringList& paths);
  // No folder walk is under way.
  bool WalkIdle() const;
  // Abandons the file in progress.
  void Skip();
  // Abandons the file in progress, the files waiting and the walks under way.
  void Cancel();

  // From the first file taken after an idle spell until the queue is found empty.
  bool Busy() const;
  int QueuedCount() const;
  // Bytes read per second since the last call (or since the session began).
  int64_t TakeSpeed();

  // The files taken so far, in order; records are shared with the worker.
  const THashFileList& Log() const { return Log_; }
  // Empties the log; nothing while busy. false: the log was kept.
  bool ClearLog();
  // The record at index of the log, unless the worker may still be writing it; index
  // moves past what was looked at. false at the end of the log.
  bool NextFinishedRecord(int& index, THashFilePtr& record) const;
  // Writes the log to path through writer (its type, format and name options as set),
  // leaving out the record the worker may still be writing. Returns how many records had
  // no line; throws on failure, the file at path then as it was.
  int SaveLog(TVerificationWriter writer, const QString& path) const;

  bool event(QEvent* event) override;

 signals:
  // A file was taken after an idle spell.
  void Working();
  // The record joined the log; its digests are still to come.
  void FileStarted(const THashFilePtr& record);
  // The record's properties were read.
  void FileInfo(const THashFilePtr& record);
  // A percentage of the current file, 0 to 100.
  void Progress(int percentage);
  // The record's digests are there.
  void FileFinished(const THashFilePtr& record);
  // text: the worker's words for a failure (of a file, or of the thread).
  void Failed(const QString& text);
  // The file named was abandoned.
  void Skipped(const QString& name);
  // The queue was found empty after a batch.
  void Idle();
  // The walk handed files to the queue: its count changed.
  void Queued();
  void NotFound(const QString& path);
  void Unreadable(const QString& path, const QString& reason);

 private:
  void AddPath(const QString& path);
  void QueueWalkedFiles(const QStringList& files);

  TFileQueue& Queue_;
  std::unique_ptr<TDigrexThread> Worker_;
  TFolderWalker* Walker_ = nullptr;
  THashFileList Log_;
  const THashFile* InProgress_ = nullptr;  // the record the worker may still be writing
  std::unique_ptr<QElapsedTimer> SpeedClock_;
  int64_t SpeedBytes_ = 0;
};
