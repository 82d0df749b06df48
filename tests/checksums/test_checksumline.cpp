// Checksum files and digest lines: the styles other tools write, what is read
// from each, and the lines that must stay unread.
#include <gtest/gtest.h>

#include "engine/QStringPrinter.h"
#include "checksums/ChecksumLine.h"
#include "checksums/ListFormats.h"

namespace {

const QString Md5Abc = QStringLiteral("900150983cd24fb0d6963f7d28e17f72");
const QString Crc = QStringLiteral("352441C2");
const QString Sha1 = QStringLiteral("a9993e364706816aba3e25717850c26c9cd0d89d");

// Each name goes through EscapeFileName and back through UnescapeFileName and must come out
// unchanged, while Changed records whether escaping altered it. Spaces and non-ASCII letters pass
// through as they are; only backslash, newline and carriage return become two-character escapes.
TEST(DigestLine, EscapesOnlyWhatTheSumToolsEscapeAndReadsItBack) {
  struct Case {
    QString Name;
    QString Escaped;
    bool Changed;
  };
  // Source text in the cases doubles each backslash, so "a\\\\b" is the four characters a,
  // backslash, backslash, b.
  const Case cases[] = {
      {QStringLiteral("a b.txt"), QStringLiteral("a b.txt"), false},
      {QStringLiteral("Ünï €.txt"), QStringLiteral("Ünï €.txt"), false},
      {QStringLiteral("a\\b"), QStringLiteral("a\\\\b"), true},
      {QStringLiteral("line\nbreak\r"), QStringLiteral("line\\nbreak\\r"), true},
  };
  for (const Case& c : cases) {
    bool changed = false;
    EXPECT_EQ(EscapeFileName(c.Name, changed), c.Escaped);
    EXPECT_EQ(changed, c.Changed) << c.Name.toStdString();
    QString back;
    ASSERT_TRUE(UnescapeFileName(c.Escaped, back));
    EXPECT_EQ(back, c.Name);
  }
  // Receives the output of the failing calls below; its value is not checked.
  QString ignored;
  // A lone backslash at the end has nothing to escape, and a backslash before t is an escape the
  // escaper never writes, so both make unescaping fail.
  EXPECT_FALSE(UnescapeFileName(QStringLiteral("ends\\"), ignored));
  EXPECT_FALSE(UnescapeFileName(QStringLiteral("\\t"), ignored));
}

// A sum line is the digest, two spaces and the name; an SFV line is the name, one space and the
// digest; a tag line is "Type (name) = digest". When the name needs escaping, a sum or tag line
// gets a leading backslash before everything else.
TEST(DigestLine, WritesTheThreeFormats) {
  EXPECT_EQ(FormatDigestLine(vfSUM, htMD5, Md5Abc, QStringLiteral("a b")), Md5Abc + QStringLiteral("  a b"));
  EXPECT_EQ(FormatDigestLine(vfSUM, htMD5, Md5Abc, QStringLiteral("a\\b")),
            QStringLiteral("\\") + Md5Abc + QStringLiteral("  a\\\\b"));
  // The digest is written exactly as passed in, so the uppercase CRC stays uppercase.
  EXPECT_EQ(FormatDigestLine(vfSFV, htCRC32, Crc, QStringLiteral("a b")), QStringLiteral("a b 352441C2"));
  // Parentheses inside the name are not escaped, and the htRipeMD160 tag is spelled "RipeMD160".
  EXPECT_EQ(FormatDigestLine(vfTAG, htRipeMD160, QStringLiteral("AB"), QStringLiteral("x(1)")),
            QStringLiteral("RipeMD160 (x(1)) = AB"));
  EXPECT_EQ(FormatDigestLine(vfTAG, htSHA1, QStringLiteral("AB"), QStringLiteral("n\nl")),
            QStringLiteral("\\SHA1 (n\\nl) = AB"));
}

// HashTypeFromTag accepts several spellings of one type, with or without a hyphen or a family
// prefix, and lowercase as in "sha512". An unknown tag, or a bare family name such as "SHA", gives
// htNone.
TEST(DigestLine, KnowsTheTagsOtherToolsWrite) {
  const std::pair<const char*, THashType> cases[] = {
      {"SHA256", htSHA256},       {"SHA-256", htSHA256},    {"SHA2-256", htSHA256}, {"sha512", htSHA512},
      {"RIPEMD-160", htRipeMD160}, {"RMD160", htRipeMD160}, {"RipeMD128", htRipeMD128}, {"CRC32", htCRC32},
      {"ED2K", htED2K},           {"MD5", htMD5},           {"SM3", htNone},        {"SHA", htNone},
      // the newer types, as b2sum, xxhsum, openssl dgst and rhash --bsd tag them
      {"BLAKE2b", htBLAKE2b},     {"BLAKE2B-512", htBLAKE2b}, {"BLAKE2S-256", htBLAKE2s}, {"BLAKE2s", htBLAKE2s},
      {"SHA3-256", htSHA3_256},   {"SHA2-384", htSHA384},   {"SHA224", htSHA224},   {"XXH3", htXXH3},
      {"XXH32", htXXH32},         {"XXH128", htXXH128},     {"CRC32C", htCRC32C},   {"BLAKE3", htBLAKE3},
  };
  for (const auto& [tag, type] : cases) EXPECT_EQ(HashTypeFromTag(QString::fromLatin1(tag)), type) << tag;
}

// One line parsed on its own with no context, and what must come of it.
struct ParsedCase {
  const char* Line;
  const char* Name;  // nullptr: the line is not understood
  QString Digest;
  // The set of types the digest may be: every type of its length for an untagged line, only the
  // named type for a tagged one.
  THashTypes Candidates;
};

// Untagged lines get every type of their digest length: md5Like holds the 32-digit types, sha1Like
// the 40-digit ones and crcLike the 8-digit ones. In the " lead" case, everything after the
// two-character separator is the name, including the third space. "a\\b" without a leading
// backslash is kept literally. An SFV line splits at its last whitespace, drops trailing
// whitespace and keeps lowercase digits as written. The not-understood cases fail for a digest
// length that does not fit the tag, 31 digits, non-hex digits, a bad escape, no digest, or no
// name.
TEST(ChecksumFile, ReadsEveryLineStyle) {
  const THashTypes md5Like = HashTypeBit(htMD2) | HashTypeBit(htMD4) | HashTypeBit(htMD5) |
                             HashTypeBit(htRipeMD128) | HashTypeBit(htED2K) | HashTypeBit(htXXH128);
  const THashTypes sha1Like = HashTypeBit(htSHA1) | HashTypeBit(htRipeMD160);
  const THashTypes crcLike = HashTypeBit(htCRC32) | HashTypeBit(htXXH32) | HashTypeBit(htCRC32C);
  const ParsedCase cases[] = {
      // sum files
      {"900150983cd24fb0d6963f7d28e17f72  a b.txt", "a b.txt", Md5Abc, md5Like},
      {"900150983cd24fb0d6963f7d28e17f72 *bin.dat", "bin.dat", Md5Abc, md5Like},
      {"900150983cd24fb0d6963f7d28e17f72   lead", " lead", Md5Abc, md5Like},
      {"\\900150983cd24fb0d6963f7d28e17f72  a\\\\b\\nc", "a\\b\nc", Md5Abc, md5Like},
      {"900150983cd24fb0d6963f7d28e17f72  a\\b", "a\\b", Md5Abc, md5Like},
      {"900150983cd24fb0d6963f7d28e17f72 single", "single", Md5Abc, md5Like},
      // SFV
      {"some file.txt 352441C2", "some file.txt", Crc, crcLike},
      {"tabbed\t352441c2  ", "tabbed", QStringLiteral("352441c2"), crcLike},
      {"sfv.bin a9993e364706816aba3e25717850c26c9cd0d89d", "sfv.bin", Sha1, sha1Like},
      // tags
      {"SHA1 (x (1).txt) = a9993e364706816aba3e25717850c26c9cd0d89d", "x (1).txt", Sha1, HashTypeBit(htSHA1)},
      {"RIPEMD160(x)= a9993e364706816aba3e25717850c26c9cd0d89d", "x", Sha1, HashTypeBit(htRipeMD160)},
      {"\\MD5 (a\\\\b) = 900150983cd24fb0d6963f7d28e17f72", "a\\b", Md5Abc, HashTypeBit(htMD5)},
      // not understood
      {"SHA256 (x) = 900150983cd24fb0d6963f7d28e17f72", nullptr, {}, 0},  // length does not fit the tag
      {"BLAKE2b (x) = 900150983cd24fb0d6963f7d28e17f72", nullptr, {}, 0},
      {"900150983cd24fb0d6963f7d28e17f7  short", nullptr, {}, 0},
      {"900150983cd24fb0d6963f7d28e17fzz  nothex", nullptr, {}, 0},
      {"\\900150983cd24fb0d6963f7d28e17f72  bad\\escape", nullptr, {}, 0},
      {"just some words", nullptr, {}, 0},
      {"352441C2", nullptr, {}, 0},
  };
  // Each case is a single line, so it yields either one entry or one Unparsed line, never both.
  for (const ParsedCase& c : cases) {
    const TChecksumList list = ParseChecksumText(QByteArray(c.Line), {});
    if (!c.Name) {
      EXPECT_TRUE(list.Entries.empty()) << c.Line;
      EXPECT_EQ(list.Unparsed.size(), 1u) << c.Line;
      continue;
    }
    ASSERT_EQ(list.Entries.size(), 1u) << c.Line;
    EXPECT_EQ(list.Entries[0].Name, QString::fromUtf8(c.Name)) << c.Line;
    EXPECT_EQ(list.Entries[0].Digest, c.Digest) << c.Line;
    EXPECT_EQ(list.Entries[0].Candidates, c.Candidates) << c.Line;
  }
}

TEST(ChecksumFile, SkipsCommentsBlankLinesAndTheByteOrderMarkAcrossLineEnds) {
  const QByteArray text =
      "\xEF\xBB\xBF; Generated by Digrex\r\n"
      "# a comment\r\n"
      "\r\n"
      "   \n"  // blanks only: not understood, as with md5sum
      "f\xC3\xBCr.txt 352441C2\r\n"
      "broken line\r\n"
      "900150983cd24fb0d6963f7d28e17f72  last";  // no line end at the end
  const TChecksumList list = ParseChecksumText(text, {});
  ASSERT_EQ(list.Entries.size(), 2u);
  EXPECT_EQ(list.Entries[0].Name, QStringLiteral("für.txt"));
  EXPECT_EQ(list.Entries[0].LineNumber, 5);
  EXPECT_EQ(list.Entries[1].Name, QStringLiteral("last"));
  ASSERT_EQ(list.Unparsed.size(), 2u);
  EXPECT_EQ(list.Unparsed[0].LineNumber, 4);
  EXPECT_EQ(list.Unparsed[1].LineNumber, 6);
  // The carriage return is stripped from the stored text.
  EXPECT_EQ(list.Unparsed[1].Text, QStringLiteral("broken line"));
}

// Precedence for the untagged first line: a chosen set cut to the types of its length; then the
// list name's type, but only if it fits the length; then every type of the length. The tagged
// second line stays MD4 in every case, so a tag beats both choice and extension. For example, the
// extension htCRC32 cannot be 32 digits and is ignored, and the choice MD5|SHA1 keeps only MD5.
TEST(ChecksumFile, TypeComesFromTagThenChoiceThenExtensionThenLength) {
  const QByteArray line = "900150983cd24fb0d6963f7d28e17f72  x\nMD4 (y) = 900150983cd24fb0d6963f7d28e17f72\n";
  struct Case {
    THashTypes Chosen;
    THashType Extension;
    THashTypes Untagged;  // candidates of the first line; the tagged line stays MD4
  };
  const THashTypes md5Like = HashTypesOfDigestLength(32);
  const Case cases[] = {
      {0, htNone, md5Like},
      {0, htMD5, HashTypeBit(htMD5)},
      {0, htCRC32, md5Like},  // a .sfv file with MD5 digests, as Save Log may write
      {HashTypeBit(htED2K), htMD5, HashTypeBit(htED2K)},
      {HashTypeBit(htMD5) | HashTypeBit(htSHA1), htNone, HashTypeBit(htMD5)},
  };
  for (const Case& c : cases) {
    // The context is {chosen types, {format, extension type}}, here always the sum format.
    const TChecksumList list = ParseChecksumText(line, {c.Chosen, {vfSUM, c.Extension}});
    ASSERT_EQ(list.Entries.size(), 2u);
    EXPECT_EQ(list.Entries[0].Candidates, c.Untagged);
    EXPECT_EQ(list.Entries[1].Candidates, HashTypeBit(htMD4));
  }
  // A chosen type the digest cannot be leaves the line unread.
  EXPECT_EQ(ParseChecksumText("900150983cd24fb0d6963f7d28e17f72  x", {HashTypeBit(htSHA256), {}}).Unparsed.size(),
            1u);
}

// The line reads two ways. With an SFV hint it is a name, then a digest, split at the last space,
// giving "ab12cd34  x". With no hint the first entry is the sum reading: the 8-digit digest
// ab12cd34, two spaces, and the name "x 0011AABB".
TEST(ChecksumFile, SfvFilesReadNamesThatLookLikeSumLinesAsNames) {
  const QByteArray line = "ab12cd34  x 0011AABB";
  EXPECT_EQ(ParseChecksumText(line, {0, {vfSFV, htCRC32}}).Entries.at(0).Name, QStringLiteral("ab12cd34  x"));
  EXPECT_EQ(ParseChecksumText(line, {}).Entries.at(0).Name, QStringLiteral("x 0011AABB"));
}

TEST(ChecksumFile, FormAndTypeFromTheListName) {
  const struct {
    const char* Name;
    TVerificationFormat Format;
    THashType Type;
  } cases[] = {
      {"a/b.sfv", vfSFV, htCRC32},       {"x.MD5", vfSUM, htMD5},           {"x.md5sum", vfSUM, htMD5},
      {"SHA256SUMS.sha256", vfSUM, htSHA256}, {"x.sha512sum", vfSUM, htSHA512}, {"x.sha1", vfSUM, htSHA1},
      {"x.md4", vfSUM, htMD4},           {"x.md2", vfSUM, htMD2},           {"x.ed2k", vfSUM, htED2K},
      {"dir/MD5SUMS", vfSUM, htMD5},     {"SHA1SUMS", vfSUM, htSHA1},       {"SHA256SUMS", vfSUM, htSHA256},
      {"SHA512SUMS", vfSUM, htSHA512},   {"md5sums", vfSUM, htMD5},         {"x.md5.txt", vfSUM, htMD5},
      {"x.txt", vfNone, htNone},         {"x.sum", vfNone, htNone},         {"MD5SUMS.bak", vfNone, htNone},
      // the newer types' names and suffixes
      {"B2SUMS", vfSUM, htBLAKE2b},      {"x.b2", vfSUM, htBLAKE2b},        {"x.blake2b", vfSUM, htBLAKE2b},
      {"B3SUMS", vfSUM, htBLAKE3},       {"x.b3", vfSUM, htBLAKE3},         {"x.blake3", vfSUM, htBLAKE3},
      {"x.xxh32", vfSUM, htXXH32},       {"x.xxh64", vfSUM, htXXH64},       {"x.xxh3", vfSUM, htXXH3},
      {"x.xxh128", vfSUM, htXXH128},     {"x.sha3-256", vfSUM, htSHA3_256}, {"x.sha3-512sum", vfSUM, htSHA3_512},
      {"x.sha224", vfSUM, htSHA224},     {"SHA384SUMS", vfSUM, htSHA384},   {"x.crc32c", vfSUM, htCRC32C},
      {"x.blake2s", vfSUM, htBLAKE2s},   {"x.crc32", vfSUM, htCRC32},
  };
  for (const auto& c : cases) {
    const TListHint hint = ListHintFromName(QString::fromLatin1(c.Name));
    EXPECT_EQ(hint.Format, c.Format) << c.Name;
    EXPECT_EQ(hint.Type, c.Type) << c.Name;
  }
}

// Lines as rhash, cksum and hand-edited lists write them. A line that does not
// keep to one style's rules is counted as not understood; none becomes a name
// made of its other words.
TEST(ChecksumFile, ReadsOtherToolsLinesAndNeverMakesUpAName) {
  // A 64-digit digest for the SHA256 tag lines.
  const QString sha256 = QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  struct Case {
    QByteArray Line;
    const char* Name;  // nullptr: not understood
    THashTypes Candidates;
    bool Binary;
  };
  // Untagged 32-digit lines expect every type of that length.
  const THashTypes md5Like = HashTypesOfDigestLength(32);
  const QByteArray s256 = sha256.toLatin1();
  // Tag lines may have leading whitespace, even before their escape backslash, and spaces or tabs
  // around the parentheses and '='. Whitespace after the digest is dropped. After a sum digest,
  // "(a) = b" is only a name. An "XXH3_" prefix names the type and needs all 16 digits, and an
  // unknown prefix such as "SM3_" is rejected. A NUL byte in the name rejects both sum and tag
  // lines.
  const Case cases[] = {
      {"  SHA256 (input) = " + s256, "input", HashTypeBit(htSHA256), false},
      {" \\SHA256 (in\\\\put) = " + s256, "in\\put", HashTypeBit(htSHA256), false},
      {"MD4   (test1K.data) = 900150983cd24fb0d6963f7d28e17f72", "test1K.data", HashTypeBit(htMD4), false},
      {"ED2K\t(x)  =  900150983cd24fb0d6963f7d28e17f72 \t", "x", HashTypeBit(htED2K), false},
      {"SHA1 (x) = a9993e364706816aba3e25717850c26c9cd0d89d\t ", "x", HashTypeBit(htSHA1), false},
      {"  \\900150983cd24fb0d6963f7d28e17f72  a\\nb", "a\nb", md5Like, false},
      {"900150983cd24fb0d6963f7d28e17f72 *bin.dat", "bin.dat", md5Like, true},
      {"900150983cd24fb0d6963f7d28e17f72  (a) = b", "(a) = b", md5Like, false},  // a digest is no tag
      {"Track (1).mp3 352441C2", "Track (1).mp3", HashTypesOfDigestLength(8), false},
      // xxhsum names XXH3 on its untagged lines, which the 64-bit XXH64 has too
      {"XXH3_99fc819aaba2462a  a", "a", HashTypeBit(htXXH3), false},
      {"XXH3_99fc819aaba2462a *a", "a", HashTypeBit(htXXH3), true},
      {"XXH3_99fc819aaba2462  a", nullptr, 0, false},
      {"SM3_99fc819aaba2462a  a", nullptr, 0, false},
      // rhash's --sfv line with two digests: the name cannot be told from them
      {"abc 352441C2 900150983CD24FB0D6963F7D28E17F72", nullptr, 0, false},
      // a tag line that breaks its rules is not read as SFV
      {"\\MD5 (a\\q) = 900150983cd24fb0d6963f7d28e17f72", nullptr, 0, false},
      {"MD5 (a) = 900150983cd24fb0d6963f7d28e17f72 extra", nullptr, 0, false},
      {"MD5 (a = 900150983cd24fb0d6963f7d28e17f72", nullptr, 0, false},
      {"MD5 (a) = 352441C2", nullptr, 0, false},
      {QByteArrayLiteral("900150983cd24fb0d6963f7d28e17f72  a\0b"), nullptr, 0, false},
      {QByteArrayLiteral("SHA1 (a\0b) = a9993e364706816aba3e25717850c26c9cd0d89d"), nullptr, 0, false},
  };
  // With an empty context, each line is read on its own style alone.
  for (const Case& c : cases) {
    const TChecksumList list = ParseChecksumText(c.Line, {});
    const std::string shown = c.Line.toStdString();
    if (!c.Name) {
      EXPECT_TRUE(list.Entries.empty()) << shown << " -> " << (list.Entries.empty() ? "" : list.Entries[0].Name.toStdString());
      ASSERT_EQ(list.Unparsed.size(), 1u) << shown;
      // Each case is one line, so its unread line is numbered 1.
      EXPECT_EQ(list.Unparsed[0].LineNumber, 1);
      continue;
    }
    ASSERT_EQ(list.Entries.size(), 1u) << shown;
    EXPECT_EQ(list.Entries[0].Name, QString::fromUtf8(c.Name)) << shown;
    EXPECT_EQ(list.Entries[0].Candidates, c.Candidates) << shown;
    // BinaryMarker is set only by the '*' separator of a sum line.
    EXPECT_EQ(list.Entries[0].BinaryMarker, c.Binary) << shown;
  }
}

TEST(DigestLine, WritesTheBinaryMarkerAndLeavesNamesUnescapedForNulEndedLines) {
  // A name holding a backslash and a newline, which a sum line must escape unless escaping is
  // turned off.
  const QString name = QStringLiteral("a\\b\nc");
  // With both option flags set, a sum line gets " *" before the name and escapes it, with a
  // leading backslash. With both clear, the raw name, newline included, follows two spaces. A tag
  // line has no marker, and with escaping off its name stays raw.
  EXPECT_EQ(FormatDigestLine(vfSUM, htMD5, Md5Abc, QStringLiteral("x"), {true, true}),
            Md5Abc + QStringLiteral(" *x"));
  EXPECT_EQ(FormatDigestLine(vfSUM, htMD5, Md5Abc, name, {true, true}),
            QStringLiteral("\\") + Md5Abc + QStringLiteral(" *a\\\\b\\nc"));
  EXPECT_EQ(FormatDigestLine(vfSUM, htMD5, Md5Abc, name, {false, false}), Md5Abc + QStringLiteral("  ") + name);
  EXPECT_EQ(FormatDigestLine(vfTAG, htMD5, Md5Abc, name, {true, false}),
            QStringLiteral("MD5 (") + name + QStringLiteral(") = ") + Md5Abc);
}

// Where a digest's length fits several types, the slow ones wait for a second
// read; each length keeps a fast type for the first.
TEST(ChecksumFile, SlowTypesOfEachSharedLength) {
  // For each digit count, the slow types among its candidates; 8 and 16 digits have none.
  const std::pair<int, THashTypes> cases[] = {
      {8, 0},
      {16, 0},
      {32, HashTypeBit(htMD2) | HashTypeBit(htRipeMD128)},
      {40, HashTypeBit(htRipeMD160)},
      {56, HashTypeBit(htSHA3_224)},
      {64, HashTypeBit(htSHA3_256)},
      {96, HashTypeBit(htSHA3_384)},
      {128, HashTypeBit(htSHA3_512)},
  };
  for (const auto& [digits, slow] : cases) {
    // The second check needs at least one candidate of every length outside SlowHashTypes, so a
    // first read can always try a fast type.
    EXPECT_EQ(HashTypesOfDigestLength(digits) & SlowHashTypes(), slow) << digits;
    EXPECT_NE(HashTypesOfDigestLength(digits) & ~SlowHashTypes(), 0u) << digits;
  }
}

}  // namespace
