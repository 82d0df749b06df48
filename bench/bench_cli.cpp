// digrexsum's own costs: a file of 1 KiB from open to digest (what a folder of
// many small files pays per file), a large file through the digest lanes with
// the types rhash offers, several files at once, and reading a long checksum
// list; and whether one large buffer's CRC32 or ED2K would gain from being
// digested in two halves on two threads and joined.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <rhash.h>
#include <zlib.h>

#include <thread>

#include "cli/FileHasher.h"
#include "cli/FileJobs.h"
#include "cli/ProgressLine.h"
#include "engine/DigestCores.h"
#include "engine/DigrexED2K.h"
#include "output/ChecksumFile.h"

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
    if (hasher.Hash(path, types, digests) != 0) state.SkipWithError("cannot read the file");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(SmallFile)->Arg(HashTypeBit(htCRC32))->Arg(HashTypeBit(htSHA256))->Unit(benchmark::kMicrosecond);

void LargeFile(benchmark::State& state) {
  QTemporaryDir dir;
  constexpr qsizetype Size = 256 << 20;
  const QString path = WriteFile(dir, QStringLiteral("large.bin"), Size);
  TFileHasher hasher;
  THashList digests;
  const auto types = THashTypes(state.range(0));
  for (auto _ : state)
    if (hasher.Hash(path, types, digests) != 0) state.SkipWithError("cannot read the file");
  state.SetBytesProcessed(state.iterations() * Size);
}
constexpr THashTypes RHashTypes = HashTypeBit(htCRC32) | HashTypeBit(htMD4) | HashTypeBit(htMD5) |
                                  HashTypeBit(htSHA1) | HashTypeBit(htSHA256) | HashTypeBit(htSHA512) |
                                  HashTypeBit(htRipeMD160) | HashTypeBit(htED2K);
BENCHMARK(LargeFile)->Arg(HashTypeBit(htSHA256))->Arg(RHashTypes)->Unit(benchmark::kMillisecond)->UseRealTime();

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
        if (done.Error != 0) state.SkipWithError("cannot read a file");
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

// CRC32 of a buffer whole, or of its two halves on two threads joined by zlib's crc32_combine.
void SplitCrc32(benchmark::State& state) {
  const QByteArray data = Noise(256 << 20);
  const auto* bytes = reinterpret_cast<const Bytef*>(data.constData());
  const z_size_t half = z_size_t(data.size()) / 2;
  const uLong whole = crc32_z(0, bytes, z_size_t(data.size()));
  for (auto _ : state) {
    uLong crc = 0;
    if (state.range(0) == 1) {
      crc = crc32_z(0, bytes, z_size_t(data.size()));
    } else {
      uLong second = 0;
      std::thread other([&] { second = crc32_z(0, bytes + half, z_size_t(data.size()) - half); });
      const uLong first = crc32_z(0, bytes, half);
      other.join();
      crc = crc32_combine(first, second, z_off_t(z_size_t(data.size()) - half));
    }
    if (crc != whole) state.SkipWithError("the halves do not join to the whole");
  }
  state.SetBytesProcessed(state.iterations() * data.size());
}
BENCHMARK(SplitCrc32)->ArgName("parts")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// ED2K of a buffer whole, or of its chunks in two runs on two threads, the
// chunk digests then joined by one MD4 as the digest itself joins them.
void SplitED2K(benchmark::State& state) {
  constexpr qsizetype Chunk = TDigrexED2K::ChunkSize;
  const QByteArray data = Noise(26 * Chunk + 12345);
  const qsizetype half = 13 * Chunk;
  TDigrexED2K whole;
  whole.Init();
  whole.Update(data.constData(), uint32_t(data.size()));
  whole.Final();
  const QString expected = whole.DigestText();
  TDigrexED2K first;
  TDigrexED2K second;
  TRHashCore join(RHASH_MD4);
  for (auto _ : state) {
    QString text;
    if (state.range(0) == 1) {
      whole.Init();
      whole.Update(data.constData(), uint32_t(data.size()));
      whole.Final();
      text = whole.DigestText();
    } else {
      second.Init();
      std::thread other([&] {
        second.Update(data.constData() + half, uint32_t(data.size() - half));
        second.Final();
      });
      first.Init();
      first.Update(data.constData(), uint32_t(half));
      other.join();
      TDigrexED2K::TMD4Digest digest{};
      join.Start();
      join.Feed(first.ChunkDigests.data(), first.ChunkDigests.size() * sizeof(digest));
      join.Feed(second.ChunkDigests.data(), second.ChunkDigests.size() * sizeof(digest));
      join.Finish(digest.data());
      text = QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(digest.data()), 16).toHex());
    }
    if (text != expected) state.SkipWithError("the halves do not join to the whole");
  }
  state.SetBytesProcessed(state.iterations() * data.size());
}
BENCHMARK(SplitED2K)->ArgName("parts")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void ParseList(benchmark::State& state) {
  QByteArray text;
  for (int i = 0; i < 10000; ++i)
    text += "d41d8cd98f00b204e9800998ecf8427e  folder/file number " + QByteArray::number(i) + ".txt\r\n";
  for (auto _ : state) benchmark::DoNotOptimize(ParseChecksumText(text, 0, htNone));
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(ParseList)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
