#pragma once
// The digesters of the published algorithms other than ED2K. Each wraps a library
// core; the library for each was chosen by measured speed (bench/bench_engine.cpp).
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "engine/DigestCores.h"
#include "engine/Digrex.h"

class TDigrexCRC32 final : public TDigrex {
 public:
  QString DigestText() const override;
  const unsigned char* DigestBytes() const override;
  void Init() override { Value = 0; }
  void Update(const void* data, uint32_t count) override;
  // The CRCs of consecutive stretches join in a few steps (zlib's crc32_combine).
  std::unique_ptr<TDigrex> NewPart() const override { return NewPartOf<TDigrexCRC32>(); }
  uint64_t PartAlignment() const override { return 1; }
  void JoinPart(TDigrex& part, uint64_t partBytes) override;

 private:
  uint32_t Value = 0;
  mutable std::array<unsigned char, 4> Bytes_{};  // Value, big-endian, as written
};

// A digester over one library core: the core digests, the type's record decides the
// digest's size and text.
template <class Core, THashType Type>
class TCoreDigrex : public TDigrex {
 public:
  QString DigestText() const override { return DigestBytesToText(Type, Digest_.data()); }
  const unsigned char* DigestBytes() const override { return Digest_.data(); }
  void Init() override { Core_.Start(); }
  void Update(const void* data, uint32_t count) override { Core_.Feed(data, count); }
  void Final() override { Core_.Finish(Digest_.data()); }

 protected:
  template <class... Args>
  explicit TCoreDigrex(Args&&... coreArgs) : Core_(std::forward<Args>(coreArgs)...) {}

 private:
  Core Core_;
  std::array<unsigned char, MaxDigestBytes> Digest_{};
};

class TDigrexMD2 final : public TCoreDigrex<TCryptoppCore, htMD2> {
 public:
  TDigrexMD2();
};

class TDigrexMD4 final : public TCoreDigrex<TRHashCore, htMD4> {
 public:
  TDigrexMD4();
};

class TDigrexMD5 final : public TCoreDigrex<TRHashCore, htMD5> {
 public:
  TDigrexMD5();
};

class TDigrexSHA1 final : public TCoreDigrex<TRHashCore, htSHA1> {
 public:
  TDigrexSHA1();
};

class TDigrexSHA256 final : public TCoreDigrex<TRHashCore, htSHA256> {
 public:
  TDigrexSHA256();
};

class TDigrexSHA512 final : public TCoreDigrex<TRHashCore, htSHA512> {
 public:
  TDigrexSHA512();
};

class TDigrexRIPEMD128 final : public TCoreDigrex<TCryptoppCore, htRipeMD128> {
 public:
  TDigrexRIPEMD128();
};

class TDigrexRIPEMD160 final : public TCoreDigrex<TRHashCore, htRipeMD160> {
 public:
  TDigrexRIPEMD160();
};

// SHA-224/384, SHA-3 and BLAKE2 through OpenSSL 3: as fast as librhash, which hands
// SHA-2 to OpenSSL anyway, and up to twice Crypto++'s speed for BLAKE2.
class TDigrexSHA224 final : public TCoreDigrex<TEvpCore, htSHA224> {
 public:
  TDigrexSHA224();
};

class TDigrexSHA384 final : public TCoreDigrex<TEvpCore, htSHA384> {
 public:
  TDigrexSHA384();
};

class TDigrexSHA3_224 final : public TCoreDigrex<TEvpCore, htSHA3_224> {
 public:
  TDigrexSHA3_224();
};

class TDigrexSHA3_256 final : public TCoreDigrex<TEvpCore, htSHA3_256> {
 public:
  TDigrexSHA3_256();
};

class TDigrexSHA3_384 final : public TCoreDigrex<TEvpCore, htSHA3_384> {
 public:
  TDigrexSHA3_384();
};

class TDigrexSHA3_512 final : public TCoreDigrex<TEvpCore, htSHA3_512> {
 public:
  TDigrexSHA3_512();
};

class TDigrexBLAKE2b final : public TCoreDigrex<TEvpCore, htBLAKE2b> {
 public:
  TDigrexBLAKE2b();
};

class TDigrexBLAKE2s final : public TCoreDigrex<TEvpCore, htBLAKE2s> {
 public:
  TDigrexBLAKE2s();
};

class TDigrexBLAKE3 final : public TCoreDigrex<TBlake3Core, htBLAKE3> {};

class TDigrexXXH32 final : public TCoreDigrex<TXxhCore, htXXH32> {
 public:
  TDigrexXXH32();
};

class TDigrexXXH64 final : public TCoreDigrex<TXxhCore, htXXH64> {
 public:
  TDigrexXXH64();
};

class TDigrexXXH3 final : public TCoreDigrex<TXxhCore, htXXH3> {
 public:
  TDigrexXXH3();
};

class TDigrexXXH128 final : public TCoreDigrex<TXxhCore, htXXH128> {
 public:
  TDigrexXXH128();
};

// librhash's CRC-32C runs at twice the speed of Crypto++'s.
class TDigrexCRC32C final : public TCoreDigrex<TRHashCore, htCRC32C> {
 public:
  TDigrexCRC32C();
};
