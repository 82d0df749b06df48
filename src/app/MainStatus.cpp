#include "app/MainStatus.h"

#include <QAction>
#include <QPointer>
#include <QProgressBar>
#include <array>

#include "app/MessageList.h"
#include "app/StatusBar.h"
#include "i18n/ResourceStrings.h"
#include "util/TextFormat.h"
#include "widgets/Icons.h"
#include "widgets/ProgressBar.h"

namespace {

const QIcon& PanelIcon(int which) {
  static const QIcon icons[] = {
      ThemeIcon("user-available", QStyle::SP_MediaPause),         // idle: ready
      ThemeIcon("system-run", QStyle::SP_MediaPlay),              // busy
      ThemeIcon("emblem-default", QStyle::SP_DialogApplyButton),  // no problem
      ThemeIcon("dialog-warning", QStyle::SP_MessageBoxWarning),  // warning
      ThemeIcon("dialog-error", QStyle::SP_MessageBoxCritical),   // error
  };
  return icons[which];
}

// "42%", or empty for none; made once for each value, as small files bring 0% and 100% each.
QString PercentText(int shown) {
  static const std::array<QString, 101> texts = [] {
    std::array<QString, 101> made;
    for (int i = 0; i <= 100; ++i) made[static_cast<size_t>(i)] = QString::number(i) + QLatin1Char('%');
    return made;
  }();
  return shown >= 0 && shown <= 100 ? texts[static_cast<size_t>(shown)] : QString();
}

}  // namespace

TMainStatus::TMainStatus(QWidget* parent) : QObject(parent), ProgressBatch_(this, [this] { Flush(); }) {
  Progress_ = new TProgressBar(parent);
  Progress_->setObjectName(QStringLiteral("ProgressBar"));
  Progress_->setRange(0, 100);
  Progress_->setValue(0);
  Progress_->setTextVisible(false);
  Progress_->setFixedHeight(20);
  Progress_->setAccessibleName(RS(rs::fmain_sprogress));
  Bar_ = new TStatusBar(parent);
  Bar_->setObjectName(QStringLiteral("StatusBar"));
  Bar_->setAccessibleName(RS(rs::fmain_sstatusbar));
  // The designed widths, widened to the samples in a larger font.
  Bar_->SetPanels({{30, Qt::AlignCenter, {}, true},
                   {30, Qt::AlignCenter, {}, true},
                   {70, Qt::AlignCenter, QStringLiteral("0,000 (00)")},
                   {100, Qt::AlignCenter, QStringLiteral("000.00 MB/s")},
                   {50, Qt::AlignCenter, QStringLiteral("100%")},
                   {-1, Qt::AlignLeft}});
  Clock_.start();
  // The bar may outlive this (its parent is the layout's): then it has nothing pending.
  Bar_->SetBeforeRead([self = QPointer<TMainStatus>(this)] {
    if (self) self->Flush();
  });
}

void TMainStatus::SetText(const QString& text) {
  Text_ = text;
  Bar_->SetPanelText(PanelText, text);
}

// A hint shows while the pointer is over its control; when it goes, the status text is back.
void TMainStatus::SetHint(const QString& hint) {
  if (hint == Hint_) return;
  Hint_ = hint;
  Bar_->SetPanelText(PanelText, hint.isEmpty() ? Text_ : hint);
}

void TMainStatus::SetBusy(bool busy) {
  Bar_->SetPanelIcon(PanelBusy, PanelIcon(busy ? 1 : 0), RS(busy ? rs::fmain_sstatusworking : rs::fmain_sidle));
}

void TMainStatus::SetSeverity(TMessageKind severity) {
  const int which = severity == mkError ? 4 : severity == mkWarning ? 3 : 2;
  const rs::Id name = severity == mkError     ? rs::fmain_serrors
                      : severity == mkWarning ? rs::fmain_swarnings
                                              : rs::fmain_snoproblems;
  Bar_->SetPanelIcon(PanelMessages, PanelIcon(which), RS(name));
}

void TMainStatus::SetCounts(int taken, int waiting) {
  // Asked as each file starts and ends: written with the progress, the text made only
  // when a count changed.
  PendingTaken_ = taken;
  PendingWaiting_ = waiting;
  ProgressBatch_.Schedule();
}

void TMainStatus::WriteCounts() {
  if (PendingTaken_ == ShownTaken_ && PendingWaiting_ == ShownWaiting_) return;
  ShownTaken_ = PendingTaken_;
  ShownWaiting_ = PendingWaiting_;
  QString text;
  if (ShownTaken_ != 0 || ShownWaiting_ != 0) {
    text = FormatThousands(QLatin1Char(','), ShownTaken_);
    if (ShownWaiting_ > 0) {
      const QString queued = FormatThousands(QLatin1Char(','), ShownWaiting_);
      text.reserve(text.size() + queued.size() + 3);
      text.append(u" (").append(queued).append(u')');
    }
  }
  Bar_->SetPanelText(PanelCount, text);
}

void TMainStatus::SetSpeed(int64_t bytesPerSecond) {
  Bar_->SetPanelText(PanelSpeed, bytesPerSecond > 0 ? FormatSpeed(static_cast<double>(bytesPerSecond)) : QString());
}

void TMainStatus::SetProgress(int percentage) {
  // Only the latest value reaches the panel and the bar, a few dozen times a second at most.
  const int shown = percentage >= 0 ? qMin(percentage, 100) : -1;
  if (shown == ShownProgress_) return;
  ShownProgress_ = shown;
  PendingProgress_ = shown;
  ProgressBatch_.Schedule();
  if (shown < 0) TimeLeft_.Stop();
}

void TMainStatus::FileStarted() { TimeLeft_.Start(Clock_.elapsed()); }

void TMainStatus::FileEnded() {
  TimeLeft_.Stop();
  ShowTimeLeft();
}

// "42% · 1 min 10 s left" on the bar while a file that takes a while is hashed.
void TMainStatus::ShowTimeLeft() {
  const QString text = TimeLeft_.Text(ShownProgress_, Clock_.elapsed());
  if (text.isEmpty()) {
    if (Progress_->isTextVisible()) Progress_->setTextVisible(false);
    return;
  }
  Progress_->setFormat(text);  // no %p, %v or %m in it for the bar to replace
  Progress_->setTextVisible(true);
}

void TMainStatus::Flush() {
  ProgressBatch_.Written();
  WriteCounts();
  if (PendingProgress_ == -2) return;
  Bar_->SetPanelText(PanelPercent, PercentText(PendingProgress_));
  Progress_->setValue(PendingProgress_ >= 0 ? PendingProgress_ : 0);
  PendingProgress_ = -2;
  ShowTimeLeft();
}

void TMainStatus::SetPanelCommands(QAction* viewLog, QAction* toggleMessages) {
  ViewLog_ = viewLog;
  ToggleMessages_ = toggleMessages;
  connect(Bar_, &TStatusBar::PanelClicked, this, [this] {
    if (QAction* command = PanelCommand(StatusPanelAtCursor(Bar_))) emit CommandRequested(command);
  });
  connect(Bar_, &TStatusBar::MouseMoved, this, [this](int x, int y) {
    QAction* command = PanelCommand(StatusPanelAt(Bar_, x, y));
    Bar_->setCursor(command != nullptr ? Qt::PointingHandCursor : Qt::ArrowCursor);
    SetHint(command != nullptr ? command->statusTip() : QString());
  });
}

QAction* TMainStatus::PanelCommand(int panel) const {
  if (panel == PanelBusy || panel == PanelCount) return ViewLog_;
  return panel == PanelMessages ? ToggleMessages_ : nullptr;
}
