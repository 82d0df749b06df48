// digrexsum's own costs: a file of 1 KiB from open to digest (what a folder of
// many small files pays per file), a large file through the digest lanes with
// the types rhash offers and, for CRC32 and ED2K, read in pieces on one thread
// and on two, several files at once, and reading a long checksum list.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include "cli/FileHasher.h"
#include "cli/FileJobs.h"
#include "cli/ProgressLine.h"
#include "checksums/ChecksumLine.h"

namespace {

QByteArray Noise(qsizetype size) {
  QByteArray data(size, Qt::Uninitialized);
  uint32_t x = 2463534242u;
  for (char& c : data) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    c = char(x);
  }
  return data;
}

QString WriteFile(const QTemporaryDir& dir, const QString& name, qsizetype size) {
  const QByteArray data = Noise(size);
  const QString path = dir.filePath(name);
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(data) != size) return {};
  return path;
}

void SmallFile(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = WriteFile(dir, QStringLiteral("small.bin"), 1024);
  TFileHasher hasher;
  THashList digests;
  const auto types = THashTypes(state.range(0));
  for (auto _ : state)
    if (!hasher.Hash(path, types, digests).Ok()) state.SkipWithError("cannot read the file");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(SmallFile)->Arg(HashTypeBit(htCRC32))->Arg(HashTypeBit(htSHA256))->Unit(benchmark::kMicrosecond);

// A 256 MiB page-cached file through one thread or two: the lanes share the
// digests of each block; CRC32 and ED2K alone are read in pieces instead.
void LargeFile(benchmark::State& state) {
  QTemporaryDir dir;
  constexpr qsizetype Size = 256 << 20;
  const QString path = WriteFile(dir, QStringLiteral("large.bin"), Size);
  TFileHasher hasher(unsigned(state.range(0)));
  THashList digests;
  const auto types = THashTypes(state.range(1));
  for (auto _ : state)
    if (!hasher.Hash(path, types, digests).Ok()) state.SkipWithError("cannot read the file");
  state.SetBytesProcessed(state.iterations() * Size);
}
constexpr THashTypes RHashTypes = HashTypeBit(htCRC32) | HashTypeBit(htMD4) | HashTypeBit(htMD5) |
                                  HashTypeBit(htSHA1) | HashTypeBit(htSHA256) | HashTypeBit(htSHA512) |
                                  HashTypeBit(htRipeMD160) | HashTypeBit(htED2K);
BENCHMARK(LargeFile)
    ->ArgNames({"threads", "types"})
    ->Args({2, HashTypeBit(htSHA256)})
    ->Args({2, RHashTypes})
    ->ArgsProduct({{1, 2},
                   {HashTypeBit(htCRC32), HashTypeBit(htED2K), HashTypeBit(htCRC32) | HashTypeBit(htED2K),
                    HashTypeBit(htMD4), HashTypeBit(htMD5), HashTypeBit(htSHA1), HashTypeBit(htSHA256),
                    HashTypeBit(htSHA512), HashTypeBit(htRipeMD160)}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// 8 files of 16 MiB, page-cached, with one job and with one per core.
void ManyFiles(benchmark::State& state) {
  QTemporaryDir dir;
  constexpr qsizetype Size = 16 << 20;
  constexpr int Files = 8;
  QStringList paths;
  for (int i = 0; i < Files; ++i) paths << WriteFile(dir, QStringLiteral("f%1").arg(i), Size);
  TProgressLine progress(stderr, false);
  const auto types = THashTypes(state.range(1));
  for (auto _ : state) {
    TFileJobs jobs(unsigned(state.range(0)), progress);
    for (const QString& path : paths) {
      TFileJob job;
      job.Paths << path;
      job.Types = types;
      jobs.Submit(std::move(job), [&state](const TFileJob& done) {
        if (!done.Result.Ok()) state.SkipWithError("cannot read a file");
      });
    }
    jobs.Finish();
  }
  state.SetBytesProcessed(state.iterations() * Size * Files);
}
BENCHMARK(ManyFiles)
    ->ArgNames({"jobs", "types"})
    ->Args({1, HashTypeBit(htSHA256)})
    ->Args({2, HashTypeBit(htSHA256)})
    ->Args({1, RHashTypes})
    ->Args({2, RHashTypes})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void ParseList(benchmark::State& state) {
  QByteArray text;
  for (int i = 0; i < 10000; ++i)
    text += "d41d8cd98f00b204e9800998ecf8427e  folder/file number " + QByteArray::number(i) + ".txt\r\n";
  for (auto _ : state) benchmark::DoNotOptimize(ParseChecksumText(text, {}));
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(ParseList)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
