// Responsiveness of the main window while the worker floods it with events.
//   TickGap/LargeFile   one page-cached file hashed with CRC32 only: tens of
//                       thousands of progress events a second. Reports the longest
//                       gap between two ticks of a 10 ms timer (max_gap_ms; the
//                       target is below 50) and the throughput.
//   Folder/SmallFiles   a folder of small files dropped on the window and hashed
//                       with MD5, log viewer attached: files_per_s from the drop
//                       until the last file is logged and the window says
//                       "Finished", and the longest timer gap meanwhile.
//   Folder/WorkerOnly   the same folder through the worker alone, its events
//                       received by an object that only counts them: what the
//                       window's own work adds shows against this.
//   Walk/HugeFolder     a folder of 100,000 empty files dropped on the window: the
//                       longest timer gap until the walk has queued every file
//                       (max_gap_ms; the target is below 50).
// Environment: DIGREX_BENCH_GUI_MB (large file, default 512), DIGREX_BENCH_GUI_FILES
// (default 2000), DIGREX_BENCH_GUI_WALK_FILES (default 100000), DIGREX_BENCH_GUI_FILE /
// DIGREX_BENCH_GUI_FOLDER / DIGREX_BENCH_GUI_WALK_FOLDER (use these instead of making
// new ones), DIGREX_BENCH_DIR (default the temporary folder).
// Without a display the offscreen platform is used.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QAction>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "dialogs/FormLogViewer.h"
#include "app/FormMain.h"
#include "app/StatusBar.h"
#include "checksums/VerificationWriter.h"
#include "worker/HashingSession.h"
#include "settings/Settings.h"
#include "util/FolderWalk.h"
#include "worker/DigrexThread.h"
#include "WindowBenchmarks.h"
#include "worker/FileQueue.h"

namespace {

int64_t EnvNumber(const char* name, int64_t fallback) {
  bool ok = false;
  const int64_t value = qEnvironmentVariable(name).toLongLong(&ok);
  return ok && value > 0 ? value : fallback;
}

QString BenchFolder() { return qEnvironmentVariable("DIGREX_BENCH_DIR", QDir::tempPath()); }

// Reads a file once so that it sits in the page cache.
void WarmUp(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return;
  QByteArray buffer(1 << 20, Qt::Uninitialized);
  while (f.read(buffer.data(), buffer.size()) > 0) {
  }
}

QString LargeFile(bool& made) {
  made = false;
  const QString given = qEnvironmentVariable("DIGREX_BENCH_GUI_FILE");
  if (!given.isEmpty()) {
    WarmUp(given);
    return given;
  }
  const QString path = BenchFolder() + QStringLiteral("/digrex_gui_bench.bin");
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return {};
  QByteArray block(1 << 20, Qt::Uninitialized);
  uint32_t x = 2463534242u;
  for (auto& c : block) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    c = static_cast<char>(x);
  }
  for (int64_t i = 0; i < EnvNumber("DIGREX_BENCH_GUI_MB", 512); ++i) f.write(block);
  f.close();
  made = true;
  WarmUp(path);
  return path;
}

QString SmallFilesFolder(bool& made) {
  made = false;
  const QString given = qEnvironmentVariable("DIGREX_BENCH_GUI_FOLDER");
  if (!given.isEmpty()) return given;
  const QString folder = BenchFolder() + QStringLiteral("/digrex_gui_bench_files");
  QDir().mkpath(folder);
  const QByteArray data(1024, 'x');
  for (int64_t i = 0; i < EnvNumber("DIGREX_BENCH_GUI_FILES", 2000); ++i) {
    QFile f(folder + QStringLiteral("/file%1.bin").arg(i, 6, 10, QLatin1Char('0')));
    if (f.open(QIODevice::WriteOnly)) f.write(data);
  }
  made = true;
  return folder;
}

// CPU time of the calling thread, in seconds.
double ThreadCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// CPU nanoseconds of each of the process's threads, summed by thread name; "process"
// also counts those that have ended.
std::map<std::string, int64_t> ThreadCpuByName() {
  std::map<std::string, int64_t> byName;
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  byName["process"] = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000000LL +
                      (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1000LL;
  QDir tasks(QStringLiteral("/proc/self/task"));
  for (const QString& tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    QFile comm(tasks.filePath(tid + QStringLiteral("/comm")));
    QFile stat(tasks.filePath(tid + QStringLiteral("/schedstat")));
    if (!comm.open(QIODevice::ReadOnly) || !stat.open(QIODevice::ReadOnly)) continue;
    const std::string name = comm.readAll().trimmed().toStdString();
    byName[tid.toLongLong() == getpid() ? std::string("main") : name] += stat.readAll().split(' ').value(0).toLongLong();
  }
  return byName;
}

// "name=ms ..." of the CPU each thread name took since before; "ended" is that of threads
// no longer there (the reading threads, once the worker is idle).
std::string ThreadCpuSince(const std::map<std::string, int64_t>& before) {
  std::string text;
  int64_t live = 0;
  int64_t process = 0;
  for (const auto& [name, ns] : ThreadCpuByName()) {
    const auto was = before.find(name);
    const int64_t spent = ns - (was == before.end() ? 0 : was->second);
    if (name == "process") {
      process = spent;
      continue;
    }
    live += spent;
    text += " " + name + "=" + std::to_string(spent / 1000000);
  }
  return "process=" + std::to_string(process / 1000000) + " ended=" + std::to_string((process - live) / 1000000) + text;
}

// The main window with its log viewer, as start-up builds them.
struct TWindow {
  explicit TWindow(THashTypes types) {
    settings.SetDefaults();
    settings.HashTypes = types;
    form = std::make_unique<TFormMain>(settings);
    viewer = new TFormLogViewer(settings.LogViewer, form.get());
    TFormMain::TForms forms;
    forms.LogViewer = viewer;
    form->AttachForms(forms);
    form->show();
    viewer->show();
    QCoreApplication::processEvents();
  }
  TSettings settings;
  std::unique_ptr<TFormMain> form;
  TFormLogViewer* viewer = nullptr;
};

// Runs the event loop from start() until done(); returns the longest gap between two
// ticks of a 10 ms timer meanwhile.
double RunUntil(const std::function<bool()>& done, double& seconds, const std::function<void()>& start) {
  TTickGaps gaps;
  QEventLoop loop;
  QTimer check;
  check.setInterval(5);
  QObject::connect(&check, &QTimer::timeout, [&] {
    if (done()) loop.quit();
  });
  gaps.Start();
  check.start();
  start();
  loop.exec();
  seconds = gaps.Seconds();
  return gaps.Gap();
}

// Runs the event loop until the window has logged `files` files and says "Finished"
// with nothing queued; returns the longest gap between two ticks of a 10 ms timer.
double RunUntilFinished(TFormMain& form, int files, double& seconds, const std::function<void()>& start) {
  const TStatusBar* statusBar = form.findChild<TStatusBar*>(QStringLiteral("StatusBar"));
  return RunUntil(
      [&] {
        return form.FileLog().Count() >= files && SharedFileQueue.Count() == 0 && !form.WorkerBusy() &&
               statusBar->PanelText(5) == QStringLiteral("Finished");
      },
      seconds, start);
}

void TickGapLargeFile(benchmark::State& state) {
  bool made = false;
  const QString path = LargeFile(made);
  if (path.isEmpty()) {
    state.SkipWithError("cannot write the large file");
    return;
  }
  const double bytes = static_cast<double>(QFileInfo(path).size());
  for (auto _ : state) {
    TWindow window(HashTypeBit(htCRC32));
    double seconds = 0;
    const double gap = RunUntilFinished(*window.form, 1, seconds, [&] { window.form->AddPathList({path}); });
    state.SetIterationTime(seconds);
    state.counters["max_gap_ms"] = gap;
    state.counters["MB_per_s"] = bytes / seconds / 1048576.0;
    std::printf("gui-tick-gap: file=%s bytes=%.0f seconds=%.3f max_gap_ms=%.1f\n", qPrintable(path), bytes, seconds,
                gap);
  }
  if (made) QFile::remove(path);
}

void FolderSmallFiles(benchmark::State& state) {
  bool made = false;
  const QString folder = SmallFilesFolder(made);
  const int files = static_cast<int>(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System).size());
  for (auto _ : state) {
    TWindow window(HashTypeBit(htMD5));
    double seconds = 0;
    const double cpuBefore = ThreadCpuSeconds();
    const double gap = RunUntilFinished(*window.form, files, seconds, [&] { window.form->FormDropFiles({folder}); });
    window.viewer->Flush();
    const double guiMicros = (ThreadCpuSeconds() - cpuBefore) * 1e6 / files;
    state.SetIterationTime(seconds);
    state.counters["files_per_s"] = files / seconds;
    state.counters["max_gap_ms"] = gap;
    state.counters["gui_us_per_file"] = guiMicros;
    std::printf("gui-folder: files=%d seconds=%.3f files_per_s=%.0f max_gap_ms=%.1f rows=%d gui_cpu_us_per_file=%.1f\n",
                files, seconds, files / seconds, gap, window.viewer->Model->rowCount(), guiMicros);
  }
  if (made) QDir(folder).removeRecursively();
}

// After a tree's run: Save Log of the whole log (its first type, SUM format), then Clear
// Log as its command does, each timed.
void SaveAndClear(TWindow& window, THashTypes types) {
  TVerificationWriter writer;
  writer.HashType = *HashTypesIn(types).begin();
  writer.Format = vfSUM;
  writer.UseFullPath = true;
  const QString path = BenchFolder() + QStringLiteral("/digrex_gui_bench_log.txt");
  QElapsedTimer clock;
  clock.start();
  const int missing = window.form->Session().SaveLog(writer, path);
  const double saveSeconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
  const qint64 bytes = QFileInfo(path).size();
  QFile::remove(path);
  clock.start();
  window.form->RunAction(window.form->findChild<QAction*>(QStringLiteral("ActionClearLog")));
  window.viewer->Flush();
  QCoreApplication::processEvents();
  const double clearSeconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
  std::printf(
      "gui-tree-log: save_s=%.3f bytes=%lld without_line=%d clear_s=%.3f logged_after=%d rows_after=%d "
      "resident_after_kb=%lld\n",
      saveSeconds, static_cast<long long>(bytes), missing, clearSeconds, window.form->FileLog().Count(),
      window.viewer->Model->rowCount(), static_cast<long long>(ResidentBytes() / 1024));
}

// The tree dropped, then the window closed after closeMs: how long closing and freeing it takes.
void CloseMidRun(std::unique_ptr<TWindow> window, const QString& folder, int64_t closeMs) {
  window->form->FormDropFiles({folder});
  QEventLoop loop;
  QTimer::singleShot(static_cast<int>(closeMs), &loop, &QEventLoop::quit);
  loop.exec();
  const int logged = window->form->FileLog().Count();
  QElapsedTimer clock;
  clock.start();
  window->form->close();
  window.reset();
  SharedFileQueue.Clear();
  std::printf("gui-tree-close: after_ms=%lld logged=%d close_s=%.3f\n", static_cast<long long>(closeMs), logged,
              static_cast<double>(clock.nsecsElapsed()) / 1e9);
}

// A folder tree (DIGREX_BENCH_GUI_TREE) dropped on the window with the types named in
// DIGREX_BENCH_GUI_TYPES (default all ten), log viewer open, until every file is logged:
// bench/small_files.sh times it and takes its peak memory. probe_ms is the bare-thread
// probe's longest 10 ms sleep meanwhile, to judge max_gap_ms by. With DIGREX_BENCH_GUI_SAVE
// set, Save Log and Clear Log follow, timed; with DIGREX_BENCH_GUI_CLOSE_MS, the window is
// closed that long after the drop instead, and its closing timed.
void FolderTree(benchmark::State& state) {
  const QString folder = qEnvironmentVariable("DIGREX_BENCH_GUI_TREE");
  if (folder.isEmpty()) {
    state.SkipWithError("DIGREX_BENCH_GUI_TREE names no folder");
    return;
  }
  const QString names = qEnvironmentVariable("DIGREX_BENCH_GUI_TYPES");
  const THashTypes types = names.isEmpty() ? AllHashTypes() : HashTypesFromNames(names);
  int files = 0;
  for (QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories); it.hasNext(); it.next()) ++files;
  const int64_t closeMs = EnvNumber("DIGREX_BENCH_GUI_CLOSE_MS", 0);
  for (auto _ : state) {
    auto window = std::make_unique<TWindow>(types);
    double seconds = 0;
    const TSleepProbe probe;
    if (closeMs > 0) {
      CloseMidRun(std::move(window), folder, closeMs);
      state.SetIterationTime(static_cast<double>(closeMs) / 1000.0);
      continue;
    }
    const auto cpuBefore = ThreadCpuByName();
    const double gap = RunUntilFinished(*window->form, files, seconds, [&] { window->form->FormDropFiles({folder}); });
    state.SetIterationTime(seconds);
    std::printf("gui-tree: files=%d seconds=%.3f max_gap_ms=%.1f probe_ms=%.1f rows=%d\n", files, seconds, gap,
                probe.Longest(), window->viewer->Model->rowCount());
    std::printf("gui-tree-cpu-ms: %s\n", ThreadCpuSince(cpuBefore).c_str());
    if (qEnvironmentVariableIsSet("DIGREX_BENCH_GUI_SAVE")) SaveAndClear(*window, types);
  }
}

// DIGREX_BENCH_GUI_WALK_FOLDER, or a new folder of DIGREX_BENCH_GUI_WALK_FILES empty
// files in subfolders of 1,000.
QString EmptyFilesFolder(bool& made) {
  made = false;
  const QString given = qEnvironmentVariable("DIGREX_BENCH_GUI_WALK_FOLDER");
  if (!given.isEmpty()) return given;
  const QString folder = BenchFolder() + QStringLiteral("/digrex_gui_bench_walk");
  for (int64_t i = 0; i < EnvNumber("DIGREX_BENCH_GUI_WALK_FILES", 100000); ++i) {
    const QString sub = folder + QStringLiteral("/d%1").arg(i / 1000);
    if (i % 1000 == 0) QDir().mkpath(sub);
    QFile f(sub + QStringLiteral("/f%1").arg(i));
    if (!f.open(QIODevice::WriteOnly)) return {};
  }
  made = true;
  return folder;
}

// A huge folder dropped on the window: the longest timer gap from the drop until the walk
// has handed its last file to the queue, while the worker hashes the first ones.
void WalkHugeFolder(benchmark::State& state) {
  bool made = false;
  const QString folder = EmptyFilesFolder(made);
  if (folder.isEmpty()) {
    state.SkipWithError("cannot write the folder of empty files");
    return;
  }
  for (auto _ : state) {
    TWindow window(HashTypeBit(htCRC32));
    double seconds = 0;
    const double gap =
        RunUntil([&] { return window.form->WalkIdle(); }, seconds, [&] { window.form->FormDropFiles({folder}); });
    const int files = window.form->FileLog().Count() + SharedFileQueue.Count();
    SharedFileQueue.Clear();
    state.SetIterationTime(seconds);
    state.counters["max_gap_ms"] = gap;
    state.counters["files"] = files;
    std::printf("gui-walk: files=%d seconds=%.3f max_gap_ms=%.1f\n", files, seconds, gap);
  }
  if (made) QDir(folder).removeRecursively();
}

// Receives the worker's events and only counts them.
class TCountingReceiver : public QObject {
 public:
  int Finished = 0;
  bool Idle = false;
  bool event(QEvent* e) override {
    if (e->type() != WM_WORKER_EVENT) return QObject::event(e);
    const auto code = TWorkerEvent::Accept(e)->Code;
    if (code == weFileFinished) ++Finished;
    if (code == weIdle) Idle = true;
    return true;
  }
};

void FolderWorkerOnly(benchmark::State& state) {
  bool made = false;
  const QString folder = SmallFilesFolder(made);
  int files = 0;
  for (QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories); it.hasNext();
       it.next())
    ++files;
  const QString names = qEnvironmentVariable("DIGREX_BENCH_GUI_TYPES");
  for (auto _ : state) {
    const auto cpuBefore = ThreadCpuByName();
    TCountingReceiver receiver;
    TDigrexThread worker;
    worker.SetWindow(&receiver);
    worker.FileQueue = &SharedFileQueue;
    worker.SelectedTypes = names.isEmpty() ? HashTypeBit(htMD5) : HashTypesFromNames(names);
    worker.Start();
    QElapsedTimer clock;
    clock.start();
    WalkFolder(folder, [](const QString& file) { SharedFileQueue.Push(file); });
    QEventLoop loop;
    QTimer check;
    check.setInterval(5);
    QObject::connect(&check, &QTimer::timeout, [&] {
      if (receiver.Finished >= files && receiver.Idle) loop.quit();
    });
    check.start();
    loop.exec();
    const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    worker.DetachWindow();
    state.SetIterationTime(seconds);
    state.counters["files_per_s"] = files / seconds;
    std::printf("worker-only-folder: files=%d seconds=%.3f files_per_s=%.0f\n", files, seconds, files / seconds);
    std::printf("worker-only-cpu-ms: %s\n", ThreadCpuSince(cpuBefore).c_str());
  }
  if (made) QDir(folder).removeRecursively();
}

}  // namespace

BENCHMARK(TickGapLargeFile)->Name("TickGap/LargeFile")->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(FolderSmallFiles)->Name("Folder/SmallFiles")->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(WalkHugeFolder)->Name("Walk/HugeFolder")->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(FolderTree)->Name("Folder/Tree")->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(FolderWorkerOnly)->Name("Folder/WorkerOnly")->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return RunWindowBenchmarks(argc, argv); }
