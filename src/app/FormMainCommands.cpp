// The commands of the main window.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <algorithm>
#include <utility>

#include "app/FilePanel.h"
#include "app/FormMain.h"
#include "app/HashRowsPanel.h"
#include "app/MessageList.h"
#include "app/PathDialogs.h"
#include "checksums/VerificationWriter.h"
#include "dialogs/FormAbout.h"
#include "dialogs/FormCompare.h"
#include "dialogs/FormLogViewer.h"
#include "dialogs/FormSaveLog.h"
#include "dialogs/FormSettings.h"
#include "dialogs/FormText.h"
#include "dialogs/FormVerify.h"
#include "i18n/Languages.h"
#include "i18n/ResourceStrings.h"
#include "settings/DataFolder.h"
#include "settings/LanguageChoice.h"
#include "settings/Settings.h"
#include "util/HeapRoom.h"
#include "util/PathCodec.h"
#include "util/Version.h"
#include "widgets/BusyCursor.h"
#include "widgets/MessageBox.h"
#include "widgets/Shell.h"
#include "worker/HashingSession.h"

namespace {

// A window that was never attached (nullptr) is ignored, so its command does nothing even if
// triggered. A minimized window is restored first because show alone would leave it minimized;
// raise and activateWindow then bring it in front and give it the focus.
void ShowForm(QWidget* form) {
  if (form == nullptr) return;
  if (form->isMinimized()) form->showNormal();
  form->show();
  form->raise();
  form->activateWindow();
}

// The addresses the Help and Forum commands open.
QString HelpAddress() { return QStringLiteral("https://") + MakerWebAddress() + QStringLiteral("/digrex/help"); }
QString ForumAddress() { return QStringLiteral("https://") + MakerWebAddress() + QStringLiteral("/digrex/forum"); }

}  // namespace

// Pairs each command with its handler in a table and connects every pair at the end. The three
// factories build handlers: open takes a function that returns an address, openProgramFile a file
// name put after the program folder, and chooseList a dialog title and the audit flag. Commands
// missing from the table, the comparison modes, are checkable and keep their state by themselves.
void TFormMain::ConnectActions() {
  // The address function is called each time the command runs, not when it is connected.
  auto open = [this](QString (*address)()) { return [this, address] { ShellOpen(address(), this); }; };
  auto openProgramFile = [this](const char* name) {
    return [this, name] { ShellOpen(GetProgramFolder() + QString::fromLatin1(name), this); };
  };
  // An empty name means the dialog was cancelled, and nothing is verified; otherwise the one
  // chosen file goes to VerifyChecksumFiles, and audit selects Audit over Verify.
  auto chooseList = [this](rs::Id title, bool audit) {
    return [this, title, audit] {
      const QString list = QFileDialog::getOpenFileName(this, RS(title), QString(), TFormVerify::OpenFilter());
      if (!list.isEmpty()) VerifyChecksumFiles({list}, audit);
    };
  };
  // The check marks of the comparison modes flip by themselves: that is their whole command.
  const std::pair<QAction*, std::function<void()>> handlers[] = {
      {A_.AddFiles, [this] { AddChosenPaths(PathDialogs_.ChooseFiles, RunOpenDialog, true); }},
      {A_.AddFolder, [this] { AddChosenPaths(PathDialogs_.ChooseFolders, RunFolderDialog, false); }},
      {A_.TextHash, [this] { ShowForm(Forms_.Text); }},
      {A_.CompareHash, [this] { CompareDigest(HashRows_->CommandType()); }},
      {A_.VerifyFile, chooseList(rs::fverify_sopentitle, false)},
      {A_.AuditFolder, chooseList(rs::fverify_saudittitle, true)},
      {A_.Settings, [this] { if (Forms_.Settings != nullptr) Forms_.Settings->exec(); }},
      {A_.Exit, [this] { close(); }},
      {A_.ViewLog, [this] { ShowForm(Forms_.LogViewer); }},
      {A_.SaveLog, [this] { ActionSaveLogExecute(); }},
      {A_.ClearLog, [this] {
         // During a run (the action is disabled then) nothing is cleared, so the heaps are
         // left as they are.
         if (Session_->Busy()) return;
         const TReturnFreeMemory giveBack;  // the records freed here
         // When ClearLog reports false, the viewer, the file count and the status text are left as
         // they are.
         if (!Session_->ClearLog()) return;
         // The viewer's rows go only after the session's log is cleared, so the viewer and the log
         // agree.
         if (Forms_.LogViewer != nullptr) Forms_.LogViewer->ClearRows();
         UpdateFileCount();
         SetStatusText(RS(rs::fmain_sstatuslogcleared));
       }},
      {A_.ToggleMessages, [this] { ShowMessages(!MessagesVisible(), false); }},
      {A_.CopyMessages, [this] { QApplication::clipboard()->setText(Messages_->AllText()); }},
      {A_.ClearMessages, [this] {
         Messages_->Clear();
         SetStatusText(RS(rs::fmain_sstatusmessagescleared));
       }},
      {A_.Skip, [this] { Session_->Skip(); }},
      {A_.Cancel, [this] { Session_->Cancel(); }},
      {A_.SelectAll, [this] { TickAllTypes(true); }},
      {A_.SelectNone, [this] { TickAllTypes(false); }},
      {A_.ExportToClipboard, [this] {
         // The digests of the rows are gathered first, so the clipboard text joins them to the
         // file panel's details.
         THashList digests;
         HashRows_->CollectDigests(digests);
         QApplication::clipboard()->setText(FilePanel_->InformationText(digests));
       }},
      {A_.RehashFile, [this] {
         const QString typed = FilePanel_->FileName();
         // Blanks and control characters alone do not count as a path.
         if (std::all_of(typed.begin(), typed.end(), [](QChar c) { return c.unicode() <= 32; })) {
           // When the box holds nothing usable, the command falls back to the Add Files dialog. An
           // empty box takes this branch as well, because all_of is true on an empty range.
           A_.AddFiles->trigger();
           return;
         }
         // Shift or Ctrl held while rehashing arms a comparison mode, the same as for a drop.
         ReadComparisonKeys();
         AddPathList({typed});
       }},
      {A_.Help, open(HelpAddress)},
      {A_.Forum, open(ForumAddress)},
      {A_.History, openProgramFile("History.txt")},
      {A_.Copyrights, openProgramFile("Copyrights.txt")},
      {A_.About, [this] { ShowForm(Forms_.About); }},
  };
  // The window is the context of each connection, so a handler never runs after the window is
  // gone.
  for (const auto& [action, handler] : handlers) connect(action, &QAction::triggered, this, handler);
}

// The enabled states are refreshed first, so a command that is no longer allowed, such as Skip
// after the worker stopped, is not run; trigger calls the connected handler at once.
void TFormMain::RunAction(QAction* action) {
  UpdateActions();
  if (action->isEnabled()) action->trigger();
}

// Skip and Cancel are allowed only during a run and ClearLog only outside one. The window commands
// depend only on whether their window was attached; other commands are not touched here.
void TFormMain::UpdateActions() {
  const bool busy = WorkerBusy();
  A_.Skip->setEnabled(busy);
  A_.Cancel->setEnabled(busy);
  A_.ClearLog->setEnabled(!busy);
  A_.TextHash->setEnabled(Forms_.Text != nullptr);
  A_.CompareHash->setEnabled(Forms_.Compare != nullptr);
  A_.Settings->setEnabled(Forms_.Settings != nullptr);
  A_.SaveLog->setEnabled(Forms_.SaveLog != nullptr);
  A_.About->setEnabled(Forms_.About != nullptr);
  A_.ViewLog->setEnabled(Forms_.LogViewer != nullptr);
}

const THashFileList& TFormMain::FileLog() const { return Session_->Log(); }

bool TFormMain::WorkerBusy() const { return Session_->Busy(); }

// A dialog given through SetPathDialogs takes the place of the standard one; both return URLs,
// which are turned into local paths. Cancelling gives no paths, and nothing is queued. Only Add
// Files passes readKeys, so Shift and Ctrl are read after its dialog has closed.
void TFormMain::AddChosenPaths(const TPathDialog& choose, QList<QUrl> (*standard)(QWidget*), bool readKeys) {
  const QStringList paths = LocalPathsOfUrls(choose ? choose(this) : standard(this));
  if (paths.isEmpty()) return;
  if (readKeys) ReadComparisonKeys();
  AddPathList(paths);
}

void TFormMain::VerifyChecksumFiles(const QStringList& lists, bool audit) {
  // Each checksum file gets its own window, each 40 pixels further from the main window; for
  // example the third file (i = 2) opens at pos() plus (120, 120).
  for (qsizetype i = 0; i < lists.size(); ++i) {
    // Owned by this window: closed, it cancels its run and goes.
    auto* form = new TFormVerify(this);
    // Deleted when closed; because it is a child of this window, any that is still open also goes
    // with the main window.
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->move(pos() + QPoint(40, 40) * int(i + 1));
    form->show();
    audit ? form->Audit(lists[i]) : form->Verify(lists[i]);
  }
}

void TFormMain::ActionSaveLogExecute() {
  // Nothing happens without a save-log window, or when its dialog is cancelled and Execute returns
  // false.
  if (Forms_.SaveLog == nullptr || !Forms_.SaveLog->Execute()) return;
  QString failure;
  // Stays 0 when the writer throws, so no left-out warning follows a failure.
  int leftOut = 0;
  const THashType type = Forms_.SaveLog->SelectedHashType();
  {
    TBusyCursor busy;
    // The program's own Exception and any standard exception are both caught. Either one leaves
    // its message in failure, and a non-null failure is what marks the error below.
    try {
      TVerificationWriter writer;
      writer.HashType = type;
      writer.Format = Forms_.SaveLog->SelectedFormat();
      writer.UseFullPath = Forms_.SaveLog->UseFilePaths();
      // With relative paths the records are written relative to the target file's folder, for
      // example the folder that holds the chosen checksum file.
      if (Forms_.SaveLog->UseRelativePaths())
        writer.RelativeTo = QFileInfo(Forms_.SaveLog->TargetPath()).absolutePath();
      // The session returns how many records it left out of the file.
      leftOut = Session_->SaveLog(writer, Forms_.SaveLog->TargetPath());
    } catch (const Exception& e) {
      failure = e.Message();
    } catch (const std::exception& e) {
      failure = QString::fromLocal8Bit(e.what());
    }
  }
  // The box comes after the normal pointer is back.
  if (!failure.isNull()) {
    // The reason goes on its own line under the fixed message.
    ShowMessageBox(this, TMessageBoxKind::Error, RS(rs::fmain_sfailedtosavelog) + QStringLiteral("\r\n") + failure);
    return;
  }
  SetStatusText(RS(rs::fmain_slogfilesaved));
  // Cancelled, skipped and failed files have no digest to write: the user learns how many.
  if (leftOut > 0) {
    const QString count = QString::number(leftOut);
    // With no single type selected (htNone) the warning gives only the count; otherwise it names
    // the type as well.
    Messages_->AddMessage(mkWarning, type == htNone ? RSFormat(rs::fmain_sleftoutany, {count})
                                                    : RSFormat(rs::fmain_sleftout, {HashTypeToName(type), count}));
  }
}

// The compare window gets every collected digest as a candidate, together with the text of the
// requested type's digest.
void TFormMain::CompareDigest(THashType type) {
  if (Forms_.Compare == nullptr) return;
  HashRows_->CollectDigests(Forms_.Compare->AvailableHashes);
  Forms_.Compare->CompareDigest(type, HashRows_->DigestText(type));
}

// An empty notice means there is nothing to tell the user; any other text is shown in an
// information box.
void TFormMain::LanguageSelected(const QString& code) {
  const QString notice = ApplyLanguageChoice(Preferences_, LanguageCatalogue, code);
  if (notice.isEmpty()) return;
  ShowMessageBox(this, TMessageBoxKind::Information, notice);
}
