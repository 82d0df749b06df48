// The forms of checksum lists that other tools write and digrexsum reads:
// rhash's lines of several digests, ED2K and magnet links, lines that read two
// ways, and the table that names them all.
#include <gtest/gtest.h>

#include <set>

#include "checksums/ChecksumLine.h"
#include "checksums/ListFormats.h"
#include "engine/QStringPrinter.h"

namespace {

// Two 32-digit digests and a 40-digit one.
const QString Md5Abc = QStringLiteral("900150983cd24fb0d6963f7d28e17f72");
const QString Md4Abc = QStringLiteral("a448017aaf21d8525fc10ae87aa6729d");
const QString Sha1Abc = QStringLiteral("a9993e364706816aba3e25717850c26c9cd0d89d");

// Parses one line and flags a failure unless exactly one entry results. When there is none it
// returns an empty entry, so the caller's checks fail instead of indexing an empty list.
TChecksumEntry ReadOne(const QString& line, const TListContext& context = {}) {
  const TChecksumList list = ParseChecksumText(line.toUtf8(), context);
  EXPECT_EQ(list.Entries.size(), 1u) << line.toStdString();
  return list.Entries.empty() ? TChecksumEntry() : list.Entries[0];
}

// An rhash line is the name followed by digests separated by two spaces. The first digest fills
// the entry itself and the rest go to More in order, each with the types of its own length.
TEST(ListForms, RhashLinesOfSeveralDigests) {
  const TChecksumEntry entry = ReadOne(QStringLiteral("a b  352441c2  ") + Md5Abc + QStringLiteral("  ") + Sha1Abc);
  EXPECT_EQ(entry.Name, QStringLiteral("a b"));
  EXPECT_EQ(entry.Candidates, HashTypesOfDigestLength(8));  // CRC32, XXH32 or CRC32C
  ASSERT_EQ(entry.More.size(), 2u);
  EXPECT_EQ(entry.More[0].Digest, Md5Abc);
  EXPECT_EQ(entry.More[0].Candidates, HashTypesOfDigestLength(32));
  EXPECT_EQ(entry.More[1].Candidates, HashTypesOfDigestLength(40));
}

// In an ed2k link, the name is percent-decoded ("%20" becomes a space) and the digest field counts
// only as ED2K.
TEST(ListForms, Ed2kAndMagnetLinks) {
  const TChecksumEntry link =
      ReadOne(QStringLiteral("ed2k://|file|a%20b.txt|3|") + Md4Abc + QStringLiteral("|h=vgmt4nsha2awvor6evyxqugcnsonbwe5|/"));
  EXPECT_EQ(link.Name, QStringLiteral("a b.txt"));
  EXPECT_EQ(link.Candidates, HashTypeBit(htED2K));
  // SHA1 in base32, as rhash writes it; tree:tiger is no type of ours and is left out.
  const TChecksumEntry magnet = ReadOne(QStringLiteral("magnet:?xl=3&dn=abc&xt=urn:md5:") + Md5Abc +
                                        QStringLiteral("&xt=urn:tree:tiger:asd4ujseh5m47pdyb46kbtsqtsgdklbhyxomuia"
                                                       "&xt=urn:sha1:vgmt4nsha2awvor6evyxqugcnsonbwe5"));
  // The magnet name comes from dn, and the first known urn fills the entry. The SHA1 urn is stored
  // in hex, equal to Sha1Abc.
  EXPECT_EQ(magnet.Name, QStringLiteral("abc"));
  EXPECT_EQ(magnet.Digest, Md5Abc);
  EXPECT_EQ(magnet.Candidates, HashTypeBit(htMD5));
  ASSERT_EQ(magnet.More.size(), 1u);
  EXPECT_EQ(magnet.More[0].Digest, Sha1Abc);
  EXPECT_EQ(magnet.More[0].Candidates, HashTypeBit(htSHA1));
  // A magnet with only a btih urn has no digest of a known type, so the line is unread.
  const TChecksumList none = ParseChecksumText("magnet:?dn=abc&xt=urn:btih:45b1615a316abb67d9290350feef22970f428e95", {});
  EXPECT_EQ(none.Unparsed.size(), 1u);
}

// A 32-digit digest, a space and eight digits fit both a sum line and an SFV line. With no hint,
// the sum reading is the entry and the SFV reading is kept in Other. An .md5 list name keeps only
// the sum reading, narrowed to MD5; an .sfv name keeps only the SFV reading.
TEST(ListForms, ALineThatReadsTwoWaysIsTriedBothWaysUnlessTheListNameTells) {
  const QString line = Md5Abc + QStringLiteral(" 20240101");
  const TChecksumEntry open = ReadOne(line);
  EXPECT_EQ(open.Name, QStringLiteral("20240101"));
  EXPECT_EQ(open.Candidates, HashTypesOfDigestLength(32));
  ASSERT_TRUE(open.Other);
  EXPECT_EQ(open.Other->Name, Md5Abc);
  EXPECT_EQ(open.Other->Candidates, HashTypesOfDigestLength(8));
  const TChecksumEntry md5 = ReadOne(line, {0, ListHintFromName(QStringLiteral("x.md5"))});
  EXPECT_EQ(md5.Name, QStringLiteral("20240101"));
  EXPECT_EQ(md5.Candidates, HashTypeBit(htMD5));
  EXPECT_FALSE(md5.Other);
  const TChecksumEntry sfv = ReadOne(line, {0, ListHintFromName(QStringLiteral("x.sfv"))});
  EXPECT_EQ(sfv.Name, Md5Abc);
  EXPECT_FALSE(sfv.Other);
}

// A leading backslash sets Escaped and unescapes the name; without it, the backslash stays
// literal.
TEST(ListForms, EscapedNamesAreLiteralAndUnknownTypesAreNamed) {
  const TChecksumEntry escaped = ReadOne(QStringLiteral("\\") + Md5Abc + QStringLiteral("  dir\\\\file"));
  EXPECT_EQ(escaped.Name, QStringLiteral("dir\\file"));
  EXPECT_TRUE(escaped.Escaped);
  EXPECT_FALSE(ReadOne(Md5Abc + QStringLiteral("  dir\\file")).Escaped);
  for (const char* tag : {"SM3", "GOST12-256", "BLAKE2bp"}) {
    TChecksumEntry entry;
    QString unknown;
    const QByteArray line = QByteArray(tag) + " (f) = " + Md5Abc.toLatin1();
    // For a well-formed tag line of an unknown type, ParseChecksumLine still returns NotUnderstood
    // but puts the tag text in unknown, so a caller can name the type.
    EXPECT_EQ(ParseChecksumLine(line, 1, {}, entry, unknown), TLineKind::NotUnderstood);
    EXPECT_EQ(unknown, QString::fromLatin1(tag));
  }
  // A type of ours with a digest of another length is no unknown type.
  TChecksumEntry entry;
  QString unknown;
  // A known tag with a digest of the wrong length leaves unknown empty.
  EXPECT_EQ(ParseChecksumLine("SHA3-256 (f) = " + Md5Abc.toLatin1(), 1, {}, entry, unknown), TLineKind::NotUnderstood);
  EXPECT_EQ(unknown, "");
}

// Every format in the table needs a unique Id, a unique Identifier and a reader. Each one that can
// write must read back its own MD5 line for a name with spaces and parentheses.
// WritableListFormatNames lists the writers in table order.
TEST(ListForms, TheTableNamesEachFormOnceAndWritesWhatItReads) {
  std::set<int> ids;
  std::set<QString> identifiers;
  for (const TListFormat& format : ListFormats()) {
    EXPECT_TRUE(ids.insert(format.Id).second);
    EXPECT_TRUE(identifiers.insert(QString::fromLatin1(format.Identifier)).second);
    EXPECT_NE(format.Read, nullptr);
    if (format.Write == nullptr) continue;
    // A line each writable form writes reads back as that form's line.
    TLineReading reading;
    const QString line = format.Write(htMD5, Md5Abc, QStringLiteral("a (b) c"), {});
    EXPECT_EQ(format.Read(line, reading), TLineVerdict::Understood) << line.toStdString();
    EXPECT_EQ(reading.Name, QStringLiteral("a (b) c"));
  }
  EXPECT_EQ(WritableListFormatNames(), QStringLiteral("tag, sum, sfv"));
  EXPECT_EQ(FindListFormat(vfSFV)->Identifier, QByteArrayView("SFV"));
  EXPECT_EQ(FindListFormat(vfSUM)->Identifier, QByteArrayView("SUM"));
}

}  // namespace
