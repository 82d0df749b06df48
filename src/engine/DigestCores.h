#pragma once
// Owners of the library states behind the digesters. Each object holds its
// own state, so digesters on different threads share nothing.
#include <cstddef>
#include <cstdint>
#include <memory>

struct rhash_context;
struct evp_md_st;
struct evp_md_ctx_st;
namespace CryptoPP {
class HashTransformation;
}

// One librhash context computing one algorithm (an RHASH_* id).
class TRHashCore {
 public:
  explicit TRHashCore(unsigned hashId);
  ~TRHashCore();
  TRHashCore(const TRHashCore&) = delete;
  TRHashCore& operator=(const TRHashCore&) = delete;

  void Start();
  void Feed(const void* data, size_t count);
  // Writes the digest; the context needs Start before it is fed again.
  void Finish(unsigned char* digest);

 private:
  rhash_context* Context_;
};

// One Crypto++ hash object, for the algorithms only Crypto++ offers.
class TCryptoppCore {
 public:
  explicit TCryptoppCore(std::unique_ptr<CryptoPP::HashTransformation> hash);
  ~TCryptoppCore();
  TCryptoppCore(const TCryptoppCore&) = delete;
  TCryptoppCore& operator=(const TCryptoppCore&) = delete;

  void Start();
  void Feed(const void* data, size_t count);
  void Finish(unsigned char* digest);

 private:
  std::unique_ptr<CryptoPP::HashTransformation> Hash_;
};

// One OpenSSL 3 digest, by its OpenSSL name ("SHA3-256", "BLAKE2B-512").
class TEvpCore {
 public:
  explicit TEvpCore(const char* name);
  ~TEvpCore();
  TEvpCore(const TEvpCore&) = delete;
  TEvpCore& operator=(const TEvpCore&) = delete;

  void Start();
  void Feed(const void* data, size_t count);
  void Finish(unsigned char* digest);

 private:
  evp_md_st* Md_;
  evp_md_ctx_st* Context_;
};

// The official BLAKE3 C code, 256-bit output, with its run-time choice of SIMD code.
class TBlake3Core {
 public:
  TBlake3Core();
  ~TBlake3Core();
  TBlake3Core(const TBlake3Core&) = delete;
  TBlake3Core& operator=(const TBlake3Core&) = delete;

  void Start();
  void Feed(const void* data, size_t count);
  void Finish(unsigned char* digest);

 private:
  struct TState;
  std::unique_ptr<TState> State_;
};

// One xxHash state (libxxhash); the digest is written in xxHash's canonical,
// big-endian form, as xxhsum prints it.
enum class TXxhKind { Xxh32, Xxh64, Xxh3, Xxh128 };
class TXxhCore {
 public:
  explicit TXxhCore(TXxhKind kind);
  ~TXxhCore();
  TXxhCore(const TXxhCore&) = delete;
  TXxhCore& operator=(const TXxhCore&) = delete;

  void Start();
  void Feed(const void* data, size_t count);
  void Finish(unsigned char* digest);

 private:
  TXxhKind Kind_;
  void* State_;
};
