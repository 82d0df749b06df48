#include "util/SafeSave.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {
constexpr qsizetype kChunk = 256 * 1024;
}

TSafeSave::TSafeSave(const QString& path) : File_(path) {}

TSafeSave::~TSafeSave() {
  if (File_.isOpen()) File_.cancelWriting();  // QSaveFile removes its temporary file
}

bool TSafeSave::Open() {
  // Unbuffered: every write reaches the system here, where its failure is seen.
  if (File_.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return true;
  return Fail();
}

bool TSafeSave::Fail() {
  if (!Failed_) Error_ = File_.errorString();
  if (Error_.isEmpty()) Error_ = QStringLiteral("Unknown error");
  Failed_ = true;
  Cancel();
  return false;
}

bool TSafeSave::Flush() {
  if (Buffer_.isEmpty()) return true;
  // A write the system takes only in part is given the rest again, so that the
  // failure (and its reason, such as a full disk) comes from the system itself.
  const char* data = Buffer_.constData();
  qint64 left = Buffer_.size();
  while (left > 0) {
    const qint64 written = File_.write(data, left);
    if (written <= 0 || File_.error() != QFileDevice::NoError) return Fail();
    data += written;
    left -= written;
  }
  Buffer_.clear();
  return true;
}

bool TSafeSave::Write(const QByteArray& bytes) {
  if (Failed_ || !File_.isOpen()) return false;
  Buffer_ += bytes;
  return Buffer_.size() < kChunk || Flush();
}

bool TSafeSave::Commit() {
  if (Failed_ || !File_.isOpen()) return false;
  if (!Flush()) return false;
  if (File_.commit()) return true;
  Error_ = File_.errorString();
  if (Error_.isEmpty()) Error_ = QStringLiteral("Unknown error");
  Failed_ = true;
  return false;
}

void TSafeSave::Cancel() {
  if (!File_.isOpen()) return;
  File_.cancelWriting();
  File_.commit();  // with writing cancelled, this only removes the temporary file
}

void TSafeSave::RemoveLeftovers(const QString& path) {
  const QFileInfo target(path);
  const QDir folder = target.absoluteDir();
  // QSaveFile's temporary files are the name with "." and six letters or digits.
  const QRegularExpression pattern(QStringLiteral("^") + QRegularExpression::escape(target.fileName()) +
                                   QStringLiteral("\\.[A-Za-z0-9]{6}$"));
  const QStringList names =
      folder.entryList({target.fileName() + QStringLiteral(".??????")}, QDir::Files | QDir::Hidden | QDir::System);
  for (const QString& name : names) {
    if (pattern.match(name).hasMatch()) QFile::remove(folder.filePath(name));
  }
}

bool SaveFileSafely(const QString& path, const QByteArray& bytes, QString* error) {
  TSafeSave save(path);
  if (save.Open() && save.Write(bytes) && save.Commit()) return true;
  if (error) *error = save.ErrorString();
  return false;
}
