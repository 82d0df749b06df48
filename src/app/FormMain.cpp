// The main window's life cycle and the routing of window events.
#include "app/FormMain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QLayout>
#include <QMenuBar>
#include <QMenu>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <QToolBar>

#include "app/HashRowsPanel.h"
#include "app/StatusBar.h"
#include "dialogs/FormLogViewer.h"
#include "dialogs/FormText.h"
#include "dialogs/FormVerify.h"
#include "i18n/Languages.h"
#include "i18n/ResourceStrings.h"
#include "i18n/Translator.h"
#include "settings/LanguageChoice.h"
#include "settings/Settings.h"
#include "widgets/FormLocationWidget.h"
#include "widgets/FormTranslation.h"
#include "widgets/MessageBox.h"
#include "widgets/Mnemonics.h"
#include "worker/DigrexThread.h"
#include "worker/FileQueue.h"
#include "worker/FolderWalker.h"

namespace {

constexpr int DesignedClientWidth = 480;

TDateTime NowDateTime() { return FileTimeToLocalDateTime(QDateTime::currentDateTime()); }

}  // namespace

TFormMain::TFormMain(TSettings& settings, const QStringList& commandLine, QWidget* parent)
    : TFormMain(settings, commandLine, nullptr, parent) {}

TFormMain::TFormMain(TSettings& settings, const QStringList& commandLine, std::unique_ptr<TDigrexThread> worker,
                     QWidget* parent)
    : QMainWindow(parent),
      Preferences_(settings),
      CommandLine_(commandLine),
      ProgressBatch_(this, [this] { FlushProgress(); }) {
  setObjectName(QStringLiteral("FormMain"));
  setWindowTitle(QStringLiteral("Digrex"));
  setAcceptDrops(true);
  BuildActions();
  BuildMenus();
  BuildToolBar();
  BuildBody();
  ConnectPanels();
  TranslateForm(this);
  AssignMnemonics(menuBar());
  SaveLogButtonHint_ = TranslateFormText(FormTextKey({QStringLiteral("TFormMain"), QStringLiteral("TB_SaveLog"),
                                                      QStringLiteral("Hint")}),
                                         QStringLiteral("Save Log"));
  FormCreate(std::move(worker));
}

TFormMain::~TFormMain() { FormDestroy(); }

void TFormMain::FormCreate(std::unique_ptr<TDigrexThread> worker) {
  // No pop-up tooltips: hints reach panel 5 as status tips (event()). The other windows'
  // show events reach OtherFormShown. Both through eventFilter().
  qApp->installEventFilter(this);
  // The copy and compare hints name their type, after the translation of the hints.
  HashRows_->NameTypesInHints();
  // Folders are walked on a thread of their own; their files join the queue in walk order.
  Walker_ = new TFolderWalker(this);
  connect(Walker_, &TFolderWalker::FilesFound, this, &TFormMain::QueueWalkedFiles);
  connect(Walker_, &TFolderWalker::NotFound, this, &TFormMain::ReportNotFound);
  connect(Walker_, &TFolderWalker::Unreadable, this, &TFormMain::ReportUnreadable);
  Clock_.start();
  // The speed is sampled from now on, once a second.
  LastSpeedTime_ = NowDateTime();
  LastSpeedBytes_ = 0;
  TimerSpeed = new QTimer(this);
  TimerSpeed->setObjectName(QStringLiteral("TimerSpeed"));
  TimerSpeed->setInterval(1000);
  connect(TimerSpeed, &QTimer::timeout, this, &TFormMain::TimerSpeedTimer);
  TimerSpeed->start();
  // Empty progress and speed panels, the bar at 0; the idle and no-problem pictures.
  SetProgress(-1);
  SetSpeed(-1);
  RefreshStatusBar();
  // Ticks and window style from the settings.
  HashRows_->SetTickedTypes(Preferences_.HashTypes);
  ApplySettings(true);
  // The worker hashes the ticked types from its first file on.
  CreateWorker(std::move(worker));
  UpdateFileCount();
  BuildLanguageMenu();
  UpdateActions();
  // The designed client width; the layout may ask for more.
  resize(qMax(DesignedClientWidth, minimumSizeHint().width()), sizeHint().height());
}

void TFormMain::CreateWorker(std::unique_ptr<TDigrexThread> worker) {
  FileLog_.Clear();
  Worker_ = worker ? std::move(worker) : std::make_unique<TDigrexThread>();
  Worker_->SetWindow(this);
  Worker_->FileQueue = &SharedFileQueue;
  UpdateWorkerTypes();
  Worker_->Start();
}

void TFormMain::BuildLanguageMenu() {
  LanguageCatalogue.OnLanguageSelected = [this](const QString& code) { LanguageSelected(code); };
  LanguageCatalogue.Scan(LanguagesFolder(), FlagsFolder());
  MI_Language->clear();
  const QList<TLanguageMenuEntry> entries = LanguageCatalogue.BuildMenu();
  for (const TLanguageMenuEntry& entry : entries) {
    if (entry.Separator) {
      MI_Language->addSeparator();
      continue;
    }
    QAction* item = MI_Language->addAction(entry.Caption);
    item->setObjectName(QStringLiteral("MI_Language_") + entry.Code);
    item->setCheckable(true);
    item->setChecked(entry.Checked);
    if (!entry.FlagFile.isEmpty()) {
      const QIcon flag(entry.FlagFile);
      if (!flag.isNull() && !flag.availableSizes().isEmpty()) item->setIcon(flag);
    }
    // The tick stays where it was until the next start.
    const int tag = entry.Tag;
    const bool checked = entry.Checked;
    connect(item, &QAction::triggered, this, [item, tag, checked] {
      item->setChecked(checked);
      LanguageCatalogue.LanguageItemClick(tag);
    });
  }
  AssignMnemonics(MI_Language);
}

void TFormMain::AttachForms(const TForms& forms) {
  Forms_ = forms;
  if (Forms_.LogViewer != nullptr) Forms_.LogViewer->SetCommands(ActionSaveLog, ActionClearLog);
  if (Forms_.Text != nullptr) connect(Forms_.Text, &TFormText::HashTextRequested, this, &TFormMain::HashText);
  UpdateActions();
}

void TFormMain::ApplySettings(bool initial) {
  // Stay-on-top needs the window to be shown again to take effect.
  const bool visible = isVisible();
  const bool onTop = windowFlags().testFlag(Qt::WindowStaysOnTopHint);
  if (onTop != Preferences_.StayOnTop) {
    setWindowFlag(Qt::WindowStaysOnTopHint, Preferences_.StayOnTop);
    if (visible) show();
  }
  MainToolBar->setToolButtonStyle(Preferences_.ToolbarCaptions ? Qt::ToolButtonTextBesideIcon
                                                                : Qt::ToolButtonIconOnly);
  FitToolBar();
  if (!initial) HashRows_->ConvertDigestCase(Preferences_.UpperCaseHash);
  // Rows chosen or dropped: the window grows or shrinks by them, the messages area keeps its height.
  const int h = height(), minimum = minimumHeight();
  const int grown = HashRows_->ShowMoreTypes(Preferences_.MoreHashTypes, !initial);
  if (grown != 0 && Shown_) {
    setMinimumHeight(minimum + grown);
    resize(width(), h + grown);
  }
}

void TFormMain::FitToolBar() {
  // A button narrower than its hint cuts its caption short ("A…s"): each keeps the width
  // its picture and caption need, and no less than the designed 40 × 38.
  for (QAction* action : MainToolBar->actions()) {
    if (QWidget* button = MainToolBar->widgetForAction(action)) {
      button->setMinimumSize(0, 0);
      button->setMinimumSize(button->sizeHint().expandedTo(QSize(40, 38)));
    }
  }
  // Until it is shown, FormShow sizes the window.
  if (!Shown_) return;
  const int wanted = qMax(DesignedMinimumWidth_, MainToolBar->sizeHint().width());
  setMinimumWidth(wanted);
  if (width() < wanted) resize(wanted, height());
}

void TFormMain::OtherFormShown(QWidget* window) {
  if (window == nullptr || window == this || !window->isVisible()) return;
  // Changing the style re-creates the window, which would end a modal dialog's run at
  // once; modal dialogs stay above the main window as its transient windows anyway.
  if (window->isModal()) return;
  const bool onTop = windowFlags().testFlag(Qt::WindowStaysOnTopHint);
  if (window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) != onTop) {
    window->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    window->show();
  }
}

void TFormMain::SetApplicationHint(const QString& hint) {
  if (hint == ApplicationHint_) return;
  ApplicationHint_ = hint;
  CopyHintToStatusBar(hint);
}

// A hint shows while the pointer is over its control; when it goes, the status text is back.
void TFormMain::CopyHintToStatusBar(const QString& hint) {
  StatusBar->SetPanelText(PanelStatusText, hint.isEmpty() ? StatusText_ : hint);
}

void TFormMain::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (!Shown_ && !event->spontaneous()) {
    Shown_ = true;
    FormShow();
  }
}

void TFormMain::FormShow() {
  // The smallest window: the designed layout with the messages area shut.
  if (QLayout* l = centralWidget()->layout()) l->activate();
  if (layout() != nullptr) layout()->activate();
  DesignedMinimumWidth_ = width();
  // Wider when the tool bar's captions need it.
  resize(qMax(width(), MainToolBar->sizeHint().width()), CollapsedClientHeight());
  setMinimumSize(size());
  ShowMessages(false, true);
  // A remembered place, or centred on the screen.
  if (!RestoreFormLocation(Preferences_.MainForm, this)) {
    if (const QScreen* s = screen()) {
      const QRect area = s->availableGeometry();
      move(area.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
    }
  }
  PlaceStartHints();
  // The command-line paths are queued once the window is on screen.
  QCoreApplication::postEvent(this, new QEvent(WM_AFTER_SHOW));
}

void TFormMain::HandleAfterShow() { AddCommandLinePaths(); }

bool TFormMain::FormCloseQuery() {
  // A verify window's run would end unseen with the program: the user says whether it may.
  const QList<TFormVerify*> verifying = findChildren<TFormVerify*>(Qt::FindDirectChildrenOnly);
  const bool running = std::any_of(verifying.begin(), verifying.end(), [](const TFormVerify* f) { return f->Running(); });
  if (running && ShowMessageBox(this, TMessageBoxKind::Confirmation, RS(rs::fmain_squitwhileverifying),
                                QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) != QMessageBox::Yes) {
    return false;
  }
  CaptureFormLocation(Preferences_.MainForm, this);
  Preferences_.HashTypes = GetTickedTypes();
  return true;
}

void TFormMain::closeEvent(QCloseEvent* event) {
  if (FormCloseQuery()) {
    event->accept();
    emit Closed();
  } else {
    event->ignore();
  }
}

void TFormMain::FormDestroy() {
  if (Destroyed_) return;
  Destroyed_ = true;
  qApp->removeEventFilter(this);
  LanguageCatalogue.OnLanguageSelected = nullptr;
  if (Worker_) {
    Worker_->DetachWindow();
    Worker_->Terminate();
    // The body ends within one block read or its poll sleep; records it still holds are shared.
    Worker_.reset();
  }
  FileLog_.Clear();
}

void TFormMain::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  PlaceStartHints();
}

bool TFormMain::event(QEvent* event) {
  switch (static_cast<int>(event->type())) {
    case WM_WORKER_EVENT:
      HandleWorkerEvent(*TWorkerEvent::Accept(event));
      return true;
    case WM_AFTER_SHOW:
      HandleAfterShow();
      return true;
    case QEvent::StatusTip:
      SetApplicationHint(static_cast<QStatusTipEvent*>(event)->tip());
      return true;
    case QEvent::LayoutRequest: {
      const bool result = QMainWindow::event(event);
      PlaceStartHints();
      return result;
    }
    default:
      return QMainWindow::event(event);
  }
}

bool TFormMain::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::ToolTip:
      return true;
    case QEvent::Show:
      if (watched != this && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        if (w->isWindow() && w->parentWidget() != nullptr && w->parentWidget()->window() == this &&
            !qobject_cast<QMenu*>(w)) {
          OtherFormShown(w);
        }
      }
      break;
    case QEvent::Enter:
      if (watched == SaveLogButton_) SetApplicationHint(SaveLogButtonHint_);
      break;
    case QEvent::Leave:
      if (watched == SaveLogButton_) SetApplicationHint(QString());
      break;
    default:
      break;
  }
  return QMainWindow::eventFilter(watched, event);
}

