#pragma once
// One listed file, from its line to its row: where it is, whether it can be
// read, and what its digests say. The verify session does this for each line,
// on its own thread or on the threads of its jobs.
#include <QString>

#include "checksums/ChecksumLine.h"
#include "checksums/VerifyReport.h"
#include "verify/VerifyRow.h"

class TFileReader;

// The row of an entry before its file is looked at: "FAILED open or read".
TVerifyRow RowOfEntry(const TChecksumEntry& entry);
// The row of a line not understood.
TVerifyRow RowOfLine(int lineNumber, const QString& text, const QString& unknownType);

// Finds the entry's file by the one rule of ListedFilePaths; a line that reads
// two ways takes its other reading when only that one's file exists. True:
// path is to be read. False: row says why not (missing, a folder, a device).
bool LookUpListed(TChecksumEntry& entry, const QString& folder, TLookupOrder order, bool readSpecial, QString& path,
                  TVerifyRow& row);

// Reads path (fast types first) and judges it into row.
void ReadListed(TFileReader& reader, const TChecksumEntry& entry, const QString& path, bool readSpecial,
                TVerifyRow& row);
