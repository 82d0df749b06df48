/*
 * Rewrites a checksum list after an audit. Take gathers the audit's rows into line numbers to
 * drop, line numbers with new names, and new files with their digests. UpdatedListText then walks
 * the list's bytes line by line: it copies untouched lines whole, skips dropped ones and rebuilds
 * renamed ones in the form their parser recognised. New lines are appended in the form of the
 * first entry, or in the sum form when that form has no writer. UpdateListFile reads the whole
 * list first and writes the result through a single safe save.
 */
#include "verify/AuditUpdate.h"

#include <QUrl>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <map>
#include <unordered_set>

#include "util/PathCodec.h"
#include "util/SafeSave.h"

namespace {

// A list line as the parser reads it: its form, and the entry.
struct TParsedLine {
  const TListFormat* Format = nullptr;
  TChecksumEntry Entry;
};

// The line must first parse as an entry. Its form is then the first one whose reading gives the
// same name, trying the form named by the list's hint before every known form. A line that parses
// but fits no form keeps Format null and so cannot be renamed.
bool ParseLine(QByteArrayView body, int number, const TListContext& context, TParsedLine& parsed) {
  QString unknown;
  if (ParseChecksumLine(body, number, context, parsed.Entry, unknown) != TLineKind::Entry) return false;
  const QString text = DecodePath(body.toByteArray());
  std::vector<const TListFormat*> order;
  if (const TListFormat* named = FindListFormat(context.Hint.Format)) order.push_back(named);
  for (const TListFormat& format : ListFormats()) order.push_back(&format);
  for (const TListFormat* format : order) {
    TLineReading reading;
    const TLineVerdict verdict = format->Read(text, reading);
    if ((verdict == TLineVerdict::Understood || verdict == TLineVerdict::Weak) && reading.Name == parsed.Entry.Name) {
      parsed.Format = format;
      break;
    }
  }
  return true;
}

// Whether format can write name so that it reads back as name.
bool Carries(const TListFormat& format, const QString& name) {
  // Only the SFV form is limited: a name with a line break, or one ending in a space or tab, is
  // refused there, and every other form is taken to carry any name.
  if (format.Id != vfSFV) return true;
  return !name.contains(u'\n') && !name.contains(u'\r') && !name.endsWith(u' ') && !name.endsWith(u'\t');
}

// The line of parsed under its new name; empty when its form cannot carry it.
QByteArray RenamedLine(QByteArrayView body, const TParsedLine& parsed, const QString& name, THashType type) {
  const TChecksumEntry& entry = parsed.Entry;
  if (parsed.Format == nullptr || !Carries(*parsed.Format, name)) return {};
  // A single-digest line whose form has a writer is written anew from the given type, its digest,
  // the new name and its binary mark.
  if (parsed.Format->Write != nullptr && entry.More.empty())
    return EncodePath(parsed.Format->Write(type, entry.Digest, name, {entry.BinaryMarker, true}));
  // Lines of several digests and links: the name's text in place, as the line writes it.
  const QByteArray line = body.toByteArray();
  // The old name is looked for as raw bytes first, then percent-encoded, and only its first
  // occurrence is replaced; when neither is found the line is refused by returning empty.
  for (bool percent : {false, true}) {
    const QByteArray old = percent ? QUrl::toPercentEncoding(EncodePath(entry.Name)) : EncodePath(entry.Name);
    const qsizetype at = line.indexOf(old);
    if (at < 0) continue;
    const QByteArray now = percent ? QUrl::toPercentEncoding(EncodePath(name)) : EncodePath(name);
    return QByteArray(line).replace(at, old.size(), now);
  }
  return {};
}

// The file at path by its own bytes (PathCodec.h).
bool ReadWhole(const QString& path, QByteArray& data, QString& error) {
  const int fd = ::open(EncodePath(path).constData(), O_RDONLY | O_CLOEXEC);
  char buffer[65536];
  // A failed open leaves got at -1, so the loop is skipped and error takes open's errno; only a
  // read that hits end of file leaves got at 0 and returns true.
  ssize_t got = fd < 0 ? -1 : 0;
  while (fd >= 0 && (got = ::read(fd, buffer, sizeof buffer)) != 0) {
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) break;
    data.append(buffer, got);
  }
  if (got < 0) error = QString::fromLocal8Bit(std::strerror(errno));
  if (fd >= 0) ::close(fd);
  return got == 0;
}

}  // namespace

void TListUpdate::Take(const TAuditRow& row) {
  if (row.Category == TAuditCategory::Missing) Dropped.push_back(row.LineNumber);
  if (row.Category == TAuditCategory::Moved) Renamed.emplace_back(row.LineNumber, row.NewName);
  // Only NEW rows carrying a digest are added, that is those read with DigestNew; Type ends as the
  // type of the last one taken.
  if (row.Category == TAuditCategory::New && !row.Actual.isEmpty()) {
    Added.push_back(row);
    Type = row.Type;
  }
}

QByteArray UpdatedListText(const QByteArray& list, const TListUpdate& update, const TListContext& context,
                           QStringList& refused) {
  // A line number given twice in Renamed keeps its first name, since the map ignores later
  // duplicate keys.
  const std::map<int, QString> renamed(update.Renamed.begin(), update.Renamed.end());
  const std::unordered_set<int> dropped(update.Dropped.begin(), update.Dropped.end());
  QByteArray out;
  QByteArray lineEnd = "\n";
  TParsedLine first;
  qsizetype start = 0;
  for (int number = 1; start < list.size(); ++number) {
    const qsizetype newline = list.indexOf('\n', start);
    const qsizetype end = newline < 0 ? list.size() : newline;
    QByteArrayView line(list.constData() + start, end - start);
    // line lacks the "\n" while whole keeps it, so an untouched line, including a last one with no
    // line break, is copied byte for byte.
    const QByteArrayView whole(list.constData() + start, (newline < 0 ? end : end + 1) - start);
    start = end + 1;
    const bool cr = line.endsWith('\r');
    // The first line's end, "\r\n" or "\n", is the one given to added lines.
    if (number == 1) lineEnd = cr ? "\r\n" : "\n";
    QByteArrayView body = cr ? line.chopped(1) : line;
    QByteArray mark;  // the byte-order mark stays where it is
    if (number == 1 && body.startsWith("\xEF\xBB\xBF")) {
      mark = "\xEF\xBB\xBF";
      body = body.sliced(3);
    }
    TParsedLine parsed;
    // Lines are parsed only until the first entry is found, and after that only those to be
    // renamed. A dropped line can still become that first entry, whose form, mark and case the
    // added lines take.
    const bool entry = (!first.Format || renamed.count(number) != 0) && ParseLine(body, number, context, parsed);
    if (entry && !first.Format) first = parsed;
    if (dropped.count(number) != 0) continue;
    const auto rename = renamed.find(number);
    if (rename == renamed.end() || !entry) {
      out += whole;
      continue;
    }
    // A renamed single-digest line is written with the first of its candidate types.
    const QByteArray now = RenamedLine(body, parsed, rename->second, *HashTypesIn(parsed.Entry.Candidates).begin());
    if (now.isEmpty()) refused << rename->second;
    // A refused rename keeps its old line whole; a renamed one gets back the mark, "\r" and "\n"
    // it had before.
    out += now.isEmpty() ? whole.toByteArray() : mark + now + (cr ? "\r" : "") + (newline < 0 ? "" : "\n");
  }
  if (update.Added.empty()) return out;
  // A list whose last line has no line break gets one, the first line's, so that no added line is
  // joined to it.
  if (!out.isEmpty() && !out.endsWith('\n')) out += lineEnd;
  const TListFormat* format = first.Format && first.Format->Write ? first.Format : FindListFormat(vfSUM);
  // Digests are upper case only when the first entry's digest has letters and all of them are
  // upper: "A1B2" gives upper, while "1234", equal to both its cases, does not.
  const bool upper = !first.Entry.Digest.isEmpty() && first.Entry.Digest == first.Entry.Digest.toUpper() &&
                     first.Entry.Digest != first.Entry.Digest.toLower();
  for (const TAuditRow& row : update.Added) {
    if (!Carries(*format, row.Name)) {
      refused << row.Name;
      continue;
    }
    const QString digest = ApplyDigestCase(row.Actual, upper);
    out += EncodePath(format->Write(update.Type, digest, row.Name, {first.Entry.BinaryMarker, true})) + lineEnd;
  }
  return out;
}

bool UpdateListFile(const QString& path, const TListUpdate& update, THashTypes chosen, QStringList& refused,
                    QString& error) {
  QByteArray old;
  if (!ReadWhole(path, old, error)) return false;
  // The hint of the list's form comes from its file name, and chosen gives the types of untagged
  // lines.
  const QByteArray now = UpdatedListText(old, update, {chosen, ListHintFromName(path)}, refused);
  TSafeSave save(path);
  if (!save.Open() || !save.Write(now) || !save.Commit()) {
    error = save.ErrorString();
    return false;
  }
  return true;
}
