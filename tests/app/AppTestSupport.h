#pragma once
// Shared pieces of the main-window tests: a window with its own settings, log viewer
// and worker, its controls found by their names, and files and records to feed it.
#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "app/FormMain.h"
#include "app/MessageList.h"
#include "app/StatusBar.h"
#include "dialogs/FormLogViewer.h"
#include "settings/Settings.h"
#include "worker/DigrexThread.h"
#include "worker/FileQueue.h"
#include "worker/HashingSession.h"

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
    QCoreApplication::sendEvent(&form->Session(), std::make_unique<TWorkerEvent>(code, value).get());
  }
  void Post(TWorkerEventCode code, const THashFilePtr& file) {
    TWorkerEvent event(code, file);
    QCoreApplication::sendEvent(&form->Session(), &event);
  }
  void Post(TWorkerEventCode code, const QString& text) {
    TWorkerEvent event(code, text);
    QCoreApplication::sendEvent(&form->Session(), &event);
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

// The row labels of the window, in type order.
inline const char* const RowSuffixes[] = {"CRC32", "MD2",    "MD4",    "MD5",    "SHA1",
                                          "SHA256", "SHA512", "RMD128", "RMD160", "ED2K"};

// The control of a row: its kind prefix and the row's label.
template <class T>
T* RowControl(const TTestWindow& w, const char* prefix, THashType type) {
  return w.Find<T>(QString::fromLatin1(prefix) + QString::fromLatin1(RowSuffixes[type - 1]));
}

inline void WriteFile(const QString& path, const QByteArray& data) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(data);
}

// Empties the shared queue; what it held, in order.
inline QStringList QueuedPaths() {
  QStringList paths;
  QString p;
  while (SharedFileQueue.Pop(p)) paths << p;
  return paths;
}

// A record as the worker leaves a finished file, with an MD5 and a CRC32 digest where given.
inline THashFilePtr FinishedRecord(const QString& name, const QString& md5, const QString& crc) {
  auto record = std::make_shared<THashFile>(name);
  record->Properties.Size = 1234567;
  record->Properties.Attributes = 0x21;
  record->Properties.Valid = true;
  if (!md5.isEmpty()) record->Hashes.SetHash(htMD5, md5);
  if (!crc.isEmpty()) record->Hashes.SetHash(htCRC32, crc);
  return record;
}
