#pragma once
// What the main window shows of its run below the digests: the progress bar, with the
// time left of a long file on it, and the status bar's six panels: busy picture,
// messages picture, file count, speed, percentage and the status text, in whose place
// a hint shows while there is one. Progress that comes thousands of times a second
// reaches the bar a few dozen times (TDisplayBatch).
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <cstdint>

#include "app/PanelHelpers.h"
#include "app/TimeLeft.h"

class QAction;
class QProgressBar;
class QWidget;
class TStatusBar;
enum TMessageKind : int;

class TMainStatus : public QObject {
  Q_OBJECT
 public:
  enum TPanelIndex { PanelBusy, PanelMessages, PanelCount, PanelSpeed, PanelPercent, PanelText };

  // Makes both bars, children of parent; the caller lays them out.
  explicit TMainStatus(QWidget* parent);

  TStatusBar* Bar() const { return Bar_; }
  QProgressBar* ProgressBar() const { return Progress_; }

  void SetText(const QString& text);
  // Shown in place of the text; empty: the text is back.
  void SetHint(const QString& hint);
  void SetBusy(bool busy);
  void SetSeverity(TMessageKind severity);
  // Files taken and files waiting: "1,000 (2,500)"; empty when both are 0.
  void SetCounts(int taken, int waiting);
  void SetSpeed(int64_t bytesPerSecond);
  // A percentage of the current file, or -1 for none.
  void SetProgress(int percentage);
  // A file began: its time left counts from now.
  void FileStarted();
  // No file in progress: no time left.
  void FileEnded();
  // Shows the time left as the clock goes on.
  void ShowTimeLeft();
  // Writes the pending counts and progress to the panels and the bar now.
  void Flush();
  // The commands of the busy and count panels (viewLog) and of the messages panel: the
  // pointer over them shows their hints, a click asks for them (CommandRequested).
  void SetPanelCommands(QAction* viewLog, QAction* toggleMessages);

 signals:
  void CommandRequested(QAction* command);

 private:
  QAction* PanelCommand(int panel) const;
  void WriteCounts();

  TStatusBar* Bar_ = nullptr;
  QAction* ViewLog_ = nullptr;
  QAction* ToggleMessages_ = nullptr;
  QProgressBar* Progress_ = nullptr;
  QString Text_;
  QString Hint_;
  int ShownProgress_ = -1;
  int ShownTaken_ = -1;  // the counts the count panel shows; -1: none set yet
  int ShownWaiting_ = -1;
  int PendingTaken_ = 0;  // the counts last set, written by Flush
  int PendingWaiting_ = 0;
  int PendingProgress_ = -2;  // -2: nothing pending
  TTimeLeft TimeLeft_;
  QElapsedTimer Clock_;
  TDisplayBatch ProgressBatch_;
};
