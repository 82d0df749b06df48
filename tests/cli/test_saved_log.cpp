// A log saved by the window reads back cleanly: every line of it is understood by
// digrexsum -c --strict and names a file that matches, whatever records it held
// (files that were cancelled, skipped or failed have no digest and get no line).
#include <gtest/gtest.h>

#include "cli/CliRunner.h"
#include "checksums/VerificationWriter.h"

namespace {
class SavedLog : public TCliFolderTest {};

THashFilePtr Record(const QString& path, std::initializer_list<std::pair<THashType, const char*>> hashes) {
  auto record = std::make_shared<THashFile>(path);
  for (const auto& [type, text] : hashes) record->Hashes.SetHash(type, QString::fromUtf8(text));
  return record;
}

TEST_F(SavedLog, ReadsBackCleanlyWithStrictChecking) {
  const QString abc = Write(QStringLiteral("abc.txt"), "abc");
  const QString empty = Write(QStringLiteral("empty bin"), "");
  const std::vector<THashFilePtr> records = {
      Record(abc, {{htCRC32, "352441C2"}, {htMD5, "900150983cd24fb0d6963f7d28e17f72"}}),
      Record(Dir.filePath(QStringLiteral("cancelled.iso")), {}),
      Record(empty, {{htMD5, "d41d8cd98f00b204e9800998ecf8427e"}}),
      Record(Dir.filePath(QStringLiteral("failed.bin")), {}),
  };
  const struct {
    TVerificationFormat Format;
    THashType Type;
    const char* Name;
  } cases[] = {{vfSUM, htMD5, "log.md5"}, {vfSUM, htNone, "log-auto.txt"}, {vfSFV, htCRC32, "log.sfv"},
               {vfSFV, htNone, "log-auto.sfv"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TVerificationWriter writer;
    writer.Format = c.Format;
    writer.HashType = c.Type;
    writer.UseFullPath = true;
    writer.OnNextFile = TVerificationWriter::FromRecords(records);
    const QString path = Dir.filePath(QString::fromLatin1(c.Name));
    EXPECT_GE(writer.SaveToFile(path), 2);
    const TRun run = Sum({QStringLiteral("-c"), QStringLiteral("--strict"), path});
    EXPECT_EQ(run.Code, 0) << run.Out.toStdString() << run.Err.toStdString();
    EXPECT_FALSE(run.Err.contains("improperly")) << run.Err.toStdString();
    EXPECT_FALSE(run.Out.contains("FAILED"));
  }
}
}  // namespace
