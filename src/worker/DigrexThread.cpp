#include "worker/DigrexThread.h"

#include <pthread.h>

#include <chrono>
#include <cstring>
#include <system_error>

#include "i18n/ResourceStrings.h"

namespace {

QString OpenErrorText(const QString& name) { return QStringLiteral("Unable to open file \"%1\"").arg(name); }

// A failure whose kind was named where it happened: a digester's, passed on by the reader.
class TNamedError final : public Exception {
 public:
  TNamedError(QString kind, QString message) : Exception(std::move(message)), Kind_(std::move(kind)) {}
  QString KindName() const override { return Kind_; }

 private:
  QString Kind_;
};

}  // namespace

TDigrexThread::TDigrexThread(unsigned laneThreads) : Reader(laneThreads, BufferSize), AheadThreads_(laneThreads) {
  // Checked before every block, so a skip or a termination takes effect within one block read.
  Reader.StopRequested = [this] { return Terminated() || SkipRequested; };
  Reader.TakeBuffers = [this](uint32_t blockSize, uint64_t size) {
    return TakeBuffers(blockSize, static_cast<int64_t>(size));
  };
  Reader.OnOpened = [this](uint64_t) { PostEvent(weProgress, 0); };
}

TDigrexThread::~TDigrexThread() {
  Terminate();
  WaitFor();
}

void TDigrexThread::Start() {
  try {
    Thread = std::thread([this] {
      pthread_setname_np(pthread_self(), "digrex-worker");
      Execute();
      Finished_ = true;
    });
  } catch (const std::system_error& error) {
    // No thread to be had (ulimit -u, little address space). The reader and its lanes
    // make do with fewer, but the window's thread cannot read files in its stead.
    ReportError(EThreadError(QStringLiteral("Unable to start the hashing thread: %1")
                                 .arg(QString::fromLocal8Bit(std::strerror(error.code().value())))));
    Finished_ = true;
  }
}

void TDigrexThread::Terminate() {
  {
    std::lock_guard guard(SleepLock);
    Terminated_ = true;
  }
  SleepSignal.notify_all();
}

void TDigrexThread::Wake() {
  {
    std::lock_guard guard(SleepLock);
    WakeUp_ = true;
  }
  SleepSignal.notify_all();
}

void TDigrexThread::WaitFor() {
  if (Thread.joinable()) Thread.join();
}

void TDigrexThread::SetWindow(QObject* window) { Pump_.SetReceiver(window); }

QObject* TDigrexThread::Window() const { return Pump_.Receiver(); }

void TDigrexThread::Sleep(int milliseconds) {
  std::unique_lock lock(SleepLock);
  SleepSignal.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return Terminated_.load() || WakeUp_; });
  WakeUp_ = false;
}

void TDigrexThread::Execute() {
  PostEvent(weStarted, 0);
  if (!FileQueue) {
    PostObject(weError, std::make_unique<TStringObject>(RS(rs::uthreads_sthreadqueuesnotassigned)));
    return;
  }
  while (!Terminated()) {
    Sleep(200);
    HashQueued();
    if (!Terminated()) UpdateBusy(false, QString());
    // The block buffers and the threads ahead are kept from one file to the next, not while idle.
    Ahead_.reset();
    Reader.Release();
    Properties_ = TFilePropertiesCache();  // groups and mounts may change while idle
  }
}

void TDigrexThread::HashQueued() {
  QString name;
  uint64_t clears = 0;
  while (!Terminated() && NextName(name, clears)) {
    std::unique_ptr<TAheadFile> ahead = AheadFile(name, clears);
    if (ahead) {
      Ahead_->Put(std::move(ahead));
      ReportAhead();
      continue;
    }
    UpdateBusy(true, name);
    ProcessFile(name);
  }
}

bool TDigrexThread::NextName(QString& name, uint64_t& clears) {
  while (!Held_.empty()) {
    auto [held, heldClears] = std::move(Held_.front());
    Held_.pop_front();
    HeldLarge_ = false;
    // Held back before a cancel: it goes with the queue.
    if (heldClears != FileQueue->Clears()) continue;
    name = std::move(held);
    clears = heldClears;
    return true;
  }
  return FileQueue->Pop(name, clears);
}

std::unique_ptr<TAheadFile> TDigrexThread::AheadFile(const QString& name, uint64_t clears) {
  if (AheadThreads_ < 2) return nullptr;
  if (!Ahead_) {
    TReadAhead::THooks hooks;
    hooks.StopRequested = [this] { return Terminated(); };
    hooks.SkipRequested = [this] { return SkipRequested.load(); };
    hooks.TakeBuffers = [this](uint32_t blockSize, uint64_t size) {
      return TakeBuffers(blockSize, static_cast<int64_t>(size));
    };
    // The bytes count as the file's blocks are shown (ShowAhead): one read too soon is read again.
    hooks.OnBlock = [this](const THashFile& record, uint64_t done) {
      BlockDone(record, static_cast<int64_t>(done));
    };
    Ahead_ = std::make_unique<TReadAhead>(AheadThreads_, AheadPerThread * AheadThreads_, BufferSize, std::move(hooks));
  }
  if (!Ahead_->Usable()) return nullptr;
  auto file = std::make_unique<TAheadFile>();
  file->Record = std::make_shared<THashFile>(name);
  file->Types = SelectedTypes.load();
  file->Clears = clears;
  return file;
}

void TDigrexThread::ReportAhead() {
  while (!Terminated() && Ahead_ && Ahead_->Head()) {
    QString name;
    uint64_t clears = 0;
    const bool fill = Ahead_->Low();
    while (fill && !HeldLarge_ && !Ahead_->Full() && NextName(name, clears)) {
      std::unique_ptr<TAheadFile> file = AheadFile(name, clears);
      if (!file) {
        Held_.emplace_front(std::move(name), clears);
        HeldLarge_ = true;
        break;
      }
      Ahead_->Put(std::move(file));
    }
    if (ReportAheadFile()) continue;
    // Given up: the files behind the one that hung are read again, first.
    auto left = Ahead_->TakeLeftOver();
    Held_.insert(Held_.begin(), std::make_move_iterator(left.begin()), std::make_move_iterator(left.end()));
    HeldLarge_ = HeldLarge_ && left.empty();
    Ahead_.reset();
  }
}

bool TDigrexThread::ReportAheadFile() {
  const TAheadFile* head = Ahead_->Head();
  // Taken before a cancel: it goes with the queue, unseen.
  if (head->Clears != FileQueue->Clears()) {
    Ahead_->DropHead();
    return true;
  }
  const THashFilePtr record = head->Record;
  UpdateBusy(true, record->FileName);
  // Shown started once it is waited for; one read already is posted whole, at once.
  bool started = false;
  const auto start = [&] {
    if (!started) PostObject(weFileStarted, record);
    started = true;
  };
  TShownAhead shown;
  // A long file read beside the owner's is shown as it is read (its events are posted here).
  const std::unique_ptr<TAheadFile> file = Ahead_->Next([this] { return Terminated() || SkipRequested; },
                                                        [&](const TAheadFile& live) { ShowAhead(live, shown); }, start);
  const bool givenUp = file->Result.Outcome == TReadOutcome::Stopped && !Ahead_->Usable();
  if (!started && !givenUp && PostReadWhole(*file)) return true;
  start();
  Guarded(*record, [&] {
    // A large file is read here, with the lanes; so is one read too soon, with the types
    // selected since, as it would have been read in its turn.
    const bool typesChanged = file->Known && !file->Live && file->Types != SelectedTypes.load();
    if ((file->Large || typesChanged) && !givenUp) {
      ShowAhead(*file, shown, true);
      return HashAndFinish(record);
    }
    ShowAhead(*file, shown);
    CheckRead(file->Result, record->FileName);
    if (file->Result.Ok() && !Terminated() && !SkipRequested) {
      record->Hashes = std::move(file->Digests);
      PostObject(weFileFinished, record);
    }
  });
  return !givenUp;
}

bool TDigrexThread::PostReadWhole(TAheadFile& file) {
  // Its events would be: started, info, progress 0, a progress for each block, progress
  // 100 and finished. Posted as one, they cost the worker and the window a fifth.
  const bool typesChanged = file.Types != SelectedTypes.load();
  if (file.Large || file.Live || typesChanged || !file.Known || file.Missing || !file.Opened || !file.Result.Ok() ||
      file.Blocks.size() > 1 || Terminated() || SkipRequested)
    return false;
  uint64_t bytes = 0;
  int64_t blockEvents = 0;
  if (!file.Blocks.empty()) {
    const auto [done, size] = file.Blocks.front();
    if (size > 0 && done != size) return false;  // a progress of its own to show
    bytes = done;
    blockEvents = size > 0 ? 1 : 0;
  }
  file.Record->SetProperties(true, file.Properties);
  file.Record->Hashes = std::move(file.Digests);
  BytesProcessed += static_cast<int64_t>(bytes);
  Pump_.Post({weFileRead, blockEvents, file.Record, {}});
  return true;
}

void TDigrexThread::ShowAhead(const TAheadFile& file, TShownAhead& shown, bool infoOnly) {
  // Unknown only when a read given up never got to them.
  if (!shown.Info && (file.Missing || file.Known)) {
    file.Record->SetProperties(!file.Missing, file.Properties);
    PostObject(weFileInfo, file.Record);
    shown.Info = true;
  }
  if (infoOnly) return;
  if (!shown.Opened && file.Opened) {
    PostEvent(weProgress, 0);
    shown.Opened = true;
  }
  for (; shown.Blocks < file.Blocks.size(); ++shown.Blocks) {
    const auto [done, size] = file.Blocks[shown.Blocks];
    BytesProcessed += static_cast<int64_t>(done - shown.Bytes);
    shown.Bytes = done;
    if (size > 0)
      PostEvent(weProgress, static_cast<int64_t>(static_cast<double>(done) / static_cast<double>(size) * 100.0));
  }
}

void TDigrexThread::Guarded(THashFile& record, const std::function<void()>& body) {
  try {
    body();
  } catch (const Exception& error) {
    ReportError(error, record);
  } catch (const std::bad_alloc&) {
    ReportError(EOutOfMemory(QStringLiteral("Out of memory")), record);
  } catch (const std::exception& error) {
    ReportError(Exception(QString::fromLocal8Bit(error.what())), record);
  }
}

void TDigrexThread::UpdateBusy(bool busy, const QString& name) {
  if (busy != Busy) {
    Busy = busy;
    PostEvent(busy ? weBusy : weIdle, 0);
  }
  if (SkipRequested) {
    SkipRequested = false;
    // A skip that came when no file was in hand (a cancel as the last file ended) skips nothing.
    if (!CurrentFile.isEmpty()) PostObject(weFileSkipped, std::make_unique<TStringObject>(CurrentFile));
  }
  CurrentFile = Busy ? name : QString();
}

void TDigrexThread::ProcessFile(const QString& name) {
  const auto record = std::make_shared<THashFile>(name);
  PostObject(weFileStarted, record);
  Guarded(*record, [&] {
    record->ReadProperties(&Properties_);
    PostObject(weFileInfo, record);
    HashAndFinish(record);
  });
}

void TDigrexThread::HashAndFinish(const THashFilePtr& record) {
  THashList digests;
  HashFileContents(*record, digests);
  if (!Terminated() && !SkipRequested) {
    record->Hashes = std::move(digests);
    PostObject(weFileFinished, record);
  }
}

void TDigrexThread::HashFileContents(THashFile& record, THashList& digests) {
  int64_t position = 0;
  Reader.OnBlock = [&](uint64_t done, uint64_t size) {
    BytesProcessed += static_cast<int64_t>(done) - position;
    position = static_cast<int64_t>(done);
    // A file that reports no size (those of /proc) has no percentage until its end.
    if (size > 0)
      PostEvent(weProgress, static_cast<int64_t>(static_cast<double>(done) / static_cast<double>(size) * 100.0));
    BlockDone(record, position);
  };
  const TReadResult result = Reader.Hash(record.FileName, SelectedTypes.load(), digests);
  Reader.OnBlock = nullptr;
  CheckRead(result, record.FileName);
}

void TDigrexThread::CheckRead(const TReadResult& result, const QString& name) {
  switch (result.Outcome) {
    case TReadOutcome::Done:
      PostEvent(weProgress, 100);
      return;
    case TReadOutcome::Stopped:
      return;
    case TReadOutcome::ReadFailed:
    case TReadOutcome::Changed:
      throw EReadError(QStringLiteral("Unable to read file \"%1\": %2").arg(name, result.Reason()));
    case TReadOutcome::OutOfMemory:
      throw EOutOfMemory(QStringLiteral("Out of memory"));
    case TReadOutcome::DigesterFailed:
      throw TNamedError(result.ErrorKind, result.ErrorText);
    case TReadOutcome::OpenFailed:
    case TReadOutcome::IsFolder:
    case TReadOutcome::NotRegularFile:
      break;
  }
  throw EFOpenError(OpenErrorText(name));
}

void TDigrexThread::ReportError(const Exception& error, THashFile& record) {
  record.SetErrorText(ReportError(error));
}

QString TDigrexThread::ReportError(const Exception& error) {
  const QString text = QStringLiteral("[") + error.KindName() + QStringLiteral("] ") + error.Message();
  PostObject(weError, std::make_unique<TStringObject>(text));
  return text;
}

void TDigrexThread::PostEvent(TWorkerEventCode code, int64_t number) { Pump_.Post({code, number, nullptr, {}}); }

void TDigrexThread::PostObject(TWorkerEventCode code, const THashFilePtr& record) {
  Pump_.Post({code, 0, record, {}});
}

void TDigrexThread::PostObject(TWorkerEventCode code, std::unique_ptr<TStringObject> text) {
  Pump_.Post({code, 0, nullptr, std::move(text->Text)});
}

bool TDigrexThread::TakeBuffers(uint32_t, int64_t) { return true; }

void TDigrexThread::BlockDone(const THashFile&, int64_t) {}
