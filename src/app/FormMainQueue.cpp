// Adding files, what the window shows of the session's signals, and the comparison modes.
#include <QAction>
#include <QDropEvent>
#include <QMimeData>

#include "app/FilePanel.h"
#include "app/FormMain.h"
#include "app/HashRowsPanel.h"
#include "app/MainStatus.h"
#include "app/MessageList.h"
#include "app/StartHints.h"
#include "dialogs/FormCompareFiles.h"
#include "dialogs/FormLogViewer.h"
#include "engine/DigrexList.h"
#include "i18n/ResourceStrings.h"
#include "settings/Settings.h"
#include "util/PathCodec.h"
#include "widgets/WidgetHelpers.h"
#include "worker/HashingSession.h"

// The start hints are hidden only when there is a path. An empty list still reaches the session,
// and the file count is refreshed either way.
void TFormMain::AddPathList(const QStringList& paths) {
  if (!paths.isEmpty()) StartHints_->HideHints();
  Session_->AddPaths(paths);
  UpdateFileCount();
}

bool TFormMain::WalkIdle() const { return Session_->WalkIdle(); }

// The keys are read before queueing, so Shift or Ctrl held at drop time arms a mode for these
// files.
void TFormMain::FormDropFiles(const QStringList& names) {
  ReadComparisonKeys();
  AddPathList(names);
}

namespace {

// Only local files count; null MIME data gives an empty list.
QStringList DroppedPaths(const QMimeData* mime) {
  return mime != nullptr ? LocalPathsOfUrls(mime->urls()) : QStringList();
}

}  // namespace

// Entering uses the same test as moving, so a drag is accepted only while it carries at least one
// local path.
void TFormMain::dragEnterEvent(QDragEnterEvent* event) { dragMoveEvent(event); }

void TFormMain::dragMoveEvent(QDragMoveEvent* event) {
  if (!DroppedPaths(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

// A drop without local paths is not accepted and queues nothing.
void TFormMain::dropEvent(QDropEvent* event) {
  const QStringList paths = DroppedPaths(event->mimeData());
  if (paths.isEmpty()) return;
  event->acceptProposedAction();
  // Folders arrive with a trailing slash removed by QUrl; the walk adds its own separators.
  FormDropFiles(paths);
}

// The status text and the enabled commands follow the busy flag.
void TFormMain::ShowBusy(bool busy) {
  RefreshStatusBar();
  SetStatusText(RS(busy ? rs::fmain_sstatusworking : rs::fmain_sstatusfinished));
  UpdateActions();
}

// The keys only set the modes: releasing a key clears nothing, and a mode that is already on stays
// on.
void TFormMain::ReadComparisonKeys() {
  if (IsShiftDown()) A_.CompareToNextFile->setChecked(true);
  if (IsCtrlDown()) A_.CompareNextTwoFiles->setChecked(true);
}

// Example: Ctrl arms CompareNextTwoFiles, and files A and B are queued. When A finishes, the first
// test fails, and the second test turns the mode into CompareToNextFile. When B finishes, its
// previous record is A, so the two are compared and the mode clears. A file with no previous
// record leaves the mode armed.
void TFormMain::CompareFinishedFile(THashFile& record) {
  if (A_.CompareToNextFile->isChecked()) {
    THashFile* previous = FileLog().Previous(&record);
    if (previous != nullptr) {
      A_.CompareToNextFile->setChecked(false);
      bool match = false;
      if (Forms_.CompareFiles != nullptr) {
        match = Forms_.CompareFiles->CompareFiles(record, *previous);
      } else {
        // Without a compare-files window the digests are compared directly; the counts are not
        // used.
        THashTypes matched = 0, mismatched = 0;
        match = record.Hashes.CompareWith(previous->Hashes, matched, mismatched);
      }
      // Only a mismatch is reported, as a warning that names both files.
      if (!match)
        Messages_->AddMessage(mkWarning, RS(rs::fmain_shashesoffilesdontmatch), {record.FileName, previous->FileName});
    }
  }
  if (A_.CompareNextTwoFiles->isChecked()) {
    A_.CompareNextTwoFiles->setChecked(false);
    A_.CompareToNextFile->setChecked(true);
  }
}

// --- The digest rows and the file display ---

THashTypes TFormMain::GetTickedTypes() const { return HashRows_->TickedTypes(); }

void TFormMain::SetTickedTypes(THashTypes types) {
  HashRows_->SetTickedTypes(types);
  UpdateWorkerTypes();
}

// On means every type that is shown, not every type there is.
void TFormMain::TickAllTypes(bool on) { SetTickedTypes(on ? HashRows_->ShownTypes() : 0); }

void TFormMain::UpdateWorkerTypes() { Session_->SetTypes(GetTickedTypes()); }

void TFormMain::ClearFileDisplay() {
  FilePanel_->Clear();
  HashRows_->ClearDigests();
}

void TFormMain::FlushDisplay() {
  FilePanel_->Flush();
  HashRows_->Flush();
  Status_->Flush();
}

// The digests are computed at once on this thread. The file display is cleared first so that no
// file's details sit beside the text's digests, and it is flushed so the result appears without
// waiting.
void TFormMain::HashText(const QByteArray& text) {
  ClearFileDisplay();
  TDigrexList digesters;
  digesters.Init(GetTickedTypes());
  digesters.UpdateString(text);
  digesters.Final();
  THashList hashes;
  digesters.GetResults(hashes);
  HashRows_->ShowDigests(std::make_shared<const THashList>(std::move(hashes)), Preferences_.UpperCaseHash);
  FlushDisplay();
  SetStatusText(RS(rs::fmain_stexthashed));
}
