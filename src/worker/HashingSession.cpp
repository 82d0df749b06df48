#include "worker/HashingSession.h"

#include <QElapsedTimer>
#include <cerrno>
#include <cstring>

#include "worker/DigrexThread.h"
#include "worker/FileQueue.h"
#include "worker/FolderWalker.h"
#include "worker/WorkerEvent.h"

THashingSession::THashingSession(QObject* parent) : THashingSession(nullptr, SharedFileQueue, parent) {}

THashingSession::THashingSession(std::unique_ptr<TDigrexThread> worker, TFileQueue& queue, QObject* parent)
    : QObject(parent),
      Queue_(queue),
      Worker_(worker ? std::move(worker) : std::make_unique<TDigrexThread>()),
      Walker_(new TFolderWalker(this)),
      SpeedClock_(std::make_unique<QElapsedTimer>()) {
  Worker_->SetWindow(this);
  Worker_->FileQueue = &Queue_;
  connect(Walker_, &TFolderWalker::FilesFound, this, &THashingSession::QueueWalkedFiles);
  connect(Walker_, &TFolderWalker::NotFound, this, &THashingSession::NotFound);
  connect(Walker_, &TFolderWalker::Unreadable, this, &THashingSession::Unreadable);
  SpeedClock_->start();
}

THashingSession::~THashingSession() {
  Worker_->DetachWindow();
  Worker_->Terminate();
  // The body ends within one block read or its poll sleep; records it still holds are shared.
  Worker_.reset();
}

void THashingSession::Start(THashTypes types) {
  SetTypes(types);
  Worker_->Start();
}

void THashingSession::SetTypes(THashTypes types) { Worker_->SelectedTypes = types; }

void THashingSession::AddPaths(const QStringList& paths) {
  for (const QString& path : paths) AddPath(path);
  // Once all are queued: files dropped together start together.
  Worker_->Wake();
}

void THashingSession::AddPath(const QString& path) {
  // Behind a walk still under way a path waits its turn, so that the queue keeps the
  // order in which the paths came; the walker answers for it in that order.
  if (!Walker_->Idle()) {
    Walker_->Add(path);
    return;
  }
  int error = 0;
  switch (ClassifyPath(path, &error)) {
    case TPathKind::File:
      Queue_.Push(path);
      break;
    case TPathKind::Folder:
      Walker_->Add(path);
      break;
    case TPathKind::Missing:
      if (error != 0 && error != ENOENT) emit Unreadable(path, QString::fromLocal8Bit(std::strerror(error)));
      else emit NotFound(path);
      break;
  }
}

void THashingSession::QueueWalkedFiles(const QStringList& files) {
  Queue_.Push(files);
  Worker_->Wake();
  emit Queued();
}

bool THashingSession::WalkIdle() const { return Walker_->Idle(); }

void THashingSession::Skip() { Worker_->Skip(); }

void THashingSession::Cancel() {
  Walker_->Cancel();  // no more files of a walk under way, nor of the paths behind it
  Queue_.Clear();
  Worker_->Skip();
}

bool THashingSession::Busy() const { return Worker_->Busy.load(); }

int THashingSession::QueuedCount() const { return Queue_.Count(); }

int64_t THashingSession::TakeSpeed() {
  const int64_t total = Worker_->BytesProcessed.load();
  const int64_t nanoseconds = SpeedClock_->nsecsElapsed();
  SpeedClock_->start();
  const double seconds = static_cast<double>(nanoseconds) / 1e9;
  const double speed = seconds > 0 ? static_cast<double>(total - SpeedBytes_) / seconds : 0.0;
  SpeedBytes_ = total;
  return static_cast<int64_t>(speed + 0.5);
}

bool THashingSession::ClearLog() {
  if (Busy()) return false;
  Log_.Clear();
  InProgress_ = nullptr;
  return true;
}

bool THashingSession::NextFinishedRecord(int& index, THashFilePtr& record) const {
  while (index >= 0 && index < Log_.Count()) {
    const THashFilePtr& candidate = Log_.SharedRecordAt(index++);
    // The worker may still be storing this one's digests: it is not handed out.
    if (candidate.get() == InProgress_ && Busy()) continue;
    record = candidate;
    return true;
  }
  return false;
}

int THashingSession::SaveLog(TVerificationWriter writer, const QString& path) const {
  int index = 0;
  writer.OnNextFile = [this, &index](THashFilePtr& record) { return NextFinishedRecord(index, record); };
  return writer.SaveToFile(path);
}

bool THashingSession::event(QEvent* e) {
  const TWorkerEvent* w = TWorkerEvent::Accept(e);
  if (w == nullptr) return QObject::event(e);
  switch (w->Code) {
    case weStarted:
      break;
    case weError:
      InProgress_ = nullptr;
      emit Failed(w->Text);
      break;
    case weFileStarted:
      if (!w->File) break;
      Log_.Add(w->File);
      InProgress_ = w->File.get();
      emit FileStarted(w->File);
      break;
    case weFileInfo:
      if (w->File) emit FileInfo(w->File);
      break;
    case weProgress:
      emit Progress(static_cast<int>(w->Value));
      break;
    case weFileFinished:
      if (!w->File) break;
      if (InProgress_ == w->File.get()) InProgress_ = nullptr;
      emit FileFinished(w->File);
      break;
    case weFileSkipped:
      emit Skipped(w->Text);
      break;
    case weBusy:
      emit Working();
      break;
    case weIdle:
      InProgress_ = nullptr;
      emit Idle();
      break;
    case weFileRead:
      break;  // never sent: the pump sends the events it stands for
  }
  return true;
}
