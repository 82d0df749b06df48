// Digest lists, hashed-file records and the log's order.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <map>
#include <vector>

#include "engine/Digrex.h"
#include "engine/HashFile.h"
#include "engine/HashList.h"
#include "engine/QStringPrinter.h"

namespace {

// SetHash is called in the given order, so a type named twice keeps its later text, and htNone can
// be stored like any other type.
THashList ListOf(std::initializer_list<std::pair<THashType, QString>> texts) {
  THashList list;
  for (const auto& [type, text] : texts) list.SetHash(type, text);
  return list;
}

}  // namespace

// FirstHash follows type order, not the order of setting: MD2 comes before SHA1 and ED2K, and
// htNone, bit 0, comes before all. An empty text still counts as set.
TEST(HashList, StoresClearsAndReportsFirst) {
  THashList list;
  EXPECT_FALSE(list.HasHash(htMD5));
  EXPECT_EQ(list.FirstHash(), "");

  list.SetHash(htSHA1, "");
  EXPECT_TRUE(list.HasHash(htSHA1));
  EXPECT_EQ(list.GetHash(htSHA1), "");

  list.SetHash(htED2K, "e");
  list.SetHash(htMD2, "m");
  EXPECT_EQ(list.FirstHash(), "m");
  list.SetHash(htNone, "none");
  EXPECT_EQ(list.FirstHash(), "none");

  list.Clear();
  EXPECT_EQ(list.Types, 0u);
  // Clear must empty every slot up to HashTypeCount, not only the types that were set.
  for (int t = 0; t < HashTypeCount; ++t) EXPECT_TRUE(list.GetHash(t).isEmpty()) << t;
  EXPECT_EQ(list.GetHash(htMD2), "");
}

// Digests are kept as bytes where their text allows; every text reads back as set,
// whatever was set before, after or in place of it.
TEST(HashList, EveryTextReadsBackAsSet) {
  // Gives a text of the right length in the type's recorded letter case: two characters per digest
  // byte, so MD5's 16 bytes with fill 'c' give 32 letters.
  const auto digestOf = [](THashType type, char fill) {
    const QString text(2 * HashTypeInfo(type).DigestBytes, QLatin1Char(fill));
    return HashTypeInfo(type).UpperCase ? text.toUpper() : text.toLower();
  };
  // Flips the case of a text with letters. An all-digit text equals its upper form and comes back
  // unchanged.
  const auto otherCase = [](const QString& text) {
    return text == text.toUpper() ? text.toLower() : text.toUpper();
  };
  const THashType md5 = htMD5, crc = htCRC32;
  struct TCase {
    const char* Name;
    std::vector<std::pair<THashType, QString>> Set;  // in this order; a type set again replaces its text
  };
  // Each case starts from all ten set by the loop below and then applies its own list. The first
  // case applies nothing.
  const TCase cases[] = {
      {"all ten as the digesters give them", {}},
      {"the other letter case", {{md5, otherCase(digestOf(md5, 'c'))}, {crc, otherCase(digestOf(crc, 'd'))}}},
      {"too short, too long, not hexadecimal",
       {{md5, QStringLiteral("abc")}, {htSHA1, digestOf(htSHA1, 'a') + QStringLiteral("0")},
        {htSHA256, QString(64, QLatin1Char('g'))}}},
      {"bytes replaced by text and text by bytes, between others",
       {{htSHA512, digestOf(htSHA512, '1')}, {md5, digestOf(md5, 'e')}, {htCRC32, digestOf(htCRC32, '2')},
        {md5, QStringLiteral("x")}, {htSHA512, QStringLiteral("")}, {md5, digestOf(md5, 'f')},
        {htSHA512, digestOf(htSHA512, '3')}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::map<int, QString> expected;
    THashList list;
    // The fill is the digit t % 10, so neighbouring types differ: ED2K, type 10, gets '0'.
    for (THashType t : EveryHashType()) {
      const QString text = digestOf(t, static_cast<char>('0' + t % 10));
      list.SetHash(t, text);
      expected[t] = text;
    }
    // A later entry for the same type replaces both the stored text and the expected one, so only
    // the last setting is checked.
    for (const auto& [type, text] : c.Set) {
      list.SetHash(type, text);
      expected[type] = text;
    }
    for (const auto& [type, text] : expected) EXPECT_EQ(list.GetHash(type), text) << HashTypeToName(type).toStdString();
    // Every override targets a type that is already set, so the set of types stays all ten.
    EXPECT_EQ(list.Types, AllHashTypes());
    // A copy's texts are its own; a move takes them, leaving its source empty.
    THashList copy = list;
    copy.SetHash(htMD4, QStringLiteral("changed"));
    THashList assigned;
    assigned = copy;
    // This is changed after the assignment, so neither assigned nor moved may see it. The loop
    // below checks MD2 in moved against the expected text.
    copy.SetHash(htMD2, QStringLiteral("changed too"));
    THashList moved = std::move(assigned);
    for (const auto& [type, text] : expected) {
      EXPECT_EQ(list.GetHash(type), text) << HashTypeToName(type).toStdString();
      // MD4 in moved carries the copy's "changed" text and is checked after the loop instead.
      if (type != htMD4) {
        EXPECT_EQ(moved.GetHash(type), text) << HashTypeToName(type).toStdString();
      }
    }
    EXPECT_EQ(moved.GetHash(htMD4), QStringLiteral("changed"));
    EXPECT_EQ(assigned.Types, THashTypes(0));  // NOLINT(bugprone-use-after-move): emptied on purpose
    EXPECT_TRUE(assigned.GetHash(htMD4).isEmpty());
  }
}

// Matching ignores case, and the lowest type wins: MD4 and ED2K both hold "abcd" in some case, and
// MD4 is returned. "abc" matches no whole text. htNone also stands for no match, so a text stored
// under htNone cannot be told apart from a miss.
TEST(HashList, FindTypeGivesLowestMatchingType) {
  const THashList list = ListOf({{htMD4, "abcd"}, {htED2K, "ABCD"}, {htSHA1, "ffff"}});
  EXPECT_EQ(list.FindType("AbCd"), htMD4);
  EXPECT_EQ(list.FindType("FFFF"), htSHA1);
  EXPECT_EQ(list.FindType("abc"), htNone);
  EXPECT_EQ(ListOf({{htNone, "abcd"}}).FindType("abcd"), htNone);
}

// CompareWith is true only when the lists share at least one type and every shared type agrees.
// Both lists empty, or no shared type, gives false. htNone is never compared.
TEST(HashList, CompareWith) {
  struct TCase {
    const char* Name;
    THashList A, B;
    bool Same;
    THashTypes Matched, Mismatched;
  };
  const TCase cases[] = {
      {"both empty", {}, {}, false, 0, 0},
      {"nothing in common", ListOf({{htMD5, "x"}}), ListOf({{htSHA1, "y"}}), false, 0, 0},
      {"shared type equal ignoring case", ListOf({{htMD5, "ab"}, {htSHA1, "y"}}), ListOf({{htMD5, "AB"}}), true,
       HashTypeBit(htMD5), 0},
      {"one shared type differs", ListOf({{htMD5, "ab"}, {htSHA1, "y"}}), ListOf({{htMD5, "ab"}, {htSHA1, "z"}}),
       false, HashTypeBit(htMD5), HashTypeBit(htSHA1)},
      {"type 0 is not compared", ListOf({{htNone, "a"}}), ListOf({{htNone, "a"}}), false, 0, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Seeded with 0xFFFF so that a result merged into these values, rather than assigned to them,
    // shows up as a failure.
    THashTypes matched = 0xFFFF, mismatched = 0xFFFF;
    EXPECT_EQ(c.A.CompareWith(c.B, matched, mismatched), c.Same);
    EXPECT_EQ(matched, c.Matched);
    EXPECT_EQ(mismatched, c.Mismatched);
  }
}

// A new record has LogIndex 0 and no hashes. A failed read throws EDigrexError and leaves
// Properties invalid with size 0.
TEST(HashFile, MissingFileFailsAndLeavesPropertiesAlone) {
  THashFile record("/nonexistent/digrex/missing.bin");
  EXPECT_EQ(record.LogIndex, 0);
  EXPECT_EQ(record.Hashes.Types, 0u);
  try {
    record.ReadProperties();
    ADD_FAILURE() << "a missing file was read";
  } catch (const EDigrexError& e) {
    EXPECT_EQ(e.Message(), "Failed to read file properties");
  }
  EXPECT_FALSE(record.Properties.Valid);
  EXPECT_EQ(record.Properties.Size, 0);
}

TEST(HashFile, ReadsPropertiesOfAnExistingFile) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath("sample.bin");
  QFile file(path);
  // The file is written and closed before ReadProperties, so its 1234 bytes are on disk when it is
  // read.
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(QByteArray(1234, 'x'));
  file.close();

  THashFile record(path);
  record.ReadProperties();
  EXPECT_TRUE(record.Properties.Valid);
  EXPECT_EQ(record.Properties.Size, 1234);
}

TEST(HashFileList, PreviousFollowsInsertionOrder) {
  THashFileList log;
  const auto first = std::make_shared<THashFile>("/a");
  const auto second = std::make_shared<THashFile>("/b");
  const auto third = std::make_shared<THashFile>("/c");
  for (const auto& record : {first, second, third}) log.Add(record);
  // This record has the same path as the first one but is a separate object. Previous looks
  // records up by pointer, so it is not found.
  const THashFile stranger("/a");

  EXPECT_EQ(log.Count(), 3);
  EXPECT_EQ(log.RecordAt(1), second.get());
  EXPECT_EQ(log.Previous(third.get()), second.get());
  EXPECT_EQ(log.Previous(second.get()), first.get());
  EXPECT_EQ(log.Previous(first.get()), nullptr);
  EXPECT_EQ(log.Previous(&stranger), nullptr);

  log.Clear();
  EXPECT_EQ(log.Count(), 0);
  EXPECT_EQ(log.Previous(third.get()), nullptr);
}

// Digests handed over as bytes read as the text of those bytes, among texts set otherwise.
TEST(HashList, DigestBytesReadAsTheirText) {
  // Every type reads its own first DigestBytes from this buffer. For example, byte 0 is 0xA5 and
  // byte 1 is 0xA5 ^ 0x25 = 0x80.
  unsigned char bytes[MaxDigestBytes];
  for (int i = 0; i < MaxDigestBytes; ++i) bytes[i] = static_cast<unsigned char>(0xA5 ^ (i * 37));
  THashList list;
  // The SHA1 text set here is replaced by bytes below. MD4 is set as text after the bytes, so it
  // stays text with no DigestData.
  list.SetHash(htSHA1, QStringLiteral("not a digest"));
  for (THashType t : {htSHA512, htCRC32, htMD5, htED2K, htSHA1}) list.SetDigest(t, bytes);
  list.SetHash(htMD4, QStringLiteral("text"));
  for (THashType t : {htCRC32, htMD5, htSHA1, htSHA512, htED2K}) {
    SCOPED_TRACE(HashTypeToName(t).toStdString());
    EXPECT_EQ(list.GetHash(t), DigestBytesToText(t, bytes));
    ASSERT_NE(list.DigestData(t), nullptr);
    // DigestData hands back the stored bytes themselves, compared over the type's digest length.
    EXPECT_EQ(QByteArray(list.DigestData(t), HashTypeInfo(t).DigestBytes),
              QByteArray(reinterpret_cast<const char*>(bytes), HashTypeInfo(t).DigestBytes));
  }
  EXPECT_EQ(list.DigestData(htMD4), nullptr);  // kept as text
  EXPECT_EQ(list.DigestData(htMD2), nullptr);  // absent
  EXPECT_EQ(list.GetHash(htMD4), "text");
}

// Room reserved ahead changes nothing read, in the list or in a copy taken before.
TEST(HashList, ReservedRoomChangesNothingRead) {
  unsigned char bytes[MaxDigestBytes];
  for (int i = 0; i < MaxDigestBytes; ++i) bytes[i] = static_cast<unsigned char>(i * 11 + 3);
  THashList list;
  list.SetDigest(htSHA256, bytes);
  const THashList before = list;
  // Reserving room for every type must not disturb the SHA256 bytes already held, nor the copy
  // taken before.
  list.ReserveDigests(AllHashTypes());
  for (THashType t : {htED2K, htCRC32, htSHA512, htMD5}) list.SetDigest(t, bytes);
  for (THashType t : {htCRC32, htMD5, htSHA256, htSHA512, htED2K}) {
    SCOPED_TRACE(HashTypeToName(t).toStdString());
    EXPECT_EQ(list.GetHash(t), DigestBytesToText(t, bytes));
  }
  EXPECT_EQ(before.Types, HashTypeBit(htSHA256));
  EXPECT_EQ(before.GetHash(htSHA256), DigestBytesToText(htSHA256, bytes));
  THashList empty;
  // Reserving for an empty set leaves the list empty.
  empty.ReserveDigests(0);
  EXPECT_TRUE(empty.FirstHash().isEmpty());
}
