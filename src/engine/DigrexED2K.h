#pragma once
// The eDonkey2000 file digest: MD4 of each 9,728,000-byte chunk; one chunk
// gives its MD4 as it is, more give the MD4 of the chunk digests in order.
// An input ending exactly on a chunk boundary gets no digest of an empty
// trailing chunk; rhash and eMule add one, and that form is given as the
// other form.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/DigestCores.h"
#include "engine/Digrex.h"

class TDigrexED2K final : public TDigrex {
 public:
  static constexpr uint32_t ChunkSize = 9728000;  // 9,500 x 1,024
  using TMD4Digest = std::array<unsigned char, 16>;

  TDigrexED2K();
  QString DigestText() const override;
  const unsigned char* DigestBytes() const override { return FinalDigest.data(); }
  void Init() override;
  void Update(const void* data, uint32_t count) override;
  void Final() override;
  QString OtherFormText() const override;
  QString OtherFormName() const override;
  // Chunks are digested alone, so parts that begin on chunk boundaries
  // join by their chunk digests; the last part's open chunk is taken over.
  std::unique_ptr<TDigrex> NewPart() const override { return NewPartOf<TDigrexED2K>(); }
  uint64_t PartAlignment() const override { return ChunkSize; }
  void JoinPart(TDigrex& part, uint64_t partBytes) override;

  void AddChunkDigest() { ChunkDigests.push_back(ChunkDigest); }

  std::unique_ptr<TRHashCore> ChunkContext;
  uint32_t ChunkBytes = 0;
  TMD4Digest ChunkDigest{};
  std::vector<TMD4Digest> ChunkDigests;
  TMD4Digest FinalDigest{};
  bool EndsOnBoundary = false;  // a positive multiple of ChunkSize
  TMD4Digest EmptyLastChunkDigest{};
};
