// Digests split into parts and joined: every type that can be split gives,
// for any cut at its alignment, the digest and the other form of one pass
// over the whole input.
#include <gtest/gtest.h>

#include <QByteArray>
#include <memory>
#include <numeric>
#include <vector>

#include "engine/Digrex.h"
#include "engine/DigrexED2K.h"
#include "engine/QStringPrinter.h"

namespace {

constexpr int64_t Chunk = TDigrexED2K::ChunkSize;

QByteArray Noise(int64_t size) {
  QByteArray data(static_cast<qsizetype>(size), Qt::Uninitialized);
  uint32_t x = 88172645u;
  for (char& c : data) {
    x ^= x << 13, x ^= x >> 17, x ^= x << 5;
    c = static_cast<char>(x);
  }
  return data;
}

TEST(DigestParts, JoinedPartsGiveTheDigestOfOnePass) {
  // Part lengths; every one but the last a multiple of the ED2K chunk, which
  // every alignment divides.
  const std::vector<std::vector<int64_t>> splits = {
      {Chunk, Chunk + 5},                 // an open chunk taken over from the last part
      {Chunk, 0, Chunk},                  // an empty part; ends on a boundary
      {2 * Chunk, Chunk},                 // ends on a boundary: the other form counts
      {Chunk, Chunk, Chunk, 7},           // many parts, a few bytes last
      {Chunk, Chunk - 1},                 // one byte short of a boundary
  };
  const QByteArray data = Noise(3 * Chunk + 7);
  int splittable = 0;
  for (THashType type : EveryHashType()) {
    const std::unique_ptr<TDigrex> whole = TDigrex::CreateByType(type);
    // A type without an alignment makes no parts, and one with an alignment makes them.
    ASSERT_EQ(whole->NewPart() != nullptr, whole->PartAlignment() != 0) << HashTypeToName(type).toStdString();
    if (whole->PartAlignment() == 0) continue;
    ++splittable;
    ASSERT_EQ(Chunk % int64_t(whole->PartAlignment()), 0) << HashTypeToName(type).toStdString();
    for (const std::vector<int64_t>& lengths : splits) {
      SCOPED_TRACE(HashTypeToName(type).toStdString() + " in " + std::to_string(lengths.size()) + " parts");
      const int64_t size = std::accumulate(lengths.begin(), lengths.end(), int64_t(0));
      whole->Init();
      whole->Update(data.constData(), uint32_t(size));
      whole->Final();

      const std::unique_ptr<TDigrex> joined = TDigrex::CreateByType(type);
      joined->Init();
      int64_t at = 0;
      for (size_t i = 0; i < lengths.size(); ++i) {
        std::unique_ptr<TDigrex> part = i == 0 ? nullptr : joined->NewPart();
        TDigrex& target = part ? *part : *joined;
        if (part) part->Init();
        target.Update(data.constData() + at, uint32_t(lengths[i]));
        if (part) joined->JoinPart(*part, uint64_t(lengths[i]));
        at += lengths[i];
      }
      joined->Final();
      EXPECT_EQ(joined->HashType, type);
      EXPECT_EQ(joined->DigestText(), whole->DigestText());
      EXPECT_EQ(joined->OtherFormText(), whole->OtherFormText());
    }
  }
  EXPECT_GE(splittable, 2);  // CRC32 and ED2K
}

}  // namespace
