#pragma once
// The digests of one piece of data, one slot per hash type. A digest that is the
// text of its bytes in the type's letter case (what the digesters give) is kept as
// those bytes, and made text again when asked for; any other text is kept as given.
// A record of all ten types so holds 220 bytes of digests instead of ten strings.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

#include "engine/HashTypes.h"

class THashList {
 public:
  THashList() = default;
  THashList(const THashList& other);
  THashList& operator=(const THashList& other);
  // Leaves other empty.
  THashList(THashList&& other) noexcept;
  THashList& operator=(THashList&& other) noexcept;
  ~THashList() = default;

  bool HasHash(int type) const;
  // The digest text exactly as set.
  QString GetHash(int type) const;
  void SetHash(int type, const QString& text);
  // The digest as its bytes (the type's DigestBytes of them), kept as SetHash keeps
  // the text those bytes make.
  void SetDigest(int type, const void* bytes);
  // Room for the bytes of these types' digests besides those kept, so that setting them
  // one by one makes one allocation of the exact size rather than a growing few.
  void ReserveDigests(THashTypes types);
  // The bytes of the type's digest; nullptr when it is kept as text or absent.
  const char* DigestData(int type) const;
  void Clear();
  QString FirstHash() const;
  THashType FindType(const QString& digest) const;
  bool CompareWith(const THashList& other, THashTypes& matched, THashTypes& mismatched) const;

  THashTypes Types = 0;

 private:
  // Where the type's digest is, or would go, in Bytes_ or Texts_.
  int ByteOffset(int type) const;
  int TextIndex(int type) const;
  void Remove(int type);
  void InsertBytes(int type, const char* bytes);

  THashTypes TextTypes_ = 0;  // of Types, those kept as text
  QByteArray Bytes_;          // the digests of the other types, in type order
  // The texts of TextTypes_, in type order. Digests are seldom anything but their
  // bytes' text: a pointer keeps a list's room out of each of a million records.
  std::unique_ptr<QStringList> Texts_;
};
