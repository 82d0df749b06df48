// digrexsum end to end: the built program, and the real coreutils where they
// read or write the same files.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <unistd.h>

#include "cli/CliRunner.h"
#include "cli/FileHasher.h"
#include "checksums/VerificationWriter.h"
#include "engine/QStringPrinter.h"

namespace {

// Builds on TCliFolderTest's Dir, Write, Tool, Sum and RunTool. AwkwardFiles fills Dir with four
// files whose names hold a space, non-ASCII letters, a backslash and a newline.
class DigrexSumTest : public TCliFolderTest {
 protected:
  // Names that trip up naive checksum tools.
  QStringList AwkwardFiles() {
    const QStringList names{QStringLiteral("blank name.txt"), QStringLiteral("ünïcødé €.bin"),
                            QStringLiteral("back\\slash"), QStringLiteral("new\nline")};
    // File i holds 100 + i copies of the letter 'a' + i. For example, index 2 is 102 bytes of 'c',
    // so no two files share a digest.
    for (qsizetype i = 0; i < names.size(); ++i) Write(names[i], QByteArray(100 + i, char('a' + i)));
    return names;
  }
};

// Checks both directions. sha256sum -c must accept our list, and our own -c run on that list must
// print byte for byte what sha256sum printed.
TEST_F(DigrexSumTest, CoreutilsVerifyOurSumOutputWithAwkwardNames) {
  const QString sha256sum = Tool("sha256sum");
  if (sha256sum.isEmpty()) GTEST_SKIP() << "sha256sum not installed";
  const QStringList names = AwkwardFiles();
  // The names go in as arguments, and Dir is the working folder, so the list holds bare names.
  const TRun ours = Sum(names, Dir.path());
  ASSERT_EQ(ours.Code, 0) << ours.Err.toStdString();
  Write(QStringLiteral("list.sha256"), ours.Out);
  const TRun theirs = RunTool(sha256sum, {QStringLiteral("-c"), QStringLiteral("list.sha256")}, Dir.path());
  EXPECT_EQ(theirs.Code, 0) << theirs.Out.toStdString() << theirs.Err.toStdString();
  // One OK line per file, the newline name included. Its line only counts if both tools read its
  // escaped form back.
  EXPECT_EQ(theirs.Out.count(": OK\n"), names.size());
  // And our own check of the same list prints what theirs printed.
  const TRun again = Sum({QStringLiteral("-c"), QStringLiteral("list.sha256")}, Dir.path());
  EXPECT_EQ(again.Code, 0);
  // Equal output means the escaping of the backslash and newline names matches as well as the
  // verdicts.
  EXPECT_EQ(again.Out, theirs.Out);
}

// The reverse direction: each installed coreutils tool writes a list in its plain or --tag form,
// and digrexsum must verify every line of it.
TEST_F(DigrexSumTest, WeVerifyCoreutilsOutputPlainAndTagged) {
  const QStringList names = AwkwardFiles();
  struct Case {
    const char* Tool;
    QStringList Options;
    const char* Suffix;  // what each OK line ends with
  };
  const Case cases[] = {
      {"sha256sum", {}, ": OK\n"},
      {"md5sum", {QStringLiteral("--tag")}, ": OK\n"},
      {"sha512sum", {QStringLiteral("--tag")}, ": OK\n"},
      {"sha1sum", {}, ": OK\n"},  // 40 digits: SHA1 or RipeMD160, told only with -v
  };
  for (const Case& c : cases) {
    const QString tool = Tool(c.Tool);
    // A tool that is not installed is skipped without failing, so the test passes even when none
    // is present.
    if (tool.isEmpty()) continue;
    // The options come before the names, so --tag applies to every file.
    const TRun theirs = RunTool(tool, c.Options + names, Dir.path());
    ASSERT_EQ(theirs.Code, 0) << c.Tool;
    // The same list.txt is overwritten for each tool, so each case verifies only that tool's
    // output.
    Write(QStringLiteral("list.txt"), theirs.Out);
    const TRun ours = Sum({QStringLiteral("-c"), QStringLiteral("list.txt")}, Dir.path());
    EXPECT_EQ(ours.Code, 0) << c.Tool << ours.Out.toStdString() << ours.Err.toStdString();
    EXPECT_EQ(ours.Out.count(c.Suffix), names.size()) << c.Tool << ours.Out.toStdString();
    EXPECT_TRUE(ours.Out.contains("\\new\\nline: OK")) << "escaped in the output as coreutils does";
  }
}

// The desktop side's TVerificationWriter saves lists into data/. They are then verified from the
// parent folder, so every name must resolve against the list's own folder.
TEST_F(DigrexSumTest, ReadsWhatSaveLogWritesFromAnotherFolder) {
  Write(QStringLiteral("data/a b.txt"), "abc");
  // The empty file covers the zero-length digest in every format.
  Write(QStringLiteral("data/empty.bin"), "");
  // No lane threads: QProcess starts its children with a vfork-like clone whose child runs
  // ThreadSanitizer's interceptors on this thread's state, after which it misreads locks.
  TFileHasher hasher(1);
  std::vector<THashFilePtr> records;
  for (const char* name : {"data/a b.txt", "data/empty.bin"}) {
    auto record = std::make_shared<THashFile>(Dir.filePath(QString::fromLatin1(name)));
    // CRC32 and MD5 are computed once for both files, so each case below can write either type
    // from the same records.
    ASSERT_TRUE(hasher.Hash(record->FileName, HashTypeBit(htCRC32) | HashTypeBit(htMD5), record->Hashes).Ok());
    records.push_back(record);
  }
  struct Case {
    TVerificationFormat Format;
    THashType Type;
    const char* File;
    const char* Ok;
  };
  const Case cases[] = {
      {vfSFV, htCRC32, "data/log.sfv", "a b.txt: OK\n"},
      {vfSFV, htMD5, "data/md5.sfv", "a b.txt: OK\n"},  // Save Log may put MD5 in an SFV file
      {vfSUM, htMD5, "data/log.md5", "a b.txt: OK\n"},
  };
  for (const Case& c : cases) {
    TVerificationWriter writer;
    writer.Format = c.Format;
    writer.HashType = c.Type;
    // The writer pulls its entries from the two records, one file after another.
    writer.OnNextFile = TVerificationWriter::FromRecords(records);
    writer.SaveToFile(Dir.filePath(QString::fromLatin1(c.File)));
    // Run from the temporary folder itself: names resolve against data/, not the working folder.
    const TRun run = Sum({QStringLiteral("-c"), QString::fromLatin1(c.File)}, Dir.path());
    EXPECT_EQ(run.Code, 0) << c.File << run.Out.toStdString() << run.Err.toStdString();
    EXPECT_TRUE(run.Out.contains(c.Ok)) << c.File << run.Out.toStdString();
    EXPECT_EQ(run.Err, "") << "a clean run says nothing on standard error";
  }
}

// The list mixes a ';' comment, CRLF line ends, tagged and plain MD5 lines, SFV lines, a backslash
// path, a folder and a line of no known form. The checks are that each gets its own verdict and
// that the closing counts are right.
TEST_F(DigrexSumTest, MixedListReportsEachLineAndCounts) {
  Write(QStringLiteral("good.txt"), "abc");
  Write(QStringLiteral("bad.txt"), "abd");
  Write(QStringLiteral("sub/win.txt"), "abc");
  QDir(Dir.path()).mkdir(QStringLiteral("folder"));
  // bad.txt holds "abd" but is listed with the MD5 of "abc", so it fails. sub\win.txt must resolve
  // to sub/win.txt, whose CRC32 of "abc" is 352441C2.
  Write(QStringLiteral("list"),
        "; made by hand\r\n"
        "MD5 (good.txt) = 900150983cd24fb0d6963f7d28e17f72\r\n"
        "900150983cd24fb0d6963f7d28e17f72  bad.txt\r\n"
        "gone.txt 352441C2\r\n"
        "sub\\win.txt 352441C2\r\n"
        "folder 352441C2\r\n"
        "this line means nothing\r\n");
  // The list is named by its full path, and its entries are bare names of files beside it.
  const TRun run = Sum({QStringLiteral("-c"), Dir.filePath(QStringLiteral("list"))});
  // A single failed line, of any kind, is enough for status 1.
  EXPECT_EQ(run.Code, 1);
  // Stdout has one line per checkable entry, in list order. The comment line and the line of no
  // known form add nothing here.
  EXPECT_EQ(run.Out,
            "good.txt: OK\n"
            "bad.txt: FAILED\n"
            "gone.txt: FAILED open or read\n"
            "sub\\win.txt: OK\n"
            "folder: FAILED open or read\n");
  // As coreutils word them: the folder is unreadable, not missing.
  EXPECT_EQ(run.Err,
            "digrexsum: gone.txt: No such file or directory\n"
            "digrexsum: folder: Is a directory\n"
            "digrexsum: WARNING: 1 line is improperly formatted\n"
            "digrexsum: WARNING: 2 listed files could not be read\n"
            "digrexsum: WARNING: 1 computed checksum did NOT match\n");

  // --quiet drops OK lines but keeps every failure line and status 1.
  const TRun quiet = Sum({QStringLiteral("-c"), QStringLiteral("--quiet"), Dir.filePath(QStringLiteral("list"))});
  EXPECT_EQ(quiet.Code, 1);
  EXPECT_FALSE(quiet.Out.contains(": OK"));
  EXPECT_TRUE(quiet.Out.contains("bad.txt: FAILED\n"));

  const TRun status = Sum({QStringLiteral("-c"), QStringLiteral("--status"), Dir.filePath(QStringLiteral("list"))});
  EXPECT_EQ(status.Code, 1);
  EXPECT_TRUE(status.Out.isEmpty());
  // --status hides results and warnings, not why a file could not be read.
  EXPECT_EQ(status.Err, "digrexsum: gone.txt: No such file or directory\ndigrexsum: folder: Is a directory\n");
}

TEST_F(DigrexSumTest, UnreadableFileFailsOpenOrRead) {
  const QString path = Write(QStringLiteral("locked.txt"), "abc");
  const QString list = Write(QStringLiteral("list.md5"), "900150983cd24fb0d6963f7d28e17f72  locked.txt\n");
  // Only the owner's write bit is left, so the owner can no longer read the file.
  QFile::setPermissions(path, QFileDevice::WriteOwner);
  QStringList command{QStringLiteral(DIGREXSUM_PATH), QStringLiteral("-c"), list};
  if (::geteuid() == 0) {
    // Root reads whatever the permissions say: run as an ordinary user instead.
    const QString runuser = Tool("runuser");
    const QStringList asNobody{QStringLiteral("-u"), QStringLiteral("nobody"), QStringLiteral("--")};
    // Others get search and read on the folder and read on the list, so nobody can reach both.
    // locked.txt itself stays unreadable to them.
    QFile::setPermissions(Dir.path(), QFile::permissions(Dir.path()) | QFileDevice::ExeOther | QFileDevice::ReadOther);
    QFile::setPermissions(list, QFile::permissions(list) | QFileDevice::ReadOther);
    // The --version probe proves runuser works here and that nobody may run the program. Otherwise
    // the test cannot drop root's read access and is skipped.
    if (runuser.isEmpty() || RunTool(runuser, asNobody + QStringList{QStringLiteral(DIGREXSUM_PATH), QStringLiteral("--version")}).Code != 0)
      GTEST_SKIP() << "running as root without a way to drop the read permission";
    // The command becomes: runuser -u nobody -- digrexsum -c list.
    command = asNobody + command;
    command.prepend(runuser);
  }
  // The first element is the program, and the rest are its arguments.
  const TRun run = RunTool(command.first(), command.mid(1));
  EXPECT_EQ(run.Code, 1);
  EXPECT_EQ(run.Out, "locked.txt: FAILED open or read\n");
  EXPECT_TRUE(run.Err.contains("Permission denied")) << run.Err.toStdString();
}

// Without -a, a digest whose length fits several types passes if any candidate matches. -v names
// the one that did.
TEST_F(DigrexSumTest, AmbiguousLengthsAreCheckedAgainstEveryCandidateTheSlowOnesLast) {
  Write(QStringLiteral("abc"), "abc");
  // 32 digits: MD2, MD4, MD5, RipeMD128 or ED2K; 40: SHA1 or RipeMD160.
  Write(QStringLiteral("list"),
        "c14a12199c66e4ba84636b0f69144c77  abc\n"
        "da853b0d3f88d99b30283a69e6ded6bb  abc\n"
        "8EB208F7E05D987A9B044A8E98C6B087F15A0BFC  abc\n");
  const TRun run = Sum({QStringLiteral("-c"), Dir.filePath(QStringLiteral("list"))});
  EXPECT_EQ(run.Code, 0) << run.Err.toStdString();
  EXPECT_EQ(run.Out, "abc: OK\nabc: OK\nabc: OK\n");
  const TRun verbose = Sum({QStringLiteral("-c"), QStringLiteral("-v"), Dir.filePath(QStringLiteral("list"))});
  // The first 32-digit line matched as RipeMD128 and the second as MD2. The upper-case 40-digit
  // line matched as RipeMD160, so case is not significant.
  EXPECT_EQ(verbose.Out, "abc: OK (RipeMD128)\nabc: OK (MD2)\nabc: OK (RipeMD160)\n");
  // Naming the type takes the choice away.
  const TRun named = Sum({QStringLiteral("-c"), QStringLiteral("-a"), QStringLiteral("md5,sha1"),
                          Dir.filePath(QStringLiteral("list"))});
  // None of the three is the MD5 or SHA1 of "abc", so every line fails under -a md5,sha1.
  EXPECT_EQ(named.Code, 1);
  EXPECT_EQ(named.Out, "abc: FAILED\nabc: FAILED\nabc: FAILED\n");
}

// Status 0 means everything listed was verified, and 1 means a failure or nothing verified. Status
// 2 is for bad usage: unknown options or types, clashing options, or --status without -c.
TEST_F(DigrexSumTest, ExitStatusTellsWhetherEverythingWasVerified) {
  Write(QStringLiteral("abc"), "abc");
  Write(QStringLiteral("ok.md5"), "900150983cd24fb0d6963f7d28e17f72  abc\n");
  Write(QStringLiteral("comments.md5"), "# nothing\n; here\n\n");
  struct Case {
    QStringList Args;
    QByteArray Input;
    int Code;
  };
  // "-" reads the list from Input. A missing list file fails the run even though ok.md5 passes. In
  // hashing mode a missing name gives 1, not 2.
  const Case cases[] = {
      {{"-c", "ok.md5"}, {}, 0},
      {{"-c", "-"}, "MD5 (abc) = 900150983cd24fb0d6963f7d28e17f72\n", 0},  // names from the working folder
      {{"-c", "comments.md5"}, {}, 1},                                     // nothing verified
      {{"-c", "ok.md5", "nosuch.md5"}, {}, 1},
      {{"-c", "-a", "sha256", "ok.md5"}, {}, 1},  // the line cannot be SHA256
      {{"--bogus"}, {}, 2},
      {{"-a", "sha3", "abc"}, {}, 2},
      {{"--lower", "--upper", "abc"}, {}, 2},
      {{"--status", "abc"}, {}, 2},
      {{"abc", "nosuch"}, {}, 1},
      {{"--version"}, {}, 0},
  };
  for (const Case& c : cases) {
    const TRun run = Sum(c.Args, Dir.path(), c.Input);
    EXPECT_EQ(run.Code, c.Code) << c.Args.join(u' ').toStdString() << "\n" << run.Err.toStdString();
  }
  EXPECT_TRUE(Sum({QStringLiteral("--version")}).Out.startsWith("digrexsum (Digrex) "));
  EXPECT_TRUE(Sum({QStringLiteral("--help")}).Out.contains("--algorithms"));
}

// With two types, each input gives two tagged lines, CRC32 before MD5. The inputs are tree/a.txt,
// tree/b.txt, tree/sub/c.txt and standard input. The missing path writes only to stderr.
TEST_F(DigrexSumTest, HashesFoldersFilesAndStandardInput) {
  Write(QStringLiteral("tree/a.txt"), "abc");
  Write(QStringLiteral("tree/b.txt"), "");
  Write(QStringLiteral("tree/sub/c.txt"), "abc");
  const TRun run = Sum({QStringLiteral("-a"), QStringLiteral("crc32,md5"), QStringLiteral("tree"),
                        QStringLiteral("missing"), QStringLiteral("-")},
                       Dir.path(), "abc");
  EXPECT_EQ(run.Code, 1);  // the missing path
  EXPECT_TRUE(run.Err.contains("missing: No such file or directory"));
  const QList<QByteArray> lines = run.Out.split('\n');
  // Four inputs times two types give eight lines. The final newline leaves an empty ninth piece.
  ASSERT_EQ(lines.size(), 9) << run.Out.toStdString();  // 4 inputs x 2 types, then the empty rest
  // Files of a folder come before those of its subfolders; no order is imposed among them.
  const QList<QByteArray> top = {lines[0], lines[1], lines[2], lines[3]};
  EXPECT_TRUE(top.contains("CRC32 (tree/a.txt) = 352441c2"));  // lower case, as the peers write
  // d41d8cd98f00b204e9800998ecf8427e is the MD5 of the empty b.txt.
  EXPECT_TRUE(top.contains("MD5 (tree/b.txt) = d41d8cd98f00b204e9800998ecf8427e"));
  EXPECT_EQ(lines[4], "CRC32 (tree/sub/c.txt) = 352441c2");
  EXPECT_EQ(lines[7], "MD5 (-) = 900150983cd24fb0d6963f7d28e17f72");

  const TRun sfv = Sum({QStringLiteral("--format=sfv"), QStringLiteral("-a"), QStringLiteral("CRC32"),
                        QStringLiteral("--header"), QStringLiteral("--crlf"), QStringLiteral("--lower"),
                        QStringLiteral("tree/a.txt")},
                       Dir.path());
  EXPECT_EQ(sfv.Code, 0);
  const QList<QByteArray> sfvLines = sfv.Out.split('\n');
  // A header line, one entry, then the empty piece after the last CRLF.
  ASSERT_EQ(sfvLines.size(), 3);
  EXPECT_TRUE(sfvLines[0].startsWith("; Generated by Digrex (") && sfvLines[0].endsWith('\r'));
  EXPECT_EQ(sfvLines[1], "tree/a.txt 352441c2\r");
}

TEST_F(DigrexSumTest, LargeFilesMatchCoreutils) {
  // 3 MiB plus 17 bytes, so the last read is a partial block.
  QByteArray data(3 * 1024 * 1024 + 17, Qt::Uninitialized);
  // Byte i is (i * 7919) >> 3 cut to a char. For example, i = 1 gives 989, stored as 221.
  for (qsizetype i = 0; i < data.size(); ++i) data[i] = char((i * 7919) >> 3);
  Write(QStringLiteral("big.bin"), data);
  const std::pair<const char*, const char*> tools[] = {
      {"md5sum", "md5"}, {"sha1sum", "sha1"}, {"sha256sum", "sha256"}, {"sha512sum", "sha512"}};
  for (const auto& [tool, type] : tools) {
    const QString path = Tool(tool);
    if (path.isEmpty()) continue;
    // coreutils prints "digest  big.bin". With --lower and the same name, our line must match
    // exactly.
    const TRun theirs = RunTool(path, {QStringLiteral("big.bin")}, Dir.path());
    const TRun ours = Sum({QStringLiteral("-a"), QString::fromLatin1(type), QStringLiteral("--lower"),
                           QStringLiteral("big.bin")},
                          Dir.path());
    EXPECT_EQ(ours.Out, theirs.Out) << tool;
    // Through a pipe, where sizes are unknown and reads come in pieces.
    const TRun piped = Sum({QStringLiteral("-a"), QString::fromLatin1(type), QStringLiteral("--lower")}, {}, data);
    EXPECT_EQ(piped.Out.left(piped.Out.indexOf(' ')), theirs.Out.left(theirs.Out.indexOf(' '))) << tool;
  }
}

}  // namespace
