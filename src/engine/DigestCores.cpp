/*
 * Five hashing libraries are wrapped behind the same call order: Start resets the state, Feed is
 * called any number of times, and Finish writes the digest into the caller's buffer. Each class
 * owns its library state for its whole life and releases it in its destructor; copying is deleted,
 * so no two objects share a state. A state that cannot be made is reported by throwing:
 * std::bad_alloc, or std::runtime_error for an OpenSSL name with no implementation. The BLAKE3 and
 * xxHash objects call Start in their constructors, while the OpenSSL object needs a Start before
 * its first Feed.
 */
#include "engine/DigestCores.h"

#include <blake3.h>
#include <cryptopp/cryptlib.h>
#include <openssl/evp.h>
#include <rhash.h>
#include <xxhash.h>
#if defined(__x86_64__)
// XXH3 and XXH128 through libxxhash's run-time choice of SSE2, AVX2 or AVX-512 code.
#include <xxh_x86dispatch.h>
#endif

#include <new>
#include <stdexcept>
#include <string>

TRHashCore::TRHashCore(unsigned hashId) {
  // The library fills its tables once per process; a function-local static
  // makes that happen exactly once even when threads race here.
  static const bool libraryReady = [] {
    rhash_library_init();
    return true;
  }();
  (void)libraryReady;
  // A null context from rhash_init is reported as running out of memory.
  Context_ = rhash_init(hashId);
  if (!Context_) throw std::bad_alloc();
}

TRHashCore::~TRHashCore() { rhash_free(Context_); }

void TRHashCore::Start() { rhash_reset(Context_); }

void TRHashCore::Feed(const void* data, size_t count) { rhash_update(Context_, data, count); }

void TRHashCore::Finish(unsigned char* digest) { rhash_final(Context_, digest); }

TCryptoppCore::TCryptoppCore(std::unique_ptr<CryptoPP::HashTransformation> hash) : Hash_(std::move(hash)) {}

TCryptoppCore::~TCryptoppCore() = default;

void TCryptoppCore::Start() { Hash_->Restart(); }

void TCryptoppCore::Feed(const void* data, size_t count) {
  Hash_->Update(static_cast<const CryptoPP::byte*>(data), count);
}

void TCryptoppCore::Finish(unsigned char* digest) { Hash_->Final(digest); }

// Md_ is fetched before Context_ is made, matching the order the members are declared in. Either
// one can come back null, so both are freed on failure; the OpenSSL free functions do nothing for
// null.
TEvpCore::TEvpCore(const char* name) : Md_(EVP_MD_fetch(nullptr, name, nullptr)), Context_(EVP_MD_CTX_new()) {
  if (Md_ == nullptr || Context_ == nullptr) {
    EVP_MD_CTX_free(Context_);
    EVP_MD_free(Md_);
    throw std::runtime_error(std::string("OpenSSL offers no ") + name);
  }
}

TEvpCore::~TEvpCore() {
  EVP_MD_CTX_free(Context_);
  EVP_MD_free(Md_);
}

// This is the only place the fetched digest is bound to the context, which is why Feed must not
// come before the first Start. A failed init is reported as running out of memory.
void TEvpCore::Start() {
  if (EVP_DigestInit_ex2(Context_, Md_, nullptr) != 1) throw std::bad_alloc();
}

void TEvpCore::Feed(const void* data, size_t count) { EVP_DigestUpdate(Context_, data, count); }

// No length is asked for, so the digest buffer must hold the full output size of the algorithm
// fetched.
void TEvpCore::Finish(unsigned char* digest) { EVP_DigestFinal_ex(Context_, digest, nullptr); }

struct TBlake3Core::TState {
  blake3_hasher Hasher;
};

// The blake3_hasher sits in a heap TState, so the header never names the library's type. The
// constructor ends with Start, so a new object can be fed at once.
TBlake3Core::TBlake3Core() : State_(std::make_unique<TState>()) {
  // The library learns the processor's features on its first compression and keeps
  // them in a plain variable; one digest made here, exactly once, sets it before any
  // two threads can both find it unset.
  static const bool featuresKnown = [] {
    blake3_hasher hasher;
    blake3_hasher_init(&hasher);
    unsigned char digest[BLAKE3_OUT_LEN];
    blake3_hasher_finalize(&hasher, digest, sizeof digest);
    return true;
  }();
  (void)featuresKnown;
  Start();
}

TBlake3Core::~TBlake3Core() = default;

void TBlake3Core::Start() { blake3_hasher_init(&State_->Hasher); }

void TBlake3Core::Feed(const void* data, size_t count) { blake3_hasher_update(&State_->Hasher, data, count); }

// BLAKE3_OUT_LEN is 32, so the buffer must hold 32 bytes.
void TBlake3Core::Finish(unsigned char* digest) { blake3_hasher_finalize(&State_->Hasher, digest, BLAKE3_OUT_LEN); }

// XXH3 and XXH128 share one XXH3_state_t, and only Start, Feed and Finish choose between the 64-
// and 128-bit calls. Kind_ is fixed here, so the cast in every later switch matches what was
// created.
TXxhCore::TXxhCore(TXxhKind kind) : Kind_(kind) {
  switch (Kind_) {
    case TXxhKind::Xxh32: State_ = XXH32_createState(); break;
    case TXxhKind::Xxh64: State_ = XXH64_createState(); break;
    case TXxhKind::Xxh3:
    case TXxhKind::Xxh128: State_ = XXH3_createState(); break;
  }
  // A null state from any create call means the allocation failed.
  if (State_ == nullptr) throw std::bad_alloc();
  Start();
}

TXxhCore::~TXxhCore() {
  switch (Kind_) {
    case TXxhKind::Xxh32: XXH32_freeState(static_cast<XXH32_state_t*>(State_)); break;
    case TXxhKind::Xxh64: XXH64_freeState(static_cast<XXH64_state_t*>(State_)); break;
    case TXxhKind::Xxh3:
    case TXxhKind::Xxh128: XXH3_freeState(static_cast<XXH3_state_t*>(State_)); break;
  }
}

void TXxhCore::Start() {
  switch (Kind_) {
    // Both 32- and 64-bit xxHash are seeded with 0.
    case TXxhKind::Xxh32: XXH32_reset(static_cast<XXH32_state_t*>(State_), 0); break;
    case TXxhKind::Xxh64: XXH64_reset(static_cast<XXH64_state_t*>(State_), 0); break;
    case TXxhKind::Xxh3: XXH3_64bits_reset(static_cast<XXH3_state_t*>(State_)); break;
    case TXxhKind::Xxh128: XXH3_128bits_reset(static_cast<XXH3_state_t*>(State_)); break;
  }
}

void TXxhCore::Feed(const void* data, size_t count) {
  switch (Kind_) {
    case TXxhKind::Xxh32: XXH32_update(static_cast<XXH32_state_t*>(State_), data, count); break;
    case TXxhKind::Xxh64: XXH64_update(static_cast<XXH64_state_t*>(State_), data, count); break;
    case TXxhKind::Xxh3: XXH3_64bits_update(static_cast<XXH3_state_t*>(State_), data, count); break;
    case TXxhKind::Xxh128: XXH3_128bits_update(static_cast<XXH3_state_t*>(State_), data, count); break;
  }
}

// The canonical form is big-endian, taking 4 bytes for XXH32, 8 for XXH64 and XXH3, and 16 for
// XXH128. For example, the 64-bit value 0x0102030405060708 is written as the bytes 01 02 03 04 05
// 06 07 08.
void TXxhCore::Finish(unsigned char* digest) {
  switch (Kind_) {
    case TXxhKind::Xxh32:
      XXH32_canonicalFromHash(reinterpret_cast<XXH32_canonical_t*>(digest),
                              XXH32_digest(static_cast<XXH32_state_t*>(State_)));
      break;
    case TXxhKind::Xxh64:
      XXH64_canonicalFromHash(reinterpret_cast<XXH64_canonical_t*>(digest),
                              XXH64_digest(static_cast<XXH64_state_t*>(State_)));
      break;
    // The 64-bit XXH3 result uses XXH64's canonical type, since both results are 64 bits.
    case TXxhKind::Xxh3:
      XXH64_canonicalFromHash(reinterpret_cast<XXH64_canonical_t*>(digest),
                              XXH3_64bits_digest(static_cast<XXH3_state_t*>(State_)));
      break;
    case TXxhKind::Xxh128:
      XXH128_canonicalFromHash(reinterpret_cast<XXH128_canonical_t*>(digest),
                               XXH3_128bits_digest(static_cast<XXH3_state_t*>(State_)));
      break;
  }
}
