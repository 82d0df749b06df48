#pragma once
// Runs the built digrexsum, or another tool, as a process of its own, on files
// made in a temporary folder.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

struct TRun {
  int Code = -1;
  QByteArray Out;
  QByteArray Err;
};

inline TRun RunTool(const QString& program, const QStringList& args, const QString& folder = {},
                    const QByteArray& input = {}) {
  static int argc = 1;
  static char name[] = "test_digrexsum";
  static char* argv[] = {name, nullptr};
  static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
  (void)app;
  QProcess process;
  if (!folder.isEmpty()) process.setWorkingDirectory(folder);
  process.start(program, args);
  EXPECT_TRUE(process.waitForStarted()) << program.toStdString();
  process.write(input);
  process.closeWriteChannel();
  EXPECT_TRUE(process.waitForFinished(120000));
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
          process.readAllStandardError()};
}

inline TRun Sum(const QStringList& args, const QString& folder = {}, const QByteArray& input = {}) {
  return RunTool(QStringLiteral(DIGREXSUM_PATH), args, folder, input);
}

inline QString Tool(const char* name) { return QStandardPaths::findExecutable(QString::fromLatin1(name)); }

// A test with a temporary folder to write files into.
class TCliFolderTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(Dir.isValid()); }

  // Writes data to name below the folder, making its folders; returns the path.
  QString Write(const QString& name, const QByteArray& data) {
    const QString path = Dir.filePath(name);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(data);
    return path;
  }

  QTemporaryDir Dir;
};
