// The messages area's height, the status bar, progress and speed of the main window.
#include <QAction>
#include <QDateTime>
#include <QLayout>
#include <QProgressBar>
#include <cmath>

#include "app/FormMain.h"
#include "app/MessageList.h"
#include "app/StatusBar.h"
#include "i18n/ResourceStrings.h"
#include "util/TextFormat.h"
#include "widgets/Icons.h"
#include "widgets/WidgetHelpers.h"
#include "worker/DigrexThread.h"
#include "worker/FileQueue.h"

namespace {

constexpr int PanelBusy = 0;
constexpr int PanelMessages = 1;
constexpr int PanelCount = 2;
constexpr int PanelSpeed = 3;
constexpr int PanelPercent = 4;

const QIcon& PanelIcon(int which) {
  static const QIcon icons[] = {
      ThemeIcon("user-available", QStyle::SP_MediaPause),          // idle: ready
      ThemeIcon("system-run", QStyle::SP_MediaPlay),               // busy
      ThemeIcon("emblem-default", QStyle::SP_DialogApplyButton),   // no problem
      ThemeIcon("dialog-warning", QStyle::SP_MessageBoxWarning),   // warning
      ThemeIcon("dialog-error", QStyle::SP_MessageBoxCritical),    // error
  };
  return icons[which];
}

}  // namespace

// A line was added to the messages list: the messages picture may change, and the area opens.
void TFormMain::MessageAdded(TMessageKind kind) {
  if (kind != mkDetail) RefreshStatusBar();
  ShowMessages(true, false);
}

void TFormMain::MessagesCleared() {
  RefreshStatusBar();
  ShowMessages(false, false);
}

bool TFormMain::MessagesVisible() const { return Messages_->IsOpen(); }

int TFormMain::CollapsedClientHeight() const {
  // Everything above the messages area keeps its height; the area takes the rest.
  if (QLayout* l = centralWidget()->layout()) l->activate();
  if (layout() != nullptr) layout()->activate();
  return height() - Messages_->height();
}

void TFormMain::ShowMessages(bool show, bool force) {
  const bool open = MessagesVisible();
  if (!force) {
    if (open == show) return;
    if (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)) return;
  }
  int h = CollapsedClientHeight();
  if (show && !open) h += 80;
  resize(width(), h);
  // Apply the new height to the layout at once, so the next question about it is answered right.
  if (layout() != nullptr) layout()->activate();
}

void TFormMain::SetStatusText(const QString& text) {
  StatusText_ = text;
  StatusBar->SetPanelText(PanelStatusText, text);
}

void TFormMain::SetSpeed(int64_t bytesPerSecond) {
  StatusBar->SetPanelText(PanelSpeed,
                          bytesPerSecond > 0 ? FormatSpeed(static_cast<double>(bytesPerSecond)) : QString());
}

void TFormMain::SetProgress(int percentage) {
  // Only the latest value reaches the bar, a few dozen times a second at most.
  const int shown = percentage >= 0 ? qMin(percentage, 100) : -1;
  if (shown != ShownProgress_) {
    ShownProgress_ = shown;
    StatusBar->SetPanelText(PanelPercent, shown >= 0 ? QString::number(shown) + QLatin1Char('%') : QString());
    PendingProgress_ = shown;
    ProgressBatch_.Schedule();
    if (shown < 0) TimeLeft_.Stop();
    ShowTimeLeft();
  }
}

// "42% · 1 min 10 s left" on the bar while a file that takes a while is hashed.
void TFormMain::ShowTimeLeft() {
  const QString text = TimeLeft_.Text(ShownProgress_, Clock_.elapsed());
  if (text.isEmpty()) {
    if (ProgressBar->isTextVisible()) ProgressBar->setTextVisible(false);
    return;
  }
  ProgressBar->setFormat(text);  // no %p, %v or %m in it for the bar to replace
  ProgressBar->setTextVisible(true);
}

void TFormMain::FlushProgress() {
  ProgressBatch_.Written();
  if (PendingProgress_ != -2) ProgressBar->setValue(PendingProgress_ >= 0 ? PendingProgress_ : 0);
  PendingProgress_ = -2;
}

void TFormMain::UpdateFileCount() {
  const int n = FileLog_.Count();
  const int q = SharedFileQueue.Count();
  QString text;
  if (n != 0 || q != 0) {
    text = FormatThousands(QLatin1Char(','), n);
    if (q > 0) text += QStringLiteral(" (") + FormatThousands(QLatin1Char(','), q) + QLatin1Char(')');
  }
  StatusBar->SetPanelText(PanelCount, text);
}

void TFormMain::RefreshStatusBar() {
  const bool busy = WorkerBusy();
  StatusBar->SetPanelIcon(PanelBusy, PanelIcon(busy ? 1 : 0), RS(busy ? rs::fmain_sstatusworking : rs::fmain_sidle));
  const TMessageKind severity = Messages_->Severity();
  const int which = severity == mkError ? 4 : severity == mkWarning ? 3 : 2;
  const rs::Id name = severity == mkError ? rs::fmain_serrors : severity == mkWarning ? rs::fmain_swarnings
                                                                                      : rs::fmain_snoproblems;
  StatusBar->SetPanelIcon(PanelMessages, PanelIcon(which), RS(name));
}

void TFormMain::StatusBarClick() {
  const int panel = StatusPanelAtCursor(StatusBar);
  if (panel == PanelBusy || panel == PanelCount) {
    RunAction(ActionViewLog);
  } else if (panel == PanelMessages) {
    RunAction(ActionToggleMessages);
  }
}

void TFormMain::StatusBarMouseMove(int x, int y) {
  const int panel = StatusPanelAt(StatusBar, x, y);
  if (panel == PanelBusy || panel == PanelMessages || panel == PanelCount) {
    StatusBar->setCursor(Qt::PointingHandCursor);
    SetApplicationHint(panel == PanelMessages ? ActionToggleMessages->statusTip() : ActionViewLog->statusTip());
  } else {
    StatusBar->setCursor(Qt::ArrowCursor);
    SetApplicationHint(QString());
  }
}

void TFormMain::TimerSpeedTimer() {
  if (!Worker_) return;
  const TDateTime now = FileTimeToLocalDateTime(QDateTime::currentDateTime());
  const int64_t total = Worker_->BytesProcessed.load();
  const double seconds = std::fabs(now - LastSpeedTime_) * 86400.0;
  const double speed = seconds > 0 ? static_cast<double>(total - LastSpeedBytes_) / seconds : 0.0;
  SetSpeed(static_cast<int64_t>(std::nearbyint(speed)));
  ShowTimeLeft();
  LastSpeedBytes_ = total;
  LastSpeedTime_ = now;
}

bool TFormMain::WorkerBusy() const { return Worker_ && Worker_->Busy.load(); }
