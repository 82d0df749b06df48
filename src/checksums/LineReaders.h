#pragma once
// How each list form reads a line; the table of ListFormats.h names them.
#include <QStringView>

#include "checksums/ListFormats.h"

// Hex text of a length some type's digest has.
bool IsDigestText(QStringView text);

// [blanks][\]ALG[blanks](name)[blanks]=[blanks]digest[blanks]
TLineVerdict ReadTagLine(QStringView line, TLineReading& out);
// [blanks][\]digest  name, digest *name; Weak for BSD's "digest name".
TLineVerdict ReadSumLine(QStringView line, TLineReading& out);
// name digest
TLineVerdict ReadSfvLine(QStringView line, TLineReading& out);
// name  digest  digest ..., two digests at least, two blanks apart
TLineVerdict ReadMultiLine(QStringView line, TLineReading& out);
// ed2k://|file|name|size|digest|...|/
TLineVerdict ReadEd2kLink(QStringView line, TLineReading& out);
// magnet:?...&dn=name&xt=urn:TYPE:digest&...
TLineVerdict ReadMagnetLine(QStringView line, TLineReading& out);
