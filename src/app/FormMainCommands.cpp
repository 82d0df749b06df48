// The commands of the main window.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>

#include "app/FilePanel.h"
#include "app/FormMain.h"
#include "app/HashRowsPanel.h"
#include "app/MessageList.h"
#include "app/PathDialogs.h"
#include "dialogs/FormAbout.h"
#include "dialogs/FormCompare.h"
#include "dialogs/FormLogViewer.h"
#include "dialogs/FormSaveLog.h"
#include "dialogs/FormSettings.h"
#include "dialogs/FormText.h"
#include "dialogs/FormVerify.h"
#include "i18n/Languages.h"
#include "i18n/ResourceStrings.h"
#include "checksums/VerificationWriter.h"
#include "settings/DataFolder.h"
#include "settings/LanguageChoice.h"
#include "settings/Settings.h"
#include "util/Version.h"
#include "widgets/BusyCursor.h"
#include "widgets/MessageBox.h"
#include "widgets/Shell.h"
#include "worker/DigrexThread.h"
#include "worker/FileQueue.h"
#include "worker/FolderWalker.h"

namespace {

void ShowForm(QWidget* form) {
  if (form == nullptr) return;
  if (form->isMinimized()) form->showNormal();
  form->show();
  form->raise();
  form->activateWindow();
}

}  // namespace

QString TFormMain::HelpAddress() {
  return QStringLiteral("https://") + MakerWebAddress() + QStringLiteral("/digrex/help");
}

QString TFormMain::ForumAddress() {
  return QStringLiteral("https://") + MakerWebAddress() + QStringLiteral("/digrex/forum");
}

void TFormMain::RunAction(QAction* action) {
  UpdateActions();
  if (action->isEnabled()) action->trigger();
}

void TFormMain::UpdateActions() {
  ActionSkipUpdate();
  ActionCancelUpdate();
  ActionClearLogUpdate();
  ActionTextHash->setEnabled(Forms_.Text != nullptr);
  ActionCompareHash->setEnabled(Forms_.Compare != nullptr);
  ActionSettings->setEnabled(Forms_.Settings != nullptr);
  ActionSaveLog->setEnabled(Forms_.SaveLog != nullptr);
  ActionAbout->setEnabled(Forms_.About != nullptr);
  ActionViewLog->setEnabled(Forms_.LogViewer != nullptr);
}

void TFormMain::ActionSkipUpdate() { ActionSkip->setEnabled(WorkerBusy()); }

void TFormMain::ActionCancelUpdate() { ActionCancel->setEnabled(WorkerBusy()); }

void TFormMain::ActionClearLogUpdate() { ActionClearLog->setEnabled(!WorkerBusy()); }

// --- File ---

void TFormMain::ActionAddFilesExecute() {
  const QStringList files =
      LocalPathsOfUrls(PathDialogs_.ChooseFiles ? PathDialogs_.ChooseFiles(this) : RunOpenDialog(this));
  if (files.isEmpty()) return;
  ReadComparisonKeys();
  AddPathList(files);
}

void TFormMain::ActionAddFolderExecute() {
  const QStringList folders =
      LocalPathsOfUrls(PathDialogs_.ChooseFolders ? PathDialogs_.ChooseFolders(this) : RunFolderDialog(this));
  if (folders.isEmpty()) return;
  AddPathList(folders);
}

void TFormMain::ActionTextHashExecute() {
  ShowForm(Forms_.Text);
}

void TFormMain::ActionCompareHashExecute() { CompareDigest(HashRows_->CommandType()); }

void TFormMain::ActionVerifyFileExecute() {
  const QString list = QFileDialog::getOpenFileName(this, RS(rs::fverify_sopentitle), QString(),
                                                    TFormVerify::OpenFilter());
  if (!list.isEmpty()) VerifyChecksumFiles({list});
}

void TFormMain::VerifyChecksumFiles(const QStringList& lists) {
  for (qsizetype i = 0; i < lists.size(); ++i) {
    // Owned by this window: closed, it cancels its run and goes.
    auto* form = new TFormVerify(this);
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->move(pos() + QPoint(40, 40) * int(i + 1));
    form->show();
    form->Verify(lists[i]);
  }
}

void TFormMain::ActionSettingsExecute() {
  if (Forms_.Settings != nullptr) Forms_.Settings->exec();
}

void TFormMain::ActionExitExecute() { close(); }

// --- Log ---

void TFormMain::ActionViewLogExecute() {
  if (Forms_.LogViewer == nullptr) return;
  ShowForm(Forms_.LogViewer);
}

bool TFormMain::NextLogFile(THashFilePtr& record) {
  while (SaveLogIndex_ >= 0 && SaveLogIndex_ < FileLog_.Count()) {
    const THashFilePtr& candidate = FileLog_.SharedRecordAt(SaveLogIndex_++);
    // The worker may still be storing this one's digests: it is not handed out.
    if (candidate.get() == InProgress_ && WorkerBusy()) continue;
    record = candidate;
    return true;
  }
  return false;
}

void TFormMain::ActionSaveLogExecute() {
  if (Forms_.SaveLog == nullptr || !Forms_.SaveLog->Execute()) return;
  QString failure;
  bool failed = false;
  int leftOut = 0;
  const THashType type = Forms_.SaveLog->SelectedHashType();
  {
    TBusyCursor busy;
    SaveLogIndex_ = 0;
    try {
      TVerificationWriter writer;
      writer.HashType = type;
      writer.Format = Forms_.SaveLog->SelectedFormat();
      writer.UseFullPath = Forms_.SaveLog->UseFilePaths();
      if (Forms_.SaveLog->UseRelativePaths())
        writer.RelativeTo = QFileInfo(Forms_.SaveLog->TargetPath()).absolutePath();
      writer.OnNextFile = [this](THashFilePtr& record) { return NextLogFile(record); };
      leftOut = writer.SaveToFile(Forms_.SaveLog->TargetPath());
    } catch (const Exception& e) {
      failed = true;
      failure = e.Message();
    } catch (const std::exception& e) {
      failed = true;
      failure = QString::fromLocal8Bit(e.what());
    }
  }
  // The box comes after the normal pointer is back.
  if (failed) {
    ShowMessageBox(this, TMessageBoxKind::Error, RS(rs::fmain_sfailedtosavelog) + QStringLiteral("\r\n") + failure);
    return;
  }
  SetStatusText(RS(rs::fmain_slogfilesaved));
  // Cancelled, skipped and failed files have no digest to write: the user learns how many.
  if (leftOut > 0) {
    const QString count = QString::number(leftOut);
    Messages_->AddMessage(mkWarning, type == htNone ? RSFormat(rs::fmain_sleftoutany, {count})
                                                    : RSFormat(rs::fmain_sleftout, {HashTypeToName(type), count}));
  }
}

void TFormMain::ActionClearLogExecute() {
  if (WorkerBusy()) return;
  if (Forms_.LogViewer != nullptr) Forms_.LogViewer->ClearRows();
  FileLog_.Clear();
  InProgress_ = nullptr;
  UpdateFileCount();
  SetStatusText(RS(rs::fmain_sstatuslogcleared));
}

void TFormMain::ActionToggleMessagesExecute() { ShowMessages(!MessagesVisible(), false); }

void TFormMain::ActionCopyMessagesExecute() { QApplication::clipboard()->setText(Messages_->AllText()); }

void TFormMain::ActionClearMessagesExecute() {
  Messages_->Clear();
  SetStatusText(RS(rs::fmain_sstatusmessagescleared));
}

// --- Options ---

void TFormMain::ActionSkipExecute() {
  if (Worker_) Worker_->Skip();
}

void TFormMain::ActionCancelExecute() {
  Walker_->Cancel();  // no more files of a walk under way, nor of the paths behind it
  SharedFileQueue.Clear();
  if (Worker_) Worker_->Skip();
}

void TFormMain::ActionSelectAllExecute() { TickAllTypes(true); }

void TFormMain::ActionSelectNoneExecute() { TickAllTypes(false); }

// The check mark flips by itself when the command runs; that is the whole command.
void TFormMain::ActionCompareToNextFileExecute() {}

void TFormMain::ActionCompareNextTwoFilesExecute() {}

void TFormMain::ActionExportToClipboardExecute() {
  QString text = FilePanel_->InformationText();
  THashList hashes;
  HashRows_->CollectDigests(hashes);
  for (THashType t : HashTypesIn(hashes.Types)) {
    text += HashTypeToName(t) + QStringLiteral(": ") + hashes.GetHash(t) + QStringLiteral("\r\n");
  }
  QApplication::clipboard()->setText(text);
}

void TFormMain::ActionRehashFileExecute() {
  const QString typed = FilePanel_->FileName();
  // Blanks and control characters around the path do not count as a path.
  int first = 0, last = static_cast<int>(typed.size()) - 1;
  while (first <= last && typed[first].unicode() <= 32) ++first;
  while (last >= first && typed[last].unicode() <= 32) --last;
  if (first > last) {
    ActionAddFiles->trigger();
    return;
  }
  ReadComparisonKeys();
  AddPathList({typed});
}

// --- Digest rows ---

void TFormMain::DigestCopied(THashType type) {
  SetStatusText(HashTypeToName(type) + QLatin1Char(' ') + RS(rs::fmain_shashcoppied));
}

void TFormMain::CompareDigest(THashType type) {
  if (Forms_.Compare == nullptr) return;
  HashRows_->CollectDigests(Forms_.Compare->AvailableHashes);
  Forms_.Compare->CompareDigest(type, HashRows_->DigestText(type));
}

// --- Help ---

void TFormMain::ActionHelpExecute() {
  ShellOpen(HelpAddress(), this);
}

void TFormMain::ActionForumExecute() {
  ShellOpen(ForumAddress(), this);
}

void TFormMain::ActionHistoryExecute() {
  ShellOpen(GetProgramFolder() + QStringLiteral("History.txt"), this);
}

void TFormMain::ActionCopyrightsExecute() {
  ShellOpen(GetProgramFolder() + QStringLiteral("Copyrights.txt"), this);
}

void TFormMain::ActionAboutExecute() {
  ShowForm(Forms_.About);
}

// --- Language ---

void TFormMain::LanguageSelected(const QString& code) {
  const QString notice = ApplyLanguageChoice(Preferences_, LanguageCatalogue, code);
  if (notice.isEmpty()) return;
  ShowMessageBox(this, TMessageBoxKind::Information, notice);
}
