// digrexsum -c reads its list as a stream: results come while the list is
// still being written, and no list, however long or binary, makes memory grow.
// Also what digrexsum says when its output cannot be written.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <sys/resource.h>

#include "cli/CliRunner.h"

namespace {

using CheckStream = TCliFolderTest;

const QByteArray Sha256Abc = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";

// Whether the output has line within the time, reading as it comes.
bool WaitForOutput(QProcess& process, QByteArray& out, const QByteArray& line, int ms) {
  QElapsedTimer clock;
  clock.start();
  while (!out.contains(line) && clock.elapsed() < ms) {
    process.waitForReadyRead(100);
    out += process.readAllStandardOutput();
  }
  return out.contains(line);
}

TEST_F(CheckStream, TheFirstResultComesBeforeTheRestOfTheListIsWritten) {
  Write(QStringLiteral("a"), "abc");
  Write(QStringLiteral("b"), "abc");
  RunTool(QStringLiteral("/bin/true"), {});  // the application object
  QProcess process;
  process.setWorkingDirectory(Dir.path());
  process.start(QStringLiteral(DIGREXSUM_PATH), {QStringLiteral("-c"), QStringLiteral("-")});
  ASSERT_TRUE(process.waitForStarted());
  process.write(Sha256Abc + "  a\n");
  process.waitForBytesWritten();
  QByteArray out;
  EXPECT_TRUE(WaitForOutput(process, out, "a: OK\n", 20000)) << "no result while the list is open";
  process.write(Sha256Abc + "  b\n");
  process.closeWriteChannel();
  ASSERT_TRUE(process.waitForFinished(20000));
  out += process.readAllStandardOutput();
  EXPECT_EQ(out, "a: OK\nb: OK\n");
  EXPECT_EQ(process.exitCode(), 0);
}

// Lines wait to be written together only while nothing can keep the run waiting:
// before standard input is read, the lines of the files before it are out.
TEST_F(CheckStream, LinesBeforeStandardInputComeBeforeItsEnd) {
  Write(QStringLiteral("a"), "abc");
  for (const char* jobs : {"1", "2"}) {
    QProcess process;
    process.setWorkingDirectory(Dir.path());
    process.start(QStringLiteral(DIGREXSUM_PATH), {QStringLiteral("-j"), QString::fromLatin1(jobs), QStringLiteral("a"),
                                                   QStringLiteral("-")});
    ASSERT_TRUE(process.waitForStarted());
    QByteArray out;
    EXPECT_TRUE(WaitForOutput(process, out, Sha256Abc + "  a\n", 20000)) << "-j " << jobs;
    process.write("abc");
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished(20000));
    out += process.readAllStandardOutput();
    EXPECT_EQ(out, Sha256Abc + "  a\n" + Sha256Abc + "  -\n");
  }
}

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// Under a limit of address space that a list held in memory would pass in a second.
TRun SumLimited(const QStringList& args, const QString& folder, const QByteArray& input = {}) {
  RunTool(QStringLiteral("/bin/true"), {});
  QProcess process;
  process.setWorkingDirectory(folder);
  process.setChildProcessModifier([] {
    const rlimit limit{rlim_t(768) << 20, rlim_t(768) << 20};
    ::setrlimit(RLIMIT_AS, &limit);
  });
  process.start(QStringLiteral(DIGREXSUM_PATH), args);
  EXPECT_TRUE(process.waitForStarted());
  process.write(input);
  process.closeWriteChannel();
  EXPECT_TRUE(process.waitForFinished(120000));
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
          process.readAllStandardError()};
}

TEST_F(CheckStream, DevZeroAsAListEndsWithTheUsualMessage) {
  const TRun run = SumLimited({QStringLiteral("-c"), QStringLiteral("/dev/zero")}, Dir.path());
  EXPECT_EQ(run.Code, 1);
  EXPECT_EQ(run.Out, "");
  EXPECT_EQ(run.Err, "digrexsum: /dev/zero: no properly formatted checksum lines found\n");
}

TEST_F(CheckStream, LongListsAndLongLinesKeepMemoryBounded) {
  // 2M entries of missing files: about 800 MB if they were held.
  QByteArray line = Sha256Abc + "  /nonexistent/x\n";
  QByteArray list;
  list.reserve(line.size() * 2000000 + 200000);
  for (int i = 0; i < 2000000; ++i) list += line;
  list += QByteArray(200000, 'x') + "\n";  // one line past the limit: improperly formatted, and reading goes on
  Write(QStringLiteral("abc"), "abc");
  list += Sha256Abc + "  abc\n";
  const TRun run = SumLimited({QStringLiteral("-c"), QStringLiteral("--ignore-missing"), QStringLiteral("-")},
                              Dir.path(), list);
  EXPECT_EQ(run.Code, 0) << run.Err.toStdString();
  EXPECT_EQ(run.Out, "abc: OK\n");
  EXPECT_EQ(run.Err, "digrexsum: WARNING: 1 line is improperly formatted\n");
}
#endif

TEST_F(CheckStream, WriteErrorsSayWhy) {
  Write(QStringLiteral("abc"), "abc");
  Write(QStringLiteral("list"), Sha256Abc + "  abc\n");
  const QStringList commands[] = {{"--help"}, {"--version"}, {"abc"}, {"-c", "list"}};
  for (const QStringList& args : commands) {
    QProcess process;
    process.setWorkingDirectory(Dir.path());
    process.setStandardOutputFile(QStringLiteral("/dev/full"));
    process.start(QStringLiteral(DIGREXSUM_PATH), args);
    ASSERT_TRUE(process.waitForFinished(20000));
    EXPECT_EQ(process.exitCode(), 1) << args.join(u' ').toStdString();
    EXPECT_EQ(process.readAllStandardError(), "digrexsum: write error: No space left on device\n")
        << args.join(u' ').toStdString();
  }
}

}  // namespace
