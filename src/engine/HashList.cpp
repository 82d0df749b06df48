/*
 * Keeps a record's digests compactly. Types marks each set type and TextTypes_ the subset kept as
 * text. Bytes_ packs the other digests in type order, and Texts_ lists the texts in type order. A
 * type's slot is found by counting the set types below it: ByteOffset sums their digest sizes and
 * TextIndex counts their bits. Text becomes bytes only when DigestBytesToText would give it back
 * exactly, so GetHash returns what was set. Every setter calls Remove first, so a type never holds
 * two slots.
 */
#include "engine/HashList.h"

#include <bit>
#include <utility>

namespace {

bool ValidType(int type) { return type >= 0 && type < HashTypeCount; }

// Only digits and the six letters of the type's own case count. A digest in the other case
// therefore stays text and keeps its case when read back.
int HexValue(char16_t c, bool upper) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  const char16_t a = upper ? u'A' : u'a';
  if (c >= a && c <= a + 5) return c - a + 10;
  return -1;
}

// The digest bytes of text when text is exactly what DigestBytesToText makes of them.
bool DigestBytes(int type, const QString& text, char (&bytes)[MaxDigestBytes]) {
  const THashTypeInfo& info = HashTypeInfo(type);
  // A SHA1 digest (20 bytes) must be exactly 40 characters long; any other length is kept as text.
  if (info.DigestBytes <= 0 || info.DigestBytes > MaxDigestBytes || text.size() != 2 * info.DigestBytes) return false;
  for (int i = 0; i < info.DigestBytes; ++i) {
    const int high = HexValue(text[2 * i].unicode(), info.UpperCase);
    const int low = HexValue(text[2 * i + 1].unicode(), info.UpperCase);
    if (high < 0 || low < 0) return false;
    bytes[i] = static_cast<char>(high << 4 | low);
  }
  return true;
}

// The bits of every type below this one: type 3 gives 0b111, which covers types 0 to 2.
THashTypes Below(int type) { return HashTypeBit(type) - 1; }

}  // namespace

int THashList::ByteOffset(int type) const {
  int offset = 0;
  // With CRC32 (4 bytes) and MD5 (16 bytes) kept as bytes, MD5's offset is 4 and SHA1's offset is
  // 20.
  for (THashType t : HashTypesIn(Types & ~TextTypes_ & Below(type))) offset += HashTypeInfo(t).DigestBytes;
  return offset;
}

THashList::THashList(const THashList& other)
    : Types(other.Types),
      TextTypes_(other.TextTypes_),
      Bytes_(other.Bytes_),
      Texts_(other.Texts_ ? std::make_unique<QStringList>(*other.Texts_) : nullptr) {}

THashList& THashList::operator=(const THashList& other) {
  // Builds the deep copy first, Texts_ included, and then moves it in.
  if (this != &other) *this = THashList(other);
  return *this;
}

THashList::THashList(THashList&& other) noexcept
    : Types(std::exchange(other.Types, 0)),
      TextTypes_(std::exchange(other.TextTypes_, 0)),
      Bytes_(std::move(other.Bytes_)),
      Texts_(std::move(other.Texts_)) {}

THashList& THashList::operator=(THashList&& other) noexcept {
  if (this == &other) return *this;  // emptying other would empty this
  Types = std::exchange(other.Types, 0);
  TextTypes_ = std::exchange(other.TextTypes_, 0);
  Bytes_ = std::move(other.Bytes_);
  Texts_ = std::move(other.Texts_);
  return *this;
}

int THashList::TextIndex(int type) const { return std::popcount(TextTypes_ & Below(type)); }

bool THashList::HasHash(int type) const { return ValidType(type) && HasHashType(Types, type); }

QString THashList::GetHash(int type) const {
  if (!HasHash(type)) return QString();
  // Texts_ exists here because SetHash creates it before the first text type's bit is used.
  if (HasHashType(TextTypes_, type)) return (*Texts_)[TextIndex(type)];
  return DigestBytesToText(static_cast<THashType>(type), Bytes_.constData() + ByteOffset(type));
}

void THashList::Remove(int type) {
  if (!HasHash(type)) return;
  if (HasHashType(TextTypes_, type)) Texts_->removeAt(TextIndex(type));
  else Bytes_.remove(ByteOffset(type), HashTypeInfo(type).DigestBytes);
  Types &= ~HashTypeBit(type);
  TextTypes_ &= ~HashTypeBit(type);
}

void THashList::SetHash(int type, const QString& text) {
  if (!ValidType(type)) return;
  // Remove clears the old slot, so the offsets and indexes computed next do not count it. Setting
  // this type's bit before inserting is harmless because Below leaves the type itself out.
  Remove(type);
  Types |= HashTypeBit(type);
  char bytes[MaxDigestBytes];
  if (DigestBytes(type, text, bytes)) {
    InsertBytes(type, bytes);
  } else {
    TextTypes_ |= HashTypeBit(type);
    if (!Texts_) Texts_ = std::make_unique<QStringList>();
    Texts_->insert(TextIndex(type), text);
  }
}

void THashList::SetDigest(int type, const void* bytes) {
  // A type without a digest size, such as htNone, has no bytes to take.
  if (!ValidType(type) || HashTypeInfo(type).DigestBytes <= 0) return;
  Remove(type);
  Types |= HashTypeBit(type);
  InsertBytes(type, static_cast<const char*>(bytes));
}

// Only types not already set add room: adding MD5 and SHA1 to a list holding CRC32 reserves 4 + 16
// + 20 = 40 bytes.
void THashList::ReserveDigests(THashTypes types) {
  qsizetype room = Bytes_.size();
  for (THashType t : HashTypesIn(types & ~Types)) room += HashTypeInfo(t).DigestBytes;
  if (room > Bytes_.size()) Bytes_.reserve(room);
}

void THashList::InsertBytes(int type, const char* bytes) {
  // Holding CRC32 and MD5 as bytes and adding SHA1: the other byte types' bits lie below SHA1's
  // bit, so its digest is appended.
  const int size = HashTypeInfo(type).DigestBytes;
  // The digesters give their digests in type order: mostly an append.
  if ((Types & ~TextTypes_ & ~HashTypeBit(type)) < HashTypeBit(type)) Bytes_.append(bytes, size);
  else Bytes_.insert(ByteOffset(type), bytes, size);
}

// The pointer stays valid only until the list is next changed.
const char* THashList::DigestData(int type) const {
  if (!HasHash(type) || HasHashType(TextTypes_, type)) return nullptr;
  return Bytes_.constData() + ByteOffset(type);
}

void THashList::Clear() {
  Types = 0;
  TextTypes_ = 0;
  Bytes_.clear();
  Texts_.reset();
}

QString THashList::FirstHash() const {
  for (int t = 0; t < HashTypeCount; ++t)
    if (HasHash(t)) return GetHash(t);
  return QString();
}

// The first type in type order whose digest matches, ignoring ASCII case, wins; MD4 and MD5 share
// a length, so either could match text of that length.
THashType THashList::FindType(const QString& digest) const {
  for (THashType t : HashTypesIn(Types))
    if (SameDigest(GetHash(t), digest)) return t;
  return htNone;
}

// Only types present in both lists are compared. The result is true only when at least one type is
// shared and every shared type matches, so two lists with no common type are not the same.
bool THashList::CompareWith(const THashList& other, THashTypes& matched, THashTypes& mismatched) const {
  matched = 0;
  mismatched = 0;
  bool same = true;
  int common = 0;
  for (THashType t : HashTypesIn(Types & other.Types)) {
    ++common;
    if (SameDigest(GetHash(t), other.GetHash(t))) {
      matched |= HashTypeBit(t);
    } else {
      mismatched |= HashTypeBit(t);
      same = false;
    }
  }
  return same && common > 0;
}
