#include "checksums/ChecksumLine.h"

#include <array>
#include <optional>

#include "util/PathCodec.h"

namespace {

// Digesters slower than this (MB/s on one core) are left for a second read.
constexpr double SlowRate = 100;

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
std::array<const TListFormat*, 8> TryOrder(const TListHint& hint, size_t& count) {
  std::array<const TListFormat*, 8> order{};
  count = 0;
  if (const TListFormat* named = FindListFormat(hint.Format)) order[count++] = named;
  for (const TListFormat& format : ListFormats())
    if (format.Id != hint.Format && count < order.size()) order[count++] = &format;
  return order;
}

}  // namespace

THashTypes TChecksumEntry::AllCandidates() const {
  THashTypes all = Candidates;
  for (const TListedDigest& more : More) all |= more.Candidates;
  return all;
}

THashTypes HashTypesOfDigestLength(qsizetype digits) {
  THashTypes set = 0;
  for (THashType t : EveryHashType())
    if (2 * HashTypeInfo(t).DigestBytes == digits) set |= HashTypeBit(t);
  return set;
}

THashTypes SlowHashTypes() {
  THashTypes set = 0;
  for (THashType t : EveryHashType())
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
  const QString line = DecodePath(raw.toByteArray());
  // No file name holds a NUL: opened, such a name would be cut there.
  if (first == raw.size() || raw.contains('\0')) {
    entry = TChecksumEntry();
    entry.LineNumber = lineNumber;
    entry.Name = line;
    return TLineKind::NotUnderstood;
  }
  size_t count = 0;
  const auto order = TryOrder(context.Hint, count);
  std::optional<TChecksumEntry> weak;
  for (size_t i = 0; i < count; ++i) {
    TLineReading reading;
    TLineVerdict verdict = order[i]->Read(line, reading);
    if (verdict == TLineVerdict::Weak && order[i]->Id == context.Hint.Format) verdict = TLineVerdict::Understood;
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
