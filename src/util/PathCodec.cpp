#include "util/PathCodec.h"

#include <QFile>
#include <QUrl>
#include <dirent.h>
#include <sys/stat.h>

namespace {
// A stray byte b (always 0x80..0xFF, since lower bytes are ASCII) becomes EscapeBase + b, so 0xE9
// becomes U+DCE9; EncodePath subtracts it again.
constexpr char16_t EscapeBase = 0xDC00;

// Length of the valid UTF-8 sequence at data[i], 0 when the byte there starts none.
int SequenceLength(const unsigned char* data, qsizetype i, qsizetype size) {
  const unsigned char lead = data[i];
  int length = 0;
  unsigned char low = 0x80, high = 0xBF;  // range of the second byte
  // Leads 0xC0 and 0xC1 could only start overlong forms, and 0xF5..0xFF would pass U+10FFFF, so
  // they fall to the else and return 0.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    // Second bytes E0 80..9F would encode below U+0800, and ED A0..BF the surrogates
    // U+D800..U+DFFF; later bytes always need 0x80..0xBF.
    if (lead == 0xE0) low = 0xA0;        // overlong
    else if (lead == 0xED) high = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;        // overlong
    else if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
  } else {
    return 0;
  }
  // A sequence cut off by the end of the data is invalid, so only its lead byte is escaped.
  if (size - i < length) return 0;
  if (data[i + 1] < low || data[i + 1] > high) return 0;
  for (int k = 2; k < length; ++k)
    if (data[i + k] < 0x80 || data[i + k] > 0xBF) return 0;
  return length;
}

void AppendUtf8(QByteArray& out, char32_t code) {
  if (code < 0x80) {
    // UTF-8 by size of code, e.g. U+00E9 gives C3 A9 (0xC0|0x03, 0x80|0x29).
    out.append(char(code));
  } else if (code < 0x800) {
    out.append(char(0xC0 | (code >> 6)));
    out.append(char(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out.append(char(0xE0 | (code >> 12)));
    out.append(char(0x80 | ((code >> 6) & 0x3F)));
    out.append(char(0x80 | (code & 0x3F)));
  } else {
    out.append(char(0xF0 | (code >> 18)));
    out.append(char(0x80 | ((code >> 12) & 0x3F)));
    out.append(char(0x80 | ((code >> 6) & 0x3F)));
    out.append(char(0x80 | (code & 0x3F)));
  }
}
}  // namespace

QString DecodePath(const QByteArray& bytes) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
  const qsizetype size = bytes.size();
  // Most paths are ASCII, which Qt converts many bytes at a time.
  unsigned char seen = 0;
  // The OR of all bytes stays below 0x80 only if every byte is ASCII, where Latin-1 and UTF-8
  // agree.
  for (qsizetype i = 0; i < size; ++i) seen |= data[i];
  if (seen < 0x80) return QString::fromLatin1(bytes);
  QString out;
  // No sequence yields more UTF-16 units than it has bytes, so this reserve is enough.
  out.reserve(size);
  qsizetype i = 0;
  while (i < size) {
    const unsigned char lead = data[i];
    if (lead < 0x80) {
      out.append(QChar(char16_t(lead)));
      ++i;
      continue;
    }
    const int length = SequenceLength(data, i, size);
    if (length == 0) {
      // Decoding resumes at the very next byte, so a valid sequence right after a bad byte is
      // still read as a character.
      out.append(QChar(char16_t(EscapeBase + lead)));
      ++i;
      continue;
    }
    // The lead keeps its low 7 - length bits: 0xFF >> 3 = 0x1F for two bytes; C3 A9 gives (0x03 <<
    // 6) | 0x29 = 0xE9.
    char32_t code = lead & (0xFF >> (length + 1));
    for (int k = 1; k < length; ++k) code = (code << 6) | (data[i + k] & 0x3F);
    // Code points above U+FFFF take a surrogate pair in UTF-16.
    if (code >= 0x10000) {
      out.append(QChar::highSurrogate(code));
      out.append(QChar::lowSurrogate(code));
    } else {
      out.append(QChar(char16_t(code)));
    }
    i += length;
  }
  return out;
}

QString DecodePath(const char* bytes) { return DecodePath(QByteArray(bytes)); }

QByteArray EncodePath(const QString& path) {
  char16_t seen = 0;
  for (const QChar c : path) seen |= c.unicode();
  if (seen < 0x80) return path.toLatin1();
  QByteArray out;
  out.reserve(path.size());
  const qsizetype size = path.size();
  for (qsizetype i = 0; i < size; ++i) {
    const char16_t c = path[i].unicode();
    if (c < 0x80) {
      out.append(char(c));
    } else if (QChar::isHighSurrogate(c) && i + 1 < size && QChar::isLowSurrogate(path[i + 1].unicode())) {
      AppendUtf8(out, QChar::surrogateToUcs4(c, path[i + 1].unicode()));
      ++i;
    } else if (c >= EscapeBase + 0x80 && c <= EscapeBase + 0xFF) {
      out.append(char(c - EscapeBase));
    } else if (QChar::isSurrogate(c)) {
      AppendUtf8(out, 0xFFFD);
    } else {
      AppendUtf8(out, c);
    }
  }
  return out;
}

QStringList DecodeArguments(int argc, const char* const* argv, int first) {
  QStringList arguments;
  for (int i = first; i < argc; ++i) arguments << DecodePath(argv[i]);
  return arguments;
}

QString LocalPathOfUrl(const QUrl& url) {
  if (!url.isLocalFile()) return {};
  // The fully encoded path keeps %E9 as it came; Qt's own decoding would turn it into U+FFFD.
  const QByteArray path = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
  // A host other than localhost stays in front of the path as //host.
  const QString host = url.host();
  if (!host.isEmpty() && host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) != 0)
    return QStringLiteral("//") + host + DecodePath(path);
  return DecodePath(path);
}

QStringList LocalPathsOfUrls(const QList<QUrl>& urls) {
  QStringList paths;
  for (const QUrl& url : urls) {
    // FindDecodedPath maps a path already decoded with replacement marks back to the one entry
    // that matches.
    if (url.isLocalFile()) paths << FindDecodedPath(LocalPathOfUrl(url));
  }
  return paths;
}

namespace {

bool Exists(const QByteArray& path) {
  struct stat info {};
  // lstat, so a dangling link counts as existing.
  return ::lstat(path.constData(), &info) == 0;
}

// The one entry of the folder whose name Qt decodes to name; empty for none or several.
QByteArray EntryDecodedAs(const QByteArray& folder, const QString& name) {
  // An empty folder stands for the working directory, where the first part of a relative path is
  // looked up.
  DIR* dir = ::opendir(folder.isEmpty() ? "." : folder.constData());
  if (dir == nullptr) return {};
  QByteArray found;
  int matches = 0;
  while (const dirent* entry = ::readdir(dir)) {
    // Counting goes on past the first match so that a second one makes the result empty.
    if (QFile::decodeName(entry->d_name) == name && ++matches == 1) found = entry->d_name;
  }
  ::closedir(dir);
  return matches == 1 ? found : QByteArray();
}

}  // namespace

QString FindDecodedPath(const QString& path) {
  // An existing path returns at once; folders are listed only for paths that fail.
  if (path.isEmpty() || Exists(EncodePath(path))) return path;
  QByteArray found = path.startsWith(QLatin1Char('/')) ? QByteArray("/") : QByteArray();
  for (const QString& part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
    if (!found.isEmpty() && !found.endsWith('/')) found += '/';
    const QByteArray exact = EncodePath(part);
    // A part that exists under its own encoding is kept without a listing.
    if (Exists(found + exact)) {
      found += exact;
      continue;
    }
    const QByteArray entry = EntryDecodedAs(found, part);
    // A part with no match, or several, leaves the whole path unchanged.
    if (entry.isEmpty()) return path;
    found += entry;
  }
  return DecodePath(found);
}
