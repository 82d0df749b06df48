/*
 * Finds and reads the files a checksum list names, for the verify session. LookUpListed stats the
 * entry's candidate paths, falling back to its Other entry when none of them exists. It fills a
 * row that says missing, unreadable or not regular, or else ready with the file's size. ReadListed
 * then reads a ready file through a TReadListed that ReadingWith builds over a file reader or a
 * reader thread. Reading goes in two passes: the fast types first, and the slow ones only when no
 * fast one matched.
 */
#include "verify/ListedFile.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

#include "engine/HashList.h"
#include "i18n/ResourceStrings.h"
#include "util/PathCodec.h"
#include "reader/FileReader.h"
#include "reader/ReaderThread.h"

namespace {

QString SystemText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// stat() of the path's bytes (PathCodec.h); an ASCII path, the common one,
// without making any: a list of a million missing files stats a million names.
int StatPath(const QString& path, struct stat& info) {
  // A path of at most 1023 characters, all of them non-NUL ASCII, is copied straight into this
  // stack buffer; any other path goes through EncodePath. For example, "a/b.txt" gives its 7 bytes
  // and a NUL.
  std::array<char, 1024> bytes;
  const qsizetype size = path.size();
  // Requiring size below 1024 leaves room for the terminating NUL at bytes[size].
  bool ascii = size < qsizetype(bytes.size());
  for (qsizetype i = 0; ascii && i < size; ++i) {
    const char16_t c = path[i].unicode();
    ascii = c != 0 && c < 0x80;
    bytes[size_t(i)] = char(c);
  }
  if (!ascii) return ::stat(EncodePath(path).constData(), &info);
  bytes[size_t(size)] = '\0';
  return ::stat(bytes.data(), &info);
}

// The first path of the entry's that exists; else the error of the first one,
// as the sum tools report it.
int FindFile(const TChecksumEntry& entry, const QString& folder, TLookupOrder order, QString& found,
             struct stat& info) {
  // first keeps the errno of the first path that failed to stat, so a permission error on it wins
  // over a later ENOENT; when no error was seen, ENOENT is returned.
  int first = 0;
  const bool any = ForEachListedPath(entry, folder, order, [&](const QString& path) {
    if (StatPath(path, info) == 0) {
      found = path;
      return true;
    }
    if (first == 0) first = errno;
    return false;
  });
  return any ? 0 : (first != 0 ? first : ENOENT);
}

// A missing file has no detail: the window says "missing" by its status.
void SetUnreadable(TVerifyRow& row, int error, const QString& detail = {}) {
  // ENOENT counts as missing; every other error is unreadable, with the given detail or else the
  // system's text.
  row.Status = error == ENOENT ? TVerifyStatus::Missing : TVerifyStatus::Unreadable;
  row.SystemError = error;
  if (error != ENOENT) row.Detail = detail.isEmpty() ? SystemText(error) : detail;
}

// For each digest its fast candidates, or all of them where none is fast.
THashTypes FirstPassTypes(const TChecksumEntry& entry) {
  const THashTypes slow = SlowHashTypes();
  // For each digest this keeps its candidates minus the slow types when any remain, and otherwise
  // all of them: fast A with slow B gives A, while slow B alone gives B.
  auto fastOf = [slow](THashTypes candidates) { return (candidates & ~slow) != 0 ? candidates & ~slow : candidates; };
  THashTypes types = fastOf(entry.Candidates);
  for (const TListedDigest& more : entry.More) types |= fastOf(more.Candidates);
  return types;
}

QString FailureText(const TReadResult& result) {
  if (result.Outcome == TReadOutcome::NotRegularFile) return RS(rs::fverify_snotregularfile);
  if (!result.ErrorText.isEmpty()) return result.ErrorText;
  return result.SystemError != 0 ? SystemText(result.SystemError) : RS(rs::fverify_sreadfailed);
}

}  // namespace

TReadListed ReadingWith(TFileReader& reader) {
  return [&reader](const QString& path, bool readSpecial, THashTypes types, THashList& digests,
                   TOtherDigestForms& others) {
    const TReadResult opened = readSpecial ? reader.OpenAny(path) : reader.Open(path);
    if (!opened.Ok()) return opened;
    const TReadResult result = reader.Read(types, digests);
    // Other digest forms are taken only after a successful read, from the reader's lanes.
    if (result.Ok()) others = OtherDigestForms(reader.Lanes().List(), types);
    return result;
  };
}

TReadListed ReadingWith(TReaderThread& reader) {
  return [&reader](const QString& path, bool readSpecial, THashTypes types, THashList& digests,
                   TOtherDigestForms& others) {
    // The forms are taken on the read thread, while its digesters still hold them.
    reader.OnDigested = [&others](const TDigrexList& digesters, THashTypes read) {
      others = OtherDigestForms(digesters, read);
    };
    const TReadResult result =
        reader.Hash(path, types, digests, readSpecial ? TReaderThread::TOpen::Any : TReaderThread::TOpen::RegularOnly);
    reader.OnDigested = nullptr;
    return result;
  };
}

TVerifyRow RowOfEntry(const TChecksumEntry& entry) {
  TVerifyRow row;
  row.LineNumber = entry.LineNumber;
  row.Status = TVerifyStatus::Missing;
  row.Name = entry.Name;
  row.Candidates = entry.Candidates;
  row.Expected = entry.Digest;
  row.Verdict = UnreadableVerdict();
  return row;
}

TVerifyRow RowOfLine(int lineNumber, const QString& text, const QString& unknownType) {
  TVerifyRow row;
  row.LineNumber = lineNumber;
  row.Name = text;
  row.UnknownType = unknownType;
  if (!unknownType.isEmpty()) row.Detail = RSFormat(rs::fverify_sunknowntype, {unknownType});
  return row;
}

bool LookUpListed(TChecksumEntry& entry, const QString& folder, TLookupOrder order, bool readSpecial, QString& path,
                  TVerifyRow& row, bool rowIfMissing) {
  struct stat info {};
  int error = FindFile(entry, folder, order, path, info);
  // The Other entry is tried only when no path of the entry exists. When one of its paths is
  // found, the entry becomes that Other, which is first moved into a local pointer so that
  // assigning it does not destroy what is being copied from.
  if (error == ENOENT && entry.Other) {
    QString otherPath;
    if (FindFile(*entry.Other, folder, order, otherPath, info) == 0) {
      const std::shared_ptr<const TChecksumEntry> other = std::move(entry.Other);
      entry = *other;
      path = otherPath;
      error = 0;
    }
  }
  // Without rowIfMissing, a missing file only sets the status and leaves the rest of row
  // untouched.
  if (error == ENOENT && !rowIfMissing) {
    row.Status = TVerifyStatus::Missing;
    return false;
  }
  row = RowOfEntry(entry);
  // A directory is reported as unreadable with EISDIR.
  if (error == 0 && S_ISDIR(info.st_mode)) error = EISDIR;
  if (error != 0) {
    SetUnreadable(row, error);
    return false;
  }
  // Devices, FIFOs and other non-regular files are refused unless readSpecial is set; when they
  // are read, their size starts at 0.
  if (!S_ISREG(info.st_mode) && !readSpecial) {
    row.Status = TVerifyStatus::Unreadable;
    row.NotRegular = true;
    row.Detail = RS(rs::fverify_snotregularfile);
    return false;
  }
  row.Size = S_ISREG(info.st_mode) ? uint64_t(info.st_size) : 0;
  return true;
}

void ReadListed(const TReadListed& read, const TChecksumEntry& entry, const QString& path, bool readSpecial,
                TVerifyRow& row) {
  const THashTypes first = FirstPassTypes(entry);
  THashList digests;
  TOtherDigestForms others;
  TReadResult result = read(path, readSpecial, first, digests, others);
  QString verdict = result.Ok() ? VerifyVerdict(entry, digests, others, &row.Matched, &row.Note) : QString();
  // These are the candidate types of all the entry's digests that the first pass left out.
  const THashTypes rest = entry.AllCandidates() & ~first;
  if (result.Ok() && verdict.isEmpty() && rest != 0) {
    // None of the quick types matched: the slow ones, in a second read.
    THashList more;
    TOtherDigestForms moreOthers;
    result = read(path, readSpecial, rest, more, moreOthers);
    // The second pass's digests are merged into the first pass's, so the verdict sees both.
    for (THashType t : HashTypesIn(rest)) digests.SetHash(t, more.GetHash(t));
    others.insert(others.end(), moreOthers.begin(), moreOthers.end());
    if (result.Ok()) verdict = VerifyVerdict(entry, digests, others, &row.Matched, &row.Note);
  }
  // The size is the byte count of the last read made.
  row.Size = result.Bytes;
  if (result.Ok()) {
    row.Status = verdict.isEmpty() ? TVerifyStatus::Failed : TVerifyStatus::Ok;
    row.Verdict = verdict.isEmpty() ? FailedVerdict() : verdict;
    // Computed holds the digest of the type that matched, or else that of the entry's first
    // candidate type.
    row.Computed = digests.GetHash(row.Matched != htNone ? row.Matched : *HashTypesIn(entry.Candidates).begin());
    return;
  }
  // A stopped read is Skipped with no verdict rather than being counted as unreadable.
  if (result.Outcome == TReadOutcome::Stopped) {
    row.Status = TVerifyStatus::Skipped;
    row.Verdict.clear();
    return;
  }
  SetUnreadable(row, result.SystemError, FailureText(result));
  // Every other failure is missing or unreadable by its system error, with NotRegular marking a
  // file the reader refused as not regular.
  row.NotRegular = result.Outcome == TReadOutcome::NotRegularFile;
}
