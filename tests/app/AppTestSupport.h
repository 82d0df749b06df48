#pragma once
// Shared pieces of the main-window tests: a window with its own settings, log viewer
// and worker, and its controls found by their names.
#include <QAction>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <memory>

#include "app/FormMain.h"
#include "app/MessageList.h"
#include "app/StatusBar.h"
#include "dialogs/FormLogViewer.h"
#include "settings/Settings.h"
#include "worker/DigrexThread.h"

// A worker whose thread ends at once: it takes no file and posts no event, so that a
// test plays the events and sets Busy and BytesProcessed itself.
class TSilentWorker : public TDigrexThread {
 public:
  ~TSilentWorker() override {
    Terminate();
    WaitFor();
  }

 protected:
  void Execute() override {}
};

struct TTestWindow {
  // liveWorker: the real worker; otherwise a silent one.
  explicit TTestWindow(const QStringList& commandLine = QStringList(), bool liveWorker = true)
      : TTestWindow(commandLine, liveWorker ? std::make_unique<TDigrexThread>()
                                            : std::unique_ptr<TDigrexThread>(std::make_unique<TSilentWorker>())) {}
  TTestWindow(const QStringList& commandLine, std::unique_ptr<TDigrexThread> ownWorker) : worker(ownWorker.get()) {
    settings.SetDefaults();
    form = std::make_unique<TFormMain>(settings, commandLine, std::move(ownWorker));
    logViewer = new TFormLogViewer(settings.LogViewer, form.get());
    TFormMain::TForms forms;
    forms.LogViewer = logViewer;
    form->AttachForms(forms);
  }
  ~TTestWindow() {
    form.reset();
    SharedFileQueue.Clear();
  }

  void Post(TWorkerEventCode code, int64_t value = 0) {
    QCoreApplication::sendEvent(form.get(), std::make_unique<TWorkerEvent>(code, value).get());
  }
  void Post(TWorkerEventCode code, const THashFilePtr& file) {
    TWorkerEvent event(code, file);
    QCoreApplication::sendEvent(form.get(), &event);
  }
  void Post(TWorkerEventCode code, const QString& text) {
    TWorkerEvent event(code, text);
    QCoreApplication::sendEvent(form.get(), &event);
  }

  // The window's control or command of that name; the test stops when there is none.
  template <class T>
  T* Find(const QString& name) const {
    T* child = form->findChild<T*>(name);
    if (child == nullptr) qFatal("the main window has no %s", qPrintable(name));
    return child;
  }
  QAction* Action(const char* name) const { return Find<QAction>(QString::fromLatin1(name)); }
  TStatusBar* StatusBar() const { return Find<TStatusBar>(QStringLiteral("StatusBar")); }
  QString StatusText(int panel) const { return StatusBar()->PanelText(panel); }
  TMessagesPanel* Messages() const { return Find<TMessagesPanel>(QStringLiteral("Panel_Messages")); }

  TSettings settings;
  TDigrexThread* worker = nullptr;  // owned by the window
  std::unique_ptr<TFormMain> form;
  TFormLogViewer* logViewer = nullptr;
};
