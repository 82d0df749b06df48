/*
 * Holds the table of hash types, one record per THashType. HashTypeInfo indexes the table by enum
 * value, so the records must stay in enum order. From the table it derives type sets as bitmasks,
 * lookups by exact name, by alias or by loose name, and digest text. Type sets are computed once,
 * on first use. Digest bytes become hex in each type's own letter case, and SameDigest compares
 * two digests ignoring ASCII case.
 */
#include "engine/HashTypes.h"

#include "engine/DigrexED2K.h"
#include "engine/DigrexStandard.h"

#include <utility>
#include <vector>

namespace {

// Matches TDigesterFactory, so each record can point at the creator of its own digester class.
template <typename T>
std::unique_ptr<TDigrex> Make() {
  return std::make_unique<T>();
}

}  // namespace

// The rows must follow the enum order, since a type's value is its index here. htNone's null
// Create keeps it out of KnownHashTypes.
const std::array<THashTypeInfo, HashTypeCount> HashTypeInfos{{
    {htNone, "", "", "", 0, false, 0, "", "", nullptr},
    {htCRC32, "CRC32", "CRC32", "TDigrexCRC32", 4, true, 6100, "", "crc32", Make<TDigrexCRC32>},
    {htMD2, "MD2", "MD2", "TDigrexMD2", 16, false, 11, "", "md2", Make<TDigrexMD2>},
    {htMD4, "MD4", "MD4", "TDigrexMD4", 16, false, 1300, "", "md4", Make<TDigrexMD4>},
    {htMD5, "MD5", "MD5", "TDigrexMD5", 16, false, 760, "", "md5", Make<TDigrexMD5>},
    {htSHA1, "SHA1", "SHA1", "TDigrexSHA1", 20, false, 1880, "", "sha1", Make<TDigrexSHA1>},
    {htSHA256, "SHA256", "SHA256", "TDigrexSHA256", 32, true, 1780, "SHA2256", "sha256", Make<TDigrexSHA256>},
    {htSHA512, "SHA512", "SHA512", "TDigrexSHA512", 64, true, 1030, "SHA2512", "sha512", Make<TDigrexSHA512>},
    {htRipeMD128, "RipeMD128", "RMD128", "TDigrexRIPEMD128", 16, true, 490, "RMD128", "", Make<TDigrexRIPEMD128>},
    {htRipeMD160, "RipeMD160", "RMD160", "TDigrexRIPEMD160", 20, true, 590, "RMD160", "", Make<TDigrexRIPEMD160>},
    {htED2K, "ED2K", "ED2K", "TDigrexED2K", 16, false, 1300, "", "ed2k", Make<TDigrexED2K>},
    {htSHA224, "SHA224", "SHA224", "TDigrexSHA224", 28, false, 1740, "SHA2224", "sha224", Make<TDigrexSHA224>},
    {htSHA384, "SHA384", "SHA384", "TDigrexSHA384", 48, false, 1020, "SHA2384", "sha384", Make<TDigrexSHA384>},
    {htSHA3_224, "SHA3-224", "SHA3-224", "TDigrexSHA3_224", 28, false, 560, "", "sha3-224", Make<TDigrexSHA3_224>},
    {htSHA3_256, "SHA3-256", "SHA3-256", "TDigrexSHA3_256", 32, false, 530, "", "sha3-256", Make<TDigrexSHA3_256>},
    {htSHA3_384, "SHA3-384", "SHA3-384", "TDigrexSHA3_384", 48, false, 400, "", "sha3-384", Make<TDigrexSHA3_384>},
    {htSHA3_512, "SHA3-512", "SHA3-512", "TDigrexSHA3_512", 64, false, 280, "", "sha3-512", Make<TDigrexSHA3_512>},
    {htBLAKE2b, "BLAKE2b", "BLAKE2b", "TDigrexBLAKE2b", 64, false, 1220, "BLAKE2B512,BLAKE2", "b2,blake2b,blake2",
     Make<TDigrexBLAKE2b>},
    {htBLAKE2s, "BLAKE2s", "BLAKE2s", "TDigrexBLAKE2s", 32, false, 740, "BLAKE2S256", "blake2s", Make<TDigrexBLAKE2s>},
    {htBLAKE3, "BLAKE3", "BLAKE3", "TDigrexBLAKE3", 32, false, 8600, "", "b3,blake3", Make<TDigrexBLAKE3>},
    {htXXH32, "XXH32", "XXH32", "TDigrexXXH32", 4, false, 9300, "XXHASH32", "xxh32", Make<TDigrexXXH32>},
    {htXXH64, "XXH64", "XXH64", "TDigrexXXH64", 8, false, 17700, "XXHASH64,XXHASH", "xxh64", Make<TDigrexXXH64>},
    {htXXH3, "XXH3", "XXH3", "TDigrexXXH3", 8, false, 69000, "XXH364,XXH3LOW", "xxh3", Make<TDigrexXXH3>},
    {htXXH128, "XXH128", "XXH128", "TDigrexXXH128", 16, false, 71000, "XXH3128", "xxh128", Make<TDigrexXXH128>},
    {htCRC32C, "CRC32C", "CRC32C", "TDigrexCRC32C", 4, false, 9400, "CASTAGNOLI", "crc32c", Make<TDigrexCRC32C>},
}};

// The loop runs from FirstHashType (1) to LastHashType (10), giving 0x7FE. The static initialiser
// runs once, on the first call.
THashTypes AllHashTypes() {
  static const THashTypes ten = [] {
    THashTypes set = 0;
    for (int t = FirstHashType; t <= LastHashType; ++t) set |= HashTypeBit(t);
    return set;
  }();
  return ten;
}

// Each record with a factory counts; in this table that is every row but htNone, so bits 1 to 24.
THashTypes KnownHashTypes() {
  static const THashTypes known = [] {
    THashTypes set = 0;
    for (const THashTypeInfo& info : HashTypeInfos)
      if (info.Create != nullptr) set |= HashTypeBit(info.Type);
    return set;
  }();
  return known;
}

// Known types without the ten: bits 11 to 24.
THashTypes ExtraHashTypes() { return KnownHashTypes() & ~AllHashTypes(); }

// SkipEmptyParts makes an empty field an empty list rather than a list holding one empty string.
static QStringList CommaList(const char* text) {
  return QString::fromLatin1(text).split(u',', Qt::SkipEmptyParts);
}

QString HashTypeLabel(int type) {
  if (type < 0 || type >= HashTypeCount) return QString();
  return QString::fromLatin1(HashTypeInfo(type).Label);
}

QStringList HashTypeAliases(int type) {
  if (type < 0 || type >= HashTypeCount) return {};
  return CommaList(HashTypeInfo(type).Aliases);
}

QStringList HashTypeSuffixes(int type) {
  if (type < 0 || type >= HashTypeCount) return {};
  return CommaList(HashTypeInfo(type).Suffixes);
}

QString HashTypeToName(int type) {
  if (type < 0 || type >= HashTypeCount) return QString();
  return QString::fromLatin1(HashTypeInfos[type].Name);
}

THashType KnownHashTypeFromName(const QString& name) {
  for (const auto& info : HashTypeInfos)
    if (name == QLatin1String(info.Name)) return info.Type;
  return htNone;
}

// Only the ten pass: "SHA224" is in the table but gives htNone here.
THashType HashTypeFromName(const QString& name) {
  const THashType type = KnownHashTypeFromName(name);
  return HasHashType(AllHashTypes(), type) ? type : htNone;
}

// Upper case without the punctuation that tools put into names.
static QString NameKey(QStringView name) {
  QString key;
  key.reserve(name.size());
  for (QChar c : name) {
    if (c == u'-' || c == u'_' || c == u' ') continue;
    key += (c >= u'a' && c <= u'z') ? QChar(c.unicode() - 32) : c;
  }
  return key;
}

// A linear scan where the first match wins. "blake2b-512" makes the key "BLAKE2B512", which
// matches no name but matches BLAKE2b's alias. Aliases are stored already in key form, so they are
// compared without NameKey.
THashType HashTypeFromAnyName(QStringView name) {
  // Asked for every tag line of a list: the keys are made once. Names come
  // before aliases, so no alias can take another type's name.
  static const std::vector<std::pair<QString, THashType>> keys = [] {
    std::vector<std::pair<QString, THashType>> all;
    for (THashType t : EveryKnownHashType()) all.emplace_back(NameKey(HashTypeToName(t)), t);
    for (THashType t : EveryKnownHashType())
      for (const QString& alias : HashTypeAliases(t)) all.emplace_back(alias, t);
    return all;
  }();
  const QString key = NameKey(name);
  // A name made only of '-', '_' or blanks gives htNone at once.
  if (key.isEmpty()) return htNone;
  for (const auto& [known, type] : keys)
    if (key == known) return type;
  return htNone;
}

// Bit 0 and bits above LastKnownHashType are not counted, because the range covers only types 1 to
// 24.
int CountHashTypes(THashTypes set) {
  int n = 0;
  for ([[maybe_unused]] THashType t : HashTypesIn(set)) ++n;
  return n;
}

// CRC32 and MD5 give "CRC32,MD5", in type order.
QString HashTypesToNames(THashTypes set) {
  QString out;
  for (THashType t : HashTypesIn(set)) {
    if (!out.isEmpty()) out += u',';
    out += HashTypeToName(t);
  }
  return out;
}

// Each piece goes through HashTypeFromName, so an unknown name or a type outside the ten sets bit
// 0. Pieces are not trimmed, so " MD5" is unknown; empty pieces are skipped.
THashTypes HashTypesFromNames(const QString& text) {
  THashTypes set = 0;
  for (const QString& piece : text.split(u',', Qt::SkipEmptyParts)) set |= HashTypeBit(HashTypeFromName(piece));
  return set;
}

// Each byte gives two characters, high nibble first: 0x3A becomes "3a" or "3A". The string is
// allocated once, at its final size.
static QString HexText(const void* bytes, int count, const char* alphabet) {
  const auto* p = static_cast<const unsigned char*>(bytes);
  QString out(2 * count, Qt::Uninitialized);
  QChar* d = out.data();
  for (int i = 0; i < count; ++i) {
    *d++ = QLatin1Char(alphabet[p[i] >> 4]);
    *d++ = QLatin1Char(alphabet[p[i] & 0x0F]);
  }
  return out;
}

QString BytesToHexText(const void* bytes, int count) { return HexText(bytes, count, "0123456789ABCDEF"); }
QString BytesToLowerHexText(const void* bytes, int count) { return HexText(bytes, count, "0123456789abcdef"); }

// The type must be a valid table index, because it is not checked here; the count of bytes read is
// the type's DigestBytes.
QString DigestBytesToText(THashType type, const void* digest) {
  const THashTypeInfo& info = HashTypeInfos[type];
  return info.UpperCase ? BytesToHexText(digest, info.DigestBytes) : BytesToLowerHexText(digest, info.DigestBytes);
}

// Only ASCII letters change case; other characters are returned unchanged.
static QChar AsciiUpper(QChar c) { return (c >= u'a' && c <= u'z') ? QChar(c.unicode() - 32) : c; }
static QChar AsciiLower(QChar c) { return (c >= u'A' && c <= u'Z') ? QChar(c.unicode() + 32) : c; }

QString ApplyDigestCase(const QString& text, bool upper) {
  QString out = text;
  for (QChar& c : out) c = upper ? AsciiUpper(c) : AsciiLower(c);
  return out;
}

// Both texts must have the same length and match ignoring ASCII case, so "ABcd" equals "abCD".
bool SameDigest(const QString& a, const QString& b) {
  if (a.size() != b.size()) return false;
  for (qsizetype i = 0; i < a.size(); ++i)
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  return true;
}
