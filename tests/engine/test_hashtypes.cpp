#include <gtest/gtest.h>

#include <vector>

#include "engine/Digrex.h"
#include "engine/HashTypes.h"

TEST(HashTypes, NamesRoundTrip) {
  EXPECT_EQ(HashTypeToName(htNone), "");
  EXPECT_EQ(HashTypeFromName(""), htNone);
  EXPECT_EQ(HashTypeFromName("ripemd160"), htNone);
  EXPECT_EQ(HashTypeFromName("RipeMD160"), htRipeMD160);
  EXPECT_EQ(HashTypesToNames(AllHashTypes()), "CRC32,MD2,MD4,MD5,SHA1,SHA256,SHA512,RipeMD128,RipeMD160,ED2K");
  EXPECT_EQ(AllHashTypes(), 0x7FEu);
}

TEST(HashTypes, NameListsAreSplitWithoutTrimming) {
  EXPECT_EQ(HashTypesFromNames("CRC32,,MD5,"), HashTypeBit(htCRC32) | HashTypeBit(htMD5));
  const THashTypes withBlank = HashTypesFromNames("CRC32, MD5");
  EXPECT_EQ(withBlank, HashTypeBit(htCRC32) | HashTypeBit(htNone));
  EXPECT_EQ(CountHashTypes(withBlank), 1);
  EXPECT_EQ(HashTypesFromNames(""), 0u);
  EXPECT_EQ(HashTypesToNames(HashTypeBit(htSHA1) | HashTypeBit(htCRC32) | HashTypeBit(htMD5)), "CRC32,MD5,SHA1");
}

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
  for (THashType t : EveryHashType()) {
    const THashTypeInfo& info = HashTypeInfo(t);
    SCOPED_TRACE(info.Name);
    EXPECT_EQ(info.Type, t);
    ASSERT_NE(info.Create, nullptr);
    auto digester = info.Create();
    digester->Init();
    digester->Update("abc", 3);
    digester->Final();
    const QString text = digester->DigestText();
    EXPECT_EQ(text.size(), 2 * info.DigestBytes);
    EXPECT_EQ(text, ApplyDigestCase(text, info.UpperCase));
    EXPECT_GT(info.Rate, 0);
    EXPECT_FALSE(HashTypeLabel(t).isEmpty());
  }
  EXPECT_EQ(HashTypeInfo(htNone).Create, nullptr);
}

TEST(HashTypes, RangeVisitsTheTypesOfASetInOrder) {
  std::vector<THashType> seen;
  for (THashType t : HashTypesIn(HashTypeBit(htED2K) | HashTypeBit(htCRC32) | HashTypeBit(htSHA1))) seen.push_back(t);
  EXPECT_EQ(seen, (std::vector<THashType>{htCRC32, htSHA1, htED2K}));
  int count = 0;
  for ([[maybe_unused]] THashType t : HashTypesIn(0)) ++count;
  EXPECT_EQ(count, 0);
  // htNone and bits beyond the last type are not types of the table.
  for ([[maybe_unused]] THashType t : HashTypesIn(HashTypeBit(htNone) | (1u << 20))) ++count;
  EXPECT_EQ(count, 0);
  for ([[maybe_unused]] THashType t : EveryHashType()) ++count;
  EXPECT_EQ(count, 10);
}

TEST(HashTypes, LabelsAliasesAndSuffixes) {
  EXPECT_EQ(HashTypeLabel(htRipeMD128), "RMD128");
  EXPECT_EQ(HashTypeLabel(htMD5), "MD5");
  EXPECT_TRUE(HashTypeAliases(htSHA256).contains("SHA2256"));
  EXPECT_TRUE(HashTypeSuffixes(htCRC32).contains("sfv"));
  EXPECT_TRUE(HashTypeSuffixes(htMD5).contains("md5"));
  EXPECT_TRUE(HashTypeSuffixes(htRipeMD160).isEmpty());
  EXPECT_TRUE(HashTypeLabel(99).isEmpty());
}
