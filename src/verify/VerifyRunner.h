#pragma once
// The verify window's run of a verify session (VerifySession.h) on a thread
// of its own, so that a huge list or one on a vanished folder never holds up
// the caller's event loop. Relative names are looked for beside the list
// first; the list must be a regular file of at most MaxListBytes.
//
//   runner.Start(path);                     // RowsReady / ListFailed / Finished follow
//   connect(&runner, &TVerifyRunner::RowsReady, ..., [&] { for (auto& row : runner.TakeRows(1024)) ...; });
//   runner.Progress();                      // any time, for the bars
//
// Finished rows come back in list order, each line not understood in its place.
// RowsReady is emitted only when the queue of finished rows was empty, so that
// a list of thousands of small files posts no flood of events; whoever takes
// fewer rows than are waiting asks again by itself. Destroying the runner
// cancels the run and waits for its thread.
//
// StartAudit runs an audit (verify/Audit.h) instead: the listed files' rows in
// list order, then MOVED and MISSING, then NEW; afterwards Update() holds what
// an update of the list would change. Every NEW file is read for its digest
// then, in the same pass over the unlisted files that looks for moved ones:
// updating needs no second run, and a file read to match a missing entry is
// never read again.
#include <QObject>
#include <QString>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/HashTypes.h"
#include "verify/AuditUpdate.h"
#include "verify/VerifyRow.h"

class TVerifyRunner : public QObject {
  Q_OBJECT
 public:
  // Lists larger than this are refused: a checksum list that size names more
  // files than a window can show.
  static constexpr int64_t MaxListBytes = 64 * 1024 * 1024;

  explicit TVerifyRunner(QObject* parent = nullptr);
  ~TVerifyRunner() override;
  TVerifyRunner(const TVerifyRunner&) = delete;
  TVerifyRunner& operator=(const TVerifyRunner&) = delete;

  // Starts verifying the list at path, cancelling a run still going.
  void Start(const QString& listPath);
  // Audits the folder of the list at path against it, cancelling a run still going.
  void StartAudit(const QString& listPath);
  bool Auditing() const { return Auditing_; }
  // Abandons the file being read; it is listed as skipped.
  void Skip() { Skip_ = true; }
  // Stops the run; Finished(true) follows. The file being read is listed as
  // cancelled; files not yet read are not listed.
  void Cancel();
  bool Running() const { return Running_; }

  // Up to max finished rows, oldest first.
  std::vector<TVerifyRow> TakeRows(size_t max);
  bool HasRows() const;
  TVerifyProgress Progress() const;
  // After an audit has finished: the entries dropped and renamed, and the NEW files with their digests.
  TListUpdate Update() const;

 signals:
  void RowsReady();
  // The list could not be used: unreadable, too large, binary, empty, or
  // without a line understood. No rows follow.
  void ListFailed(const QString& message);
  void Finished(bool cancelled);

 private:
  void Begin(const QString& listPath, bool audit);
  void Run(QString listPath);
  void RunAudit(QString listPath);
  // Skip, progress and the survey of the list's files, as every run has them.
  void Watch(TVerifySession& session, const QString& listPath);
  void Finish(const QString& listPath, const TListOutcome& outcome);
  void Push(TVerifyRow row);
  void Join();

  std::thread Thread_;
  std::atomic<bool> Cancel_{false};
  std::atomic<bool> Skip_{false};
  std::atomic<bool> Running_{false};
  bool Auditing_ = false;
  std::atomic<uint64_t> CurrentDone_{0};
  mutable std::mutex Mutex_;  // guards the members below
  std::vector<TVerifyRow> Rows_;
  size_t RowsTaken_ = 0;
  TVerifyProgress Progress_;
  TListUpdate Update_;
};
