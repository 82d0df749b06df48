/*
 * Writes one JSON object as text. Add appends each field after the opening brace, and Text closes
 * the object. JsonString quotes and escapes every key and value.
 */
#include "cli/JsonLines.h"

TJsonLine& TJsonLine::Add(const char* key, const QString& value) {
  if (value.isEmpty()) return *this;
  // A size of 1 means only "{" is held, so every field but the first gets a comma before it.
  if (Text_.size() > 1) Text_ += u',';
  Text_ += JsonString(QString::fromLatin1(key)) + u':' + JsonString(value);
  return *this;
}

QString JsonString(const QString& text) {
  QString out = QStringLiteral("\"");
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    const bool pairStart = c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
    if (pairStart) {
      out += c;
      out += text[++i];
    } else if (c == u'"' || c == u'\\') {
      out += u'\\';
      out += c;
    } else if (c == u'\n') {
      out += QLatin1String("\\n");
    } else if (c == u'\r') {
      out += QLatin1String("\\r");
    } else if (c == u'\t') {
      out += QLatin1String("\\t");
    } else if (c.unicode() < 0x20 || c.unicode() == 0x7F || c.isSurrogate()) {
      out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    } else {
      out += c;
    }
  }
  return out + u'"';
}
