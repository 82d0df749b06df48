/*
 * Builds display text for sizes, speeds, counts and attribute bits. FormatFileSize and FormatSpeed
 * choose a unit at the powers of ten 1000, 10^6 and 10^9. Through Scaled, they divide by the
 * matching power of two and format the result with FormatNumber2. FormatNumber2 rounds with
 * QString::number, then regroups the digits with the locale's separators. FormatThousands,
 * FileAttributesText and LeftToRightIsolate work on their own.
 */
#include "util/TextFormat.h"

#include <cmath>

#include "i18n/ResourceStrings.h"
#include "util/FileProperties.h"

namespace {
constexpr double KiB = 1024.0;
constexpr double MiB = 1048576.0;
constexpr double GiB = 1073741824.0;

// A separator goes before each digit whose count of digits to its right is a multiple of three:
// "1234567" gives "1,234,567".
QString GroupDigits(const QString& digits, const QString& separator) {
  QString out;
  out.reserve(digits.size() + digits.size() / 3 * separator.size());
  const qsizetype count = digits.size();
  for (qsizetype i = 0; i < count; ++i) {
    if (i > 0 && (count - i) % 3 == 0) out += separator;
    out += digits[i];
  }
  return out;
}

QString Scaled(double value, rs::Id kb, rs::Id mb, rs::Id gb, const QLocale& locale) {
  if (value < 1000000.0) return FormatNumber2(value / KiB, locale) + u' ' + RS(kb);
  if (value < 1000000000.0) return FormatNumber2(value / MiB, locale) + u' ' + RS(mb);
  return FormatNumber2(value / GiB, locale) + u' ' + RS(gb);
}
}  // namespace

QString FormatNumber2(double value, const QLocale& locale) {
  // QString::number always writes '.' and no grouping, so the parts are split and joined again
  // with the locale's marks.
  QString text = QString::number(value, 'f', 2);
  QString sign;
  if (text.startsWith(u'-')) {
    text.remove(0, 1);
    // A value that rounds to zero, e.g. -0.004, gives "-0.00", shown without a sign.
    if (text != QLatin1String("0.00")) sign = locale.negativeSign();
  }
  const qsizetype point = text.indexOf(u'.');
  const QString whole = point < 0 ? text : text.left(point);
  const QString decimals = point < 0 ? QStringLiteral("00") : text.mid(point + 1);
  return sign + GroupDigits(whole, locale.groupSeparator()) + locale.decimalPoint() + decimals;
}

QString FormatFileSize(int64_t size) { return FormatFileSize(size, QLocale::system()); }

QString FormatFileSize(int64_t size, const QLocale& locale) {
  if (size < 0) return {};
  // Below 1000 bytes the count is exact and has no separators.
  if (size < 1000) return QString::number(size) + u' ' + RS(rs::ufunctions_ssizebytes);
  return Scaled(double(size), rs::ufunctions_ssizekb, rs::ufunctions_ssizemb, rs::ufunctions_ssizegb, locale);
}

QString FormatSpeed(double bytesPerSecond) { return FormatSpeed(bytesPerSecond, QLocale::system()); }

QString FormatSpeed(double bytesPerSecond, const QLocale& locale) {
  if (!std::isfinite(bytesPerSecond) || bytesPerSecond < 0) return {};
  // Whole bytes below 1000 B/s: 2.5 becomes 2, 3.5 becomes 4.
  if (bytesPerSecond < 1000.0) {
    // The current rounding mode is to nearest, halves to the even neighbour.
    const auto whole = static_cast<int64_t>(std::nearbyint(bytesPerSecond));
    return QString::number(whole) + u' ' + RS(rs::ufunctions_sspeedpersecbytes);
  }
  return Scaled(bytesPerSecond, rs::ufunctions_sspeedperseckb, rs::ufunctions_sspeedpersecmb,
                rs::ufunctions_sspeedpersecgb, locale);
}

QString FormatThousands(QChar separator, int64_t value) {
  // Through the unsigned magnitude so the lowest 64-bit value works too. Written from
  // the end into one buffer: the window shows a count for every file it hashes.
  uint64_t magnitude = value < 0 ? uint64_t(0) - uint64_t(value) : uint64_t(value);
  // 20 digits, 6 separators and a sign fit in 32.
  QChar text[32];
  int at = 32, digits = 0;
  do {
    // 1234 writes 4, 3, 2, then a separator before 1: "1,234".
    if (digits > 0 && digits % 3 == 0) text[--at] = separator;
    text[--at] = QChar(u'0' + static_cast<char16_t>(magnitude % 10));
    magnitude /= 10;
    ++digits;
  } while (magnitude != 0);
  if (value < 0) text[--at] = u'-';
  return QString(text + at, 32 - at);
}

QString FileAttributesText(uint32_t attributes) {
  static constexpr struct {
    uint32_t Bit;
    char16_t Letter;
  } Letters[] = {{faReadOnly, u'R'},  {faHidden, u'H'},  {faSysFile, u'S'}, {faVolumeId, u'V'},
                 {faDirectory, u'D'}, {faArchive, u'A'}, {faSymLink, u'L'}};
  QString text;
  text.reserve(7);
  // Fixed order RHSVDAL: faReadOnly|faSymLink (0x41) gives "R-----L".
  for (const auto& l : Letters) text += (attributes & l.Bit) ? QChar(l.Letter) : QChar(u'-');
  return text;
}

// U+2066 opens the isolate, U+2069 closes it.
QString LeftToRightIsolate(const QString& text) { return QChar(0x2066) + text + QChar(0x2069); }
