// The verify window against digrexsum -c on the same checksum list, both in this
// process, taking turns on page-cached files.
//   Verify/SmallFiles   a list of 20,000 files of 1 KiB (MD5).
//   Verify/LargeFile    a list naming one 4 GiB file (MD5; a sparse file, which
//                       both read alike).
//   Verify/Audit        the window's audit against digrexsum --audit: the small
//                       files and a 1 GiB sparse file, 1 % of the small files
//                       changed, moved, deleted and added.
//   Verify/MillionRows  the window's table given 1,000,000 rows (SHA256, one in 50
//                       failed) as the runner hands them over: the memory they take
//                       (rss_mb, the process's growth; model_mb, what the model
//                       holds) and the time "Failures only" takes to switch on and
//                       off, repaint included (targets: 250 MB, 100 ms).
//   Verify/MillionLines an MD5 list of 1,000,000 lines naming missing files verified
//                       by the window: the peak of the process's memory
//                       (peak_mb, VmHWM; run this case alone) and the time.
//   Verify/HugeLine     a row whose name is a 60 MB line: the time of a repaint of
//                       the table (the whole name shaped took about 35 s).
// Each run times digrexsum -c, then the window from Verify() until it says the
// run is over, REPEAT times in turn; the counters are the best time of each, the
// rate ratio window/digrexsum (targets: at least 0.5 for the small files, 0.9 for
// the large file and the audit) and the longest gap between two ticks of a 10 ms timer while
// the window ran (target: below 50), with the most CPU time the window's thread
// spent between two ticks, which tells the window's own stalls from a busy
// machine's. The longest gap is split into the window thread's CPU time, its
// time waiting in the run queue and the rest, asleep. Meanwhile a bare thread
// sleeps 10 ms at a time and its longest sleep is the probe gap: on a virtual
// machine the host now and then leaves a sleeping guest thread unwoken for tens
// of milliseconds (a plain program here saw 10 ms sleeps take 73 ms), which no
// window can do better than; "beyond_probe_ms" is the most a run's longest gap
// exceeded its own probe gap. A line "verify-bench: ..." per case carries
// the same figures for bench/verify_vs_cli.sh.
// Environment: DIGREX_BENCH_VERIFY_ROWS (default 1000000), DIGREX_BENCH_VERIFY_FILES
// (default 20000), DIGREX_BENCH_VERIFY_MB (default 4096), DIGREX_BENCH_VERIFY_REPEAT
// (default 3), DIGREX_BENCH_DIR (default /dev/shm when present, else the temporary
// folder). Without a display the offscreen
// platform is used.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <functional>

#include "cli/DigrexSum.h"
#include "dialogs/FormVerify.h"
#include "dialogs/VerifyTableModel.h"
#include "WindowBenchmarks.h"

#include <QComboBox>
#include <QTableView>

namespace {

int64_t EnvNumber(const char* name, int64_t fallback) {
  bool ok = false;
  const int64_t value = qEnvironmentVariable(name).toLongLong(&ok);
  return ok && value > 0 ? value : fallback;
}

QString BenchFolder() {
  const QString fallback = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
  return qEnvironmentVariable("DIGREX_BENCH_DIR", fallback);
}

bool WriteFile(const QString& path, const QByteArray& data) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

QByteArray ListLine(const QByteArray& digest, const QString& name) {
  return digest.toHex() + "  " + name.toUtf8() + '\n';
}

// A folder of small files, each with its own content, and their MD5 list.
QString MakeSmallFiles(const QString& folder) {
  QDir().mkpath(folder);
  QByteArray list;
  QByteArray data(1024, 'x');
  for (int64_t i = 0; i < EnvNumber("DIGREX_BENCH_VERIFY_FILES", 20000); ++i) {
    std::snprintf(data.data(), size_t(data.size()), "%08lld", static_cast<long long>(i));
    const QString name = QStringLiteral("f%1.bin").arg(i, 6, 10, QLatin1Char('0'));
    if (!WriteFile(folder + u'/' + name, data)) return {};
    list += ListLine(QCryptographicHash::hash(data, QCryptographicHash::Md5), name);
  }
  const QString listPath = folder + QStringLiteral("/files.md5");
  return WriteFile(listPath, list) ? listPath : QString();
}

// A sparse file of mib MiB of zeros, whose digest needs no reading; its MD5 line, or nothing.
QByteArray MakeSparseFile(const QString& folder, const QString& name, int64_t mib) {
  QFile f(folder + u'/' + name);
  if (!f.open(QIODevice::WriteOnly) || !f.resize(mib << 20)) return {};
  QCryptographicHash md5(QCryptographicHash::Md5);
  const QByteArray zeros(1 << 20, '\0');
  for (int64_t i = 0; i < mib; ++i) md5.addData(zeros);
  return ListLine(md5.result(), name);
}

QString MakeLargeFile(const QString& folder) {
  QDir().mkpath(folder);
  const int64_t mib = EnvNumber("DIGREX_BENCH_VERIFY_MB", 4096);
  const QByteArray line = MakeSparseFile(folder, QStringLiteral("large.bin"), mib);
  const QString listPath = folder + QStringLiteral("/large.md5");
  return !line.isEmpty() && WriteFile(listPath, line) ? listPath : QString();
}

// The small files and a sparse file of DIGREX_BENCH_VERIFY_AUDIT_MB MiB (default
// 1024) in their MD5 list; then one small file in a hundred changed, one moved
// into a new folder, one deleted, and as many new files made.
QString MakeAuditFolder(const QString& folder) {
  const QString listPath = MakeSmallFiles(folder);
  if (listPath.isEmpty()) return {};
  const QByteArray line =
      MakeSparseFile(folder, QStringLiteral("large.bin"), EnvNumber("DIGREX_BENCH_VERIFY_AUDIT_MB", 1024));
  QFile list(listPath);
  if (line.isEmpty() || !list.open(QIODevice::Append) || list.write(line) < 0) return {};
  QDir dir(folder);
  dir.mkpath(QStringLiteral("moved"));
  const auto name = [](int64_t i) { return QStringLiteral("f%1.bin").arg(i, 6, 10, QLatin1Char('0')); };
  const int64_t files = EnvNumber("DIGREX_BENCH_VERIFY_FILES", 20000);
  for (int64_t i = 0; i + 2 < files; i += 100) {
    QFile changed(dir.filePath(name(i)));
    if (!changed.open(QIODevice::Append) || changed.write("changed") < 0) return {};
    if (!dir.rename(name(i + 1), QStringLiteral("moved/") + name(i + 1)) || !dir.remove(name(i + 2)) ||
        !WriteFile(dir.filePath(QStringLiteral("new%1.bin").arg(i)), "new " + QByteArray::number(i)))
      return {};
  }
  return listPath;
}

// Every file OK, or for an audit, as many changed, moved, missing and new files, and no other failure.
bool RunCameOut(const TVerifyTableModel& model, bool audit) {
  const int rows = model.CheckedRows();
  if (!audit) return rows > 0 && model.Count(TVerifyStatus::Ok) == rows;
  const int changed = model.Count(TVerifyStatus::Failed);
  return changed > 0 && model.Count(TVerifyStatus::Moved) == changed &&
         model.Count(TVerifyStatus::Missing) == changed && model.Count(TVerifyStatus::New) == changed && model.Count(TVerifyStatus::Ok) + 4 * changed == rows;
}

double RunCli(const QString& listPath, bool audit = false) {
  FILE* devNull = std::fopen("/dev/null", "w");
  TCliStreams streams;
  streams.Out = devNull;
  streams.Err = devNull;
  QElapsedTimer clock;
  clock.start();
  const int code = RunDigrexSum({audit ? QStringLiteral("--audit") : QStringLiteral("-c"), listPath}, streams);
  const double seconds = double(clock.nsecsElapsed()) / 1e9;
  std::fclose(devNull);
  if (code != ceOk && !audit) std::fprintf(stderr, "digrexsum -c %s exited with %d\n", qPrintable(listPath), code);
  return seconds;
}

// CPU time of the whole process, in seconds.
double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

struct TStalls {
  double Gap = 0;   // longest time between two ticks of the timer, ms
  double Busy = 0;  // most CPU time the window's thread spent between two ticks, ms:
                    // the part of a gap that is the window's own work, not a busy machine
  double GapCpu = 0;   // of the longest gap: the window thread's CPU time, ms,
  double GapWait = 0;  // and its time runnable but waiting for a processor, ms
  double Probe = 0;    // longest 10 ms sleep of a bare thread meanwhile, ms
};

// The window from Verify() until VerifyFinished. ok tells whether every listed file
// came out OK.
double RunWindow(const QString& listPath, bool audit, TStalls& stalls, bool& ok, int& rows) {
  TFormVerify form;
  form.show();
  QCoreApplication::processEvents();
  const TSleepProbe probe;
  TTickGaps gaps;
  QEventLoop loop;
  QObject::connect(&form, &TFormVerify::VerifyFinished, &loop, &QEventLoop::quit);
  gaps.Start();
  if (audit)
    form.Audit(listPath);
  else
    form.Verify(listPath);
  loop.exec();
  const double seconds = gaps.Seconds();
  gaps.Tick();
  stalls.Probe = probe.Longest();
  stalls.Gap = gaps.Gap();
  stalls.Busy = gaps.Busy();
  stalls.GapCpu = gaps.GapCpu();
  stalls.GapWait = gaps.GapWait();
  const auto* model = form.findChild<TVerifyTableModel*>(QStringLiteral("VerifyTableModel"));
  rows = model->CheckedRows();
  ok = RunCameOut(*model, audit);
  return seconds;
}

void Compare(benchmark::State& state, const char* label, const std::function<QString(const QString&)>& make,
             bool audit = false) {
  const QString folder = BenchFolder() + QStringLiteral("/digrex_verify_bench_%1_%2").arg(label).arg(getpid());
  const QString listPath = make(folder);
  if (listPath.isEmpty()) {
    QDir(folder).removeRecursively();
    state.SkipWithError("cannot write the files");
    return;
  }
  const int64_t repeat = EnvNumber("DIGREX_BENCH_VERIFY_REPEAT", 3);
  for (auto _ : state) {
    RunCli(listPath, audit);  // brings everything into the page cache
    double bestCli = 1e300, bestWindow = 1e300, worstGap = 0, worstBusy = 0, worstProbe = 0, worstBeyond = 0;
    bool allOk = true;
    int rows = 0;
    for (int64_t i = 0; i < repeat; ++i) {
      const double cpu0 = ProcessCpuSeconds();
      const double cli = RunCli(listPath, audit);
      const double cpu1 = ProcessCpuSeconds();
      bestCli = std::min(bestCli, cli);
      TStalls stalls;
      bool ok = false;
      const double window = RunWindow(listPath, audit, stalls, ok, rows);
      const double cpu2 = ProcessCpuSeconds();
      bestWindow = std::min(bestWindow, window);
      std::printf("verify-run: case=%s cli_seconds=%.3f cli_cpu=%.3f window_seconds=%.3f window_cpu=%.3f "
                  "max_gap_ms=%.1f (cpu %.1f, run queue %.1f) probe_gap_ms=%.1f max_busy_ms=%.1f\n",
                  label, cli, cpu1 - cpu0, window, cpu2 - cpu1, stalls.Gap, stalls.GapCpu, stalls.GapWait,
                  stalls.Probe, stalls.Busy);
      worstGap = std::max(worstGap, stalls.Gap);
      worstBusy = std::max(worstBusy, stalls.Busy);
      worstProbe = std::max(worstProbe, stalls.Probe);
      // How much longer the window's longest gap was than the bare thread's in the same run.
      worstBeyond = std::max(worstBeyond, stalls.Gap - stalls.Probe);
      allOk = allOk && ok;
    }
    state.SetIterationTime(bestWindow);
    state.counters["cli_s"] = bestCli;
    state.counters["window_s"] = bestWindow;
    state.counters["ratio"] = bestCli / bestWindow;
    state.counters["max_gap_ms"] = worstGap;
    state.counters["max_busy_ms"] = worstBusy;
    state.counters["probe_gap_ms"] = worstProbe;
    state.counters["beyond_probe_ms"] = worstBeyond;
    std::printf("verify-bench: case=%s rows=%d all_ok=%d cli_seconds=%.3f window_seconds=%.3f ratio=%.3f "
                "max_gap_ms=%.1f max_busy_ms=%.1f probe_gap_ms=%.1f beyond_probe_ms=%.1f\n",
                label, rows, int(allOk), bestCli, bestWindow, bestCli / bestWindow, worstGap, worstBusy, worstProbe,
                worstBeyond);
    std::fflush(stdout);
    if (!allOk) state.SkipWithError("the window did not find what the folder holds");
  }
  QDir(folder).removeRecursively();
}

void VerifySmallFiles(benchmark::State& state) { Compare(state, "small", MakeSmallFiles); }
void VerifyLargeFile(benchmark::State& state) { Compare(state, "large", MakeLargeFile); }
void VerifyAudit(benchmark::State& state) { Compare(state, "audit", MakeAuditFolder, true); }

double MillisecondsOf(const std::function<void()>& work) {
  QElapsedTimer clock;
  clock.start();
  work();
  return double(clock.nsecsElapsed()) / 1e6;
}

// Switches the filter and waits until the table has painted what it shows.
double SwitchFilter(QComboBox* box, QTableView* table, bool on) {
  return MillisecondsOf([&] {
    box->setCurrentIndex(box->findData(on ? TVerifyTableModel::FilterFailures : TVerifyTableModel::FilterAll));
    table->viewport()->repaint();
    QCoreApplication::processEvents();
  });
}

void VerifyMillionRows(benchmark::State& state) {
  TFormVerify form;
  form.show();
  QCoreApplication::processEvents();
  auto* model = form.findChild<TVerifyTableModel*>(QStringLiteral("VerifyTableModel"));
  auto* box = form.findChild<QComboBox*>(QStringLiteral("ComboBox_Filter"));
  auto* table = form.findChild<QTableView*>(QStringLiteral("Table_Files"));
  const QString digest = QString(QLatin1String(QCryptographicHash::hash("x", QCryptographicHash::Sha256).toHex()));
  const int count = int(EnvNumber("DIGREX_BENCH_VERIFY_ROWS", 1000000));
  for (auto _ : state) {
    const int64_t before = ResidentBytes();
    const double appendMs = MillisecondsOf([&] {
      for (int first = 0; first < count; first += 512) {
        std::vector<TVerifyRow> rows;
        for (int i = first; i < std::min(count, first + 512); ++i) {
          const bool failed = i % 50 == 0;
          TVerifyRow& row = rows.emplace_back();
          row.LineNumber = i + 1;
          row.Status = failed ? TVerifyStatus::Failed : TVerifyStatus::Ok;
          row.Name = QStringLiteral("photos/2024/IMG_%1.jpg").arg(i, 7, 10, QLatin1Char('0'));
          row.Candidates = HashTypeBit(htSHA256);
          row.Matched = htSHA256;
          row.Expected = digest;
          row.Computed = failed ? QString(64, u'0') : digest.toUpper();
          row.Verdict = failed ? QStringLiteral("FAILED") : QStringLiteral("OK");
        }
        model->Append(std::move(rows));
      }
      QCoreApplication::processEvents();
    });
    const double rssMb = double(ResidentBytes() - before) / 1e6;
    double on = 0, off = 0;
    for (int i = 0; i < 3; ++i) {
      on = std::max(on, SwitchFilter(box, table, true));
      off = std::max(off, SwitchFilter(box, table, false));
    }
    state.SetIterationTime(on / 1000);
    state.counters["rows"] = model->CheckedRows();
    state.counters["append_ms"] = appendMs;
    state.counters["rss_mb"] = rssMb;
    state.counters["model_mb"] = double(model->MemoryBytes()) / 1e6;
    state.counters["filter_on_ms"] = on;
    state.counters["filter_off_ms"] = off;
  }
}

// The peak of the process's resident memory, in bytes.
int64_t PeakResidentBytes() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
  return 0;
}

void VerifyMillionLines(benchmark::State& state) {
  const QString folder = BenchFolder() + QStringLiteral("/digrex_verify_bench_lines_%1").arg(getpid());
  QDir().mkpath(folder);
  QByteArray list;
  // MD5 and short names: the list stays under the window's 64 MiB.
  const QByteArray digest = QCryptographicHash::hash("x", QCryptographicHash::Md5).toHex();
  for (int64_t i = 0; i < EnvNumber("DIGREX_BENCH_VERIFY_ROWS", 1000000); ++i)
    list += digest + "  IMG_" + QByteArray::number(i).rightJustified(7, '0') + ".jpg\n";
  const QString listPath = folder + QStringLiteral("/MD5SUMS");
  if (!WriteFile(listPath, list)) state.SkipWithError("cannot write the list");
  list = QByteArray();
  for (auto _ : state) {
    const int64_t before = ResidentBytes();
    TStalls stalls;
    bool ok = false;
    int rows = 0;
    const double seconds = RunWindow(listPath, false, stalls, ok, rows);
    state.SetIterationTime(seconds);
    state.counters["rows"] = rows;
    state.counters["peak_mb"] = double(PeakResidentBytes() - before) / 1e6;
    state.counters["max_gap_ms"] = stalls.Gap;
  }
  QDir(folder).removeRecursively();
}

void VerifyHugeLine(benchmark::State& state) {
  TFormVerify form;
  form.show();
  auto* model = form.findChild<TVerifyTableModel*>(QStringLiteral("VerifyTableModel"));
  auto* table = form.findChild<QTableView*>(QStringLiteral("Table_Files"));
  TVerifyRow row;
  row.LineNumber = 1;
  row.Status = TVerifyStatus::NotUnderstood;
  row.Name = QString(60 * 1000 * 1000, u'a');
  model->Append({row});
  QCoreApplication::processEvents();
  for (auto _ : state) {
    double worst = 0;
    for (int i = 0; i < 5; ++i) worst = std::max(worst, MillisecondsOf([&] { table->viewport()->repaint(); }));
    state.SetIterationTime(worst / 1000);
    state.counters["repaint_ms"] = worst;
  }
}

}  // namespace

BENCHMARK(VerifyMillionRows)->Name("Verify/MillionRows")->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(VerifyMillionLines)->Name("Verify/MillionLines")->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(VerifyHugeLine)->Name("Verify/HugeLine")->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(VerifySmallFiles)->Name("Verify/SmallFiles")->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(VerifyLargeFile)->Name("Verify/LargeFile")->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(VerifyAudit)->Name("Verify/Audit")->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return RunWindowBenchmarks(argc, argv); }
