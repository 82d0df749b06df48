/*
 * Checks the hash-type table and the helpers built on it: names and aliases for the ten settings
 * types and the extra types, comma-separated name lists, digest text helpers, and that each table
 * record agrees with the digester its factory makes. Type sets are bit masks with bit t for type
 * t. htNone is bit 0; the range helpers never visit it and CountHashTypes does not count it, but a
 * set read from names can still carry it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/Digrex.h"
#include "engine/HashTypes.h"

// Lookup by name is case-sensitive: "ripemd160" gives htNone. 0x7FE is bits 1 to 10, the ten
// types, with bit 0 left to htNone.
TEST(HashTypes, NamesRoundTrip) {
  EXPECT_EQ(HashTypeToName(htNone), "");
  EXPECT_EQ(HashTypeFromName(""), htNone);
  EXPECT_EQ(HashTypeFromName("ripemd160"), htNone);
  EXPECT_EQ(HashTypeFromName("RipeMD160"), htRipeMD160);
  EXPECT_EQ(HashTypesToNames(AllHashTypes()), "CRC32,MD2,MD4,MD5,SHA1,SHA256,SHA512,RipeMD128,RipeMD160,ED2K");
  EXPECT_EQ(AllHashTypes(), 0x7FEu);
}

// Empty pieces are skipped, but " MD5" keeps its blank, fails to match and adds the htNone bit,
// which CountHashTypes ignores. Names come out in type order, whatever order the bits were joined
// in.
TEST(HashTypes, NameListsAreSplitWithoutTrimming) {
  EXPECT_EQ(HashTypesFromNames("CRC32,,MD5,"), HashTypeBit(htCRC32) | HashTypeBit(htMD5));
  const THashTypes withBlank = HashTypesFromNames("CRC32, MD5");
  EXPECT_EQ(withBlank, HashTypeBit(htCRC32) | HashTypeBit(htNone));
  EXPECT_EQ(CountHashTypes(withBlank), 1);
  EXPECT_EQ(HashTypesFromNames(""), 0u);
  EXPECT_EQ(HashTypesToNames(HashTypeBit(htSHA1) | HashTypeBit(htCRC32) | HashTypeBit(htMD5)), "CRC32,MD5,SHA1");
}

// Each byte gives two upper-case hex digits, so 0x0A becomes "0A". SameDigest ignores case but not
// a trailing blank. ApplyDigestCase changes letters only.
TEST(HashTypes, DigestText) {
  const unsigned char bytes[] = {0x0A, 0xFF};
  EXPECT_EQ(BytesToHexText(bytes, 2), "0AFF");
  EXPECT_EQ(BytesToHexText(bytes, 0), "");
  EXPECT_TRUE(SameDigest("abc", "ABC"));
  EXPECT_FALSE(SameDigest("abc", "abc "));
  EXPECT_EQ(ApplyDigestCase("aBc-1", true), "ABC-1");
  EXPECT_EQ(ApplyDigestCase("aBc-1", false), "abc-1");
}

// The table is the one place a type's facts live: each record's factory must make a
// digester whose digest has the recorded size and letter case.
TEST(HashTypes, TableRecordsAgreeWithTheirDigesters) {
  // Only known types count towards the bound, so MaxDigestBytes is the largest digest of the
  // twenty-four.
  int largest = 0;
  for (THashType t : EveryKnownHashType()) largest = std::max(largest, HashTypeInfo(t).DigestBytes);
  EXPECT_EQ(MaxDigestBytes, largest);  // the buffers' bound follows the table
  for (THashType t : EveryKnownHashType()) {
    const THashTypeInfo& info = HashTypeInfo(t);
    SCOPED_TRACE(info.Name);
    EXPECT_EQ(info.Type, t);
    ASSERT_NE(info.Create, nullptr);
    auto digester = info.Create();
    digester->Init();
    digester->Update("abc", 3);
    digester->Final();
    const QString text = digester->DigestText();
    // Two characters per byte: SHA1's 20 bytes give 40.
    EXPECT_EQ(text.size(), 2 * info.DigestBytes);
    // Holds only when the digester already writes in the recorded case.
    EXPECT_EQ(text, ApplyDigestCase(text, info.UpperCase));
    EXPECT_GT(info.Rate, 0);
    EXPECT_FALSE(HashTypeLabel(t).isEmpty());
  }
  EXPECT_EQ(HashTypeInfo(htNone).Create, nullptr);
}

TEST(HashTypes, RangeVisitsTheTypesOfASetInOrder) {
  std::vector<THashType> seen;
  // The bits are joined out of order, and the range still yields them in ascending type order.
  for (THashType t : HashTypesIn(HashTypeBit(htED2K) | HashTypeBit(htCRC32) | HashTypeBit(htSHA1))) seen.push_back(t);
  EXPECT_EQ(seen, (std::vector<THashType>{htCRC32, htSHA1, htED2K}));
  int count = 0;
  for ([[maybe_unused]] THashType t : HashTypesIn(0)) ++count;
  EXPECT_EQ(count, 0);
  // htNone and bits beyond the last type are not types of the table.
  for ([[maybe_unused]] THashType t : HashTypesIn(HashTypeBit(htNone) | (1u << 30))) ++count;
  EXPECT_EQ(count, 0);
  for ([[maybe_unused]] THashType t : EveryHashType()) ++count;
  EXPECT_EQ(count, 10);
}

TEST(HashTypes, LabelsAliasesAndSuffixes) {
  EXPECT_EQ(HashTypeLabel(htRipeMD128), "RMD128");
  EXPECT_EQ(HashTypeLabel(htMD5), "MD5");
  EXPECT_TRUE(HashTypeAliases(htSHA256).contains("SHA2256"));
  EXPECT_EQ(HashTypeSuffixes(htCRC32), QStringList{"crc32"});  // ".sfv" is a list form's name, not a type's
  EXPECT_EQ(HashTypeSuffixes(htBLAKE3), (QStringList{"b3", "blake3"}));
  EXPECT_TRUE(HashTypeSuffixes(htMD5).contains("md5"));
  EXPECT_TRUE(HashTypeSuffixes(htRipeMD160).isEmpty());
  // A number past the table gives an empty label rather than failing.
  EXPECT_TRUE(HashTypeLabel(99).isEmpty());
}

// The ten keep the settings file's names and bits; the types after them are offered
// besides and never enter a set read from the settings.
TEST(HashTypes, TheTenAndTheExtraTypes) {
  // 0x1FFFFFE is bits 1 to 24: the ten types plus fourteen extra.
  EXPECT_EQ(KnownHashTypes(), 0x1FFFFFEu);
  EXPECT_EQ(ExtraHashTypes(), KnownHashTypes() & ~AllHashTypes());
  EXPECT_EQ(HashTypesToNames(ExtraHashTypes()),
            "SHA224,SHA384,SHA3-224,SHA3-256,SHA3-384,SHA3-512,BLAKE2b,BLAKE2s,BLAKE3,XXH32,XXH64,XXH3,XXH128,CRC32C");
  EXPECT_EQ(CountHashTypes(KnownHashTypes()), 24);
  for (THashType t : HashTypesIn(ExtraHashTypes())) {
    SCOPED_TRACE(HashTypeToName(t).toStdString());
    // Extra names resolve only through KnownHashTypeFromName, and only with their exact case. The
    // settings lookup used by HashTypesFromNames turns them into the htNone bit.
    EXPECT_EQ(KnownHashTypeFromName(HashTypeToName(t)), t);
    EXPECT_EQ(HashTypeFromName(HashTypeToName(t)), htNone);
  }
  EXPECT_EQ(KnownHashTypeFromName("RipeMD160"), htRipeMD160);
  EXPECT_EQ(KnownHashTypeFromName("sha3-256"), htNone);
  EXPECT_EQ(HashTypesFromNames("CRC32,SHA3-256"), HashTypeBit(htCRC32) | HashTypeBit(htNone));
}

// Case and aliases are both accepted, but "b3" is only a file suffix and bare "sha3" names no
// type, so both give htNone.
TEST(HashTypes, AnyNameInAnyCaseOrAlias) {
  const std::pair<const char*, THashType> cases[] = {
      {"md5", htMD5},           {"RIPEMD160", htRipeMD160}, {"sha2-256", htSHA256},   {"sha224", htSHA224},
      {"SHA-384", htSHA384},    {"sha3_256", htSHA3_256},   {"Sha3-512", htSHA3_512}, {"blake2b", htBLAKE2b},
      {"blake2b512", htBLAKE2b}, {"BLAKE2b-512", htBLAKE2b}, {"blake2s256", htBLAKE2s}, {"b3", htNone},
      {"blake3", htBLAKE3},     {"xxh32", htXXH32},         {"xxh64", htXXH64},       {"XXH3", htXXH3},
      {"xxh3_64", htXXH3},      {"xxh128", htXXH128},       {"xxh3_128", htXXH128},   {"crc32c", htCRC32C},
      {"CRC32", htCRC32},       {"sha3", htNone},           {"", htNone},             {"-", htNone},
  };
  for (const auto& [name, type] : cases) EXPECT_EQ(HashTypeFromAnyName(name), type) << name;
}
