#pragma once
// The command line of digrexsum.
#include <QString>
#include <QStringList>
#include <optional>

#include "checksums/ListFormats.h"
#include "engine/HashTypes.h"
#include "util/Exception.h"

// A command line that cannot be carried out; the tool exits with status 2.
DIGREX_DECLARE_ERROR(ECliUsageError, Exception);

struct TCliOptions {
  bool Check = false;
  bool Help = false;
  bool Version = false;
  THashTypes Algorithms = 0;  // 0: none named
  std::optional<TVerificationFormat> Format;
  bool Header = false;
  bool CrLf = false;
  std::optional<bool> UpperCase;  // unset: lower case, CRC32 of SFV lines in upper case
  bool BinaryMarker = false;  // -b: "digest *name"
  bool Zero = false;          // -z: lines end with NUL, names unescaped
  // --quiet, --status and --warn: the last one given wins, as with md5sum.
  bool Quiet = false;
  bool Status = false;
  bool Verbose = false;      // -v: "OK (MD5)", the type an open digest matched
  bool ReadSpecial = false;  // devices, FIFOs and sockets named in a list are read
  bool IgnoreMissing = false;
  bool Strict = false;
  bool Warn = false;
  unsigned Jobs = 0;  // 0: one per core
  bool Audit = false;   // --audit: the folder against its list
  QString Root;         // --root: the folder audited; empty: the list's
  bool Update = false;  // --update: the audited list made to fit the folder
  bool Json = false;    // one JSON object a line instead of the usual lines
  QStringList Paths;  // "-" is standard input

  // The types to compute when hashing: the ones named, else SHA256.
  THashTypes HashingTypes() const { return Algorithms != 0 ? Algorithms : HashTypeBit(htSHA256); }
  // The line format when hashing: the one named, else sum for one type and tag for several.
  TVerificationFormat HashingFormat() const;
  // The letter case of a digest of type written in format.
  bool UpperDigest(TVerificationFormat format, THashType type) const;
  // The files hashed at once: -j, else one per core.
  unsigned JobCount() const;
};

// args without the program name. Throws ECliUsageError.
TCliOptions ParseCliOptions(const QStringList& args);
// "CRC32,md5" or "all" (letter case ignored). Throws ECliUsageError.
THashTypes ParseAlgorithmList(const QString& text);

QString CliUsageText();
QString CliVersionText();
