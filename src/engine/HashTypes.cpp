#include "engine/HashTypes.h"

#include "engine/DigrexED2K.h"
#include "engine/DigrexStandard.h"

namespace {

template <typename T>
std::unique_ptr<TDigrex> Make() {
  return std::make_unique<T>();
}

}  // namespace

const std::array<THashTypeInfo, HashTypeCount> HashTypeInfos{{
    {htNone, "", "", "", 0, false, 0, "", "", nullptr},
    {htCRC32, "CRC32", "CRC32", "TDigrexCRC32", 4, true, 6100, "", "crc32,sfv", Make<TDigrexCRC32>},
    {htMD2, "MD2", "MD2", "TDigrexMD2", 16, false, 11, "", "md2", Make<TDigrexMD2>},
    {htMD4, "MD4", "MD4", "TDigrexMD4", 16, false, 1300, "", "md4", Make<TDigrexMD4>},
    {htMD5, "MD5", "MD5", "TDigrexMD5", 16, false, 760, "", "md5", Make<TDigrexMD5>},
    {htSHA1, "SHA1", "SHA1", "TDigrexSHA1", 20, false, 1880, "", "sha1", Make<TDigrexSHA1>},
    {htSHA256, "SHA256", "SHA256", "TDigrexSHA256", 32, true, 1780, "SHA2256", "sha256", Make<TDigrexSHA256>},
    {htSHA512, "SHA512", "SHA512", "TDigrexSHA512", 64, true, 1030, "SHA2512", "sha512", Make<TDigrexSHA512>},
    {htRipeMD128, "RipeMD128", "RMD128", "TDigrexRIPEMD128", 16, true, 490, "RMD128", "", Make<TDigrexRIPEMD128>},
    {htRipeMD160, "RipeMD160", "RMD160", "TDigrexRIPEMD160", 20, true, 590, "RMD160", "", Make<TDigrexRIPEMD160>},
    {htED2K, "ED2K", "ED2K", "TDigrexED2K", 16, false, 1300, "", "ed2k", Make<TDigrexED2K>},
}};

THashTypes AllHashTypes() {
  static const THashTypes all = [] {
    THashTypes set = 0;
    for (const THashTypeInfo& info : HashTypeInfos)
      if (info.Create != nullptr) set |= HashTypeBit(info.Type);
    return set;
  }();
  return all;
}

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

THashType HashTypeFromName(const QString& name) {
  for (const auto& info : HashTypeInfos)
    if (name == QLatin1String(info.Name)) return info.Type;
  return htNone;
}

int CountHashTypes(THashTypes set) {
  int n = 0;
  for ([[maybe_unused]] THashType t : HashTypesIn(set)) ++n;
  return n;
}

QString HashTypesToNames(THashTypes set) {
  QString out;
  for (THashType t : HashTypesIn(set)) {
    if (!out.isEmpty()) out += u',';
    out += HashTypeToName(t);
  }
  return out;
}

THashTypes HashTypesFromNames(const QString& text) {
  THashTypes set = 0;
  for (const QString& piece : text.split(u',', Qt::SkipEmptyParts)) set |= HashTypeBit(HashTypeFromName(piece));
  return set;
}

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

QString DigestBytesToText(THashType type, const void* digest) {
  const THashTypeInfo& info = HashTypeInfos[type];
  return info.UpperCase ? BytesToHexText(digest, info.DigestBytes) : BytesToLowerHexText(digest, info.DigestBytes);
}

static QChar AsciiUpper(QChar c) { return (c >= u'a' && c <= u'z') ? QChar(c.unicode() - 32) : c; }
static QChar AsciiLower(QChar c) { return (c >= u'A' && c <= u'Z') ? QChar(c.unicode() + 32) : c; }

QString ApplyDigestCase(const QString& text, bool upper) {
  QString out = text;
  for (QChar& c : out) c = upper ? AsciiUpper(c) : AsciiLower(c);
  return out;
}

bool SameDigest(const QString& a, const QString& b) {
  if (a.size() != b.size()) return false;
  for (qsizetype i = 0; i < a.size(); ++i)
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  return true;
}
