/*
 * Quotes a name for a message in one of three ways. A name with nothing special in it is returned
 * as it is. A name whose only special character is a single quote goes in double quotes. Any other
 * name goes in single quotes, with each run of control characters written as a $'...' escape.
 */
#include "cli/ShellQuote.h"

namespace {

bool IsControl(QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; }

// Characters a shell would take for more than themselves; "#" and "~" only at the start.
bool IsSpecial(QChar c, qsizetype at) {
  static const QString Special = QStringLiteral(" !\"$&'()*;<=>?[\\^`|");
  // E.g. "#a" counts as special, but "a#b" does not.
  if ((c == u'#' || c == u'~') && at == 0) return true;
  return Special.contains(c);
}

QString ControlEscape(QChar c) {
  switch (c.unicode()) {
    case '\a': return QStringLiteral("\\a");
    case '\b': return QStringLiteral("\\b");
    case '\f': return QStringLiteral("\\f");
    case '\n': return QStringLiteral("\\n");
    case '\r': return QStringLiteral("\\r");
    case '\t': return QStringLiteral("\\t");
    case '\v': return QStringLiteral("\\v");
    // Any other control character is written as three octal digits, e.g. 0x01 as \001 and 0x7F as
    // \177.
    default: return QStringLiteral("\\%1").arg(c.unicode(), 3, 8, QLatin1Char('0'));
  }
}

}  // namespace

QString ShellQuoted(const QString& name) {
  if (name.isEmpty()) return QStringLiteral("''");
  bool special = false;
  bool control = false;
  bool singleQuote = false;
  bool doubleUnsafe = false;  // would need escaping between double quotes
  for (qsizetype i = 0; i < name.size(); ++i) {
    const QChar c = name[i];
    control |= IsControl(c);
    singleQuote |= c == u'\'';
    special |= IsSpecial(c, i);
    doubleUnsafe |= c == u'$' || c == u'`' || c == u'"' || c == u'\\' || c == u'!';
  }
  if (!special && !control) return name;
  // E.g. it's becomes "it's", since nothing in it needs escaping between double quotes.
  if (singleQuote && !control && !doubleUnsafe) return u'"' + name + u'"';
  QString out = QStringLiteral("'");
  for (qsizetype i = 0; i < name.size(); ++i) {
    const QChar c = name[i];
    if (c == u'\'') {
      out += QLatin1String("'\\''");
    } else if (IsControl(c)) {
      out += QLatin1String("'$'");
      // A whole run of control characters shares one $'...' block. The loop ends one past the run,
      // so --i lets the outer ++i land on the next character.
      for (; i < name.size() && IsControl(name[i]); ++i) out += ControlEscape(name[i]);
      --i;
      out += QLatin1String("''");
    } else {
      out += c;
    }
  }
  out += u'\'';
  // An empty pair left at either end, as in 'a'$'\001''': dropped.
  if (out.endsWith(QLatin1String("''")) && out.size() > 2) out.chop(2);
  if (out.startsWith(QLatin1String("''$"))) out.remove(0, 2);
  return out;
}
