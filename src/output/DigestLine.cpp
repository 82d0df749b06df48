/*
 * Writes and reads single digest lines. It escapes names the way the sum tools do, builds sum, SFV
 * and tag lines, and maps tag or user-typed names to hash types. FormatDigestLine uses
 * EscapeFileName and marks an escaped line with a leading "\". UnescapeFileName undoes that
 * escaping. HashTypeFromTag compares normalised keys.
 */
#include "output/DigestLine.h"

#include "output/VerificationWriter.h"

QString EscapeFileName(const QString& name, bool& escaped) {
  escaped = false;
  for (QChar c : name)
    if (c == u'\\' || c == u'\n' || c == u'\r') escaped = true;
  // Names with nothing to escape are returned as given, so no second pass is made.
  if (!escaped) return name;
  QString out;
  out.reserve(name.size() + 8);
  for (QChar c : name) {
    if (c == u'\\')
      out += QLatin1String("\\\\");
    else if (c == u'\n')
      out += QLatin1String("\\n");
    else if (c == u'\r')
      out += QLatin1String("\\r");
    else
      out += c;
  }
  return out;
}

bool UnescapeFileName(const QString& text, QString& name) {
  name.clear();
  name.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c != u'\\') {
      name += c;
      continue;
    }
    // A trailing "\" has nothing after it to escape, so "a\" fails.
    if (++i >= text.size()) return false;
    const QChar e = text[i];
    if (e == u'\\')
      name += u'\\';
    else if (e == u'n')
      name += u'\n';
    else if (e == u'r')
      name += u'\r';
    else
      return false;
  }
  return true;
}

QString FormatDigestLine(TLineFormat format, THashType type, const QString& digest, const QString& name,
                         TLineStyle style) {
  // SFV lines are never escaped or marked, whatever style asks.
  if (format == TLineFormat::Sfv) return VerificationLine(vfSFV, name, digest);
  bool escaped = false;
  const QString shown = style.Escape ? EscapeFileName(name, escaped) : name;
  // With Escape on, the name "a" LF "b" is shown as "a\nb" with mark "\", so a sum line reads
  // "\digest  a\nb".
  const QString mark = escaped ? QStringLiteral("\\") : QString();
  if (format == TLineFormat::Tag)
    return mark + HashTypeToName(type) + QLatin1String(" (") + shown + QLatin1String(") = ") + digest;
  if (style.BinaryMarker) return mark + digest + QLatin1String(" *") + shown;
  return mark + VerificationLine(vfSUM, shown, digest);
}

// Upper case without the punctuation that other tools put into their names.
static QString TagKey(const QString& tag) {
  QString key;
  for (QChar c : tag) {
    if (c == u'-' || c == u'_' || c == u' ') continue;
    // Only ASCII letters are raised, so "sha-256" and "SHA256" both give the key "SHA256".
    key += (c >= u'a' && c <= u'z') ? QChar(c.unicode() - 32) : c;
  }
  return key;
}

THashType HashTypeFromTag(const QString& tag) {
  const QString key = TagKey(tag);
  // Exact names are checked before aliases, so one type's name wins over another type's alias.
  for (THashType t : EveryHashType())
    if (key == TagKey(HashTypeToName(t))) return t;
  for (THashType t : EveryHashType())
    if (HashTypeAliases(t).contains(key)) return t;
  return htNone;
}

THashType HashTypeFromUserName(const QString& name) { return HashTypeFromAnyName(name); }
