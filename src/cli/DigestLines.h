#pragma once
// The digest lines of one file as bytes, the way FormatDigestLine and EncodePath
// together make them, without building a text for each line: a run over many small
// files spends more on its lines than on its digests. Each type's line is learnt
// once from FormatDigestLine itself (with marks for the name and the digest) and
// then filled in from the name's bytes and the digest's bytes; a name the writers
// would escape, and a digest kept only as text, take the writers' own way.
#include <QByteArray>
#include <QString>
#include <array>
#include <functional>

#include "checksums/ListFormats.h"
#include "engine/HashList.h"
#include "engine/HashTypes.h"

class TDigestLines {
 public:
  // upper: whether a type's digest is written in upper case.
  TDigestLines(TVerificationFormat format, TLineStyle style, QByteArray lineEnd, std::function<bool(THashType)> upper);

  // Appends the line of each of types, in type order, each followed by the line end.
  void Append(QByteArray& out, const QString& name, THashTypes types, const THashList& digests);

 private:
  // A type's line cut at its two slots: Parts[0] slot Parts[1] slot Parts[2].
  struct TShape {
    bool Learnt = false;
    bool Usable = false;
    bool NameFirst = false;
    bool Upper = false;
    std::array<QByteArray, 3> Parts;
  };
  const TShape& Shape(THashType type);
  QString DigestText(THashType type, const THashList& digests) const;

  const TVerificationFormat Format_;
  const TLineStyle Style_;
  const QByteArray LineEnd_;
  const std::function<bool(THashType)> Upper_;
  std::array<TShape, HashTypeCount> Shapes_;
};
