// The main window's life cycle and the routing of window events.
#include "app/FormMain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QToolBar>
#include <algorithm>

#include "app/HashRowsPanel.h"
#include "app/MainStatus.h"
#include "dialogs/FormLogViewer.h"
#include "dialogs/FormText.h"
#include "dialogs/FormVerify.h"
#include "i18n/Languages.h"
#include "i18n/ResourceStrings.h"
#include "i18n/Translator.h"
#include "settings/Settings.h"
#include "widgets/FormLocationWidget.h"
#include "widgets/FormTranslation.h"
#include "widgets/MessageBox.h"
#include "widgets/Mnemonics.h"
#include "widgets/WidgetHelpers.h"
#include "worker/DigrexThread.h"
#include "worker/FileQueue.h"
#include "worker/HashingSession.h"

namespace {

constexpr int DesignedClientWidth = 480;

}  // namespace

TFormMain::TFormMain(TSettings& settings, const QStringList& commandLine, QWidget* parent)
    : TFormMain(settings, commandLine, nullptr, parent) {}

TFormMain::TFormMain(TSettings& settings, const QStringList& commandLine, std::unique_ptr<TDigrexThread> worker,
                     QWidget* parent)
    : QMainWindow(parent), Preferences_(settings), CommandLine_(commandLine) {
  setObjectName(QStringLiteral("FormMain"));
  setWindowTitle(QStringLiteral("Digrex"));
  setAcceptDrops(true);
  Session_ = new THashingSession(std::move(worker), SharedFileQueue, this);
  A_.Build(this);
  BuildBody();
  ConnectActions();
  ConnectPanels();
  ConnectSession();
  TranslateForm(this);
  AssignMnemonics(menuBar());
  SaveLogButtonHint_ = TranslateFormText(FormTextKey({QStringLiteral("TFormMain"), QStringLiteral("TB_SaveLog"),
                                                      QStringLiteral("Hint")}),
                                         QStringLiteral("Save Log"));
  // No pop-up tooltips: hints reach panel 5 as status tips (event()). The other windows'
  // show events reach OtherFormShown. Both through eventFilter().
  qApp->installEventFilter(this);
  // The copy and compare hints name their type, after the translation of the hints.
  HashRows_->NameTypesInHints();
  // The speed is sampled from now on, once a second.
  TimerSpeed = new QTimer(this);
  TimerSpeed->setObjectName(QStringLiteral("TimerSpeed"));
  TimerSpeed->setInterval(1000);
  connect(TimerSpeed, &QTimer::timeout, this, [this] {
    SetSpeed(Session_->TakeSpeed());
    Status_->ShowTimeLeft();
  });
  TimerSpeed->start();
  // Empty progress and speed panels, the bar at 0; the idle and no-problem pictures.
  SetProgress(-1);
  SetSpeed(-1);
  RefreshStatusBar();
  // Ticks and window style from the settings; the worker hashes them from its first file on.
  HashRows_->SetTickedTypes(Preferences_.HashTypes);
  ApplySettings(true);
  Session_->Start(GetTickedTypes());
  UpdateFileCount();
  LanguageCatalogue.OnLanguageSelected = [this](const QString& code) { LanguageSelected(code); };
  A_.FillLanguageMenu();
  UpdateActions();
  // The designed client width; the layout may ask for more.
  resize(qMax(DesignedClientWidth, minimumSizeHint().width()), sizeHint().height());
}

TFormMain::~TFormMain() {
  qApp->removeEventFilter(this);
  LanguageCatalogue.OnLanguageSelected = nullptr;
  delete Session_;  // the worker ends before the panels go; records it still holds are shared
}

void TFormMain::AttachForms(const TForms& forms) {
  Forms_ = forms;
  if (Forms_.LogViewer != nullptr) Forms_.LogViewer->SetCommands(A_.SaveLog, A_.ClearLog);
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
  A_.ToolBar->setToolButtonStyle(Preferences_.ToolbarCaptions ? Qt::ToolButtonTextBesideIcon
                                                               : Qt::ToolButtonIconOnly);
  FitToolBar();
  if (!initial) HashRows_->ConvertDigestCase(Preferences_.UpperCaseHash);
  // Rows chosen or dropped: the window grows or shrinks by them, the messages area keeps its height.
  const int h = height(), minimum = minimumHeight();
  HashRows_->ShowMoreTypes(Preferences_.MoreHashTypes, !initial);
  const int grown = FitRowsToScreen();
  if (grown != 0 && Shown_) {
    setMinimumHeight(minimum + grown);
    resize(width(), h + grown);
  }
}

void TFormMain::FitToolBar() {
  A_.FitToolBarButtons();
  // Until it is shown, FormShow sizes the window.
  if (!Shown_) return;
  const int wanted = qMax(DesignedMinimumWidth_, A_.ToolBar->sizeHint().width());
  setMinimumWidth(wanted);
  if (width() < wanted) resize(wanted, height());
}

void TFormMain::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (!Shown_ && !event->spontaneous()) {
    Shown_ = true;
    FormShow();
  }
}

void TFormMain::FormShow() {
  // The smallest window: the designed layout with the messages area shut, on this screen.
  FitRowsToScreen();
  if (QLayout* l = centralWidget()->layout()) l->activate();
  if (layout() != nullptr) layout()->activate();
  DesignedMinimumWidth_ = width();
  // Wider when the tool bar's captions need it.
  resize(qMax(width(), A_.ToolBar->sizeHint().width()), CollapsedClientHeight());
  setMinimumSize(size());
  ShowMessages(false, true);
  // A remembered place, or centred on the screen.
  if (!RestoreFormLocation(Preferences_.MainForm, this)) CentreOnScreen(this);
  PlaceStartHints();
  // The command-line paths are queued once the window is on screen.
  QCoreApplication::postEvent(this, new QEvent(WM_AFTER_SHOW));
}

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

void TFormMain::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  PlaceStartHints();
}

bool TFormMain::event(QEvent* event) {
  switch (static_cast<int>(event->type())) {
    case WM_AFTER_SHOW:
      ReadComparisonKeys();
      AddPathList(CommandLine_);
      return true;
    case QEvent::StatusTip:
      Status_->SetHint(static_cast<QStatusTipEvent*>(event)->tip());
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
          FollowStayOnTop(w, windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        }
      }
      break;
    case QEvent::Enter:
      if (watched == A_.SaveLogButton) Status_->SetHint(SaveLogButtonHint_);
      break;
    case QEvent::Leave:
      if (watched == A_.SaveLogButton) Status_->SetHint(QString());
      break;
    default:
      break;
  }
  return QMainWindow::eventFilter(watched, event);
}
