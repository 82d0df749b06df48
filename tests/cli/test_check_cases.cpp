// digrexsum as a stand-in for md5sum -c, sha256sum -c and rhash -c: one table of
// checksum files with what each must print and the exit status, and one of the
// hashing options that the sum tools share.
#include <gtest/gtest.h>


#include "cli/CliRunner.h"

namespace {

const QByteArray Md5Abc = "900150983cd24fb0d6963f7d28e17f72";
const QByteArray Md4Abc = "a448017aaf21d8525fc10ae87aa6729d";
const QByteArray Sha256Abc = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
const QByteArray Md5Zeros = "00000000000000000000000000000000";

class CheckCases : public TCliFolderTest {
 protected:
  void SetUp() override {
    TCliFolderTest::SetUp();
    Write(QStringLiteral("abc"), "abc");
    Write(QStringLiteral("sub/x"), "abc");
    Write(QStringLiteral("sub/abd"), "abd");
    Write(QStringLiteral("abd"), "abc");
    Write(QString::fromLatin1(Md5Abc), "abc");  // a name that is a digest
  }
};

struct TCheckCase {
  const char* Name;
  QByteArray List;  // written to "list", or to the path in ListPath
  QStringList Options;
  QByteArray Out;
  // A line standard error must hold, without "digrexsum: "; empty: standard error stays empty.
  QByteArray ErrLine;
  int Code;
  const char* ListPath = "list";
};

TEST_F(CheckCases, FaultsAndCoreutilsConventions) {
  // One ED2K chunk exactly: rhash and eMule add an empty last chunk, Digrex does not.
  Write(QStringLiteral("chunk"), QByteArray(9728000, '\0'));
  const QByteArray ed2kOwn = "d7def262a127cd79096a108e7a9fc138";  // the MD4 of the chunk
  const QByteArray ed2kOther = "fc21d9af828f92a8df64beac3357425d";  // as rhash --ed2k gives it
  const TCheckCase cases[] = {
      // tag lines in the forms other tools write
      {"tag line after blanks", "  SHA256 (abc) = " + Sha256Abc + "\n", {}, "abc: OK\n", "", 0},
      {"cksum's escaped tag after a blank", " \\SHA256 (abc) = " + Sha256Abc + "\n", {}, "abc: OK\n", "", 0},
      {"rhash --bsd pads its tags", "MD4   (abc) = " + Md4Abc + "\n", {}, "abc: OK\n", "", 0},
      {"blanks after the digest", "MD5\t(abc) = " + Md5Abc + " \t\r\n", {}, "abc: OK\n", "", 0},
      {"escaped sum line after blanks", "  \\" + Md5Abc + "  abc\n", {"-a", "md5"}, "abc: OK\n", "", 0},
      // lines that are not understood, never a made-up name
      {"NUL in a name", Md5Abc + QByteArrayLiteral("  ab\0c\n") + "MD5 (abc) = " + Md5Abc + "\n", {}, "abc: OK\n",
       "WARNING: 1 line is improperly formatted", 0},
      {"rhash SFV line with two digests", "abc 352441C2 " + Md5Abc + "\n", {}, "",
       "list: no properly formatted checksum lines found", 1},
      // rhash's other forms: several digests a line (its default, --simple), links
      {"rhash's default line", "abc  352441c2  " + Md4Abc + "\nabc 352441C2\n", {}, "abc: OK\nabc: OK\n", "", 0},
      {"several digests, one wrong", "abc  352441c2  " + Md5Zeros + "\n", {}, "abc: FAILED\n",
       "WARNING: 1 computed checksum did NOT match", 1},
      {"rhash --ed2k-link", "ed2k://|file|abc|3|" + Md4Abc + "|h=vgmt4nsha2awvor6evyxqugcnsonbwe5|/\n", {}, "abc: OK\n", "", 0},
      {"rhash --magnet", "magnet:?xl=3&dn=abc&xt=urn:md5:" + Md5Abc + "&xt=urn:sha1:vgmt4nsha2awvor6evyxqugcnsonbwe5\n", {},
       "abc: OK\n", "", 0},
      // the list's name decides the line form first; with no hint both readings are tried
      {"single-blank md5 line in a .md5 file", Md5Abc + " abd\n", {}, "abd: OK\n", "", 0, "x.md5"},
      {"single-blank md5 line, no hint", Md5Abc + " abd\n", {}, "abd: OK\n", "", 0},
      {"the SFV reading where only its file exists", Md5Abc + " 352441C2\n", {}, Md5Abc + ": OK\n", "", 0},
      {"common list names: MD5SUMS", Md4Abc + "  abc\n", {}, "abc: FAILED\n", "WARNING: 1 computed checksum did NOT match", 1,
       "MD5SUMS"},
      {"common list names: md5sums", Md5Abc + "  abc\n", {"-v"}, "abc: OK\n", "", 0, "md5sums"},
      {"common list names: x.md5.txt", Md5Abc + "  abc\n", {"-v"}, "abc: OK\n", "", 0, "x.md5.txt"},
      // 64 digits: SHA256, BLAKE2s and BLAKE3 in one read, SHA3-256 in a second
      {"64 digits of BLAKE3", "6437b3ac38465133ffb63b75273a8db548c558465d79db03fd359c6cd5bd9d85  abc\n", {"-v"},
       "abc: OK (BLAKE3)\n", "", 0},
      {"64 digits of SHA3-256", "3a985da74fe225b2045c172d6bd390bd855f086e3e9d525b46bfe24511431532  abc\n", {"-v"},
       "abc: OK (SHA3-256)\n", "", 0},
      {"64 digits, the list's name tells", Sha256Abc + "  abc\n", {}, "abc: FAILED\n",
       "WARNING: 1 computed checksum did NOT match", 1, "x.blake3"},
      {"xxhsum's XXH3 prefix", "XXH3_78af5f94892f3950  abc\n", {"-v"}, "abc: OK\n", "", 0},
      {"16 digits of XXH64", "44bc2cf5ad770999  abc\n", {"-v"}, "abc: OK (XXH64)\n", "", 0},
      // escaped names are literal: no "\\" becomes "/"
      {"escaped backslash", "\\" + Md5Abc + "  sub\\\\x\n", {}, "sub\\x: FAILED open or read\n",
       "'sub\\x': No such file or directory", 1},
      {"unescaped backslash of Windows", Md5Abc + "  sub\\x\n", {}, "sub\\x: OK\n", "", 0},
      {"broken tag line", "MD5 (abc) = " + Md5Abc + "\nMD5 (abc = " + Md5Abc + "\nSHA1 (abc) = " + Md5Abc + "\n", {},
       "abc: OK\n", "WARNING: 2 lines are improperly formatted", 0},
      // exit status and warnings as coreutils have them
      {"--strict fails on such a line", "MD5 (abc) = " + Md5Abc + "\nnonsense\n", {"--strict"}, "abc: OK\n",
       "WARNING: 1 line is improperly formatted", 1},
      {"--strict fails on blanks only", "MD5 (abc) = " + Md5Abc + "\n  \t\n\n", {"--strict"}, "abc: OK\n",
       "WARNING: 1 line is improperly formatted", 1},
      {"-w on a list of nothing understood", "nonsense\n", {"-w"}, "", "list: 1: improperly formatted checksum line", 1},
      {"-w names an unknown type", "SM3 (abc) = " + Sha256Abc + "\nMD5 (abc) = " + Md5Abc + "\n", {"-w"}, "abc: OK\n",
       "list: 1: unknown digest type \"SM3\"", 0},
      {"-w: a known type with a digest of another length", "BLAKE2b (abc) = " + Md5Abc + "\nMD5 (abc) = " + Md5Abc + "\n",
       {"-w"}, "abc: OK\n", "list: 1: improperly formatted checksum line", 0},
      {"-w names each line", "nonsense\nMD5 (abc) = " + Md5Abc + "\n", {"-w"}, "abc: OK\n",
       "list: 1: improperly formatted checksum line", 0},
      {"nothing understood", "nonsense\n# comment\n", {}, "", "list: no properly formatted checksum lines found", 1},
      {"mismatch", "MD5 (abc) = " + Md5Zeros + "\n", {}, "abc: FAILED\n", "WARNING: 1 computed checksum did NOT match", 1},
      {"missing", "MD5 (gone) = " + Md5Abc + "\n", {}, "gone: FAILED open or read\n",
       "WARNING: 1 listed file could not be read", 1},
      {"--ignore-missing", "MD5 (gone) = " + Md5Abc + "\nMD5 (abc) = " + Md5Abc + "\n", {"--ignore-missing"}, "abc: OK\n",
       "", 0},
      {"--ignore-missing with nothing read", "MD5 (gone) = " + Md5Abc + "\n", {"--ignore-missing"}, "",
       "list: no file was verified", 1},
      {"--ignore-missing still fails the unreadable", "MD5 (sub) = " + Md5Abc + "\n", {"--ignore-missing"},
       "sub: FAILED open or read\n", "sub: Is a directory", 1},
      {"a device is no regular file", "MD5 (/dev/zero) = " + Md5Abc + "\n", {}, "/dev/zero: FAILED open or read\n",
       "/dev/zero: not a regular file", 1},
      {"--read-special reads it", "MD5 (/dev/null) = d41d8cd98f00b204e9800998ecf8427e\n", {"--read-special"},
       "/dev/null: OK\n", "", 0},
      {"names on standard error are quoted", "MD5 (a\tb) = " + Md5Abc + "\n", {}, "a\tb: FAILED open or read\n",
       "'a'$'\\t''b': No such file or directory", 1},
      {"--quiet keeps failures and warnings", "MD5 (abc) = " + Md5Abc + "\nMD5 (abd) = " + Md5Zeros + "\nx\n",
       {"--quiet"}, "abd: FAILED\n", "WARNING: 1 line is improperly formatted", 1},
      {"--status hides results", "MD5 (abc) = " + Md5Zeros + "\nnonsense\n", {"--status"}, "", "", 1},
      {"--status still names a missing file", "MD5 (gone) = " + Md5Abc + "\n", {"--status"}, "",
       "gone: No such file or directory", 1},
      {"--quiet on a clean run prints nothing", "MD5 (abc) = " + Md5Abc + "\n", {"--quiet"}, "", "", 0},
      {"--status still tells a list without lines", "nonsense\n", {"--status"}, "",
       "list: no properly formatted checksum lines found", 1},
      {"-w after --status undoes it", "nonsense\nMD5 (abc) = " + Md5Abc + "\n", {"--status", "-w"}, "abc: OK\n",
       "WARNING: 1 line is improperly formatted", 0},
      {"--status after -w undoes it", "nonsense\nMD5 (abc) = " + Md5Abc + "\n", {"-w", "--status"}, "", "", 0},
      // relative names: the current folder first, then the checksum file's folder, as the peers look
      {"name beside the list", "MD5 (x) = " + Md5Abc + "\n", {}, "x: OK\n", "", 0,
       "sub/list"},
      {"name from the current folder", "MD5 (abc) = " + Md5Abc + "\n", {}, "abc: OK\n",
       "", 0, "sub/list"},
      {"the current folder wins", "MD5 (abd) = " + Md5Abc + "\n", {}, "abd: OK\n", "", 0, "sub/list"},
      {"as sha256sum sub/* > sub/list writes it", Sha256Abc + "  sub/x\n", {}, "sub/x: OK\n",
       "", 0, "sub/list"},
      // ED2K lists of other tools
      {"ED2K as rhash writes it", "ED2K (chunk) = " + ed2kOther + "\n", {"-v"}, "chunk: OK (ED2K, empty last chunk)\n",
       "", 0},
      {"ED2K as Digrex writes it", "ED2K (chunk) = " + ed2kOwn + "\n", {}, "chunk: OK\n",
       "", 0},
      {"rhash's .ed2k file", ed2kOther + "  chunk\n", {}, "chunk: OK\n",
       "", 0, "list.ed2k"},
      {"the other form of no other type", "MD4 (chunk) = " + ed2kOther + "\n", {}, "chunk: FAILED\n",
       "WARNING: 1 computed checksum did NOT match", 1},
  };
  // Read on the calling thread, and by workers that look the files up too.
  for (const char* jobs : {"-j1", "-j3"}) {
    for (const TCheckCase& c : cases) {
      SCOPED_TRACE(std::string(c.Name) + ", " + jobs);
      const QString listPath = QString::fromLatin1(c.ListPath);
      Write(listPath, c.List);
      const TRun run =
          Sum(QStringList{QStringLiteral("-c"), QLatin1String(jobs)} + c.Options + QStringList{listPath}, Dir.path());
      QFile::remove(Dir.filePath(listPath));
      EXPECT_EQ(run.Out, c.Out);
      if (c.ErrLine.isEmpty())
        EXPECT_EQ(run.Err, "");
      else
        EXPECT_TRUE(run.Err.contains("digrexsum: " + c.ErrLine + "\n")) << run.Err.toStdString();
      EXPECT_EQ(run.Code, c.Code) << run.Err.toStdString();
    }
  }
  // A checksum file that cannot be read is told even with --status.
  const TRun missing = Sum({QStringLiteral("-c"), QStringLiteral("--status"), QStringLiteral("nosuch.md5")}, Dir.path());
  EXPECT_EQ(missing.Out, "");
  EXPECT_EQ(missing.Err, "digrexsum: nosuch.md5: No such file or directory\n");
  EXPECT_EQ(missing.Code, 1);
}

TEST_F(CheckCases, HashingOptionsOfTheSumTools) {
  Write(QStringLiteral("a\nb"), "abc");
  const struct {
    QStringList Args;
    QByteArray Out;
  } cases[] = {
      {{"-a", "md5", "-b", "abc"}, Md5Abc + " *abc\n"},
      {{"-a", "md5", "--binary", "--text", "abc"}, Md5Abc + "  abc\n"},
      {{"-a", "md5", "--tag", "-b", "abc"}, "MD5 (abc) = " + Md5Abc + "\n"},
      {{"-a", "md5", "-b", "a\nb"}, "\\" + Md5Abc + " *a\\nb\n"},
      {{"-a", "md5", "-z", "a\nb", "abc"}, Md5Abc + QByteArrayLiteral("  a\nb\0") + Md5Abc + QByteArrayLiteral("  abc\0")},
      {{"-a", "md5", "--tag", "--zero", "a\nb"}, "MD5 (a\nb) = " + Md5Abc + QByteArrayLiteral("\0")},
  };
  for (const auto& c : cases) {
    const TRun run = Sum(c.Args, Dir.path());
    EXPECT_EQ(run.Code, 0) << c.Args.join(u' ').toStdString();
    EXPECT_EQ(run.Out, c.Out) << c.Args.join(u' ').toStdString();
  }
}

}  // namespace
