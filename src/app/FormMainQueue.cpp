// Adding files, the reactions to the worker's events and the comparison modes.
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <cerrno>
#include <cstring>

#include "app/FilePanel.h"
#include "app/FormMain.h"
#include "app/HashRowsPanel.h"
#include "app/MessageList.h"
#include "app/PathDialogs.h"
#include "app/StartHints.h"
#include "dialogs/FormCompareFiles.h"
#include "dialogs/FormLogViewer.h"
#include "engine/DigrexList.h"
#include "i18n/ResourceStrings.h"
#include "settings/Settings.h"
#include "widgets/WidgetHelpers.h"
#include "worker/DigrexThread.h"
#include "worker/FileQueue.h"
#include "worker/FolderWalker.h"

void TFormMain::AddPath(const QString& path) {
  StartHints_->HideHints();
  // Behind a walk still under way a path waits its turn, so that the queue keeps the
  // order in which the paths came; the walker answers for it in that order.
  if (!Walker_->Idle()) {
    Walker_->Add(path);
    return;
  }
  int error = 0;
  switch (ClassifyPath(path, &error)) {
    case TPathKind::File:
      SharedFileQueue.Push(path);
      break;
    case TPathKind::Folder:
      Walker_->Add(path);
      break;
    case TPathKind::Missing:
      if (error != 0 && error != ENOENT) ReportUnreadable(path, QString::fromLocal8Bit(std::strerror(error)));
      else ReportNotFound(path);
      break;
  }
}

void TFormMain::ReportNotFound(const QString& path) {
  Messages_->AddMessage(mkWarning, RS(rs::fmain_sfilenotfound));
  Messages_->AddMessageDetail(path);
}

void TFormMain::ReportUnreadable(const QString& path, const QString& reason) {
  Messages_->AddMessage(mkError, RS(rs::fmain_scannotread));
  Messages_->AddMessageDetail(path);
  Messages_->AddMessageDetail(reason);
}

void TFormMain::QueueWalkedFiles(const QStringList& files) {
  for (const QString& file : files) SharedFileQueue.Push(file);
  UpdateFileCount();
}

bool TFormMain::WalkIdle() const { return Walker_->Idle(); }

void TFormMain::AddPathList(const QStringList& paths) {
  for (const QString& path : paths) AddPath(path);
  UpdateFileCount();
}

void TFormMain::AddCommandLinePaths() {
  ReadComparisonKeys();
  AddPathList(CommandLine_);
}

void TFormMain::FormDropFiles(const QStringList& names) {
  ReadComparisonKeys();
  AddPathList(names);
}

namespace {

QStringList DroppedPaths(const QMimeData* mime) {
  if (mime == nullptr || !mime->hasUrls()) return {};
  return LocalPathsOfUrls(mime->urls());
}

}  // namespace

void TFormMain::dragEnterEvent(QDragEnterEvent* event) {
  if (!DroppedPaths(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TFormMain::dragMoveEvent(QDragMoveEvent* event) {
  if (!DroppedPaths(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TFormMain::dropEvent(QDropEvent* event) {
  const QStringList paths = DroppedPaths(event->mimeData());
  if (paths.isEmpty()) return;
  event->acceptProposedAction();
  // Folders arrive with a trailing slash removed by QUrl; the walk adds its own separators.
  FormDropFiles(paths);
}

void TFormMain::HandleWorkerEvent(const TWorkerEvent& event) {
  switch (event.Code) {
    case weStarted:
      break;
    case weError:
      InProgress_ = nullptr;
      TimeLeft_.Stop();
      ShowTimeLeft();
      SetStatusText(RS(rs::fmain_sstatuserror));
      Messages_->AddMessage(mkError, RS(rs::fmain_serroroccurred));
      Messages_->AddMessageDetail(event.Text);
      break;
    case weFileStarted:
      if (event.File) ShowStartedFile(event.File);
      break;
    case weFileInfo:
      if (event.File) FilePanel_->ShowProperties(event.File->Properties);
      break;
    case weProgress:
      SetProgress(static_cast<int>(event.Value));
      break;
    case weFileFinished:
      if (event.File) ShowFinishedFile(*event.File);
      break;
    case weFileSkipped:
      UpdateFileCount();
      SetStatusText(RS(rs::fmain_sstatuscancelled));
      SetProgress(-1);
      Messages_->AddMessage(mkWarning, RS(rs::fmain_sfilecancelled));
      Messages_->AddMessageDetail(event.Text);
      break;
    case weBusy:
    case weIdle:
      if (event.Code == weIdle) {
        InProgress_ = nullptr;
        TimeLeft_.Stop();
        ShowTimeLeft();
      }
      RefreshStatusBar();
      SetStatusText(RS(event.Code == weBusy ? rs::fmain_sstatusworking : rs::fmain_sstatusfinished));
      UpdateActions();
      break;
  }
}

void TFormMain::ShowStartedFile(const THashFilePtr& record) {
  FileLog_.Add(record);
  InProgress_ = record.get();
  if (Forms_.LogViewer != nullptr) Forms_.LogViewer->AddFile(record);
  UpdateFileCount();
  ClearFileDisplay();
  FilePanel_->ShowFileName(record->FileName);
  SetStatusText(RS(rs::fmain_sstatusworking));
  TimeLeft_.Start(Clock_.elapsed());
}

void TFormMain::ShowFinishedFile(THashFile& record) {
  if (InProgress_ == &record) InProgress_ = nullptr;
  UpdateFileCount();
  HashRows_->ShowDigests(record.Hashes, Preferences_.UpperCaseHash);
  if (Forms_.LogViewer != nullptr) Forms_.LogViewer->UpdateFile(record);
  CompareFinishedFile(record);
}

void TFormMain::ReadComparisonKeys() {
  if (IsShiftDown()) ActionCompareToNextFile->setChecked(true);
  if (IsCtrlDown()) ActionCompareNextTwoFiles->setChecked(true);
}

void TFormMain::CompareFinishedFile(THashFile& record) {
  if (ActionCompareToNextFile->isChecked()) {
    THashFile* previous = FileLog_.Previous(&record);
    if (previous != nullptr) {
      ActionCompareToNextFile->setChecked(false);
      bool match = false;
      if (Forms_.CompareFiles != nullptr) {
        match = Forms_.CompareFiles->CompareFiles(record, *previous);
      } else {
        THashTypes matched = 0, mismatched = 0;
        match = record.Hashes.CompareWith(previous->Hashes, matched, mismatched);
      }
      if (!match) {
        Messages_->AddMessage(mkWarning, RS(rs::fmain_shashesoffilesdontmatch));
        Messages_->AddMessageDetail(record.FileName);
        Messages_->AddMessageDetail(previous->FileName);
      }
    }
  }
  if (ActionCompareNextTwoFiles->isChecked()) {
    ActionCompareNextTwoFiles->setChecked(false);
    ActionCompareToNextFile->setChecked(true);
  }
}

// --- The digest rows and the file display ---

THashTypes TFormMain::GetTickedTypes() const { return HashRows_->TickedTypes(); }

void TFormMain::SetTickedTypes(THashTypes types) {
  HashRows_->SetTickedTypes(types);
  UpdateWorkerTypes();
}

void TFormMain::TickAllTypes(bool on) { SetTickedTypes(on ? HashRows_->ShownTypes() : 0); }

void TFormMain::UpdateWorkerTypes() {
  if (Worker_) Worker_->SelectedTypes = GetTickedTypes();
}

void TFormMain::ClearFileDisplay() {
  FilePanel_->Clear();
  HashRows_->ClearDigests();
}

void TFormMain::FlushDisplay() {
  FilePanel_->Flush();
  HashRows_->Flush();
  FlushProgress();
}

void TFormMain::HashText(const QByteArray& text) {
  ClearFileDisplay();
  TDigrexList digesters;
  digesters.Init(GetTickedTypes());
  digesters.UpdateString(text);
  digesters.Final();
  THashList hashes;
  digesters.GetResults(hashes);
  HashRows_->ShowDigests(hashes, Preferences_.UpperCaseHash);
  FlushDisplay();
  SetStatusText(RS(rs::fmain_stexthashed));
}
