#pragma once
// Helpers of the tests that install this build (a tree or the package) and run the
// installed programs.
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace install_test {

inline QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool WriteAll(const QString& path, const QByteArray& data) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

struct TRun {
  int ExitCode = -1;
  QByteArray Out;
  QByteArray Err;
};

inline TRun Run(const QString& program, const QStringList& arguments, const QProcessEnvironment& env,
                const QString& folder = QString()) {
  constexpr int timeoutMs = 120000;
  QProcess process;
  process.setProcessEnvironment(env);
  process.setWorkingDirectory(folder);
  process.start(program, arguments);
  TRun run;
  if (!process.waitForFinished(timeoutMs)) {
    process.kill();
    process.waitForFinished();
    run.Err = "timed out";
    return run;
  }
  run.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  run.Out = process.readAllStandardOutput();
  run.Err = process.readAllStandardError();
  return run;
}

// Every file below folder, as paths relative to it.
inline QStringList FilesBelow(const QString& folder) {
  QStringList files;
  QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) files << QDir(folder).relativeFilePath(it.next());
  files.sort();
  return files;
}

// The first tool of the list that is not installed; empty when all are.
inline QString MissingTool(const QStringList& tools) {
  for (const QString& tool : tools)
    if (QStandardPaths::findExecutable(tool).isEmpty()) return tool;
  return QString();
}

// xvfb-run arguments for the keyboard-driven session with the real program that the tests
// starting it share (tests/support/digrex_session.sh): `digrex arguments...`, its error
// output in log. Each caller has a range of display numbers of its own, away from the 99
// where other tests' xvfb-run -a starts looking, so that two servers started at once do not
// both take the same free number.
inline QStringList SessionArguments(int firstDisplay, const QString& digrex, const QString& log,
                                    const QStringList& arguments) {
  return QStringList{QStringLiteral("-a"),
                     QStringLiteral("-n"),
                     QString::number(firstDisplay + QCoreApplication::applicationPid() % 100),
                     QStringLiteral("-s"),
                     QStringLiteral("-screen 0 1024x768x24"),
                     QStringLiteral("bash"),
                     qEnvironmentVariable("DIGREX_TEST_SUPPORT") + QStringLiteral("/digrex_session.sh"),
                     digrex,
                     log} +
         arguments;
}

}  // namespace install_test
