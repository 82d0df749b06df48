/*
 * Packs verify rows into shared byte blocks and decodes them again on demand. Append writes a
 * row's name, listed digest, computed digest and new name back to back into the last block and
 * keeps a TCompactRow of their block, offset and lengths; Word interns verdicts and details so a
 * row holds only their numbers. The accessors read the texts back from those offsets, Row rebuilds
 * a whole TVerifyRow, and the cell variants shorten long names for display.
 */
#include "dialogs/VerifyRowStore.h"

#include <algorithm>
#include <limits>

namespace {

// UTF-8 continuation bytes have the form 10xxxxxx; a cut is only made before some other byte.
bool IsContinuationByte(char c) { return (uchar(c) & 0xC0) == 0x80; }

bool HasUpperCase(const QString& text) {
  return std::any_of(text.begin(), text.end(), [](QChar c) { return c >= u'A' && c <= u'Z'; });
}

// Lengths beyond 32 bits are clamped to the largest value rather than wrapped.
uint32_t ToU32(qsizetype value) {
  return uint32_t(std::min<qsizetype>(value, std::numeric_limits<uint32_t>::max()));
}

// The UTF-8 text, or for one longer than maxChars its start and end around "…".
QString CellText(const char* text, uint32_t bytes, int maxChars) {
  // A character takes at most 4 bytes: a name this short has at most maxChars.
  if (bytes <= uint32_t(maxChars)) return QString::fromUtf8(text, bytes);
  const uint32_t half = uint32_t(maxChars / 2);
  // Between maxChars and four times it, the name may still fit, so it is decoded to count: with
  // maxChars 200, a 600-byte name of 3-byte characters is 200 characters and shown whole.
  if (bytes <= 4 * uint32_t(maxChars)) {
    const QString name = QString::fromUtf8(text, bytes);
    if (name.size() <= maxChars) return name;
  }
  // Cut at character boundaries, never inside a UTF-8 sequence.
  uint32_t headEnd = std::min(half * 2, bytes);
  while (headEnd > 0 && IsContinuationByte(text[headEnd])) --headEnd;
  // The head takes at most half * 2 bytes and steps back while the byte at headEnd continues a
  // sequence, ending before a lead byte; the tail likewise moves forward to the first lead byte of
  // the last half * 2 bytes.
  uint32_t tailStart = bytes - std::min(half * 2, bytes);
  while (tailStart < bytes && IsContinuationByte(text[tailStart])) ++tailStart;
  // left and right then keep at most half UTF-16 units of each end, so the result is at most 2 *
  // half + 1 units.
  const QString head = QString::fromUtf8(text, headEnd).left(half);
  const QString tail = QString::fromUtf8(text + tailStart, bytes - tailStart).right(half);
  return head + QChar(0x2026) + tail;
}

}  // namespace

void TVerifyRowStore::Clear() {
  Rows_ = {};
  Blocks_ = {};
  // Index 0 is the empty word again, as in the initialisers, so a row without verdict or detail
  // still refers to 0 after a Clear.
  Words_ = {QString()};
  WordIndex_ = {{QString(), 0}};
}

uint32_t TVerifyRowStore::Word(const QString& word) {
  // Each distinct text is stored once; every later copy gets the index of the first.
  const auto found = WordIndex_.constFind(word);
  if (found != WordIndex_.constEnd()) return *found;
  const uint32_t index = uint32_t(Words_.size());
  Words_.push_back(word);
  WordIndex_.insert(word, index);
  return index;
}

void TVerifyRowStore::Append(const TVerifyRow& row) {
  const QByteArray name = row.Name.toUtf8();
  const QByteArray expected = row.Expected.toLatin1();
  const bool same = !row.Computed.isEmpty() && SameDigest(row.Computed, row.Expected);
  // When the digests agree the computed one is not stored; Flags keeps whether it had upper case,
  // so Computed can rebuild it.
  const QByteArray computed = same ? QByteArray() : row.Computed.toLatin1();
  const QByteArray newName = row.NewName.toUtf8();
  const qsizetype bytes = name.size() + expected.size() + computed.size() + newName.size();
  // A row's texts never span two blocks: a new block is started when the last one's spare capacity
  // is too small, and a row larger than BlockBytes gets a block of its own size.
  if (Blocks_.empty() || Blocks_.back().capacity() - Blocks_.back().size() < bytes) {
    Blocks_.emplace_back();
    Blocks_.back().reserve(std::max(BlockBytes, bytes));
  }
  QByteArray& block = Blocks_.back();
  TCompactRow compact;
  compact.Block = uint32_t(Blocks_.size() - 1);
  // The block's size before appending is where this row's name starts.
  compact.Offset = ToU32(block.size());
  compact.NameBytes = ToU32(name.size());
  compact.ExpectedBytes = ToU32(expected.size());
  compact.ComputedBytes = ToU32(computed.size());
  compact.NewNameBytes = ToU32(newName.size());
  block.append(name).append(expected).append(computed).append(newName);
  compact.Line = row.LineNumber;
  compact.Candidates = row.Candidates;
  compact.Verdict = Word(row.Verdict);
  compact.Detail = Word(row.Detail);
  compact.Status = uint8_t(row.Status);
  compact.Matched = int8_t(row.Matched);
  compact.Flags = uint8_t((same ? SameDigestFlag : 0) | (HasUpperCase(row.Computed) ? UpperCaseFlag : 0));
  Rows_.push_back(compact);
}

QString TVerifyRowStore::Name(size_t row) const {
  return QString::fromUtf8(Text(Rows_[row]), Rows_[row].NameBytes);
}

QString TVerifyRowStore::CellName(size_t row, int maxChars) const {
  return CellText(Text(Rows_[row]), Rows_[row].NameBytes, maxChars);
}

QString TVerifyRowStore::NewName(size_t row) const {
  return QString::fromUtf8(NewNameText(Rows_[row]), Rows_[row].NewNameBytes);
}

QString TVerifyRowStore::CellNewName(size_t row, int maxChars) const {
  return CellText(NewNameText(Rows_[row]), Rows_[row].NewNameBytes, maxChars);
}

QString TVerifyRowStore::Expected(size_t row) const {
  const TCompactRow& r = Rows_[row];
  return QString::fromLatin1(Text(r) + r.NameBytes, r.ExpectedBytes);
}

QString TVerifyRowStore::Computed(size_t row) const {
  const TCompactRow& r = Rows_[row];
  // Rebuilt from the listed digest in the letter case recorded at Append.
  if (r.Flags & SameDigestFlag) return ApplyDigestCase(Expected(row), (r.Flags & UpperCaseFlag) != 0);
  return QString::fromLatin1(Text(r) + r.NameBytes + r.ExpectedBytes, r.ComputedBytes);
}

TVerifyRow TVerifyRowStore::Row(size_t row) const {
  TVerifyRow out;
  out.LineNumber = Line(row);
  out.Status = Status(row);
  out.Name = Name(row);
  out.NewName = NewName(row);
  out.Candidates = Candidates(row);
  out.Matched = Matched(row);
  out.Expected = Expected(row);
  out.Computed = Computed(row);
  out.Verdict = Verdict(row);
  out.Detail = Detail(row);
  return out;
}

size_t TVerifyRowStore::MemoryBytes() const {
  size_t bytes = Rows_.capacity() * sizeof(TCompactRow) + Blocks_.capacity() * sizeof(QByteArray);
  for (const QByteArray& block : Blocks_) bytes += size_t(block.capacity());
  // Words count two bytes per UTF-16 unit of capacity, plus the QString itself.
  for (const QString& word : Words_) bytes += sizeof(QString) + size_t(word.capacity()) * 2;
  return bytes;
}
