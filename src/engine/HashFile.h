#pragma once
// The record of one hashed file and the log of a run.
#include <QString>
#include <memory>
#include <vector>

#include "engine/HashList.h"
#include "util/FileProperties.h"

class THashFile {
 public:
  explicit THashFile(QString fileName) : FileName(std::move(fileName)) {}

  // Fills Properties; EDigrexError "Failed to read file properties" when the entry is missing.
  void ReadProperties(TFilePropertiesCache* cache = nullptr);
  // The same with properties read elsewhere (found: whether the entry was there).
  void SetProperties(bool found, const TFileProperties& read);

  // The error reported for the file; empty when none.
  QString ErrorText() const { return Error_ ? *Error_ : QString(); }
  void SetErrorText(const QString& text) { Error_ = std::make_unique<const QString>(text); }

  int LogIndex = 0;
  const QString FileName;
  THashList Hashes;
  TFileProperties Properties;

 private:
  // Few files have one: a pointer rather than a string in each of a million records.
  std::unique_ptr<const QString> Error_;
};

using THashFilePtr = std::shared_ptr<THashFile>;

// The log: records in the order started. Records are shared with the worker,
// which may still be writing the current one when the log lets go of it.
class THashFileList {
 public:
  int Count() const { return static_cast<int>(Items_.size()); }
  void Clear() { std::vector<THashFilePtr>().swap(Items_); }  // its room too
  void Add(THashFilePtr record) { Items_.push_back(std::move(record)); }
  // The record at the index, for reading and writing it while the log holds it.
  THashFile* RecordAt(int index) const { return Items_[static_cast<size_t>(index)].get(); }
  // The same record as a share, for keeping it beyond the log's hold.
  const THashFilePtr& SharedRecordAt(int index) const { return Items_[static_cast<size_t>(index)]; }
  // The record just before the given one; nullptr for the first or an unknown record.
  THashFile* Previous(const THashFile* record) const;

 private:
  std::vector<THashFilePtr> Items_;
};
