// Throughput of the digest engine over 256 KiB blocks held in memory, the
// block size the hashing thread reads. "Digester/<type>" (every type of the table),
// "DigrexList/All" (the ten) and "DigrexList/Known" (every type) measure the program's
// own objects; "Library/<type>/<library>" measures each
// library that offers the algorithm, called directly, to back the choice of
// library per digester.
// The low-level MD4 calls are deprecated in OpenSSL 3 and EVP offers MD4
// only through the legacy provider; measured here for comparison only.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <rhash.h>
#include <zlib.h>

// Must be defined before the Crypto++ headers below, or their Weak namespace, which holds MD2, MD4
// and MD5, is not declared.
#define CRYPTOPP_ENABLE_NAMESPACE_WEAK 1
#include <cryptopp/blake2.h>
#include <cryptopp/crc.h>
#include <cryptopp/md2.h>
#include <cryptopp/md4.h>
#include <cryptopp/md5.h>
#include <cryptopp/ripemd.h>
#include <cryptopp/sha.h>
#include <cryptopp/sha3.h>

#include <openssl/md4.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/DigrexList.h"
#include "engine/HashList.h"

namespace {

// 256 × 1024 bytes. Each timed iteration feeds exactly this many bytes, so SetBytesProcessed
// multiplies the iteration count by it.
constexpr size_t BlockSize = 262144;

// Built on the first call and then shared by every benchmark, so all of them hash the same bytes.
// A fixed seed and xorshift steps make the block identical from run to run. The callers fetch it
// before their timing loop, so building it is never timed.
const std::vector<unsigned char>& Block() {
  static const std::vector<unsigned char> block = [] {
    std::vector<unsigned char> bytes(BlockSize);
    uint32_t x = 2463534242u;
    for (auto& b : bytes) {
      x ^= x << 13;
      x ^= x >> 17;
      x ^= x << 5;
      b = static_cast<unsigned char>(x);
    }
    return bytes;
  }();
  return block;
}

// One library's incremental interface reduced to feed and finish.
class TCandidate {
 public:
  // Virtual so that destroying a candidate through std::unique_ptr<TCandidate> runs the derived
  // destructor, which frees the library context.
  virtual ~TCandidate() = default;
  virtual void Feed(const void* data, size_t count) = 0;
  virtual void Finish(unsigned char* digest) = 0;
};

// Value_ starts at 0, the starting value zlib's crc32 expects. Finish writes only the low byte,
// because RunCandidate just hands the digest to DoNotOptimize.
class TZlibCandidate final : public TCandidate {
 public:
  void Feed(const void* data, size_t count) override {
    Value_ = crc32_z(Value_, static_cast<const Bytef*>(data), count);
  }
  void Finish(unsigned char* digest) override { digest[0] = static_cast<unsigned char>(Value_); }

 private:
  uLong Value_ = 0;
};

class TCryptoppCandidate final : public TCandidate {
 public:
  // Takes ownership of the Crypto++ hash object; any HashTransformation fits, so one class serves
  // every Crypto++ algorithm in the table.
  explicit TCryptoppCandidate(std::unique_ptr<CryptoPP::HashTransformation> hash) : Hash_(std::move(hash)) {}
  void Feed(const void* data, size_t count) override {
    Hash_->Update(static_cast<const CryptoPP::byte*>(data), count);
  }
  void Finish(unsigned char* digest) override { Hash_->Final(digest); }

 private:
  std::unique_ptr<CryptoPP::HashTransformation> Hash_;
};

class TRHashCandidate final : public TCandidate {
 public:
  // rhash_library_init runs once per process, through a function-local static, before the first
  // context is made. Every later candidate skips it.
  explicit TRHashCandidate(unsigned id) {
    static const bool ready = [] {
      rhash_library_init();
      return true;
    }();
    (void)ready;
    Context_ = rhash_init(id);
  }
  // Each candidate owns its own context, made in the constructor, so it is released here.
  ~TRHashCandidate() override { rhash_free(Context_); }
  void Feed(const void* data, size_t count) override { rhash_update(Context_, data, count); }
  void Finish(unsigned char* digest) override { rhash_final(Context_, digest); }

 private:
  rhash Context_;
};

class TEvpCandidate final : public TCandidate {
 public:
  // Fetches from the default library context with no property query. If the loaded providers lack
  // the algorithm, the throw reaches RunCandidate, which skips that benchmark with the message
  // instead of aborting the run.
  explicit TEvpCandidate(const char* name) : Md_(EVP_MD_fetch(nullptr, name, nullptr)), Context_(EVP_MD_CTX_new()) {
    if (!Md_ || !Context_ || !EVP_DigestInit_ex(Context_, Md_, nullptr))
      throw std::runtime_error(std::string("OpenSSL has no ") + name);
  }
  // Frees the context before the fetched digest that it was initialised with.
  ~TEvpCandidate() override {
    EVP_MD_CTX_free(Context_);
    EVP_MD_free(Md_);
  }
  void Feed(const void* data, size_t count) override { EVP_DigestUpdate(Context_, data, count); }
  void Finish(unsigned char* digest) override { EVP_DigestFinal_ex(Context_, digest, nullptr); }

 private:
  EVP_MD* Md_;
  EVP_MD_CTX* Context_;
};

class TOpenSSLMD4Candidate final : public TCandidate {
 public:
  // Initialised at construction, like the other candidates, so the timing loop can call Feed at
  // once.
  TOpenSSLMD4Candidate() { MD4_Init(&Context_); }
  void Feed(const void* data, size_t count) override { MD4_Update(&Context_, data, count); }
  void Finish(unsigned char* digest) override { MD4_Final(digest, &Context_); }

 private:
  MD4_CTX Context_{};
};

using TCandidateFactory = std::function<std::unique_ptr<TCandidate>()>;

// The candidate is built, and its exception handled, before timing starts. Only the Feed calls are
// timed; Finish runs once afterwards. The 64-byte buffer fits the largest digests in the table
// (SHA-512, BLAKE2b). Example: 1,000 iterations report 1,000 × 262,144 = 262,144,000 bytes.
void RunCandidate(benchmark::State& state, const TCandidateFactory& make) {
  const auto& block = Block();
  std::unique_ptr<TCandidate> candidate;
  try {
    candidate = make();
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  for (auto _ : state) candidate->Feed(block.data(), block.size());
  unsigned char digest[64];
  candidate->Finish(digest);
  benchmark::DoNotOptimize(digest);
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(block.size()));
}

// Measures the program's own digester for one type. Init comes before the loop and Final after it,
// so only Update is timed. Passing DigestText to DoNotOptimize keeps the result in use.
void RunDigester(benchmark::State& state, int type) {
  const auto& block = Block();
  auto digester = TDigrex::CreateByType(type);
  digester->Init();
  for (auto _ : state) digester->Update(block.data(), uint32_t(block.size()));
  digester->Final();
  benchmark::DoNotOptimize(digester->DigestText());
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(block.size()));
}

// Runs the whole list of types over each block at once, so its throughput can be set against the
// sum of the single Digester runs.
void RunList(benchmark::State& state, THashTypes types) {
  const auto& block = Block();
  TDigrexList list;
  list.Init(types);
  for (auto _ : state) list.Update(block.data(), uint32_t(block.size()));
  list.Final();
  THashList results;
  list.GetResults(results);
  benchmark::DoNotOptimize(results.Types);
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(block.size()));
}

// Returns a factory rather than an object, so each benchmark builds its own fresh candidate only
// when it actually runs.
template <class Hash>
TCandidateFactory Cryptopp() {
  return [] { return std::make_unique<TCryptoppCandidate>(std::make_unique<Hash>()); };
}
TCandidateFactory RHash(unsigned id) {
  return [id] { return std::make_unique<TRHashCandidate>(id); };
}
// Captures only the pointer. The table passes string literals, which live for the whole program.
TCandidateFactory Evp(const char* name) {
  return [name] { return std::make_unique<TEvpCandidate>(name); };
}

// Registration needs each type's name at run time, so it is done here rather than with BENCHMARK
// macros.
void RegisterAll() {
  for (THashType t : EveryKnownHashType())
    benchmark::RegisterBenchmark(("Digester/" + HashTypeToName(t).toStdString()).c_str(), RunDigester, t)
        ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("DigrexList/All", RunList, AllHashTypes())->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("DigrexList/Known", RunList, KnownHashTypes())->Unit(benchmark::kMillisecond);

  // Each name reads "<algorithm>/<library>" and is registered as "Library/" followed by that name.
  // A library that cannot provide an algorithm shows up as a skipped entry.
  const std::vector<std::pair<std::string, TCandidateFactory>> candidates = {
      {"CRC32/zlib", [] { return std::make_unique<TZlibCandidate>(); }},
      {"CRC32/cryptopp", Cryptopp<CryptoPP::CRC32>()},
      {"CRC32/rhash", RHash(RHASH_CRC32)},
      {"MD2/cryptopp", Cryptopp<CryptoPP::Weak::MD2>()},
      {"MD2/openssl", Evp("MD2")},
      {"MD4/openssl-lowlevel", [] { return std::make_unique<TOpenSSLMD4Candidate>(); }},
      {"MD4/cryptopp", Cryptopp<CryptoPP::Weak::MD4>()},
      {"MD4/rhash", RHash(RHASH_MD4)},
      {"MD5/openssl", Evp("MD5")},
      {"MD5/cryptopp", Cryptopp<CryptoPP::Weak::MD5>()},
      {"MD5/rhash", RHash(RHASH_MD5)},
      {"SHA1/openssl", Evp("SHA1")},
      {"SHA1/cryptopp", Cryptopp<CryptoPP::SHA1>()},
      {"SHA1/rhash", RHash(RHASH_SHA1)},
      {"SHA256/openssl", Evp("SHA256")},
      {"SHA256/cryptopp", Cryptopp<CryptoPP::SHA256>()},
      {"SHA256/rhash", RHash(RHASH_SHA256)},
      {"SHA512/openssl", Evp("SHA512")},
      {"SHA512/cryptopp", Cryptopp<CryptoPP::SHA512>()},
      {"SHA512/rhash", RHash(RHASH_SHA512)},
      {"RipeMD128/cryptopp", Cryptopp<CryptoPP::RIPEMD128>()},
      {"RipeMD160/openssl", Evp("RIPEMD160")},
      {"RipeMD160/cryptopp", Cryptopp<CryptoPP::RIPEMD160>()},
      {"RipeMD160/rhash", RHash(RHASH_RIPEMD160)},
      {"SHA224/openssl", Evp("SHA224")},
      {"SHA224/cryptopp", Cryptopp<CryptoPP::SHA224>()},
      {"SHA224/rhash", RHash(RHASH_SHA224)},
      {"SHA384/openssl", Evp("SHA384")},
      {"SHA384/cryptopp", Cryptopp<CryptoPP::SHA384>()},
      {"SHA384/rhash", RHash(RHASH_SHA384)},
      {"SHA3-256/openssl", Evp("SHA3-256")},
      {"SHA3-256/cryptopp", Cryptopp<CryptoPP::SHA3_256>()},
      {"SHA3-256/rhash", RHash(RHASH_SHA3_256)},
      {"SHA3-512/openssl", Evp("SHA3-512")},
      {"SHA3-512/cryptopp", Cryptopp<CryptoPP::SHA3_512>()},
      {"SHA3-512/rhash", RHash(RHASH_SHA3_512)},
      {"BLAKE2b/openssl", Evp("BLAKE2B-512")},
      {"BLAKE2b/cryptopp", Cryptopp<CryptoPP::BLAKE2b>()},
      {"BLAKE2b/rhash", RHash(RHASH_BLAKE2B)},
      {"BLAKE2s/openssl", Evp("BLAKE2S-256")},
      {"BLAKE2s/cryptopp", Cryptopp<CryptoPP::BLAKE2s>()},
      {"BLAKE2s/rhash", RHash(RHASH_BLAKE2S)},
      {"CRC32C/cryptopp", Cryptopp<CryptoPP::CRC32C>()},
      {"CRC32C/rhash", RHash(RHASH_CRC32C)},
  };
  // The factory is copied into each registration and called once, when that benchmark runs.
  for (const auto& [name, make] : candidates)
    benchmark::RegisterBenchmark(("Library/" + name).c_str(), RunCandidate, make)->Unit(benchmark::kMillisecond);
}

}  // namespace

// Registration must come before Initialize so that the library's filter flags apply to these
// benchmarks. Leftover unknown arguments end the program with status 1 before anything runs.
int main(int argc, char** argv) {
  RegisterAll();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
