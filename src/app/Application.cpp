/*
 * Sets up the process and runs the desktop program around one event loop. PrepareProcess must run
 * before the QApplication object exists, StartUpBeforeWindows after it, then CreateForms builds
 * the main window and the seven windows that take it as parent. RunDigrex ties these together.
 * TApplicationForms owns every window and frees the children before the main window. SIGTERM and
 * SIGINT reach the main thread through a pipe watched by a QSocketNotifier. Settings are written
 * once the loop returns, while the windows still exist.
 */
#include "app/Application.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QSocketNotifier>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "dialogs/FormLogViewer.h"
#include "app/CommandLine.h"
#include "app/FormMain.h"
#include "widgets/Icons.h"
#include "i18n/Languages.h"
#include "settings/DataFolder.h"
#include "settings/LanguageChoice.h"
#include "settings/Settings.h"
#include "util/HeapRoom.h"
#include "util/SafeSave.h"

#include "dialogs/FormAbout.h"
#include "dialogs/FormCompare.h"
#include "dialogs/FormCompareFiles.h"
#include "dialogs/FormSaveLog.h"
#include "dialogs/FormSettings.h"
#include "dialogs/FormText.h"
#include "widgets/ProgramIcon.h"

TApplicationForms::TApplicationForms() = default;

// If FormMain were reset first, Qt would delete the children through their parent, and the later
// resets would free them a second time.
TApplicationForms::~TApplicationForms() {
  // Children first, each one explicitly; the main window (their parent) last.
  FormSettings.reset();
  FormSaveLog.reset();
  FormCompareFiles.reset();
  FormCompare.reset();
  FormAbout.reset();
  FormLogViewer.reset();
  FormText.reset();
  FormMain.reset();
}

namespace {

void PrepareEventDispatcher() {
  if (qEnvironmentVariableIsSet("QT_NO_GLIB")) return;  // the user's choice stands
  // Qt takes the GTK theme when asked to, or on the desktops that declare
  // themselves other than KDE; its native dialogs then run on GLib.
  const QByteArray theme = qgetenv("QT_QPA_PLATFORMTHEME").toLower();
  const QByteArray desktop = qgetenv("XDG_CURRENT_DESKTOP").toLower();
  // Theme "gtk3" gives true; no theme with desktop "gnome" gives true; no theme with desktop "kde"
  // or no desktop gives false.
  const bool mayUseGtk = theme.contains("gtk") || (theme.isEmpty() && !desktop.isEmpty() && desktop != "kde");
  if (mayUseGtk) {
    const QDir themes(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platformthemes"));
    // GLib is kept only when a GTK platform-theme plugin file actually sits in Qt's plugins
    // folder; otherwise Qt could not load that theme anyway.
    if (!themes.entryList({QStringLiteral("*gtk*")}, QDir::Files).isEmpty()) return;
  }
  // Read when the application object is created, so this must run before it.
  qputenv("QT_NO_GLIB", "1");
}

}  // namespace

void PrepareProcess() {
  PrepareEventDispatcher();
  KeepHeapRoom();
}

void StartUpBeforeWindows() {
  ResolveDataFolder(QStringLiteral("Storage.ini"), QStringLiteral("Velnor"), QStringLiteral("Digrex"));
  Settings.SetDefaults();
  TSafeSave::RemoveLeftovers(GetSettingsFilePath());  // of a save killed before its rename
  Settings.LoadFromFile(GetSettingsFilePath());
  // A nullopt leaves the layout direction at Qt's default.
  if (const std::optional<Qt::LayoutDirection> direction = InitProgramLanguage(Settings, LanguageCatalogue)) {
    QGuiApplication::setLayoutDirection(*direction);
  }
  QApplication::setApplicationName(QStringLiteral("Digrex"));
  SetupIconTheme();
  QApplication::setWindowIcon(ProgramIcon());
  // Names the installed desktop entry, whose icon the desktop then shows for our windows.
  QGuiApplication::setDesktopFileName(QStringLiteral("digrex"));
}

std::unique_ptr<TApplicationForms> CreateForms(TSettings& settings, const QStringList& commandLine) {
  auto forms = std::make_unique<TApplicationForms>();
  // The main window comes first because every other window is built with it as parent.
  forms->FormMain = std::make_unique<TFormMain>(settings, commandLine);
  TFormMain* main = forms->FormMain.get();
  TFormMain::TForms attached;
  forms->FormText = std::make_unique<TFormText>(main);
  attached.Text = forms->FormText.get();
  forms->FormLogViewer = std::make_unique<TFormLogViewer>(settings.LogViewer, main);
  attached.LogViewer = forms->FormLogViewer.get();
  forms->FormAbout = std::make_unique<TFormAbout>(main);
  attached.About = forms->FormAbout.get();
  forms->FormCompare = std::make_unique<TFormCompare>(settings, main);
  attached.Compare = forms->FormCompare.get();
  forms->FormCompareFiles = std::make_unique<TFormCompareFiles>(main);
  attached.CompareFiles = forms->FormCompareFiles.get();
  forms->FormSaveLog = std::make_unique<TFormSaveLog>(settings, main);
  attached.SaveLog = forms->FormSaveLog.get();
  forms->FormSettings = std::make_unique<TFormSettings>(settings, main);
  attached.Settings = forms->FormSettings.get();
  QObject::connect(forms->FormSettings.get(), &TFormSettings::SettingsApplied, main,
                   [main] { main->ApplySettings(false); });
  // Each pointer is handed to the main window once all eight exist; ownership stays with the
  // returned struct.
  main->AttachForms(attached);
  return forms;
}

namespace {

// Index 0 is the read end watched by the notifier, 1 the write end used by the handler; both stay
// -1 if pipe2 fails.
int SignalPipe[2] = {-1, -1};

// Only writes one byte, which is allowed inside a signal handler; errno is restored because the
// interrupted code may be reading it. If the nonblocking pipe is full the byte is dropped, but the
// unread bytes already wake the notifier.
void OnTerminationSignal(int) {
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = ::write(SignalPipe[1], &byte, 1);
  errno = saved;
}

// SIGTERM and SIGINT close the main window as its close button does, so that the
// run's settings are written; a second one ends the program at once.
void CloseOnTerminationSignals(TFormMain* main) {
  // On failure no handler is installed and both signals keep their default action. O_NONBLOCK
  // keeps the handler from blocking and lets the drain loop stop.
  if (::pipe2(SignalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  auto* notifier = new QSocketNotifier(SignalPipe[0], QSocketNotifier::Read, main);
  QObject::connect(notifier, &QSocketNotifier::activated, main, [main] {
    char byte;
    // Drains every byte, so signals that arrived together cause one close.
    while (::read(SignalPipe[0], &byte, 1) > 0) {
    }
    ::signal(SIGTERM, SIG_DFL);
    ::signal(SIGINT, SIG_DFL);
    main->close();
  });
  struct sigaction action {};
  action.sa_handler = OnTerminationSignal;
  sigemptyset(&action.sa_mask);
  // SA_RESTART makes system calls interrupted by the signal resume instead of failing with EINTR.
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGTERM, &action, nullptr);
  ::sigaction(SIGINT, &action, nullptr);
}

}  // namespace

int RunDigrex(QApplication& app, const QStringList& commandLine) {
  // Language options are stripped first, so --lang is not reported as unknown.
  const TCommandLine line = ParseCommandLine(WithoutLanguageOptions(commandLine));
  // Returns before settings are read or any window is made.
  if (!line.Unknown.isEmpty()) return ReportUnknownOptions(line.Unknown);
  StartUpBeforeWindows();
  std::unique_ptr<TApplicationForms> forms = CreateForms(Settings, line.Paths);
  // Closing the main window ends the loop, whatever other window is still open.
  QApplication::setQuitOnLastWindowClosed(false);
  // Queued, so quit runs after the main window's close handling has returned.
  QObject::connect(forms->FormMain.get(), &TFormMain::Closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
  CloseOnTerminationSignals(forms->FormMain.get());
  forms->FormMain->show();
  forms->FormMain->VerifyChecksumFiles(line.ChecksumFiles);
  forms->FormMain->VerifyChecksumFiles(line.AuditFiles, true);
  const int result = app.exec();
  Settings.SaveToFile(GetSettingsFilePath());
  // The windows are destroyed here, in the struct's order, while the QApplication still exists.
  forms.reset();
  return result;
}
