/*
 * Checks one checksum list. OpenList opens the file, or takes standard input for "-". ReadLines
 * then feeds each line through TListStream and the line parser: each understood entry goes to a
 * callback, and each other line becomes a row. Run hands entries to TVerifyJobs, which TImpl
 * creates on first need and which the stream's wait hook also drains. Survey reads the same lines
 * but only counts entries and sums file sizes.
 */
#include "verify/VerifySession.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "util/PathCodec.h"
#include "verify/ListStream.h"
#include "verify/ListedFile.h"
#include "verify/VerifyJobs.h"
#include "reader/FileReader.h"

namespace {

// The list, opened by its own bytes (PathCodec.h): a FIFO or device only
// where those are taken, and never waited for then.
int OpenList(const QString& path, const TVerifyOptions& options, TListOutcome& outcome) {
  using TState = TListOutcome::TState;
  // Returns the open descriptor, or -1 with outcome saying why. Standard input is returned as it
  // is and is never closed by this session.
  if (path == QLatin1String("-")) return STDIN_FILENO;
  const int flags = O_RDONLY | O_CLOEXEC | (options.RegularListOnly ? O_NONBLOCK : 0);
  const int fd = ::open(EncodePath(path).constData(), flags);
  if (fd < 0) {
    outcome.State = TState::OpenFailed;
    outcome.SystemError = errno;
    return -1;
  }
  struct stat info {};
  // info is filled only when RegularListOnly is set. Otherwise st_size stays 0, so MaxListBytes
  // never refuses a list. A failing fstat counts as not regular.
  if (options.RegularListOnly && (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
    outcome.State = TState::NotRegular;
  } else if (options.MaxListBytes > 0 && info.st_size > options.MaxListBytes) {
    outcome.State = TState::TooLarge;
    outcome.Size = info.st_size;
  } else {
    return fd;
  }
  ::close(fd);
  return -1;
}

}  // namespace

class TVerifySession::TImpl {
 public:
  TImpl(TVerifySession& owner, TVerifyOptions options) : Owner_(owner), Options_(options) {}

  // Each line of the list in turn: onEntry for the lines understood (false
  // from it ends the reading), onOther with the row of each other line.
  template <typename TOnEntry, typename TOnOther>
  TListOutcome ReadLines(const QString& listPath, TOnEntry onEntry, TOnOther onOther) {
    TListOutcome outcome;
    const int fd = OpenList(listPath, Options_, outcome);
    if (fd < 0) return outcome;
    TListStream stream(fd);
    // Each time the stream is about to wait for more input, any jobs that already exist are
    // drained first.
    stream.BeforeWaiting = [this] { Drain(); };
    // Standard input has no name to take a hash-type hint from, so it gets an empty hint.
    TListContext context{Options_.Chosen, listPath == QLatin1String("-") ? TListHint() : ListHintFromName(listPath)};
    TChecksumEntry entry;
    QString unknownType;
    for (;;) {
      // Checked once per line, so a stop takes effect between lines, before the next read.
      if (Stopping()) {
        outcome.State = TListOutcome::TState::Cancelled;
        break;
      }
      QByteArrayView raw;
      const TListStream::TNext next = stream.Next(raw);
      if (next == TListStream::TNext::End) break;
      if (next == TListStream::TNext::Failed) {
        outcome.State = TListOutcome::TState::ReadFailed;
        outcome.SystemError = stream.Error();
        break;
      }
      TLineKind kind = TLineKind::NotUnderstood;
      // Only a complete line is parsed. An overlong one stays NotUnderstood.
      if (next == TListStream::TNext::Line)
        kind = ParseChecksumLine(raw, stream.LineNumber(), context, entry, unknownType);
      // Skipped lines add nothing to the counts, leave AnyLine unset and produce no row.
      if (kind == TLineKind::Skipped) continue;
      // Blanks alone are not understood, yet leave a list as empty as it looks.
      if (next == TListStream::TNext::Overlong || !raw.trimmed().isEmpty()) outcome.AnyLine = true;
      if (kind == TLineKind::Entry) {
        ++outcome.Entries;
        // The parser reuses one entry for every line. A false return stops reading while State is
        // still Read, so Run checks for a stop again afterwards.
        if (!onEntry(entry)) break;
        continue;
      }
      ++outcome.NotUnderstood;
      // A NUL byte in an unparsed line marks the list binary even when the stream itself did not
      // stop on binary data.
      if (raw.contains('\0')) outcome.Binary = true;
      // An overlong line is not kept: it is shown by its number alone.
      const QString text = next == TListStream::TNext::Line ? entry.Name : QString();
      onOther(RowOfLine(stream.LineNumber(), text, unknownType));
      // Once the stream has judged the data binary, no further rows are produced.
      if (stream.Binary()) break;
    }
    outcome.Binary |= stream.Binary();
    if (fd != STDIN_FILENO) ::close(fd);
    return outcome;
  }

  TListOutcome Run(const QString& listPath) {
    // Relative names resolve against Options_.Folder, or against the list's own folder when that
    // option is empty.
    const QString folder = Options_.Folder.isEmpty() ? ChecksumListFolder(listPath) : Options_.Folder;
    const TVerifyJobs::TLookUp lookUp{folder, Options_.Lookup, !Options_.IgnoreMissing};
    TListOutcome outcome = ReadLines(listPath, [&](TChecksumEntry& entry) {
      // When the workers do the lookup, the whole entry is handed over. Otherwise the lookup runs
      // here, and only entries it finds are passed on to be read.
      if (Jobs().WorkersLookUp()) {
        Jobs().LookUpAndRead(std::move(entry), lookUp);
        return !Stopping();
      }
      QString path;
      TVerifyRow row;
      if (!LookUpListed(entry, folder, Options_.Lookup, Options_.ReadSpecial, path, row, !Options_.IgnoreMissing)) {
        // A failed lookup becomes a finished row at once. The exception is a missing file while
        // IgnoreMissing is set, which leaves no row at all.
        if (row.Status != TVerifyStatus::Missing || !Options_.IgnoreMissing) Jobs().Finished(std::move(row));
      } else
        Jobs().Read(std::move(entry), std::move(path), std::move(row));
      return !Stopping();
    }, [this](TVerifyRow row) { Jobs().Finished(std::move(row)); });
    // A stop requested after the last line still counts as a cancel, because ReadLines may have
    // ended without seeing it.
    if (outcome.State == TListOutcome::TState::Read && Stopping()) outcome.State = TListOutcome::TState::Cancelled;
    // Cancelled runs call Abandon on the jobs. Every other outcome calls Drain, including open
    // failures, whose jobs are created right here.
    if (outcome.State == TListOutcome::TState::Cancelled)
      Jobs().Abandon();
    else
      Jobs().Drain();
    return outcome;
  }

  bool Survey(const QString& listPath, int& entries, uint64_t& bytes) {
    const QString folder = Options_.Folder.isEmpty() ? ChecksumListFolder(listPath) : Options_.Folder;
    entries = 0;
    bytes = 0;
    const TListOutcome outcome = ReadLines(
        listPath,
        [&](TChecksumEntry& entry) {
          QString path;
          TVerifyRow row;
          ++entries;
          // Only entries whose file is found add its Size. Missing files and lines that are not
          // understood add nothing.
          if (LookUpListed(entry, folder, Options_.Lookup, Options_.ReadSpecial, path, row)) bytes += row.Size;
          return true;
        },
        [](TVerifyRow) {});
    // Open and read failures still return true, with whatever had been counted by then.
    return outcome.State != TListOutcome::TState::Cancelled;
  }

  // An unset StopRequested means never stop. The callback is read on every call, so it may be set
  // after construction.
  bool Stopping() const { return Owner_.StopRequested && Owner_.StopRequested(); }

 private:
  void Drain() {
    // The stream may wait before any entry has created the jobs, and Survey never creates them. In
    // those cases there is nothing to drain.
    if (Jobs_) Jobs_->Drain();
  }

  TVerifyJobs& Jobs() {
    // Created on first use from the options' job count and ReadSpecial.
    if (!Jobs_) Jobs_ = std::make_unique<TVerifyJobs>(Owner_, Options_.Jobs, Options_.ReadSpecial);
    return *Jobs_;
  }

  TVerifySession& Owner_;
  const TVerifyOptions Options_;
  std::unique_ptr<TVerifyJobs> Jobs_;
};

// The impl keeps a reference to this session, which owns it, so the impl never outlives the
// callbacks it reads.
TVerifySession::TVerifySession(TVerifyOptions options) : Impl_(std::make_unique<TImpl>(*this, options)) {}

TVerifySession::~TVerifySession() = default;

TListOutcome TVerifySession::Run(const QString& listPath) { return Impl_->Run(listPath); }

bool TVerifySession::Survey(const QString& listPath, int& entries, uint64_t& bytes) {
  return Impl_->Survey(listPath, entries, bytes);
}
