// digrexsum's output when it is shared: several runs writing into one pipe,
// as find | xargs -P does, and the same run with any number of jobs.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <sys/stat.h>
#include <unistd.h>

#include "cli/CliRunner.h"

namespace {

using SharedOutput = TCliFolderTest;

// A line cut by another run's write shows as a line of the wrong shape.
TEST_F(SharedOutput, RunsSharingOnePipeWriteOnlyWholeLines) {
  constexpr int Files = 400;
  for (int i = 0; i < Files; ++i) Write(QStringLiteral("a/f%1").arg(i), QByteArray::number(i));
  for (int i = 0; i < Files; ++i) Write(QStringLiteral("b/f%1").arg(i), QByteArray::number(-i));
  const QString sum = QStringLiteral(DIGREXSUM_PATH);
  const QString script = QStringLiteral("'%1' -a md5 a b gone1 & '%1' -a md5 -j 1 b a gone2 & wait").arg(sum);
  const QRegularExpression shape(QStringLiteral("^[0-9a-f]{32}  [ab]/f\\d+$"));
  for (int round = 0; round < 10; ++round) {
    const TRun run = RunTool(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script}, Dir.path());
    const QList<QByteArray> lines = run.Out.split('\n');
    ASSERT_EQ(lines.size(), 4 * Files + 1);
    for (const QByteArray& line : lines.first(4 * Files))
      ASSERT_TRUE(shape.match(QString::fromLatin1(line)).hasMatch()) << "round " << round << ": " << line.toStdString();
    for (const QByteArray& line : run.Err.split('\n'))
      ASSERT_TRUE(line.isEmpty() || line.startsWith("digrexsum: gone")) << line.toStdString();
    EXPECT_EQ(run.Err.count("No such file or directory\n"), 2);
  }
}

// Errors come out where the file stands in the input, whichever job ends first.
TEST_F(SharedOutput, AnyNumberOfJobsGivesTheBytesOfOneJob) {
  QByteArray list;
  for (int i = 0; i < 300; ++i) {
    // Mostly small files, some of several blocks, so that jobs end out of order.
    const QString name = QStringLiteral("tree/d%1/f%2").arg(i % 7).arg(i);
    const qsizetype size = i % 50 == 0 ? qsizetype(3) << 20 : i * 37;
    Write(name, QByteArray(size, char(i)));
    list += (i % 9 == 0 ? "MD5 (" + name.toUtf8() + ") = 00000000000000000000000000000000\n"
                        : "SHA1 (" + name.toUtf8() + ") = 0000000000000000000000000000000000000000\n");
    if (i % 40 == 0) list += "MD5 (tree/gone" + QByteArray::number(i) + ") = 900150983cd24fb0d6963f7d28e17f72\nnonsense\n";
  }
  ASSERT_EQ(::mkfifo(Dir.filePath(QStringLiteral("tree/d3/fifo")).toUtf8().constData(), 0600), 0);
  ASSERT_EQ(::symlink("nowhere", Dir.filePath(QStringLiteral("tree/d5/dangling")).toUtf8().constData()), 0);
  Write(QStringLiteral("list"), list);
  const QStringList runs[] = {
      {"-a", "crc32,md5", "tree", "missing", "tree/d1"},
      {"-a", "sha1", "--format=sfv", "tree/d2", "tree/d3", "missing"},
      {"-c", "-w", "list"},
  };
  for (const QStringList& args : runs) {
    const TRun one = Sum(QStringList{"-j", "1"} + args, Dir.path());
    EXPECT_FALSE(one.Err.isEmpty()) << "errors mixed in";
    for (const char* jobs : {"2", "5"}) {
      for (int round = 0; round < 3; ++round) {
        const TRun many = Sum(QStringList{"-j", jobs} + args, Dir.path());
        EXPECT_EQ(many.Code, one.Code);
        ASSERT_EQ(many.Out, one.Out) << args.join(u' ').toStdString() << " -j " << jobs;
        ASSERT_EQ(many.Err, one.Err) << args.join(u' ').toStdString() << " -j " << jobs;
      }
    }
  }
}

}  // namespace
