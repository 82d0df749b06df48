// A log saved with names relative to its own folder is a list that sha256sum
// verifies from that folder, and still after the folder has moved.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "checksums/VerificationWriter.h"

namespace {

// Writes data at path, making its folders; the record of its SHA256.
THashFilePtr Made(const QString& path, const QByteArray& data) {
  // Parent folders must exist before open. The file closes when QFile goes out of scope, before
  // sha256sum reads it. The record holds the lowercase hex SHA256 of the data.
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(data);
  auto record = std::make_shared<THashFile>(path);
  record->Hashes.SetHash(htSHA256, QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex()));
  return record;
}

// sha256sum -c list in folder: its exit code and output.
std::pair<int, QByteArray> Check(const QString& sha256sum, const QString& folder, const QString& list) {
  // Runs "sha256sum -c list" inside folder and waits up to 60 seconds. It returns the exit code
  // with stdout and stderr joined.
  QProcess process;
  process.setWorkingDirectory(folder);
  process.start(sha256sum, {QStringLiteral("-c"), list});
  EXPECT_TRUE(process.waitForFinished(60000));
  return {process.exitCode(), process.readAllStandardOutput() + process.readAllStandardError()};
}

// Skipped where sha256sum is missing. The log is written relative to folder with CR LF line ends:
// names inside it become relative, "./2024/../" collapses, and the file outside keeps its absolute
// path. The list is then verified from folder and again after the folder is renamed to moved. Each
// time all four files must report OK, including the absolute one.
TEST(RelativeLog, VerifiedBySha256sumFromTheListsFolder) {
  const QString sha256sum = QStandardPaths::findExecutable(QStringLiteral("sha256sum"));
  if (sha256sum.isEmpty()) GTEST_SKIP() << "sha256sum is not installed";
  QTemporaryDir place, outside;
  const QString folder = place.path() + QStringLiteral("/photos");
  const std::vector<THashFilePtr> records = {
      Made(folder + QStringLiteral("/top.jpg"), "top"),
      Made(folder + QStringLiteral("/2024/june/a b.jpg"), "deep"),
      Made(folder + QStringLiteral("/./2024/../dotted.jpg"), "dotted"),
      Made(outside.path() + QStringLiteral("/elsewhere.jpg"), "outside"),
  };
  TVerificationWriter writer;
  writer.Format = vfSUM;
  writer.HashType = htSHA256;
  writer.RelativeTo = folder;
  writer.OnNextFile = TVerificationWriter::FromRecords(records);
  writer.SaveToFile(folder + QStringLiteral("/SHA256SUMS"));
  QFile saved(folder + QStringLiteral("/SHA256SUMS"));
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  const QByteArray list = saved.readAll();
  EXPECT_TRUE(list.contains("  2024/june/a b.jpg\r\n") && list.contains("  dotted.jpg\r\n")) << list.constData();
  EXPECT_TRUE(list.contains("  " + outside.path().toUtf8() + "/elsewhere.jpg\r\n")) << list.constData();
  for (const QString& at : {folder, place.path() + QStringLiteral("/moved")}) {
    if (at != folder) {
      ASSERT_TRUE(QDir().rename(folder, at));
    }
    const auto [code, output] = Check(sha256sum, at, QStringLiteral("SHA256SUMS"));
    EXPECT_EQ(code, 0) << output.constData();
    EXPECT_EQ(output.count(": OK"), 4) << output.constData();
  }
}

// VerificationRelativeName ignores a trailing slash on the folder. A shared prefix such as
// "/database" is not inside "/data", and a path with ".." is kept whole as given. Under "/" the
// name loses its leading slash.
TEST(RelativeLog, NamesOutsideTheFolderKeepTheirPath) {
  const struct {
    const char* File;
    const char* Folder;
    const char* Name;
  } cases[] = {
      {"/data/a/b.txt", "/data", "a/b.txt"},
      {"/data/a/b.txt", "/data/", "a/b.txt"},
      {"/database/b.txt", "/data", "/database/b.txt"},
      {"/data/../other/b.txt", "/data", "/data/../other/b.txt"},
      {"/b.txt", "/", "b.txt"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(VerificationRelativeName(QString::fromUtf8(c.File), QString::fromUtf8(c.Folder)), QString::fromUtf8(c.Name))
        << c.File << " in " << c.Folder;
}

}  // namespace
