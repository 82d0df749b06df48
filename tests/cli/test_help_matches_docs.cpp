// digrexsum --help, its man page and its bash completion name the same options.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include "cli/CliOptions.h"
#include "engine/QStringPrinter.h"

namespace {

QString ReadSource(const char* relative) {
  QFile file(QStringLiteral(DIGREX_SOURCE_DIR "/") + QLatin1String(relative));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << relative;
  return QString::fromUtf8(file.readAll());
}

// Every "-x" and "--name" in text.
QSet<QString> OptionNames(const QString& text) {
  static const QRegularExpression option(QStringLiteral("(?<![\\w-])(--?[a-z][a-z-]*)"));
  QSet<QString> names;
  for (const QRegularExpressionMatch& m : option.globalMatch(text)) names.insert(m.captured(1));
  return names;
}

// The option column of --help: the start of each line that begins with blanks and "-",
// up to the gap before the description.
QSet<QString> HelpOptions() {
  QSet<QString> names;
  for (const QString& line : CliUsageText().split(u'\n')) {
    if (!line.trimmed().startsWith(u'-')) continue;
    const qsizetype start = line.indexOf(u'-');
    const qsizetype gap = line.indexOf(QLatin1String("  "), start);
    names.unite(OptionNames(line.mid(start, gap < 0 ? -1 : gap - start)));
  }
  return names;
}

// The tags of the man page's OPTIONS section: the line after each ".TP".
QSet<QString> ManPageOptions() {
  const QString page = ReadSource("data/man/digrexsum.1");
  const qsizetype from = page.indexOf(QLatin1String("\n.SH OPTIONS"));
  const qsizetype to = page.indexOf(QLatin1String("\n.SH "), from + 1);
  EXPECT_GE(from, 0);
  const QStringList lines = page.mid(from, to - from).split(u'\n');
  QSet<QString> names;
  for (qsizetype i = 0; i + 1 < lines.size(); ++i)
    if (lines[i] == QLatin1String(".TP")) names.unite(OptionNames(QString(lines[i + 1]).replace(QLatin1String("\\-"), QLatin1String("-"))));
  return names;
}

QSet<QString> CompletionOptions() {
  const QString script = ReadSource("data/completion/digrexsum");
  static const QRegularExpression list(QStringLiteral("local options='([^']*)'"));
  const QRegularExpressionMatch m = list.match(script);
  EXPECT_TRUE(m.hasMatch());
  return OptionNames(m.captured(1));
}

TEST(HelpMatchesDocs, ManPageAndCompletionNameTheOptionsOfHelp) {
  const QSet<QString> help = HelpOptions();
  EXPECT_TRUE(help.contains(QStringLiteral("--ignore-missing")) && help.contains(QStringLiteral("-j")))
      << "the option column was read";
  EXPECT_EQ(ManPageOptions(), help);
  EXPECT_EQ(CompletionOptions(), help);
}

// Where text names every type of the table in the table's order, each as a word
// of its own; empty, or the first one missing or out of place.
QString TypesOutOfOrder(QString text) {
  text.replace(QLatin1String("\\-"), QLatin1String("-"));  // a man page's hyphens
  qsizetype at = 0;
  for (THashType t : EveryKnownHashType()) {
    const QRegularExpression word(QStringLiteral("(?<![\\w-])%1(?![\\w-])").arg(QRegularExpression::escape(HashTypeToName(t))));
    const QRegularExpressionMatch m = word.match(text, at);
    if (!m.hasMatch()) return HashTypeToName(t);
    at = m.capturedEnd();
  }
  return {};
}

// The types and the forms --format writes, as their tables have them.
TEST(HelpMatchesDocs, TypesAndFormatsAreThoseOfTheTables) {
  const QString page = ReadSource("data/man/digrexsum.1");
  const QString completion = ReadSource("data/completion/digrexsum");
  const QString help = CliUsageText();
  const char* documents[] = {"data/man/digrexsum.1", "data/man/digrex.1", "data/completion/digrexsum",
                             "cmake/Package.cmake", "README.md"};
  for (const char* document : documents) EXPECT_EQ(TypesOutOfOrder(ReadSource(document)), "") << document;
  EXPECT_EQ(TypesOutOfOrder(help), "");
  // "all" keeps the ten; "every" takes them all.
  for (const QString& text : {page, completion, help, ReadSource("README.md")})
    EXPECT_TRUE(text.contains(QLatin1String("all")) && text.contains(QLatin1String("every")));
  // Each type's list suffixes, as the list-name rules of the man page and README give them.
  for (const char* document : {"data/man/digrexsum.1", "README.md", "--help"}) {
    const QString text = document[0] == '-' ? help : ReadSource(document).replace(QLatin1String("\\-"), QLatin1String("-"));
    for (THashType t : EveryKnownHashType())
      for (const QString& suffix : HashTypeSuffixes(t))
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("(?<![\\w-])%1(?![\\w-])").arg(suffix))))
            << document << ": " << suffix.toStdString();
  }
  static const QRegularExpression formats(QStringLiteral("--format\\)\\s+COMPREPLY=\\(\\$\\(compgen -W '([^']*)'"));
  const QRegularExpressionMatch m = formats.match(completion);
  ASSERT_TRUE(m.hasMatch());
  EXPECT_EQ(m.captured(1).split(u' ').join(QStringLiteral(", ")), WritableListFormatNames());
  for (const QString& format : WritableListFormatNames().split(QStringLiteral(", "))) {
    EXPECT_TRUE(page.contains(format + QStringLiteral(": \"")) || page.contains(format + QStringLiteral(": ")))
        << format.toStdString();
    EXPECT_TRUE(help.contains(format + QStringLiteral(": "))) << format.toStdString();
  }
}

}  // namespace
