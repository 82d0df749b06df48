// Known-answer tests of every digester against the published vectors of its
// standard, feeding in different splits, plus the ED2K chunk rule and the factory.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QRegularExpression>
#include <map>
#include <memory>
#include <vector>

#include "engine/Digrex.h"
#include "engine/DigrexStandard.h"
#include "engine/QStringPrinter.h"

namespace {

// Shared inputs for the vectors below; Digits80 is "1234567890" eight times, and MillionA is
// 1,000,000 bytes of 'a'.
const QByteArray Alphabet = "abcdefghijklmnopqrstuvwxyz";
const QByteArray AlphaNumeric = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
const QByteArray Digits80 = QByteArray("1234567890").repeated(8);
const QByteArray Nist448 = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
const QByteArray Nist896 =
    "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu";
const QByteArray MillionA(1000000, 'a');

// One known answer: the type, the exact input bytes, and the digest text compared character for
// character, so letter case counts.
struct TVector {
  THashType Type;
  QByteArray Input;
  const char* Expected;  // in the letter case the digester produces
};

// RFC 1319/1320/1321 test suites, FIPS 180 examples, the RIPEMD authors'
// vectors, and the usual CRC-32 check value.
const std::vector<TVector>& Vectors() {
  // A function-local static builds the table once, at the first call, including the million-byte
  // inputs.
  static const std::vector<TVector> vectors = {
      {htCRC32, "", "00000000"},
      {htCRC32, "123456789", "CBF43926"},
      {htCRC32, "abc", "352441C2"},
      {htCRC32, "digrex10", "0FD0FD94"},  // leading zero digit is kept

      {htMD2, "", "8350e5a3e24c153df2275c9f80692773"},
      {htMD2, "a", "32ec01ec4a6dac72c0ab96fb34c0b5d1"},
      {htMD2, "abc", "da853b0d3f88d99b30283a69e6ded6bb"},
      {htMD2, "message digest", "ab4f496bfb2a530b219ff33031fe06b0"},
      {htMD2, Alphabet, "4e8ddff3650292ab5a4108c3aa47940b"},
      {htMD2, AlphaNumeric, "da33def2a42df13975352846c30338cd"},
      {htMD2, Digits80, "d5976f79d83d3a0dc9806c3c66f3efd8"},

      {htMD4, "", "31d6cfe0d16ae931b73c59d7e0c089c0"},
      {htMD4, "a", "bde52cb31de33e46245e05fbdbd6fb24"},
      {htMD4, "abc", "a448017aaf21d8525fc10ae87aa6729d"},
      {htMD4, "message digest", "d9130a8164549fe818874806e1c7014b"},
      {htMD4, Alphabet, "d79e1c308aa5bbcdeea8ed63df412da9"},
      {htMD4, AlphaNumeric, "043f8582f241db351ce627e153e7f0e4"},
      {htMD4, Digits80, "e33b4ddc9c38f2199c3e7b164fcc0536"},

      {htMD5, "", "d41d8cd98f00b204e9800998ecf8427e"},
      {htMD5, "a", "0cc175b9c0f1b6a831c399e269772661"},
      {htMD5, "abc", "900150983cd24fb0d6963f7d28e17f72"},
      {htMD5, "message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {htMD5, Alphabet, "c3fcd3d76192e4007dfb496cca67e13b"},
      {htMD5, AlphaNumeric, "d174ab98d277d9f5a5611c2c9f419d9f"},
      {htMD5, Digits80, "57edf4a22be3c955ac49da2e2107b67a"},

      {htSHA1, "", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
      {htSHA1, "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {htSHA1, Nist448, "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
      {htSHA1, MillionA, "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},

      {htSHA256, "", "E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855"},
      {htSHA256, "abc", "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD"},
      {htSHA256, Nist448, "248D6A61D20638B8E5C026930C3E6039A33CE45964FF2167F6ECEDD419DB06C1"},
      {htSHA256, MillionA, "CDC76E5C9914FB9281A1C7E284D73E67F1809A48A497200E046D39CCC7112CD0"},

      {htSHA512, "",
       "CF83E1357EEFB8BDF1542850D66D8007D620E4050B5715DC83F4A921D36CE9CE"
       "47D0D13C5D85F2B0FF8318D2877EEC2F63B931BD47417A81A538327AF927DA3E"},
      {htSHA512, "abc",
       "DDAF35A193617ABACC417349AE20413112E6FA4E89A97EA20A9EEEE64B55D39A"
       "2192992A274FC1A836BA3C23A3FEEBBD454D4423643CE80E2A9AC94FA54CA49F"},
      {htSHA512, Nist896,
       "8E959B75DAE313DA8CF4F72814FC143F8F7779C6EB9F7FA17299AEADB6889018"
       "501D289E4900F7E4331B99DEC4B5433AC7D329EEB6DD26545E96E55B874BE909"},
      {htSHA512, MillionA,
       "E718483D0CE769644E2E42C7BC15B4638E1F98B13B2044285632A803AFA973EB"
       "DE0FF244877EA60A4CB0432CE577C31BEB009C5C2C49AA2E4EADB217AD8CC09B"},

      {htRipeMD128, "", "CDF26213A150DC3ECB610F18F6B38B46"},
      {htRipeMD128, "a", "86BE7AFA339D0FC7CFC785E72F578D33"},
      {htRipeMD128, "abc", "C14A12199C66E4BA84636B0F69144C77"},
      {htRipeMD128, "message digest", "9E327B3D6E523062AFC1132D7DF9D1B8"},
      {htRipeMD128, Alphabet, "FD2AA607F71DC8F510714922B371834E"},
      {htRipeMD128, Nist448, "A1AA0689D0FAFA2DDC22E88B49133A06"},
      {htRipeMD128, AlphaNumeric, "D1E959EB179C911FAEA4624C60C5C702"},
      {htRipeMD128, Digits80, "3F45EF194732C2DBB2C4A2C769795FA3"},
      {htRipeMD128, MillionA, "4A7F5723F954EBA1216C9D8F6320431F"},

      {htRipeMD160, "", "9C1185A5C5E9FC54612808977EE8F548B2258D31"},
      {htRipeMD160, "a", "0BDC9D2D256B3EE9DAAE347BE6F4DC835A467FFE"},
      {htRipeMD160, "abc", "8EB208F7E05D987A9B044A8E98C6B087F15A0BFC"},
      {htRipeMD160, "message digest", "5D0689EF49D2FAE572B881B123A85FFA21595F36"},
      {htRipeMD160, Alphabet, "F71C27109C692C1B56BBDCEB5B9D2865B3708DBC"},
      {htRipeMD160, Nist448, "12A053384A9C0C88E405A06C27DCF49ADA62EB2B"},
      {htRipeMD160, AlphaNumeric, "B0E20B6E3116640286ED3A87A5713079B21F5189"},
      {htRipeMD160, Digits80, "9B752E45573D4B39F4DBD3323CAB82BF63326BFB"},
      {htRipeMD160, MillionA, "52783243C1697BDBE16D37F97F68F08325DC1528"},

      // Below one chunk the ED2K digest is the MD4 digest of the input.
      {htED2K, "", "31d6cfe0d16ae931b73c59d7e0c089c0"},
      {htED2K, "abc", "a448017aaf21d8525fc10ae87aa6729d"},

      // FIPS 180-4 and FIPS 202 examples, RFC 7693's, and the check values that the
      // reference tools of BLAKE3, xxHash and CRC-32C print (b3sum, xxhsum, rhash).
      {htSHA224, "", "d14a028c2a3a2bc9476102bb288234c415a2b01f828ea62ac5b3e42f"},
      {htSHA224, "abc", "23097d223405d8228642a477bda255b32aadbce4bda0b3f7e36c9da7"},
      {htSHA384, "",
       "38b060a751ac96384cd9327eb1b1e36a21fdb71114be07434c0cc7bf63f6e1da274edebfe76f65fbd51ad2f14898b95b"},
      {htSHA384, "abc",
       "cb00753f45a35e8bb5a03d699ac65007272c32ab0eded1631a8b605a43ff5bed8086072ba1e7cc2358baeca134c825a7"},
      {htSHA3_224, "", "6b4e03423667dbb73b6e15454f0eb1abd4597f9a1b078e3f5b5a6bc7"},
      {htSHA3_224, "abc", "e642824c3f8cf24ad09234ee7d3c766fc9a3a5168d0c94ad73b46fdf"},
      {htSHA3_256, "", "a7ffc6f8bf1ed76651c14756a061d662f580ff4de43b49fa82d80a4b80f8434a"},
      {htSHA3_256, "abc", "3a985da74fe225b2045c172d6bd390bd855f086e3e9d525b46bfe24511431532"},
      {htSHA3_384, "abc",
       "ec01498288516fc926459f58e2c6ad8df9b473cb0fc08c2596da7cf0e49be4b298d88cea927ac7f539f1edf228376d25"},
      {htSHA3_512, "abc",
       "b751850b1a57168a5693cd924b6b096e08f621827444f70d884f5d0240d2712e10e116e9192af3c91a7ec57647e3934057340b4cf408d5"
       "a56592f8274eec53f0"},
      {htBLAKE2b, "",
       "786a02f742015903c6c6fd852552d272912f4740e15847618a86e217f71f5419d25e1031afee585313896444934eb04b903a685b1448b7"
       "55d56f701afe9be2ce"},
      {htBLAKE2b, "abc",
       "ba80a53f981c4d0d6a2797b69f12f6e94c212f14685ac4b74b12bb6fdbffa2d17d87c5392aab792dc252d5de4533cc9518d38aa8dbf192"
       "5ab92386edd4009923"},
      {htBLAKE2s, "", "69217a3079908094e11121d042354a7c1f55b6482ca1a51e1b250dfd1ed0eef9"},
      {htBLAKE2s, "abc", "508c5e8c327c14e2e1a72ba34eeb452f37458b209ed63a294d999b4c86675982"},
      {htBLAKE3, "", "af1349b9f5f9a1a6a0404dea36dcc9499bcb25c9adc112b7cc9a93cae41f3262"},
      {htBLAKE3, "abc", "6437b3ac38465133ffb63b75273a8db548c558465d79db03fd359c6cd5bd9d85"},
      {htBLAKE3, MillionA, "616f575a1b58d4c9797d4217b9730ae5e6eb319d76edef6549b46f4efe31ff8b"},
      {htXXH32, "", "02cc5d05"},
      {htXXH32, "abc", "32d153ff"},
      {htXXH64, "", "ef46db3751d8e999"},
      {htXXH64, "abc", "44bc2cf5ad770999"},
      {htXXH3, "", "2d06800538d394c2"},
      {htXXH3, "abc", "78af5f94892f3950"},
      {htXXH3, MillionA, "b1fd6fae5285c4eb"},
      {htXXH128, "", "99aa06d3014798d86001c324468d497f"},
      {htXXH128, "abc", "06b05ab6733a618578af5f94892f3950"},
      {htCRC32C, "", "00000000"},
      {htCRC32C, "123456789", "e3069283"},
      {htCRC32C, MillionA, "436fe240"},
  };
  return vectors;
}

// OnePiece uses one Update, Blocks uses 262,144-byte pieces, and ByteByByte uses one call per
// byte.
enum class TSplit { OnePiece, Blocks, ByteByByte };

// Feeds data the way the split says; empty updates are mixed in because
// callers may pass a count of 0 at any point.
QString Digest(TDigrex& digester, const QByteArray& data, TSplit split) {
  // Init comes first on every call, so the same digester can be used for many digests in a row.
  digester.Init();
  const auto* p = data.constData();
  // Counts are passed as uint32_t, and the inputs here stay far below its range.
  const auto size = static_cast<uint32_t>(data.size());
  switch (split) {
    case TSplit::OnePiece:
      digester.Update(p, size);
      break;
    case TSplit::Blocks:
      // The last piece is whatever is left: 3 × 262,144 + 129 bytes gives three full pieces and a
      // fourth of 129 bytes. Each piece is followed by a zero-length update at the same place.
      // Empty input skips the loop, so only Init and Final run.
      for (uint32_t at = 0; at < size; at += 262144) {
        digester.Update(p + at, std::min<uint32_t>(262144, size - at));
        digester.Update(p + at, 0);
      }
      break;
    case TSplit::ByteByByte:
      // A leading zero-length update means even empty input goes through an Update call.
      digester.Update(p, 0);
      for (uint32_t at = 0; at < size; ++at) digester.Update(p + at, 1);
      break;
  }
  // DigestText is read only after Final.
  digester.Final();
  return digester.DigestText();
}

QString DigestOf(THashType type, const QByteArray& data, TSplit split = TSplit::OnePiece) {
  auto digester = TDigrex::CreateByType(type);
  return Digest(*digester, data, split);
}

// A fixed seed gives the same bytes on every run, so results stay repeatable. Each step is x = x ×
// 1664525 + 1013904223 modulo 2^32, and each byte takes the top 8 bits of x.
QByteArray PseudoRandom(qsizetype size, uint32_t seed) {
  QByteArray bytes(size, Qt::Uninitialized);
  uint32_t x = seed;
  for (char& b : bytes) {
    x = x * 1664525u + 1013904223u;
    b = static_cast<char>(x >> 24);
  }
  return bytes;
}

}  // namespace

TEST(Digesters, PublishedVectorsInEverySplit) {
  // One object per type serves every vector of that type, so each digest
  // also proves that Init discards the previous one.
  std::map<THashType, std::unique_ptr<TDigrex>> reused;
  for (const TVector& v : Vectors()) {
    // Labels any failure with the type and input length, because many vectors share a type.
    SCOPED_TRACE(QString("%1 of %2 bytes").arg(HashTypeToName(v.Type)).arg(v.Input.size()).toStdString());
    auto& digester = reused[v.Type];
    if (!digester) digester = TDigrex::CreateByType(v.Type);
    EXPECT_EQ(Digest(*digester, v.Input, TSplit::OnePiece), v.Expected);
    EXPECT_EQ(Digest(*digester, v.Input, TSplit::Blocks), v.Expected);
    // Byte-by-byte feeding is kept to inputs of at most 1,000 bytes, so the million-byte inputs
    // are not fed one call per byte.
    if (v.Input.size() <= 1000) {
      EXPECT_EQ(Digest(*digester, v.Input, TSplit::ByteByByte), v.Expected);
    }
  }
}

TEST(Digesters, SplitsAgreeOnUnalignedData) {
  // Sizes just off the algorithms' 16/64/128-byte blocks and off 262,144.
  const QByteArray small = PseudoRandom(1000, 7);
  // 3 × 262,144 + 129 = 786,561 bytes, which leaves 129 bytes past the last full piece of the
  // Blocks split.
  const QByteArray large = PseudoRandom(3 * 262144 + 129, 11);
  for (THashType t : EveryKnownHashType()) {
    SCOPED_TRACE(HashTypeToName(t).toStdString());
    const auto type = static_cast<THashType>(t);
    EXPECT_EQ(DigestOf(type, small, TSplit::ByteByByte), DigestOf(type, small));
    EXPECT_EQ(DigestOf(type, large, TSplit::Blocks), DigestOf(type, large));

    auto digester = TDigrex::CreateByType(type);
    digester->Init();
    // One round of these pieces is 262,720 bytes. Two rounds plus the first seven pieces of a
    // third reach 526,017 bytes, so the final 262,143-byte piece is cut to the 260,544 bytes left.
    const uint32_t pieces[] = {1, 63, 64, 65, 127, 128, 129, 262143};
    uint32_t at = 0;
    // i counts pieces and wraps around the array with the modulo, and the loop stops once at
    // reaches the data size.
    for (size_t i = 0; at < uint32_t(large.size()); ++i) {
      const uint32_t n = std::min<uint32_t>(pieces[i % std::size(pieces)], uint32_t(large.size()) - at);
      digester->Update(large.constData() + at, n);
      at += n;
    }
    digester->Final();
    EXPECT_EQ(digester->DigestText(), DigestOf(type, large));
  }
}

TEST(Digesters, TextCaseAndLengthPerType) {
  struct TCase {
    THashType Type;
    // Digits is the number of hex characters, twice the digest's byte length: MD5's 16 bytes give
    // 32.
    int Digits;
    const char* Pattern;
  };
  const TCase cases[] = {
      {htCRC32, 8, "^[0-9A-F]+$"},     {htMD2, 32, "^[0-9a-f]+$"},       {htMD4, 32, "^[0-9a-f]+$"},
      {htMD5, 32, "^[0-9a-f]+$"},      {htSHA1, 40, "^[0-9a-f]+$"},      {htSHA256, 64, "^[0-9A-F]+$"},
      {htSHA512, 128, "^[0-9A-F]+$"},  {htRipeMD128, 32, "^[0-9A-F]+$"}, {htRipeMD160, 40, "^[0-9A-F]+$"},
      {htED2K, 32, "^[0-9a-f]+$"},     {htSHA224, 56, "^[0-9a-f]+$"},    {htSHA384, 96, "^[0-9a-f]+$"},
      {htSHA3_224, 56, "^[0-9a-f]+$"}, {htSHA3_256, 64, "^[0-9a-f]+$"},  {htSHA3_384, 96, "^[0-9a-f]+$"},
      {htSHA3_512, 128, "^[0-9a-f]+$"}, {htBLAKE2b, 128, "^[0-9a-f]+$"}, {htBLAKE2s, 64, "^[0-9a-f]+$"},
      {htBLAKE3, 64, "^[0-9a-f]+$"},   {htXXH32, 8, "^[0-9a-f]+$"},      {htXXH64, 16, "^[0-9a-f]+$"},
      {htXXH3, 16, "^[0-9a-f]+$"},     {htXXH128, 32, "^[0-9a-f]+$"},    {htCRC32C, 8, "^[0-9a-f]+$"},
  };
  // Random data makes letters in every digest near-certain.
  const QByteArray data = PseudoRandom(5000, 3);
  for (const TCase& c : cases) {
    SCOPED_TRACE(HashTypeToName(c.Type).toStdString());
    const QString text = DigestOf(c.Type, data);
    EXPECT_EQ(text.size(), c.Digits);
    EXPECT_TRUE(QRegularExpression(c.Pattern).match(text).hasMatch()) << text.toStdString();
    // Requires at least one letter, so a digest of digits only cannot meet the case pattern by
    // having no letters at all.
    EXPECT_TRUE(text.contains(QRegularExpression("[A-Fa-f]")));
  }
}

TEST(Digesters, UpdateStringFeedsRawBytes) {
  for (THashType t : EveryKnownHashType()) {
    SCOPED_TRACE(HashTypeToName(t).toStdString());
    auto digester = TDigrex::CreateByType(t);
    digester->Init();
    // An empty UpdateString must leave the digest equal to the digest of no input.
    digester->UpdateString(QByteArray());
    digester->Final();
    EXPECT_EQ(digester->DigestText(), DigestOf(static_cast<THashType>(t), QByteArray()));

    // Bytes outside ASCII and a NUL go in unchanged.
    const QByteArray text("\xC3\xA9t\xE9\0x", 6);
    digester->Init();
    digester->UpdateString(text);
    digester->Final();
    EXPECT_EQ(digester->DigestText(), DigestOf(static_cast<THashType>(t), text));
  }
}

TEST(Digesters, FactorySetsTypeAndRejectsOthers) {
  // Only the factory sets HashType; an MD5 digester built directly keeps htNone.
  for (THashType t : EveryKnownHashType()) EXPECT_EQ(TDigrex::CreateByType(t)->HashType, t);
  EXPECT_EQ(TDigrexMD5().HashType, htNone);

  // Rejected are htNone, HashTypeCount (one past the last type) and -1. The number goes into the
  // message exactly as it was passed.
  const std::pair<int, const char*> rejected[] = {{htNone, "Not supported hash type: 0"},
                                                  {HashTypeCount, "Not supported hash type: 25"},
                                                  {-1, "Not supported hash type: -1"}};
  for (const auto& [type, message] : rejected) {
    try {
      // Reaching ADD_FAILURE means no exception was thrown. An exception of any other type leaves
      // the test uncaught.
      TDigrex::CreateByType(type);
      ADD_FAILURE() << "type " << type << " was accepted";
    } catch (const EDigrexError& e) {
      EXPECT_EQ(e.Message(), message);
      EXPECT_EQ(e.KindName(), "EDigrexError");
    }
  }
}

// ED2K: expected values are built from the MD4 digester per the chunk rule.
class ED2K : public ::testing::Test {
 protected:
  // 9,728,000 bytes is not a multiple of 262,144: 37 blocks make 9,699,328 bytes, so the 38th
  // block of the Blocks split crosses the chunk boundary, 28,672 bytes into it.
  static constexpr qsizetype Chunk = 9728000;

  // The suite's 19,456,000 random bytes are made once and shared by every ED2K test; each test
  // takes its prefix with left().
  static void SetUpTestSuite() { Data = new QByteArray(PseudoRandom(2 * Chunk, 5)); }
  static void TearDownTestSuite() {
    delete Data;
    Data = nullptr;
  }

  static QByteArray Md4Bytes(const QByteArray& data) {
    // Decodes the hex text into the raw 16 bytes, which is what gets concatenated and hashed
    // again.
    return QByteArray::fromHex(DigestOf(htMD4, data).toLatin1());
  }
  static QString Md4Text(const QByteArray& data) { return DigestOf(htMD4, data); }

  // At most one chunk gives the plain MD4 of the data. Beyond that, the MD4 digest of each chunk
  // is taken, the last chunk possibly shorter, and their raw digests are concatenated and hashed
  // by MD4 again. Chunk + 1 bytes gives two digests, 32 bytes, then MD4 of those; 2 × Chunk gives
  // exactly two, with no empty third.
  static QString Expected(const QByteArray& data) {
    if (data.size() <= Chunk) return Md4Text(data);
    QByteArray chunkDigests;
    for (qsizetype at = 0; at < data.size(); at += Chunk) chunkDigests += Md4Bytes(data.mid(at, Chunk));
    return Md4Text(chunkDigests);
  }

  static QByteArray* Data;
};
QByteArray* ED2K::Data = nullptr;

TEST_F(ED2K, ChunkBoundaries) {
  // Sizes on both sides of one and two chunks, plus 0 and 1, where the plain MD4 rule applies.
  const qsizetype sizes[] = {0, 1, Chunk - 1, Chunk, Chunk + 1, 2 * Chunk};
  for (qsizetype size : sizes) {
    SCOPED_TRACE(size);
    const QByteArray data = Data->left(size);
    const QString expected = Expected(data);
    EXPECT_EQ(DigestOf(htED2K, data, TSplit::OnePiece), expected);
    EXPECT_EQ(DigestOf(htED2K, data, TSplit::Blocks), expected);
  }
}

TEST_F(ED2K, BoundaryChunkGetsNoEmptyTrailingDigest) {
  const QByteArray one = Data->left(Chunk);
  // The plain MD4 of the chunk is the expected value, not the form that appends the digest of an
  // empty chunk.
  const QString withEmptyChunk = Md4Text(Md4Bytes(one) + Md4Bytes(QByteArray()));
  EXPECT_NE(DigestOf(htED2K, one, TSplit::Blocks), withEmptyChunk);
  EXPECT_EQ(DigestOf(htED2K, one, TSplit::Blocks), Md4Text(one));

  const QByteArray two = Data->left(2 * Chunk);
  // Two full chunks also get no empty third digest.
  EXPECT_NE(DigestOf(htED2K, two), Md4Text(Md4Bytes(one) + Md4Bytes(Data->mid(Chunk, Chunk)) + Md4Bytes({})));
}

// rhash and eMule add an empty last chunk on a boundary; that form comes from the same read.
TEST_F(ED2K, OtherFormHasTheEmptyLastChunkOnBoundariesOnly) {
  // The raw digest of empty input, appended in the other form.
  const QByteArray empty = Md4Bytes(QByteArray());
  const struct {
    qsizetype Size;
    QString Other;
  } cases[] = {
      {0, {}},
      {1, {}},
      {Chunk - 1, {}},
      {Chunk, Md4Text(Md4Bytes(Data->left(Chunk)) + empty)},
      {Chunk + 1, {}},
      {2 * Chunk, Md4Text(Md4Bytes(Data->left(Chunk)) + Md4Bytes(Data->mid(Chunk, Chunk)) + empty)},
  };
  // One digester serves every size, so OtherFormText must reflect only the digest just finished:
  // it is empty below one chunk and between boundaries, and is set only at exact multiples of
  // Chunk.
  auto digester = TDigrex::CreateByType(htED2K);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Size);
    const QByteArray data = Data->left(c.Size);
    EXPECT_EQ(Digest(*digester, data, TSplit::Blocks), Expected(data)) << "the program's own form stays";
    EXPECT_EQ(digester->OtherFormText(), c.Other);
  }
  EXPECT_EQ(digester->OtherFormName(), QStringLiteral("empty last chunk"));
  // A digester with no other form gives empty text.
  EXPECT_TRUE(TDigrex::CreateByType(htMD4)->OtherFormText().isEmpty());
}

TEST_F(ED2K, InitForgetsEarlierChunks) {
  auto digester = TDigrex::CreateByType(htED2K);
  // Leaves one full chunk and a one-byte second chunk behind.
  Digest(*digester, Data->left(Chunk + 1), TSplit::Blocks);
  // An unfinished digest left mid-chunk must not leak into the next one either.
  digester->Init();
  digester->Update(Data->constData(), 1000);
  // Digest calls Init again, so neither the 1,000 bytes nor the earlier chunks may change the
  // result for "abc" from its plain MD4.
  EXPECT_EQ(Digest(*digester, "abc", TSplit::ByteByByte), Md4Text("abc"));
}
