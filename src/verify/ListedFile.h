#pragma once
// One listed file, from its line to its row: where it is, whether it can be
// read, and what its digests say. The verify session does this for each line,
// on its own thread or on the threads of its jobs.
#include <QString>
#include <functional>

#include "engine/HashList.h"
#include "reader/ReadResult.h"

#include "checksums/ChecksumLine.h"
#include "checksums/VerifyReport.h"
#include "verify/VerifyRow.h"

class TFileReader;
class TReaderThread;

// Reads path for types into digests, with the other forms the digesters made.
using TReadListed = std::function<TReadResult(const QString& path, bool readSpecial, THashTypes types,
                                              THashList& digests, TOtherDigestForms& others)>;
// Reading through a reader on the calling thread, or on a thread that a read
// which never returns can be given up on (the verify window's Skip and Cancel).
TReadListed ReadingWith(TFileReader& reader);
TReadListed ReadingWith(TReaderThread& reader);

// The row of an entry before its file is looked at: "FAILED open or read".
TVerifyRow RowOfEntry(const TChecksumEntry& entry);
// The row of a line not understood.
TVerifyRow RowOfLine(int lineNumber, const QString& text, const QString& unknownType);

// Finds the entry's file by the one rule of ForEachListedPath; a line that reads
// two ways takes its other reading when only that one's file exists. True:
// path is to be read. False: row says why not (missing, a folder, a device);
// for a missing file without rowIfMissing, row holds its status alone.
bool LookUpListed(TChecksumEntry& entry, const QString& folder, TLookupOrder order, bool readSpecial, QString& path,
                  TVerifyRow& row, bool rowIfMissing = true);

// Reads path (fast types first) and judges it into row.
void ReadListed(const TReadListed& read, const TChecksumEntry& entry, const QString& path, bool readSpecial,
                TVerifyRow& row);
