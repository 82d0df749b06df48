#pragma once
// The ten digest algorithms, their names, sets of them and digest text.
#include <QString>
#include <QStringList>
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
};
constexpr int HashTypeCount = 11;  // htNone included
constexpr int FirstHashType = htCRC32;
constexpr int LastHashType = htED2K;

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
  const char* Aliases;      // other tags for it in checksum files, comma-separated, upper case
                            // without punctuation ("SHA2256")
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
      while (Type_ <= LastHashType && !HasHashType(Set_, Type_)) ++Type_;
    }
    THashTypes Set_;
    int Type_;
  };
  explicit THashTypeRange(THashTypes set) : Set_(set) {}
  iterator begin() const { return iterator(Set_, FirstHashType); }
  iterator end() const { return iterator(Set_, LastHashType + 1); }

 private:
  THashTypes Set_;
};
inline THashTypeRange HashTypesIn(THashTypes set) { return THashTypeRange(set); }

QString HashTypeToName(int type);
THashType HashTypeFromName(const QString& name);
int CountHashTypes(THashTypes set);
QString HashTypesToNames(THashTypes set);
THashTypes HashTypesFromNames(const QString& text);
// Every type of the table.
THashTypes AllHashTypes();
// Every type: for (THashType t : EveryHashType()) ...
inline THashTypeRange EveryHashType() { return HashTypesIn(AllHashTypes()); }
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
