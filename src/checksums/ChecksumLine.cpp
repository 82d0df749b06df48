#include "checksums/ChecksumLine.h"

#include <array>
#include <optional>

#include "util/PathCodec.h"

namespace {

// The line as text: most lists are ASCII, which needs no decoding byte by byte.
QString LineText(QByteArrayView raw) {
  for (const char c : raw)
    if ((c & 0x80) != 0) return DecodePath(raw.toByteArray());
  return QString::fromLatin1(raw);
}

// Digesters slower than this (MB/s on one core) are left for a second read:
// MD2, the RIPEMDs and SHA-3, whose lists are rare next to those of the
// common type of the same length.
constexpr double SlowRate = 650;

THashTypes CandidatesOf(const TLineDigest& digest, const TListContext& context) {
  const THashTypes fitting = HashTypesOfDigestLength(digest.Digest.size());
  if (digest.Tagged != htNone) return fitting & HashTypeBit(digest.Tagged);
  if (context.Chosen != 0) return fitting & context.Chosen;
  // Save Log writes .sfv files with any digest, so a length that does not
  // fit the name's type falls through to the length alone.
  const THashType named = context.Hint.Type;
  if (named != htNone && HasHashType(fitting, named)) return HashTypeBit(named);
  return fitting;
}

// The entry of a reading; false when no digest of it can be of a type wanted.
bool ToEntry(TLineReading& reading, int lineNumber, const TListContext& context, TChecksumEntry& entry) {
  entry = TChecksumEntry();
  entry.LineNumber = lineNumber;
  entry.Name = std::move(reading.Name);
  entry.BinaryMarker = reading.BinaryMarker;
  entry.Escaped = reading.Escaped;
  for (TLineDigest& digest : reading.Digests) {
    const THashTypes candidates = CandidatesOf(digest, context);
    if (candidates == 0) continue;
    if (entry.Candidates == 0) {
      entry.Digest = std::move(digest.Digest);
      entry.Candidates = candidates;
    } else {
      entry.More.push_back({std::move(digest.Digest), candidates});
    }
  }
  return entry.Candidates != 0;
}

// The formats in the order a line is tried: the one the list's name tells first.
std::vector<const TListFormat*> TryOrder(TVerificationFormat hint) {
  std::vector<const TListFormat*> order;
  if (const TListFormat* named = FindListFormat(hint)) order.push_back(named);
  for (const TListFormat& format : ListFormats())
    if (format.Id != hint) order.push_back(&format);
  return order;
}

const std::vector<const TListFormat*>& TryOrderOf(TVerificationFormat hint) {
  static const auto orders = [] {
    std::array<std::vector<const TListFormat*>, 16> all;
    for (size_t id = 0; id < all.size(); ++id) all[id] = TryOrder(TVerificationFormat(id));
    return all;
  }();
  return orders[size_t(hint) < orders.size() ? size_t(hint) : 0];
}

}  // namespace

THashTypes TChecksumEntry::AllCandidates() const {
  THashTypes all = Candidates;
  for (const TListedDigest& more : More) all |= more.Candidates;
  return all;
}

THashTypes HashTypesOfDigestLength(qsizetype digits) {
  // Asked for every word of every line: the table is looked through once.
  static const auto byLength = [] {
    std::array<THashTypes, 257> set{};
    for (THashType t : EveryKnownHashType())
      if (2 * HashTypeInfo(t).DigestBytes < qsizetype(set.size())) set[size_t(2 * HashTypeInfo(t).DigestBytes)] |= HashTypeBit(t);
    return set;
  }();
  return digits > 0 && digits < qsizetype(byLength.size()) ? byLength[size_t(digits)] : 0;
}

THashTypes SlowHashTypes() {
  THashTypes set = 0;
  for (THashType t : EveryKnownHashType())
    if (HashTypeInfo(t).Rate < SlowRate) set |= HashTypeBit(t);
  return set;
}

TLineKind ParseChecksumLine(QByteArrayView raw, int lineNumber, const TListContext& context, TChecksumEntry& entry,
                            QString& unknownType) {
  unknownType.clear();
  if (raw.endsWith('\r')) raw.chop(1);
  if (raw.isEmpty()) return TLineKind::Skipped;
  qsizetype first = 0;
  while (first < raw.size() && (raw[first] == ' ' || raw[first] == '\t')) ++first;
  if (first < raw.size() && (raw[first] == '#' || raw[first] == ';')) return TLineKind::Skipped;
  // Listed names that are not UTF-8 keep their bytes, so that the file is found.
  const QString line = LineText(raw);
  // No file name holds a NUL: opened, such a name would be cut there.
  if (first == raw.size() || raw.contains('\0')) {
    entry = TChecksumEntry();
    entry.LineNumber = lineNumber;
    entry.Name = line;
    return TLineKind::NotUnderstood;
  }
  std::optional<TChecksumEntry> weak;
  for (const TListFormat* format : TryOrderOf(context.Hint.Format)) {
    TLineReading reading;
    TLineVerdict verdict = format->Read(line, reading);
    if (verdict == TLineVerdict::Weak && format->Id == context.Hint.Format) verdict = TLineVerdict::Understood;
    if (verdict == TLineVerdict::OtherForm) continue;
    if (verdict == TLineVerdict::Refused) {
      unknownType = reading.UnknownTag;
      break;
    }
    TChecksumEntry read;
    const bool typed = ToEntry(reading, lineNumber, context, read);
    if (verdict == TLineVerdict::Weak) {
      if (!weak && typed) weak = std::move(read);
      continue;
    }
    if (!typed) break;
    if (!weak) {
      entry = std::move(read);
      return TLineKind::Entry;
    }
    weak->Other = std::make_shared<const TChecksumEntry>(std::move(read));
    break;
  }
  if (weak) {
    entry = std::move(*weak);
    return TLineKind::Entry;
  }
  entry = TChecksumEntry();
  entry.LineNumber = lineNumber;
  entry.Name = line;
  return TLineKind::NotUnderstood;
}

TChecksumList ParseChecksumText(const QByteArray& data, const TListContext& context) {
  TChecksumList result;
  QByteArrayView rest(data);
  if (rest.startsWith("\xEF\xBB\xBF")) rest = rest.sliced(3);
  int lineNumber = 0;
  TChecksumEntry entry;
  QString unknownType;
  while (!rest.isEmpty()) {
    const qsizetype end = rest.indexOf('\n');
    const QByteArrayView raw = end < 0 ? rest : rest.first(end);
    rest = end < 0 ? QByteArrayView() : rest.sliced(end + 1);
    switch (ParseChecksumLine(raw, ++lineNumber, context, entry, unknownType)) {
      case TLineKind::Entry:
        result.Entries.push_back(std::move(entry));
        break;
      case TLineKind::NotUnderstood:
        result.Unparsed.push_back({lineNumber, entry.Name});
        break;
      case TLineKind::Skipped:
        break;
    }
  }
  return result;
}
