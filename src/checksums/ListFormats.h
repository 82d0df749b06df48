#pragma once
// The forms of checksum lists, one record each: what it is called, which list
// names stand for it, how its lines are written and how they are read. Every
// other part (the log writer, digrexsum's --format, the list reader, the help
// text) goes through this table; a new list form is a new record.
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVarLengthArray>
#include <span>
#include <vector>

#include "engine/HashTypes.h"

// The save dialog and Settings.ini know SFV and SUM by these numbers and identifiers.
enum TVerificationFormat : int {
  vfNone = 0,
  vfSFV = 1,      // "name digest"
  vfSUM = 2,      // "digest  name", "digest *name", and BSD's "digest name"
  vfTAG = 3,      // "ALG (name) = digest"
  vfMULTI = 4,    // "name  digest  digest ...", as rhash writes several types
  vfED2KLINK = 5, // "ed2k://|file|name|size|digest|...|/"
  vfMAGNET = 6,   // "magnet:?xl=size&dn=name&xt=urn:md5:digest&..."
};

struct TLineStyle {
  bool BinaryMarker = false;  // "digest *name", as md5sum -b writes it
  // Names with "\", CR or LF escaped as the sum tools do; off where lines end
  // with NUL (md5sum -z), which no name holds.
  bool Escape = true;
};

// One digest of a line, with the type its line names (htNone: only its length tells).
struct TLineDigest {
  QString Digest;
  THashType Tagged = htNone;
};

// A line as one form reads it.
struct TLineReading {
  QString Name;
  // Held in place: most lines have one, and a list may have millions.
  QVarLengthArray<TLineDigest, 2> Digests;
  bool BinaryMarker = false;
  bool Escaped = false;  // the name was escaped, so each "\" in it is a real one
  QString UnknownTag;    // the type a line names that is not one of ours
};

// OtherForm: the line is not of this form. Weak: it reads as this form, but
// also fits another one (BSD's single-blank sum line). Refused: it is of this
// form but breaks its rules, and is read as no other, where it would become a
// made-up name.
enum class TLineVerdict { OtherForm, Understood, Weak, Refused };

struct TListFormat {
  TVerificationFormat Id;
  const char* Identifier;   // "SFV": Settings.ini; in lower case, digrexsum's --format
  const char* Description;  // the save dialog's text; not translated
  // List names that stand for the form, comma-separated, lower case: "*.sfv".
  // In "%t" patterns, %t stands for each suffix of the type table.
  const char* Names;
  THashType Type;     // the type its untagged lines carry when their length fits
  bool Offered;       // offered by the save dialog
  // Writes a line without its line end; nullptr: the form is only read.
  QString (*Write)(THashType type, const QString& digest, const QString& name, TLineStyle style);
  TLineVerdict (*Read)(QStringView line, TLineReading& out);
};

// In the order lines are tried.
std::span<const TListFormat> ListFormats();
// nullptr for vfNone and unknown numbers.
const TListFormat* FindListFormat(TVerificationFormat id);
// The formats that can be written, and their lower-case identifiers ("sum, sfv, tag").
std::vector<const TListFormat*> WritableListFormats();
QString WritableListFormatNames();

// What a list's name says of its lines: the form first tried, and the type
// of untagged digests of fitting length ("x.sfv", "MD5SUMS", "x.sha256.txt").
struct TListHint {
  TVerificationFormat Format = vfNone;
  THashType Type = htNone;
};
TListHint ListHintFromName(const QString& path);
// One line of format without its line end; the sum form for a format that is only read.
QString FormatDigestLine(TVerificationFormat format, THashType type, const QString& digest, const QString& name,
                         TLineStyle style = {});

// The list names every record stands for ("SFV: *.sfv"), and the forms'
// descriptions, for the help text.
QStringList ListNamePatterns();
// Every list name the table knows, as lower-case globs ("*.md5", "md5sums"), for file dialogs.
QStringList ListNameGlobs();
QString ListFormatDescriptions();

// The name holds a "\", LF or CR, which the sum tools escape.
bool FileNameNeedsEscape(const QString& name);
// The name as the sum tools write it: "\" becomes "\\", LF "\n" and CR "\r".
// escaped tells whether anything changed; such a line starts with "\".
QString EscapeFileName(const QString& name, bool& escaped);
// The inverse; false for a lone "\" or an escape other than \\, \n and \r.
bool UnescapeFileName(QStringView text, QString& name);

// A tag as other tools write it ("SHA256", "SHA-256", "SHA2-256", "RIPEMD-160",
// "rmd160", ...) to its type; htNone when it names none of ours.
THashType HashTypeFromTag(QStringView tag);
// A type name as typed by a user: any type's name or alias, in any letter case.
THashType HashTypeFromUserName(const QString& name);
