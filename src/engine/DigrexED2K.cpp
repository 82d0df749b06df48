/*
 * ED2K is computed with a single MD4 context. Update closes each full chunk into ChunkDigests, and
 * Final closes the open chunk and combines the chunk digests. JoinPart splices the chunk list of a
 * part digested on another thread onto this one.
 */
#include "engine/DigrexED2K.h"

#include <rhash.h>

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "i18n/ResourceStrings.h"

static_assert(sizeof(TDigrexED2K::TMD4Digest) == 16, "chunk digests are fed back to MD4 as one contiguous run");

TDigrexED2K::TDigrexED2K() : ChunkContext(std::make_unique<TRHashCore>(RHASH_MD4)) {}

void TDigrexED2K::Init() {
  ChunkContext->Start();
  EndsOnBoundary = false;
  ChunkDigests.clear();
  ChunkBytes = 0;
}

void TDigrexED2K::Update(const void* data, uint32_t count) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  uint32_t consumed = 0;
  while (consumed < count) {
    // For example, with ChunkBytes at 9,727,000 and count at 5,000, n is 1,000 and closes the
    // chunk, and the next pass puts 4,000 bytes into a fresh one.
    const uint32_t n = std::min(count - consumed, ChunkSize - ChunkBytes);
    ChunkContext->Feed(bytes + consumed, n);
    ChunkBytes += n;
    consumed += n;
    // A chunk closes as soon as its last byte arrives, so an input that ends
    // on a boundary leaves nothing open for Final.
    if (ChunkBytes == ChunkSize) {
      ChunkContext->Finish(ChunkDigest.data());
      AddChunkDigest();
      ChunkContext->Start();
      ChunkBytes = 0;
    } else if (ChunkBytes > ChunkSize) {
      throw EDigrexError(RS(rs::udigrex_sed2kovertheblocksize));
    }
  }
}

void TDigrexED2K::Final() {
  // An empty input has no chunk digests, so it never counts as ending on a boundary and has no
  // other form.
  EndsOnBoundary = ChunkBytes == 0 && !ChunkDigests.empty();
  if (EndsOnBoundary) {
    // The chunk digests with that of an empty chunk after them, in the same read.
    ChunkContext->Start();
    ChunkContext->Finish(ChunkDigest.data());
    ChunkContext->Start();
    ChunkContext->Feed(ChunkDigests.data(), ChunkDigests.size() * sizeof(TMD4Digest));
    ChunkContext->Feed(ChunkDigest.data(), sizeof(TMD4Digest));
    ChunkContext->Finish(EmptyLastChunkDigest.data());
  }
  // This covers both an open partial chunk and an empty input. Empty input yields the MD4 of zero
  // bytes as its only chunk digest.
  if (ChunkBytes > 0 || ChunkDigests.empty()) {
    ChunkContext->Finish(ChunkDigest.data());
    AddChunkDigest();
  }
  // For an input of exactly 9,728,000 bytes, the one closed chunk's MD4 is the digest, and the
  // other form is the MD4 of that digest followed by the empty chunk's.
  if (ChunkDigests.size() == 1) {
    FinalDigest = ChunkDigests.front();
  } else if (ChunkDigests.size() > 1) {
    ChunkContext->Start();
    ChunkContext->Feed(ChunkDigests.data(), ChunkDigests.size() * sizeof(TMD4Digest));
    ChunkContext->Finish(FinalDigest.data());
  } else {
    throw EDigrexError(RS(rs::udigrex_sed2knodigestblocks));
  }
}

// This digester must stop on a chunk boundary, which PartAlignment guarantees for the parts before
// the last. partBytes is not needed, because the chunk digests carry the position.
void TDigrexED2K::JoinPart(TDigrex& part, uint64_t) {
  auto& next = dynamic_cast<TDigrexED2K&>(part);
  if (ChunkBytes != 0) throw std::logic_error("an ED2K part joined after an unfinished chunk");
  ChunkDigests.insert(ChunkDigests.end(), next.ChunkDigests.begin(), next.ChunkDigests.end());
  // Swapping lets this digester take over the part's context along with its open chunk, and
  // ChunkBytes follows it. The part is left with no chunks.
  std::swap(ChunkContext, next.ChunkContext);
  ChunkBytes = next.ChunkBytes;
  next.ChunkDigests.clear();
  next.ChunkBytes = 0;
}

QString TDigrexED2K::DigestText() const { return DigestBytesToText(htED2K, FinalDigest.data()); }

QString TDigrexED2K::OtherFormText() const {
  return EndsOnBoundary ? DigestBytesToText(htED2K, EmptyLastChunkDigest.data()) : QString();
}

QString TDigrexED2K::OtherFormName() const { return QStringLiteral("empty last chunk"); }
