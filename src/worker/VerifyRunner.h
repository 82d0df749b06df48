#pragma once
// Verifying one checksum list on a thread of its own: each listed file is read
// once through a TFileReader for every type its line may be of, and judged as
// digrexsum -c judges it (output/VerifyReport.h). The list itself is read on
// that thread too, so a huge list or one on a vanished folder never holds up
// the caller's event loop.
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
#include <QObject>
#include <QString>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/HashTypes.h"

enum class TVerifyStatus { Ok, Failed, Missing, Unreadable, NotUnderstood, Skipped, Cancelled };

struct TVerifyRow {
  int LineNumber = 0;
  TVerifyStatus Status = TVerifyStatus::NotUnderstood;
  QString Name;  // as listed; for a line not understood, the line
  THashTypes Candidates = 0;
  THashType Matched = htNone;
  QString Expected;
  QString Computed;  // of the type that matched, else of the first one tried
  QString Verdict;   // the report's word: "OK (MD5)", "FAILED", "FAILED open or read"
  QString Detail;    // why the file could not be read
  uint64_t Size = 0;
  // Whether digrexsum -c prints a line for it on standard output.
  bool Reported() const { return !Verdict.isEmpty(); }
};

struct TVerifyProgress {
  int Entries = 0;  // listed files; 0 until the list is read
  int Checked = 0;
  uint64_t BytesTotal = 0;
  uint64_t BytesDone = 0;  // the current file's included
  QString Current;         // the name being read; empty between files
  int CurrentLine = 0;
  uint64_t CurrentDone = 0;
  uint64_t CurrentSize = 0;
  THashTypes CurrentCandidates = 0;  // the types the current file's digest may be of
  QString CurrentExpected;           // its digest as listed
};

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

 signals:
  void RowsReady();
  // The list could not be used: unreadable, too large, binary, empty, or
  // without a line understood. No rows follow.
  void ListFailed(const QString& message);
  void Finished(bool cancelled);

 private:
  void Run(QString listPath);
  bool ReadList(const QString& path, QByteArray& data, QString& message);
  void Push(TVerifyRow row);
  void Join();

  std::thread Thread_;
  std::atomic<bool> Cancel_{false};
  std::atomic<bool> Skip_{false};
  std::atomic<bool> Running_{false};
  std::atomic<uint64_t> CurrentDone_{0};
  mutable std::mutex Mutex_;  // guards the members below
  std::vector<TVerifyRow> Rows_;
  size_t RowsTaken_ = 0;
  TVerifyProgress Progress_;
};
