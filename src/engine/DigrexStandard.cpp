/*
 * Defines the constructors of the library-backed digesters and the CRC-32 digester's own methods.
 * The constructors choose a core by what they pass to it: a Crypto++ hash object, a librhash
 * algorithm id, an algorithm name as text, or an xxHash kind. TCoreDigrex then starts, feeds and
 * finishes that core. CRC-32 is built on zlib directly. Update extends a running value, JoinPart
 * puts a later part's CRC after this one by that part's length, and DigestBytes writes the value
 * out big-endian.
 */
#include "engine/DigrexStandard.h"

// MD2 lives in Crypto++'s namespace of retired algorithms.
#define CRYPTOPP_ENABLE_NAMESPACE_WEAK 1
#include <cryptopp/md2.h>
#include <cryptopp/ripemd.h>
#include <rhash.h>
#include <zlib.h>

// crc32_z takes the running Value as its seed, so successive calls over consecutive buffers give
// the CRC of their concatenation; Init's 0 is zlib's starting value.
void TDigrexCRC32::Update(const void* data, uint32_t count) {
  Value = uint32_t(crc32_z(Value, static_cast<const Bytef*>(data), count));
}

static_assert(sizeof(z_off_t) >= 8, "parts of files over 2 GiB are joined by their length");

// The part must be a TDigrexCRC32, or the reference dynamic_cast throws std::bad_cast. The part's
// data must directly follow this digester's data, and partBytes is its length.
void TDigrexCRC32::JoinPart(TDigrex& part, uint64_t partBytes) {
  const auto& next = dynamic_cast<const TDigrexCRC32&>(part);
  Value = uint32_t(crc32_combine(Value, next.Value, static_cast<z_off_t>(partBytes)));
}

// Bytes_ is refreshed on each call, so the pointer shows the latest Value: 0x1234ABCD gives bytes
// 12 34 AB CD.
const unsigned char* TDigrexCRC32::DigestBytes() const {
  Bytes_ = {uint8_t(Value >> 24), uint8_t(Value >> 16), uint8_t(Value >> 8), uint8_t(Value)};
  return Bytes_.data();
}

QString TDigrexCRC32::DigestText() const { return DigestBytesToText(htCRC32, DigestBytes()); }

TDigrexMD2::TDigrexMD2() : TCoreDigrex(std::make_unique<CryptoPP::Weak::MD2>()) {}

TDigrexMD4::TDigrexMD4() : TCoreDigrex(RHASH_MD4) {}

TDigrexMD5::TDigrexMD5() : TCoreDigrex(RHASH_MD5) {}

TDigrexSHA1::TDigrexSHA1() : TCoreDigrex(RHASH_SHA1) {}

TDigrexSHA256::TDigrexSHA256() : TCoreDigrex(RHASH_SHA256) {}

TDigrexSHA512::TDigrexSHA512() : TCoreDigrex(RHASH_SHA512) {}

TDigrexRIPEMD128::TDigrexRIPEMD128() : TCoreDigrex(std::make_unique<CryptoPP::RIPEMD128>()) {}

TDigrexRIPEMD160::TDigrexRIPEMD160() : TCoreDigrex(RHASH_RIPEMD160) {}

TDigrexSHA224::TDigrexSHA224() : TCoreDigrex("SHA224") {}

TDigrexSHA384::TDigrexSHA384() : TCoreDigrex("SHA384") {}

TDigrexSHA3_224::TDigrexSHA3_224() : TCoreDigrex("SHA3-224") {}

TDigrexSHA3_256::TDigrexSHA3_256() : TCoreDigrex("SHA3-256") {}

TDigrexSHA3_384::TDigrexSHA3_384() : TCoreDigrex("SHA3-384") {}

TDigrexSHA3_512::TDigrexSHA3_512() : TCoreDigrex("SHA3-512") {}

TDigrexBLAKE2b::TDigrexBLAKE2b() : TCoreDigrex("BLAKE2B-512") {}

TDigrexBLAKE2s::TDigrexBLAKE2s() : TCoreDigrex("BLAKE2S-256") {}

TDigrexXXH32::TDigrexXXH32() : TCoreDigrex(TXxhKind::Xxh32) {}

TDigrexXXH64::TDigrexXXH64() : TCoreDigrex(TXxhKind::Xxh64) {}

TDigrexXXH3::TDigrexXXH3() : TCoreDigrex(TXxhKind::Xxh3) {}

TDigrexXXH128::TDigrexXXH128() : TCoreDigrex(TXxhKind::Xxh128) {}

TDigrexCRC32C::TDigrexCRC32C() : TCoreDigrex(RHASH_CRC32C) {}
