// digrexsum's output when it is shared: several runs writing into one pipe,
// as find | xargs -P does, and the same run with any number of jobs.
#include <gtest/gtest.h>

#include <QRegularExpression>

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

}  // namespace
