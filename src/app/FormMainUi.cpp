// The main window's body, its wiring, the messages area and the status bar.
#include <QAction>
#include <QLayout>
#include <QMenu>
#include <QProgressBar>
#include <QVBoxLayout>

#include "app/FilePanel.h"
#include "app/FormMain.h"
#include "app/HashRowsPanel.h"
#include "app/MainStatus.h"
#include "app/MessageList.h"
#include "app/StartHints.h"
#include "app/StatusBar.h"
#include "dialogs/FormLogViewer.h"
#include "settings/Settings.h"
#include "i18n/ResourceStrings.h"
#include "widgets/WidgetHelpers.h"
#include "worker/HashingSession.h"

namespace {

// The height the messages area opens with.
constexpr int OpenedMessagesHeight = 80;

}  // namespace

// From the top: the body (file panel, digest rows, progress bar) of fixed height, the
// messages area that takes whatever height the window leaves, and the status bar.
void TFormMain::BuildBody() {
  // No margins and no spacing: the body, the messages area and the status bar sit flush one under
  // another, so the window's height is exactly the sum of theirs.
  auto* central = new QWidget(this);
  central->setObjectName(QStringLiteral("ClientArea"));
  setCentralWidget(central);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  auto* body = new QWidget(central);
  body->setObjectName(QStringLiteral("Panel_Body"));
  // A fixed vertical policy keeps the body at its size hint, so any height the window gains or
  // loses goes to the messages area, the one widget added with a stretch.
  body->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  auto* bodyLayout = new QVBoxLayout(body);
  bodyLayout->setContentsMargins(8, 6, 8, 6);
  bodyLayout->setSpacing(4);
  layout->addWidget(body);
  FilePanel_ = new TFilePanel(A_.RehashFile, body);
  bodyLayout->addWidget(FilePanel_);
  HashRows_ = new THashRowsPanel(body);
  // The rows panel is not put in the layout itself: the scroll area takes it as its widget, and
  // the scroll area is what the body lays out.
  RowsScroll_ = new THashRowsScroll(HashRows_, body);
  bodyLayout->addWidget(RowsScroll_);
  Status_ = new TMainStatus(body);
  bodyLayout->addSpacing(2);
  bodyLayout->addWidget(Status_->ProgressBar());

  Messages_ = new TMessagesPanel(central);
  // Stretch 1 makes this the only part that grows or shrinks with the window, which
  // CollapsedClientHeight relies on when it subtracts the area's height from the window's.
  layout->addWidget(Messages_, 1);
  layout->addWidget(Status_->Bar());
  // Created last under the central widget, so it is stacked above the widgets created before it;
  // PlaceStartHints gives it its place.
  StartHints_ = new TStartHints(central);
}

// Over the file box and the file panel until the first path is added.
void TFormMain::PlaceStartHints() {
  // Does nothing while there are no hints to place.
  if (StartHints_ == nullptr) return;
  const QRect boxes = FilePanel_->BoxesArea();
  const QPoint top = FilePanel_->mapTo(centralWidget(), boxes.topLeft());
  // The full width of the central widget, 4 pixels above and below the file boxes: boxes 30 high
  // whose top is at y 50 in the central widget give a cover from y 46 to y 84.
  StartHints_->Cover(QRect(0, top.y() - 4, centralWidget()->width(), boxes.height() + 8));
}

void TFormMain::ConnectPanels() {
  connect(FilePanel_, &TFilePanel::EnterPressed, this, [this] { RunAction(A_.RehashFile); });
  connect(FilePanel_, &TFilePanel::EscapePressed, this, [this] { RunAction(A_.Skip); });
  connect(HashRows_, &THashRowsPanel::TickedTypesChanged, this, &TFormMain::UpdateWorkerTypes);
  connect(HashRows_, &THashRowsPanel::DigestCopied, this, [this](THashType type) {
    SetStatusText(HashTypeToName(type) + QLatin1Char(' ') + RS(rs::fmain_shashcoppied));
  });
  connect(HashRows_, &THashRowsPanel::CompareRequested, this, &TFormMain::CompareDigest);
  // The popup is the connection's context object, so the connection ends if the menu is destroyed;
  // the menu opens at the global point the panel sends.
  connect(HashRows_, &THashRowsPanel::TickMenuRequested, A_.HashTypesPopup,
          [this](const QPoint& p) { A_.HashTypesPopup->popup(p); });
  // A line was added to the messages list: the messages picture may change, and the area opens.
  connect(Messages_, &TMessagesPanel::MessageAdded, this, [this](TMessageKind kind) {
    // Detail lines leave the severity icon as it was; every added line asks the area to open,
    // which ShowMessages ignores when it is already open or the window is maximized, minimized or
    // full screen.
    if (kind != mkDetail) RefreshStatusBar();
    ShowMessages(true, false);
  });
  connect(Messages_, &TMessagesPanel::Cleared, this, [this] {
    RefreshStatusBar();
    ShowMessages(false, false);
  });
  connect(Messages_, &TMessagesPanel::MenuRequested, A_.MessagesPopup,
          [this](const QPoint& p) { A_.MessagesPopup->popup(p); });
  // Clicks on the status bar's panels come back as CommandRequested with one of these two actions
  // and run through RunAction.
  Status_->SetPanelCommands(A_.ViewLog, A_.ToggleMessages);
  connect(Status_, &TMainStatus::CommandRequested, this, &TFormMain::RunAction);
}

void TFormMain::ConnectSession() {
  THashingSession* s = Session_;
  connect(s, &THashingSession::Working, this, [this] { ShowBusy(true); });
  // The log viewer, if open, gets the record before the count is updated; the file display is
  // cleared before the new name is shown in it.
  connect(s, &THashingSession::FileStarted, this, [this](const THashFilePtr& record) {
    if (Forms_.LogViewer != nullptr) Forms_.LogViewer->AddFile(record);
    UpdateFileCount();
    ClearFileDisplay();
    FilePanel_->ShowFileName(record->FileName);
    SetStatusText(RS(rs::fmain_sstatusworking));
    Status_->FileStarted();
  });
  connect(s, &THashingSession::FileInfo, this,
          [this](const THashFilePtr& record) { FilePanel_->ShowProperties(record->Properties); });
  connect(s, &THashingSession::Progress, this, &TFormMain::SetProgress);
  connect(s, &THashingSession::FileFinished, this, [this](const THashFilePtr& record) {
    UpdateFileCount();
    // The aliasing pointer points at the record's digest list while sharing ownership of the whole
    // record, so the list stays alive until the rows panel writes it out later.
    HashRows_->ShowDigests(std::shared_ptr<const THashList>(record, &record->Hashes), Preferences_.UpperCaseHash);
    if (Forms_.LogViewer != nullptr) Forms_.LogViewer->UpdateFile(*record);
    CompareFinishedFile(*record);
  });
  connect(s, &THashingSession::Failed, this, [this](const QString& text) {
    Status_->FileEnded();
    SetStatusText(RS(rs::fmain_sstatuserror));
    Messages_->AddMessage(mkError, RS(rs::fmain_serroroccurred), {text});
  });
  connect(s, &THashingSession::Skipped, this, [this](const QString& name) {
    UpdateFileCount();
    SetStatusText(RS(rs::fmain_sstatuscancelled));
    // A negative percentage clears the progress shown for the skipped file.
    SetProgress(-1);
    Messages_->AddMessage(mkWarning, RS(rs::fmain_sfilecancelled), {name});
  });
  connect(s, &THashingSession::Idle, this, [this] {
    Status_->FileEnded();
    ShowBusy(false);
  });
  connect(s, &THashingSession::Queued, this, &TFormMain::UpdateFileCount);
  connect(s, &THashingSession::NotFound, this,
          [this](const QString& path) { Messages_->AddMessage(mkWarning, RS(rs::fmain_sfilenotfound), {path}); });
  connect(s, &THashingSession::Unreadable, this, [this](const QString& path, const QString& reason) {
    Messages_->AddMessage(mkError, RS(rs::fmain_scannotread), {path, reason});
  });
}

int TFormMain::FitRowsToScreen() {
  // Room is left for the messages area to open too.
  const int others = CollapsedClientHeight() - RowsScroll_->height() + OpenedMessagesHeight;
  // Returns by how many pixels the rows area grew (negative when it shrank).
  return RowsScroll_->FitHeight(ScreenRoom(this) - others);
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
  // Opening adds up to 80 pixels but never past the screen room, and never makes the window
  // shorter: h 400 with room 450 gives min(480, 450) = 450; with room 350 it gives 350, and qMax
  // keeps 400.
  if (show && !open) h = qMax(h, qMin(h + OpenedMessagesHeight, ScreenRoom(this)));
  resize(width(), h);
  // Apply the new height to the layout at once, so the next question about it is answered right.
  if (layout() != nullptr) layout()->activate();
}

void TFormMain::SetStatusText(const QString& text) { Status_->SetText(text); }

void TFormMain::SetSpeed(int64_t bytesPerSecond) { Status_->SetSpeed(bytesPerSecond); }

void TFormMain::SetProgress(int percentage) { Status_->SetProgress(percentage); }

// The first count is the files logged, the second the files still waiting in the session's queue.
void TFormMain::UpdateFileCount() { Status_->SetCounts(FileLog().Count(), Session_->QueuedCount()); }

void TFormMain::RefreshStatusBar() {
  // The busy icon follows the worker, the messages icon the worst kind of message in the list.
  Status_->SetBusy(WorkerBusy());
  Status_->SetSeverity(Messages_->Severity());
}
