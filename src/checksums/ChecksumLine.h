#pragma once
// Reading one line of a checksum list, in any form of ListFormats.h. Lines
// starting with "#" or ";" are comments and empty lines are skipped; a line
// of blanks only is not understood, as with md5sum. A line that is not
// understood is kept as such and never turned into a name.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <memory>
#include <vector>

#include "checksums/ListFormats.h"
#include "engine/HashTypes.h"

// A further digest of the same file on one line (rhash's several types, magnet links).
struct TListedDigest {
  QString Digest;
  THashTypes Candidates = 0;
};

struct TChecksumEntry {
  int LineNumber = 0;
  QString Name;  // as listed, escapes undone
  QString Digest;
  // The types the digest may be of: one, or several when only its length
  // tells (32 digits fit MD2, MD4, MD5, RipeMD128 and ED2K).
  THashTypes Candidates = 0;
  bool BinaryMarker = false;  // "digest *name"
  bool Escaped = false;       // its name was escaped: each "\" in it is a real one
  std::vector<TListedDigest> More;
  // A line that reads two ways ("9a115ebc25a0a303b3ffee1a7437146d 20240101"
  // is a BSD sum line and an SFV line) in a list whose name does not tell:
  // the other reading, tried when the file of this one is not found.
  std::shared_ptr<const TChecksumEntry> Other;

  // Every type any digest of the line may be of.
  THashTypes AllCandidates() const;
};

enum class TLineKind { Skipped, Entry, NotUnderstood };

// What is known of the list, for its untagged lines: the types the user chose
// (0: none), and what the list's name tells.
struct TListContext {
  THashTypes Chosen = 0;
  TListHint Hint;
};

// One line without its line end ("\r" at its end is dropped here). The type of
// an untagged digest comes from the chosen types; else from the list's name
// when the digest has that type's length; else from the digest's length.
// NotUnderstood: unknownType gets the type a tag names that is not one of ours.
TLineKind ParseChecksumLine(QByteArrayView raw, int lineNumber, const TListContext& context, TChecksumEntry& entry,
                            QString& unknownType);

// Every type whose digest text has this many digits; empty for other lengths.
THashTypes HashTypesOfDigestLength(qsizetype digits);
// The types a slow digester computes (MD2): read only when the fast ones did not match.
THashTypes SlowHashTypes();

// A whole list in memory, for tests and the fuzzer; the verify session reads
// lists as a stream (verify/VerifySession.h).
struct TUnparsedLine {
  int LineNumber = 0;
  QString Text;
};
struct TChecksumList {
  std::vector<TChecksumEntry> Entries;
  std::vector<TUnparsedLine> Unparsed;
};
TChecksumList ParseChecksumText(const QByteArray& data, const TListContext& context);
