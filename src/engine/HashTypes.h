#pragma once
// The digest algorithms, their names, sets of them and digest text. The first ten are the
// window's rows and the settings file's types; the types after them are offered besides.
#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>
#include <cstdint>
#include <memory>

enum THashType : int {
  htNone = 0,
  htCRC32,
  htMD2,
  htMD4,
  htMD5,
  htSHA1,
  htSHA256,
  htSHA512,
  htRipeMD128,
  htRipeMD160,
  htED2K,
  htSHA224,
  htSHA384,
  htSHA3_224,
  htSHA3_256,
  htSHA3_384,
  htSHA3_512,
  htBLAKE2b,
  htBLAKE2s,
  htBLAKE3,
  htXXH32,
  htXXH64,
  htXXH3,
  htXXH128,
  htCRC32C,
};
constexpr int HashTypeCount = htCRC32C + 1;  // htNone included
constexpr int FirstHashType = htCRC32;
constexpr int LastHashType = htED2K;         // the last of the ten
constexpr int LastKnownHashType = htCRC32C;  // the last type of the table
constexpr int MaxDigestBytes = 64;

// A set of types: bit n for type n.
using THashTypes = uint32_t;

constexpr THashTypes HashTypeBit(int type) { return THashTypes(1) << type; }
constexpr bool HasHashType(THashTypes set, int type) { return (set & HashTypeBit(type)) != 0; }

class TDigrex;
using TDigesterFactory = std::unique_ptr<TDigrex> (*)();

// One record per type: everything the rows, columns, names, checksum-file reading, the
// lanes' plan and the factory need to know of it. A new type is a new record and its digester.
struct THashTypeInfo {
  THashType Type;
  const char* Name;         // display name, exact case
  const char* Label;        // short caption of the window's row ("RMD128")
  const char* ClassName;    // the digester's class name, used in messages
  int DigestBytes;          // 0 for htNone
  bool UpperCase;           // letter case of the digest text as produced
  double Rate;              // single-core MB/s on the reference machine; the lanes plan with it
  const char* Aliases;      // its other names, as tags in checksum files and as names a user
                            // types: comma-separated, upper case without '-', '_' or blanks
                            // ("SHA2256" for "sha2-256", "XXH364" for "xxh3_64")
  const char* Suffixes;     // checksum-file extensions naming it, comma-separated, lower case
  TDigesterFactory Create;  // nullptr for htNone
};
extern const std::array<THashTypeInfo, HashTypeCount> HashTypeInfos;

inline const THashTypeInfo& HashTypeInfo(int type) { return HashTypeInfos[static_cast<size_t>(type)]; }

// The types of a set in their fixed order:  for (THashType t : HashTypesIn(set)) ...
class THashTypeRange {
 public:
  class iterator {
   public:
    iterator(THashTypes set, int type) : Set_(set), Type_(type) { Skip(); }
    THashType operator*() const { return static_cast<THashType>(Type_); }
    iterator& operator++() {
      ++Type_;
      Skip();
      return *this;
    }
    bool operator!=(const iterator& other) const { return Type_ != other.Type_; }
    bool operator==(const iterator& other) const { return Type_ == other.Type_; }

   private:
    void Skip() {
      while (Type_ <= LastKnownHashType && !HasHashType(Set_, Type_)) ++Type_;
    }
    THashTypes Set_;
    int Type_;
  };
  explicit THashTypeRange(THashTypes set) : Set_(set) {}
  iterator begin() const { return iterator(Set_, FirstHashType); }
  iterator end() const { return iterator(Set_, LastKnownHashType + 1); }

 private:
  THashTypes Set_;
};
inline THashTypeRange HashTypesIn(THashTypes set) { return THashTypeRange(set); }

QString HashTypeToName(int type);
// The name of one of the ten, exact case (the settings file's names); htNone otherwise.
THashType HashTypeFromName(const QString& name);
// Any type of the table by its name, exact case; htNone otherwise.
THashType KnownHashTypeFromName(const QString& name);
// Any type of the table by its name or one of its aliases, ignoring letter case and
// the '-', '_' and blanks that tools put into names ("sha3_256", "BLAKE2b-512").
THashType HashTypeFromAnyName(QStringView name);
inline THashType HashTypeFromAnyName(const QString& name) { return HashTypeFromAnyName(QStringView(name)); }
int CountHashTypes(THashTypes set);
QString HashTypesToNames(THashTypes set);
// The ten named in a comma-separated text; an unknown name sets bit 0 (htNone).
THashTypes HashTypesFromNames(const QString& text);
// The ten types that the window shows and the settings file names: bits 1 to 10.
THashTypes AllHashTypes();
// The types of the table after the ten.
THashTypes ExtraHashTypes();
// Every type of the table: the ten and the extra ones.
THashTypes KnownHashTypes();
// The ten: for (THashType t : EveryHashType()) ...
inline THashTypeRange EveryHashType() { return HashTypesIn(AllHashTypes()); }
// Every type of the table, in its order.
inline THashTypeRange EveryKnownHashType() { return HashTypesIn(KnownHashTypes()); }
// The row caption of a type, its checksum-file tags other than its name, and the
// checksum-file extensions that name it (without their "sum" forms).
QString HashTypeLabel(int type);
QStringList HashTypeAliases(int type);
QStringList HashTypeSuffixes(int type);

QString BytesToHexText(const void* bytes, int count);
QString BytesToLowerHexText(const void* bytes, int count);
// A digest of the type's size as its digest text, in the type's own letter case.
QString DigestBytesToText(THashType type, const void* digest);
QString ApplyDigestCase(const QString& text, bool upper);
bool SameDigest(const QString& a, const QString& b);
