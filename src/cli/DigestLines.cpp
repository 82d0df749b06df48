/*
 * Builds each type's line from cached pieces: Shape formats a line once per type with private-use
 * marks for name and digest and cuts it there, and Append joins the pieces with the name's bytes
 * and AppendHex's digits. It falls back to FormatDigestLine when the name needs escaping, the
 * shape is unusable or the digest has no bytes.
 */
#include "cli/DigestLines.h"

#include <algorithm>

#include "util/PathCodec.h"

namespace {

// Characters of the private use area, which no writer changes or adds.
constexpr char16_t NameMark = 0xE000;
constexpr char16_t DigestMark = 0xE001;

// Grows out once, then writes two digits per byte, high nibble first: byte 0x3F gives "3f", or
// "3F" when upper.
void AppendHex(QByteArray& out, const char* bytes, int count, bool upper) {
  const char* alphabet = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  const qsizetype at = out.size();
  out.resize(at + 2 * count);
  char* d = out.data() + at;
  for (int i = 0; i < count; ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    *d++ = alphabet[b >> 4];
    *d++ = alphabet[b & 0x0F];
  }
}

}  // namespace

TDigestLines::TDigestLines(TVerificationFormat format, TLineStyle style, QByteArray lineEnd,
                           std::function<bool(THashType)> upper)
    : Format_(format), Style_(style), LineEnd_(std::move(lineEnd)), Upper_(std::move(upper)) {}

const TDigestLines::TShape& TDigestLines::Shape(THashType type) {
  TShape& shape = Shapes_[size_t(type)];
  // Learnt is set even when the shape turns out unusable, so each type is formatted with marks at
  // most once.
  if (shape.Learnt) return shape;
  shape.Learnt = true;
  shape.Upper = Upper_(type);
  const QString line = FormatDigestLine(Format_, type, QString(QChar(DigestMark)), QString(QChar(NameMark)), Style_);
  const qsizetype name = line.indexOf(QChar(NameMark));
  const qsizetype digest = line.indexOf(QChar(DigestMark));
  // Each slot once, or the writer does more than put them in: its own way then.
  if (name < 0 || digest < 0 || line.count(QChar(NameMark)) != 1 || line.count(QChar(DigestMark)) != 1) return shape;
  shape.NameFirst = name < digest;
  const qsizetype first = std::min(name, digest);
  const qsizetype second = std::max(name, digest);
  // If the marked line were "MD5 (N) = D", the parts would be "MD5 (", ") = " and the line end
  // alone, with NameFirst true.
  shape.Parts = {EncodePath(line.left(first)), EncodePath(line.mid(first + 1, second - first - 1)),
                 EncodePath(line.mid(second + 1)) + LineEnd_};
  shape.Usable = true;
  return shape;
}

QString TDigestLines::DigestText(THashType type, const THashList& digests) const {
  return ApplyDigestCase(digests.GetHash(type), Upper_(type));
}

void TDigestLines::Append(QByteArray& out, const QString& name, THashTypes types, const THashList& digests) {
  // The escape test and the name's bytes are worked out once per file and shared by all its types.
  const bool plainName = !FileNameNeedsEscape(name);
  QByteArray nameBytes;
  if (plainName) nameBytes = EncodePath(name);
  for (THashType t : HashTypesIn(types)) {
    const TShape& shape = Shape(t);
    const char* bytes = digests.DigestData(t);
    if (!plainName || !shape.Usable || bytes == nullptr) {
      out += EncodePath(FormatDigestLine(Format_, t, DigestText(t, digests), name, Style_));
      out += LineEnd_;
      continue;
    }
    const int count = HashTypeInfo(t).DigestBytes;
    out += shape.Parts[0];
    if (shape.NameFirst) out += nameBytes;
    else AppendHex(out, bytes, count, shape.Upper);
    out += shape.Parts[1];
    if (shape.NameFirst) AppendHex(out, bytes, count, shape.Upper);
    else out += nameBytes;
    out += shape.Parts[2];
  }
}
