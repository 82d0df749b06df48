// digrexsum --audit: its lines, exit status, JSON, and the update of the list.
#include <QCryptographicHash>

#include "CliRunner.h"
#include "support/FullDisk.h"

namespace {

// Lowercase hex of the SHA-256 of data, the digest form the lists below are built from and
// compared against.
QByteArray Sha256(const QByteArray& data) { return QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex(); }

// A failed open is recorded as a test failure but does not stop the test, so the comparison that
// uses the result still runs.
QByteArray ReadAll(const QString& path) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
  return file.readAll();
}

class AuditCli : public TCliFolderTest {
 protected:
  // Files a and b and their list, as sha256sum writes it, in folder below the test's.
  QString Listed(const QString& folder = QStringLiteral(".")) {
    Write(folder + QStringLiteral("/a"), "alpha\n");
    Write(folder + QStringLiteral("/b"), "bravo\n");
    // Two blanks between digest and name is sha256sum's text form. The returned path is the
    // list's, which the tests hand to --audit.
    return Write(folder + QStringLiteral("/SHA256SUMS"), Sha256("alpha\n") + "  a\n" + Sha256("bravo\n") + "  b\n");
  }
};

TEST_F(AuditCli, LinesQuietAndExitStatus) {
  // The escape case gives the moved file the bytes c, backslash, line break, d. The printed line
  // then starts with a backslash, the name's backslash is doubled and its break becomes \n.
  const struct {
    const char* Case;
    QStringList Options;
    QByteArray NewName;  // a new file, or a move of b
    bool MoveB;
    int Code;
    QByteArray Out;
  } cases[] = {
      {"all OK", {}, {}, false, 0, "a: OK\nb: OK\n"},
      {"a new file fails", {}, "n", false, 1, "a: OK\nb: OK\nn: NEW\n"},
      {"quiet leaves out the OK lines", {"--quiet"}, "n", false, 1, "n: NEW\n"},
      {"a move", {"--quiet"}, "c", true, 1, "b: MOVED to c\n"},
      {"a name with a line break is escaped", {"-j", "3", "--quiet"}, "c\\\nd", true, 1, "\\b: MOVED to c\\\\\\nd\n"},
      {"json", {"--json", "--quiet"}, "n", false, 1, "{\"name\":\"n\",\"category\":\"NEW\"}\n"},
  };
  // Each case gets its own numbered subfolder, so the file one case adds or moves is kept apart
  // from the others.
  int folder = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    const QString sub = QString::number(++folder);
    const QString list = Listed(sub);
    // A rename keeps b's content under another name, which the audit reports as MOVED. Otherwise a
    // non-empty name adds a file whose content is in no list line, reported as NEW.
    if (c.MoveB)
      QFile::rename(Dir.filePath(sub + QStringLiteral("/b")), Dir.filePath(sub + u'/' + QString::fromUtf8(c.NewName)));
    else if (!c.NewName.isEmpty())
      Write(sub + u'/' + QString::fromUtf8(c.NewName), "new\n");
    const TRun run = Sum(QStringList{QStringLiteral("--audit"), list} + c.Options);
    // Every case except the first reports something other than OK and expects exit status 1.
    EXPECT_EQ(run.Code, c.Code);
    EXPECT_EQ(run.Out, c.Out);
    // The summary on standard error is checked in every case, even under --quiet and --json.
    EXPECT_TRUE(run.Err.contains(" OK, ")) << run.Err.constData();
  }
}

TEST_F(AuditCli, UsageErrorsAndAFolderThatIsNot) {
  const QString list = Listed();
  // A --root folder that does not exist is a failure of the run (status 1, nothing on standard
  // output). The combinations below are usage errors with status 2.
  const TRun noRoot = Sum({"--audit", "--root", Dir.filePath(QStringLiteral("none")), list});
  EXPECT_EQ(noRoot.Code, 1);
  EXPECT_TRUE(noRoot.Out.isEmpty() && noRoot.Err.contains("no such folder")) << noRoot.Err.constData();
  for (const QStringList& args : {QStringList{"--root", "x", "SUMS"}, QStringList{"--update", "SUMS"},
                                  QStringList{"--audit", "-c", "SUMS"}, QStringList{"--audit", "A", "B"},
                                  QStringList{"--audit", "--update", "-"}, QStringList{"--json", "--tag", "x"}})
    EXPECT_EQ(Sum(args).Code, 2) << args.join(u' ').toStdString();
}

// JSON names keep their characters; a byte that is not UTF-8 is its escape character.
TEST_F(AuditCli, JsonOfEachCommand) {
  const QString list = Listed();
  // Each JSON line of -c gives name, verdict, type, expected and actual, in that order.
  const TRun check = Sum({"-c", "--json", list});
  EXPECT_EQ(check.Out, "{\"name\":\"a\",\"verdict\":\"OK\",\"type\":\"SHA256\",\"expected\":\"" + Sha256("alpha\n") +
                           "\",\"actual\":\"" + Sha256("alpha\n") + "\"}\n{\"name\":\"b\",\"verdict\":\"OK\",\"type\":"
                           "\"SHA256\",\"expected\":\"" + Sha256("bravo\n") + "\",\"actual\":\"" + Sha256("bravo\n") + "\"}\n");
  // Run in the test folder, so the name is the relative "a". Plain hashing gives only the actual
  // digest.
  const TRun hash = Sum({"--json", "-a", "sha256", "a"}, Dir.path());
  EXPECT_EQ(hash.Out, "{\"name\":\"a\",\"type\":\"SHA256\",\"actual\":\"" + Sha256("alpha\n") + "\"}\n");
  QFile odd(Dir.path() + QStringLiteral("/x"));
  ASSERT_TRUE(odd.open(QIODevice::WriteOnly));
  odd.close();
  // The new name is a quote, the byte 0xE9 (not valid UTF-8 on its own) and a tab. It is made with
  // ::rename on raw bytes, since a QString path could not carry that byte.
  const QByteArray oddName = QFile::encodeName(Dir.path()) + "/\"\xE9\t";
  ASSERT_EQ(::rename(QFile::encodeName(odd.fileName()).constData(), oddName.constData()), 0);
  const TRun audit = Sum({"--audit", "--json", "--quiet", list});
  EXPECT_EQ(audit.Out, "{\"name\":\"\\\"\\udce9\\t\",\"category\":\"NEW\"}\n");
  ::unlink(oddName.constData());  // which the temporary folder's removal would not find
}

// The update keeps every other byte of the list: its header, line ends,
// "*" marks and escapes; a second audit finds only the changed file.
TEST_F(AuditCli, UpdateRewritesTheListByteForByte) {
  const QByteArray a = "alpha\n", b = "bravo\n", c = "charlie\n", d = "delta\n";
  Write(QStringLiteral("a"), a);
  Write(QStringLiteral("back\\slash"), b);
  Write(QStringLiteral("c"), c);
  Write(QStringLiteral("d"), d);
  // The list has a comment header, CRLF line ends and "*" marks, and b's line is escaped: a
  // leading backslash and a doubled backslash in the name.
  const QByteArray header = "; made by hand\r\n";
  const QByteArray lineA = Sha256(a) + " *a\r\n";
  const QByteArray lineC = Sha256(c) + " *c\r\n";
  const QString list = Write(QStringLiteral("SHA256SUMS"), header + lineA + "\\" + Sha256(b) + " *back\\\\slash\r\n" +
                                                               lineC + Sha256(d) + " *d\r\n");
  Write(QStringLiteral("a"), "alphA\n");  // changed
  ASSERT_TRUE(QDir(Dir.path()).mkdir(QStringLiteral("sub dir")));
  ASSERT_TRUE(QFile::rename(Dir.filePath(QStringLiteral("back\\slash")), Dir.filePath(QStringLiteral("sub dir/moved"))));
  ASSERT_TRUE(QFile::remove(Dir.filePath(QStringLiteral("d"))));  // missing
  Write(QStringLiteral("new"), "new\n");
  const TRun update = Sum({"--audit", "--update", "--quiet", list});
  EXPECT_EQ(update.Code, 1);
  EXPECT_EQ(update.Out, "a: CHANGED\nback\\slash: MOVED to sub dir/moved\nd: MISSING\nnew: NEW\n");
  // a's changed line keeps its old digest, and d's line is dropped. b's line is rewritten
  // unescaped, because the new name needs no escape. The new file is appended in the list's own "
  // *" and CRLF form.
  EXPECT_EQ(ReadAll(list), header + lineA + Sha256(b) + " *sub dir/moved\r\n" + lineC + Sha256("new\n") + " *new\r\n");
  // The update did not take in a's new digest, so a second audit still finds a changed.
  const TRun again = Sum({"--audit", "--quiet", list});
  EXPECT_EQ(again.Code, 1);
  EXPECT_EQ(again.Out, "a: CHANGED\n");
}

// A write that fails (a full disk) leaves the old list whole.
TEST_F(AuditCli, FailedUpdateLeavesTheOldList) {
  TFullDisk disk(64 * 1024);
  if (!disk.Mounted()) GTEST_SKIP() << disk.Why().toStdString();
  Write(QStringLiteral("a"), "alpha\n");
  // The list lives on the small disk while a lives in the test folder, hence --root below.
  const QString list = disk.Path(QStringLiteral("SHA256SUMS"));
  // "gone" does not exist, so the update has to rewrite the list.
  const QByteArray old = Sha256("alpha\n") + "  a\n" + Sha256("gone\n") + "  gone\n";
  QFile file(list);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(old);
  file.close();
  // From here on, writing a new list is expected to fail for lack of space.
  disk.Fill(0);
  const TRun run = Sum({"--audit", "--update", "--root", Dir.path(), list});
  EXPECT_EQ(run.Code, 1);
  EXPECT_TRUE(run.Err.contains("not updated")) << run.Err.constData();
  EXPECT_EQ(ReadAll(list), old);
  // No temporary file is left beside the list.
  EXPECT_EQ(disk.Names(), QStringList{QStringLiteral("SHA256SUMS")});
}

}  // namespace
