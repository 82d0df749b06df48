#pragma once
// Writes a file so that it either replaces the old one whole or leaves it
// untouched: the text goes to a temporary file beside it, every write and the
// final rename are checked, and on any failure the temporary file is removed.
// QSaveFile alone is not enough: a write that fails while its buffer is flushed
// inside commit() goes unseen, and a truncated file replaces the old one.
//
//   TSafeSave save(path);
//   if (!save.Open() || !save.Write(header) || !save.Write(body) || !save.Commit())
//     report(save.ErrorString());          // "No space left on device", ...
#include <QByteArray>
#include <QSaveFile>
#include <QString>

class TSafeSave {
 public:
  explicit TSafeSave(const QString& path);
  ~TSafeSave();
  TSafeSave(const TSafeSave&) = delete;
  TSafeSave& operator=(const TSafeSave&) = delete;

  bool Open();
  // Buffers and writes in large pieces; false once any write has failed.
  bool Write(const QByteArray& bytes);
  // Writes what is buffered, syncs and renames over the target.
  bool Commit();
  // Abandons the save: the temporary file goes, the old file stays.
  void Cancel();
  // The system's reason for the first failure; empty while none has happened.
  QString ErrorString() const { return Error_; }

  // Removes temporary files that a save killed between its writes and its
  // rename left beside path ("Settings.ini.XXXXXX"), which QSaveFile never reuses.
  static void RemoveLeftovers(const QString& path);

 private:
  bool Flush();
  bool Fail();

  QSaveFile File_;
  QByteArray Buffer_;
  QString Error_;
  bool Failed_ = false;
};

// Saves bytes to path through TSafeSave; the reason of a failure goes to error.
bool SaveFileSafely(const QString& path, const QByteArray& bytes, QString* error = nullptr);
