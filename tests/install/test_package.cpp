// The Debian package of this build: cpack makes it in a temporary folder; its control fields,
// files, AppStream entry, man pages, bash completion and lintian's verdict are checked, and
// both programs run from the package unpacked into a temporary root (dpkg-deb -x). Nothing
// is installed on the machine.
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include "install/InstallTestSupport.h"

using namespace install_test;

namespace {

// Every path the tests compare against is taken from the source tree, never from the build, so a
// shipped file that the package changes on the way shows up as a difference.
const QString SourceDir = QStringLiteral(DIGREX_SOURCE_DIR);
const QString Version = QStringLiteral(DIGREX_VERSION);
const QByteArray AbcSha256 = "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD";

// Maps a path relative to data/ in the source tree, e.g. "icons/digrex.svg", to its full path.
QString Shipped(const QString& relative) { return SourceDir + QStringLiteral("/data/") + relative; }

// The versions History.txt lists, in its order.
QStringList HistoryVersions() {
  QStringList versions;
  // A heading is a whole line "Version X" with X free of blanks; trailing blanks (a carriage
  // return included) are allowed, so "Version 1.2.3 \r" yields "1.2.3". Any other line, even one
  // starting with "Version", is skipped.
  static const QRegularExpression heading(QStringLiteral("^Version (\\S+)\\s*$"));
  for (const QString& line : QString::fromUtf8(ReadAll(Shipped(QStringLiteral("History.txt")))).split(u'\n')) {
    const QRegularExpressionMatch match = heading.match(line);
    if (match.hasMatch()) versions << match.captured(1);
  }
  return versions;
}

// The options that `digrexsum --help` lists in its first column ("  -a, --algorithms LIST  ...").
QStringList HelpOptions(const QString& help) {
  QStringList options;
  // Captures the first column of an indented line that starts with a dash, stopping lazily at the
  // first run of two blanks or at the line's end: "  -a, --algorithms LIST  Hash with..." captures
  // "-a, --algorithms LIST".
  static const QRegularExpression optionColumn(QStringLiteral("^ +(-\\S.*?)(?: {2,}|$)"));
  static const QRegularExpression option(QStringLiteral("--?[A-Za-z][A-Za-z0-9-]*"));
  for (const QString& line : help.split(u'\n')) {
    const QRegularExpressionMatch column = optionColumn.match(line);
    if (!column.hasMatch()) continue;
    // Picks every dash-led word out of that column, so the example gives "-a" and "--algorithms";
    // "LIST" and the comma are left out. Option arguments never count as options.
    for (const QRegularExpressionMatch& m : option.globalMatch(column.captured(1))) options << m.captured();
  }
  return options;
}

// What lintian may warn about, with the reason each warning is left.
const QHash<QString, QString> AcceptedLintianWarnings = {
    {QStringLiteral("copyright-without-copyright-notice"),
     QStringLiteral("Copyrights.txt states \"Copyright (c) Velnor\" without years, and the package ships it as it is")},
};

}  // namespace

// The slots share one built package: initTestCase builds deb_ and unpacks it into root_, and every
// later slot reads those fields, so it must succeed before any of them can mean anything.
class TestPackage : public QObject {
  Q_OBJECT

 private:
  // Holds the package, the unpacked root, the home folder and the small input files; QTemporaryDir
  // removes it all when the test object is destroyed.
  QTemporaryDir work_;
  QString architecture_;
  QString deb_;
  QString root_;  // the package unpacked
  QProcessEnvironment env_;

  // Runs a helper tool with the test's own user environment and no particular working folder,
  // waiting at most the support header's timeout.
  TRun Tool(const QString& program, const QStringList& arguments) const { return Run(program, arguments, env_); }

  QString Field(const QString& name) const {
    // dpkg-deb -f prints just the value of one control field; trimming drops the trailing line
    // break. A missing field or a failed call both give an empty string, which the callers' checks
    // reject.
    return QString::fromUtf8(Tool(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), deb_, name}).Out).trimmed();
  }

  QString ManPage(const QString& name) const {
    // The man pages are shipped gzip-compressed; `man -l` reads that form directly.
    return root_ + QStringLiteral("/usr/share/man/man1/%1.1.gz").arg(name);
  }

  // The package that installed a library: dpkg knows it by the path its package ships,
  // which on a merged /usr may be the /lib or the /usr/lib form of the one ldd reports.
  QString OwnerOf(const QString& path) const {
    // Example: ldd reports /usr/lib/x/libfoo.so.1, giving the forms /usr/lib/x/libfoo.so.1 and
    // /lib/x/libfoo.so.1 (mid(4) drops "/usr"); a path without /usr gets it prepended instead.
    QStringList forms = {path};
    if (path.startsWith(QStringLiteral("/usr/"))) {
      forms << path.mid(4);
    } else {
      forms << QStringLiteral("/usr") + path;
    }
    for (const QString& form : forms) {
      const TRun run = Tool(QStringLiteral("dpkg-query"), {QStringLiteral("-S"), form});
      // dpkg-query -S prints "package:arch: path"; the text before the first colon is the package
      // name. The first form dpkg knows wins; if neither is known the result is empty.
      if (run.ExitCode == 0) return QString::fromUtf8(run.Out).section(u':', 0, 0);
    }
    return QString();
  }

  // Runs the packaged completion for a command line being typed (cursor at its end) in folder
  // and returns the candidates, as bash would offer them on Tab.
  QStringList Complete(const QString& line, const QString& folder) const {
    // Arguments arrive as $0 "complete", $1 the completion file and $2 the typed line. Splitting
    // the line on blanks gives the words; a trailing blank adds an empty current word, so
    // "digrexsum --format " has current word "" and previous word "--format". compopt is stubbed
    // because it only works inside readline.
    const QString script = QStringLiteral(R"(
source /usr/share/bash-completion/bash_completion
source "$1"
compopt() { :; }  # no readline here to hand the options to
COMP_LINE="$2"; COMP_POINT=${#COMP_LINE}
read -ra COMP_WORDS <<< "$COMP_LINE"
[[ $COMP_LINE == *" " ]] && COMP_WORDS+=("")
COMP_CWORD=$(( ${#COMP_WORDS[@]} - 1 ))
COMPREPLY=()
_digrexsum digrexsum "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}"
printf '%s\n' "${COMPREPLY[@]}"
)");
    // The completion script is the unpacked one, but bash_completion itself comes from the host,
    // so the host needs the bash-completion package.
    const TRun run = Run(QStringLiteral("bash"),
                         {QStringLiteral("-c"), script, QStringLiteral("complete"),
                          root_ + QStringLiteral("/usr/share/bash-completion/completions/digrexsum"), line},
                         env_, folder);
    // Any failure or stray output on standard error becomes a single "error: ..." candidate, which
    // cannot equal an expected list and shows the message in the comparison.
    if (run.ExitCode != 0 || !run.Err.isEmpty()) return {QStringLiteral("error: ") + QString::fromUtf8(run.Err)};
    QStringList candidates = QString::fromUtf8(run.Out).split(u'\n', Qt::SkipEmptyParts);
    // bash may offer candidates in any order; sorting lets the data rows list them alphabetically.
    candidates.sort();
    return candidates;
  }

 private slots:
  void initTestCase() {
    QVERIFY(work_.isValid());
    env_ = QProcessEnvironment::systemEnvironment();
    const QString home = work_.filePath(QStringLiteral("home"));
    QVERIFY(QDir().mkpath(home));
    // A user of its own, nothing from the real one; no XDG_CONFIG_HOME, the usual case.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE", "XDG_CONFIG_HOME", "XDG_DOCUMENTS_DIR",
                             "XDG_DATA_HOME", "XDG_CACHE_HOME", "DESTDIR"})
      env_.remove(QLatin1String(name));
    env_.insert(QStringLiteral("HOME"), home);
    env_.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));

    const QString missing = MissingTool({QStringLiteral("dpkg-deb"), QStringLiteral("dpkg-shlibdeps"),
                                         QStringLiteral("appstreamcli"), QStringLiteral("lintian"),
                                         QStringLiteral("update-mime-database"),
                                         QStringLiteral("readelf"), QStringLiteral("man")});
    // These tools are required, so their absence fails the whole test case instead of skipping
    // single slots, unlike the xvfb tools checked later.
    QVERIFY2(missing.isEmpty(), qPrintable(missing + QStringLiteral(" is not installed (make deps installs it)")));

    const TRun arch = Tool(QStringLiteral("dpkg"), {QStringLiteral("--print-architecture")});
    // The host architecture names the expected package file and must equal its Architecture field.
    architecture_ = QString::fromUtf8(arch.Out).trimmed();
    QVERIFY(!architecture_.isEmpty());

    const QString out = work_.filePath(QStringLiteral("out"));
    const TRun cpack = Tool(QStringLiteral(DIGREX_CPACK),
                            {QStringLiteral("--config"), QStringLiteral(DIGREX_BUILD_DIR "/CPackConfig.cmake"),
                             QStringLiteral("-B"), out});
    QVERIFY2(cpack.ExitCode == 0, cpack.Out + cpack.Err);
    // The test expects cpack's file name digrex_<version>_<architecture>.deb; when it is missing,
    // the message lists what cpack did write.
    deb_ = out + QStringLiteral("/digrex_%1_%2.deb").arg(Version, architecture_);
    QVERIFY2(QFileInfo(deb_).isFile(), qPrintable(deb_ + u'\n' + QDir(out).entryList().join(u' ')));

    root_ = work_.filePath(QStringLiteral("root"));
    // dpkg-deb -x only extracts the files into root_; no maintainer scripts run and nothing is
    // registered with dpkg.
    const TRun unpack = Tool(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), deb_, root_});
    QVERIFY2(unpack.ExitCode == 0, unpack.Err);
    QVERIFY(WriteAll(work_.filePath(QStringLiteral("abc.txt")), "abc"));
    // abc.txt and abc.sfv live in work_, where the completion test expects exactly these two names
    // to match "ab", and digrexsum checks the list against the file.
    QVERIFY(WriteAll(work_.filePath(QStringLiteral("abc.sfv")), "abc.txt 352441C2\n"));  // its CRC32
  }

  void controlFieldsNameThePackage() {
    QCOMPARE(Field(QStringLiteral("Package")), QStringLiteral("digrex"));
    QCOMPARE(Field(QStringLiteral("Version")), Version);
    QCOMPARE(Field(QStringLiteral("Architecture")), architecture_);
    QVERIFY(!Field(QStringLiteral("Section")).isEmpty());
    // The Maintainer must read "Name <local@domain>": text starting with a non-blank, then one
    // address in angle brackets with a single @ and no blanks.
    QVERIFY2(Field(QStringLiteral("Maintainer")).contains(QRegularExpression(QStringLiteral("^\\S.* <[^@ ]+@[^@ ]+>$"))),
             qPrintable(Field(QStringLiteral("Maintainer"))));
    // dpkg-deb prints the long description on the lines after the synopsis, so more than one line
    // means both parts are present.
    const QStringList description = Field(QStringLiteral("Description")).split(u'\n');
    QVERIFY2(description.size() > 1 && !description[0].isEmpty(), "a synopsis and a long description");
  }

  // Depends names exactly the packages of the libraries the two programs are linked with,
  // as dpkg-shlibdeps works it out, with the least version each needs.
  void dependsComeFromTheLinkedLibraries() {
    QSet<QString> owners;
    for (const char* name : {"digrex", "digrexsum"}) {
      const QString program = root_ + QStringLiteral("/usr/bin/") + QLatin1String(name);
      // readelf -d lists the libraries each program asks for by name (its NEEDED entries); ldd
      // tells where each one resolves on this machine.
      const TRun needed = Tool(QStringLiteral("readelf"), {QStringLiteral("-d"), QStringLiteral("--wide"), program});
      QVERIFY2(needed.ExitCode == 0, needed.Err);
      const TRun ldd = Tool(QStringLiteral("ldd"), {program});
      QVERIFY2(ldd.ExitCode == 0, ldd.Err);
      // Matches lines such as "(NEEDED) Shared library: [libfoo.so.1]" and captures the bracketed
      // name.
      static const QRegularExpression neededLine(QStringLiteral("\\(NEEDED\\).*\\[([^\\]]+)\\]"));
      for (const QRegularExpressionMatch& m : neededLine.globalMatch(QString::fromUtf8(needed.Out))) {
        // The library name is escaped because its dots are literal; multiline mode anchors at each
        // ldd line, e.g. "\tlibfoo.so.1 => /usr/lib/x/libfoo.so.1 (0x...)".
        const QRegularExpression resolved(QStringLiteral("^\\s*%1 => (\\S+)").arg(QRegularExpression::escape(m.captured(1))),
                                          QRegularExpression::MultilineOption);
        const QRegularExpressionMatch path = resolved.match(QString::fromUtf8(ldd.Out));
        QVERIFY2(path.hasMatch(), qPrintable(m.captured(1)));
        const QString owner = OwnerOf(path.captured(1));
        QVERIFY2(!owner.isEmpty(), qPrintable(path.captured(1)));
        owners << owner;
      }
    }
    QVERIFY(owners.contains(QStringLiteral("libc6")));

    // A library whose package names no least version (the sanitizers' runtimes) is depended on
    // without one; the C library's symbols always give one.
    QStringList depends;
    // Each entry is a package name optionally followed by " (>= version)"; alternatives with "|"
    // or other relations fail the pattern. "libc6 (>= 2.34)" keeps just "libc6" for the comparison
    // below.
    for (const QString& entry : Field(QStringLiteral("Depends")).split(u',', Qt::SkipEmptyParts)) {
      const QString trimmed = entry.trimmed();
      QVERIFY2(trimmed.contains(QRegularExpression(QStringLiteral("^[a-z0-9.+-]+( \\(>= [^)]+\\))?$"))), qPrintable(trimmed));
      if (trimmed.startsWith(QStringLiteral("libc6 "))) QVERIFY2(trimmed.contains(QStringLiteral("(>= ")), qPrintable(trimmed));
      depends << trimmed.section(u' ', 0, 0);
    }
    depends.sort();
    QStringList linked = owners.values();
    linked.sort();
    // Both lists are sorted, so equality demands the same names with no extras, no omissions and
    // no duplicate entries in Depends, since owners holds each package once.
    QCOMPARE(depends, linked);
  }

  // Everything below /usr; /usr/bin links relatively into the program's folder, which holds
  // what digrex looks for beside itself and no settings; the desktop files are the shipped ones.
  void filesAreInPlace() {
    const TRun listing = Tool(QStringLiteral("dpkg-deb"), {QStringLiteral("-c"), deb_});
    QVERIFY2(listing.ExitCode == 0, listing.Err);
    for (const QString& line : QString::fromUtf8(listing.Out).split(u'\n', Qt::SkipEmptyParts)) {
      // Each line of the archive listing must name a path below ./usr/, and no symbolic link may
      // point to an absolute target (" -> /"), so the links keep working wherever the tree is
      // unpacked.
      QVERIFY2(line.contains(QStringLiteral(" ./usr/")), qPrintable(line));
      QVERIFY2(!line.contains(QStringLiteral(" -> /")), qPrintable(line));
    }

    QString programFolder;
    for (const char* name : {"digrex", "digrexsum"}) {
      const QFileInfo link(root_ + QStringLiteral("/usr/bin/") + QLatin1String(name));
      QVERIFY2(link.isSymLink(), qPrintable(link.filePath()));
      // canonicalFilePath follows the link to the real executable; root_ is canonicalised too in
      // the next check, since the temporary folder itself may lie behind a link.
      const QFileInfo program(link.canonicalFilePath());
      QVERIFY2(program.isFile() && program.isExecutable() && program.fileName() == QLatin1String(name),
               qPrintable(program.filePath()));
      QVERIFY2(program.absolutePath().startsWith(QFileInfo(root_).canonicalFilePath() + QStringLiteral("/usr/")),
               qPrintable(program.filePath()));
      // The first program fixes the folder and the second must resolve into the same one, so both
      // find the same data beside themselves.
      if (programFolder.isEmpty()) programFolder = program.absolutePath();
      QCOMPARE(program.absolutePath(), programFolder);
    }
    for (const QString& name : {QStringLiteral("History.txt"), QStringLiteral("Copyrights.txt")})
      QCOMPARE(ReadAll(programFolder + u'/' + name), ReadAll(Shipped(name)));
    QCOMPARE(FilesBelow(programFolder + QStringLiteral("/Languages")), FilesBelow(Shipped(QStringLiteral("Languages"))));
    QVERIFY(QFileInfo(programFolder + QStringLiteral("/Storage.ini")).isFile());
    QVERIFY(!QFile::exists(programFolder + QStringLiteral("/Settings.ini")));

    const QString desktop = root_ + QStringLiteral("/usr/share/applications/digrex.desktop");
    QCOMPARE(ReadAll(desktop), ReadAll(Shipped(QStringLiteral("digrex.desktop"))));
    const TRun validate = Tool(QStringLiteral("desktop-file-validate"), {desktop});
    QVERIFY2(validate.ExitCode == 0 && validate.Out.isEmpty(), validate.Out + validate.Err);

    const QString hicolor = root_ + QStringLiteral("/usr/share/icons/hicolor/");
    QCOMPARE(ReadAll(hicolor + QStringLiteral("scalable/apps/digrex.svg")), ReadAll(Shipped(QStringLiteral("icons/digrex.svg"))));
    const QStringList pngs = QDir(Shipped(QStringLiteral("icons"))).entryList({QStringLiteral("digrex-*.png")}, QDir::Files);
    QVERIFY(pngs.size() >= 4);
    for (const QString& png : pngs) {
      // "digrex-48.png" loses its prefix and suffix and yields 48, so the installed
      // hicolor/48x48/apps/digrex.png must be 48 by 48; a missing file loads as a null image whose
      // size cannot match.
      const int size = QString(png).remove(QStringLiteral("digrex-")).remove(QStringLiteral(".png")).toInt();
      const QImage image(hicolor + QStringLiteral("%1x%1/apps/digrex.png").arg(size));
      QCOMPARE(image.size(), QSize(size, size));
    }

    QCOMPARE(ReadAll(root_ + QStringLiteral("/usr/share/bash-completion/completions/digrexsum")),
             ReadAll(Shipped(QStringLiteral("completion/digrexsum"))));
  }

  // The MIME package lies where shared-mime-info reads packages from, and the database it
  // builds from there maps checksum lists to the type the desktop entry offers to verify.
  void mimeTypeOfChecksumListsIsKnown() {
    const QString mime = root_ + QStringLiteral("/usr/share/mime");
    QCOMPARE(ReadAll(mime + QStringLiteral("/packages/digrex-checksums.xml")),
             ReadAll(Shipped(QStringLiteral("mime/digrex-checksums.xml"))));
    QVERIFY(QString::fromUtf8(ReadAll(Shipped(QStringLiteral("digrex.desktop")))).contains(QStringLiteral("text/x-checksum;")));
    // The database is built in a private folder from a copy of the package file, so the host's own
    // MIME database is neither needed nor touched.
    const QString database = work_.filePath(QStringLiteral("mime"));
    QVERIFY(QDir().mkpath(database + QStringLiteral("/packages")));
    QVERIFY(QFile::copy(mime + QStringLiteral("/packages/digrex-checksums.xml"),
                        database + QStringLiteral("/packages/digrex-checksums.xml")));
    const TRun update = Tool(QStringLiteral("update-mime-database"), {database});
    // It says on standard error that the folder is not among those searched, which is fine here.
    QVERIFY2(update.ExitCode == 0, update.Err);
    // globs2 holds one line per pattern, "weight:type:pattern", which is why each pattern is
    // looked for between ":text/x-checksum:" and a line break.
    const QString globs = QString::fromUtf8(ReadAll(database + QStringLiteral("/globs2")));
    for (const char* pattern : {"*.sfv", "*.md5", "*.sha256sum", "SHA256SUMS"})
      // Names are matched in any letter case, and kept in lower case.
      QVERIFY2(globs.contains(QStringLiteral(":text/x-checksum:") + QLatin1String(pattern) + u'\n', Qt::CaseInsensitive),
               qPrintable(globs));
  }

  // The copyright file is Copyrights.txt, and the licence texts it points to on Debian exist.
  void copyrightAndChangelog() {
    const QString doc = root_ + QStringLiteral("/usr/share/doc/digrex/");
    const QByteArray copyright = ReadAll(doc + QStringLiteral("copyright"));
    QVERIFY(copyright.startsWith(ReadAll(Shipped(QStringLiteral("Copyrights.txt"))).trimmed()));
    // The path must end in a letter or digit, so a sentence's full stop after
    // "/usr/share/common-licenses/GPL-3." is not captured. The files are looked up on the host,
    // not in root_.
    static const QRegularExpression commonLicence(QStringLiteral("/usr/share/common-licenses/[A-Za-z0-9.+-]*[A-Za-z0-9]"));
    int licences = 0;
    for (const QRegularExpressionMatch& m : commonLicence.globalMatch(QString::fromUtf8(copyright))) {
      QVERIFY2(QFileInfo(m.captured()).isFile(), qPrintable(m.captured()));
      ++licences;
    }
    QVERIFY(licences > 0);

    // A native package's changelog: every version History.txt has, this one first.
    const TRun gunzip = Tool(QStringLiteral("gzip"), {QStringLiteral("-dc"), doc + QStringLiteral("changelog.gz")});
    // gzip -dc writes the decompressed changelog to standard output; it is saved because
    // dpkg-parsechangelog reads from a file.
    QVERIFY2(gunzip.ExitCode == 0, gunzip.Err);
    const QString changelog = work_.filePath(QStringLiteral("changelog"));
    QVERIFY(WriteAll(changelog, gunzip.Out));
    const TRun parsed = Tool(QStringLiteral("dpkg-parsechangelog"), {QStringLiteral("-l"), changelog, QStringLiteral("--all"),
                                                                     QStringLiteral("--format"), QStringLiteral("rfc822")});
    QVERIFY2(parsed.ExitCode == 0 && parsed.Err.isEmpty(), parsed.Err);
    QStringList versions;
    // With --all and the rfc822 format each changelog entry becomes a paragraph with its own
    // "Version:" line, newest first, matching the order History.txt lists.
    static const QRegularExpression versionLine(QStringLiteral("^Version: (\\S+)$"), QRegularExpression::MultilineOption);
    for (const QRegularExpressionMatch& m : versionLine.globalMatch(QString::fromUtf8(parsed.Out))) versions << m.captured(1);
    QCOMPARE(versions, HistoryVersions());
    // value(0) gives an empty string on an empty list, so a changelog without entries fails here
    // and not by an index out of range.
    QCOMPARE(versions.value(0), Version);
  }

  void appStreamEntryDescribesTheProgram() {
    const QString folder = root_ + QStringLiteral("/usr/share/metainfo/");
    const QStringList entries = QDir(folder).entryList(QDir::Files);
    // Exactly one metainfo file is allowed; its name must be the component id plus
    // ".metainfo.xml", checked after parsing.
    QCOMPARE(entries.size(), 1);
    QVERIFY2(entries[0].endsWith(QStringLiteral(".metainfo.xml")), qPrintable(entries[0]));
    const QString path = folder + entries[0];
    const TRun validate = Tool(QStringLiteral("appstreamcli"), {QStringLiteral("validate"), QStringLiteral("--no-net"), path});
    QVERIFY2(validate.ExitCode == 0, validate.Out + validate.Err);

    QString id, launchable;
    QStringList binaries, screenshots, releases;
    bool rated = false, described = false;
    QXmlStreamReader xml(ReadAll(path));
    // A start element is pushed after its parent path is taken, so for <id> directly inside
    // <component> the parent is "component"; an end element pops it again.
    QStringList open;  // the elements around the reader's place
    while (!xml.atEnd()) {
      xml.readNext();
      // A normal end element is popped here and the loop goes on, so the check at the bottom only
      // sees the end element that readElementText() left the reader on.
      if (xml.isEndElement()) open.removeLast();
      if (!xml.isStartElement()) continue;
      const QString name = xml.name().toString();
      const QString parent = open.join(u'/');
      open << name;
      if (parent == QStringLiteral("component") && name == QStringLiteral("id")) id = xml.readElementText();
      if (parent == QStringLiteral("component") && name == QStringLiteral("launchable")) launchable = xml.readElementText();
      if (parent == QStringLiteral("component/provides") && name == QStringLiteral("binary")) binaries << xml.readElementText();
      if (parent == QStringLiteral("component/screenshots/screenshot") && name == QStringLiteral("image"))
        screenshots << xml.readElementText();
      if (parent == QStringLiteral("component/releases") && name == QStringLiteral("release")) {
        releases << xml.attributes().value(QStringLiteral("version")).toString();
        const QString date = xml.attributes().value(QStringLiteral("date")).toString();
        // A release without a date, or with one not in ISO form such as 2024-05-01, fails here.
        QVERIFY2(QDate::fromString(date, Qt::ISODate).isValid(), qPrintable(date));
      }
      if (parent == QStringLiteral("component") && name == QStringLiteral("content_rating")) rated = true;
      if (parent == QStringLiteral("component/description") && name == QStringLiteral("p")) described = true;
      if (xml.isEndElement()) open.removeLast();  // readElementText() stopped on the element's end
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));

    QCOMPARE(id + QStringLiteral(".metainfo.xml"), entries[0]);
    QVERIFY2(QFileInfo(root_ + QStringLiteral("/usr/share/applications/") + launchable).isFile(), qPrintable(launchable));
    // The order matters: provides must list digrex before digrexsum.
    QCOMPARE(binaries, (QStringList{QStringLiteral("digrex"), QStringLiteral("digrexsum")}));
    for (const QString& binary : binaries) QVERIFY(QFileInfo(root_ + QStringLiteral("/usr/bin/") + binary).isExecutable());
    QVERIFY(!screenshots.isEmpty());
    for (const QString& url : screenshots) {
      QVERIFY2(url.startsWith(QStringLiteral("https://")), qPrintable(url));
      const QString picture = SourceDir + QStringLiteral("/docs/") + url.section(u'/', -1);
      QVERIFY2(QFileInfo(picture).isFile(), qPrintable(url + QStringLiteral(" is not one of docs/")));
    }
    // The AppStream releases must list the same versions as History.txt, in the same order.
    QCOMPARE(releases, HistoryVersions());
    QVERIFY(rated);
    QVERIFY(described);
  }

  void manPagesRenderCleanly() {
    QProcessEnvironment env = env_;
    // A fixed width keeps the rendering independent of any terminal the test may run in.
    env.insert(QStringLiteral("MANWIDTH"), QStringLiteral("80"));
    for (const QString& name : {QStringLiteral("digrex"), QStringLiteral("digrexsum")}) {
      const TRun man = Run(QStringLiteral("man"), {QStringLiteral("--warnings"), QStringLiteral("-E"), QStringLiteral("UTF-8"),
                                                   QStringLiteral("-l"), ManPage(name)},
                           env);
      // --warnings makes groff report formatting problems on standard error, so any output there
      // fails the page.
      QVERIFY2(man.ExitCode == 0 && man.Err.isEmpty(), qPrintable(name + u'\n' + QString::fromUtf8(man.Err)));
      // Requires the rendered NAME section to start with the program's name followed by " - ", as
      // in "digrex - ...", on the line after the heading.
      const QRegularExpression nameSection(QStringLiteral("\nNAME\n\\s+%1\\s+-\\s").arg(name));
      QVERIFY2(QString::fromUtf8(man.Out).contains(nameSection), man.Out);
    }
  }

  // Whatever option digrexsum lists in its help, its man page explains and the completion offers.
  void manPageAndCompletionKnowEveryOption() {
    const TRun help = Tool(root_ + QStringLiteral("/usr/bin/digrexsum"), {QStringLiteral("--help")});
    QCOMPARE(help.ExitCode, 0);
    // The list is checked for a few known options first, so a change in the help layout that
    // breaks the parsing fails here instead of passing on an empty list.
    const QStringList options = HelpOptions(QString::fromUtf8(help.Out));
    for (const char* known : {"-a", "--algorithms", "-c", "--check", "--format", "--help"})
      QVERIFY2(options.contains(QLatin1String(known)), qPrintable(options.join(u' ')));

    QProcessEnvironment env = env_;
    // A wide page keeps option names from being hyphenated or broken across lines, which would
    // hide them from the search below.
    env.insert(QStringLiteral("MANWIDTH"), QStringLiteral("200"));
    const TRun man = Run(QStringLiteral("man"), {QStringLiteral("-l"), ManPage(QStringLiteral("digrexsum"))}, env);
    QCOMPARE(man.ExitCode, 0);
    const QString manText = QString::fromUtf8(man.Out);
    const QStringList offered = Complete(QStringLiteral("digrexsum -"), work_.path());
    for (const QString& option : options) {
      // The lookarounds reject matches inside longer words: "--check" is not found in
      // "--checksum", and "-c" is not found inside "--check" because a dash precedes it.
      const QRegularExpression word(QStringLiteral("(?<![\\w-])%1(?![\\w-])").arg(QRegularExpression::escape(option)));
      QVERIFY2(manText.contains(word), qPrintable(option + QStringLiteral(" is not in digrexsum(1)")));
      QVERIFY2(offered.contains(option), qPrintable(option + QStringLiteral(" is not offered: ") + offered.join(u' ')));
    }
  }

  void completionCompletes_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("candidates");
    // Each row gives a typed line and every candidate the completion must offer, sorted, because
    // Complete sorts its result.
    QTest::newRow("long option") << QStringLiteral("digrexsum --form") << QStringList{QStringLiteral("--format")};
    QTest::newRow("format") << QStringLiteral("digrexsum --format ")
                            << QStringList{QStringLiteral("sfv"), QStringLiteral("sum"), QStringLiteral("tag")};
    QTest::newRow("format after =") << QStringLiteral("digrexsum --format=s")
                                    << QStringList{QStringLiteral("sfv"), QStringLiteral("sum")};
    QTest::newRow("algorithm in any letter case")
        << QStringLiteral("digrexsum -a sha5") << QStringList{QStringLiteral("SHA512")};
    // Only the word after the last comma is completed, and the earlier part of the list stays in
    // front of each candidate.
    QTest::newRow("last algorithm of a list")
        << QStringLiteral("digrexsum --algorithms=md5,ripemd")
        << QStringList{QStringLiteral("md5,RipeMD128"), QStringLiteral("md5,RipeMD160")};
    QTest::newRow("checksum files") << QStringLiteral("digrexsum -c ab")
                                    << QStringList{QStringLiteral("abc.sfv"), QStringLiteral("abc.txt")};
    // --version takes no value, so after it nothing at all may be offered.
    QTest::newRow("nothing after --version") << QStringLiteral("digrexsum --version ") << QStringList{};
  }

  void completionCompletes() {
    QFETCH(QString, line);
    QFETCH(QStringList, candidates);
    QCOMPARE(Complete(line, work_.path()), candidates);
  }

  void digrexsumRunsFromThePackage() {
    const QString digrexsum = root_ + QStringLiteral("/usr/bin/digrexsum");
    // Run in work_ so the file is named relatively and appears exactly as "abc.txt" in the output.
    const TRun hash = Run(digrexsum, {QStringLiteral("abc.txt")}, env_, work_.path());
    QVERIFY2(hash.ExitCode == 0, hash.Err);
    QCOMPARE(hash.Out, AbcSha256.toLower() + "  abc.txt\n");  // lower case, as sha256sum writes
    // Checking the SFV list proves that the packaged program reads a checksum list and matches the
    // CRC it names against the file.
    const TRun check = Run(digrexsum, {QStringLiteral("-c"), QStringLiteral("abc.sfv")}, env_, work_.path());
    QVERIFY2(check.ExitCode == 0, check.Err);
    QCOMPARE(check.Out, QByteArray("abc.txt: OK\n"));
  }

  // Started from the unpacked package, digrex finds its catalogues through /usr/bin and keeps
  // its settings in ~/.config/Velnor/Digrex/, XDG_CONFIG_HOME being unset; nothing below the
  // root changes, as /usr may not be written to.
  void digrexRunsFromThePackageAndKeepsSettingsInTheConfigFolder() {
    const QString missing = MissingTool({QStringLiteral("xvfb-run"), QStringLiteral("xdotool"), QStringLiteral("xclip")});
    if (!missing.isEmpty()) {
      QSKIP(qPrintable(QStringLiteral("%1 is not installed: starting the packaged digrex needs xvfb, xdotool and xclip").arg(missing)));
    }
    // The German run only happens when the source ships a German catalogue; otherwise the label
    // check at the end is left out.
    const bool german = QFileInfo::exists(Shipped(QStringLiteral("Languages/digrex.de.po")));
    // A listing of the unpacked tree taken before the run; comparing it afterwards shows whether
    // digrex wrote anything below root_.
    const QStringList before = FilesBelow(root_);
    const QString file = work_.filePath(QStringLiteral("abc.txt"));
    const QString log = work_.filePath(QStringLiteral("digrex.log"));
    QStringList arguments;
    if (german) arguments << QStringLiteral("--lang") << QStringLiteral("de");
    arguments << file;
    // Display numbers start at 350, away from the other session test's range, so both tests can
    // run at once.
    const TRun run = Run(QStringLiteral("xvfb-run"),
                         SessionArguments(350, root_ + QStringLiteral("/usr/bin/digrex"), log, arguments), env_);
    const QStringList lines = QString::fromUtf8(run.Out).split(u'\n', Qt::SkipEmptyParts);
    const QString said = QString::fromUtf8(run.Out + run.Err) + QStringLiteral("\ndigrex said:\n") +
                         QString::fromUtf8(ReadAll(log));
    QVERIFY2(run.ExitCode == 0 && lines.contains(QStringLiteral("EXIT 0")), qPrintable(said));
    // The session prints the checked file's path first and the size line second; at least five
    // lines are needed before they are indexed.
    QVERIFY2(lines.size() >= 5 && lines[0] == file, qPrintable(said));
    QVERIFY2(lines.contains(QStringLiteral("SHA256: ") + QString::fromLatin1(AbcSha256), Qt::CaseInsensitive),
             qPrintable(said));
    // A translated size label must differ from the English one yet still show the size 3.
    if (german) QVERIFY2(lines[1] != QStringLiteral("File size: 3 B") && lines[1].contains(u'3'), qPrintable(said));

    const QString home = env_.value(QStringLiteral("HOME"));
    const QString settings = home + QStringLiteral("/.config/Velnor/Digrex/Settings.ini");
    QVERIFY2(QFileInfo(settings).isFile(), qPrintable(said));
    QVERIFY(ReadAll(settings).contains("[General]"));
    // With XDG_CONFIG_HOME unset, settings must go to ~/.config only; no folder in the user's
    // documents may appear.
    QVERIFY(!QFileInfo::exists(home + QStringLiteral("/Documents/Velnor")));
    QCOMPARE(FilesBelow(root_), before);
  }

  void lintianFindsNoError() {
    const TRun lintian = Tool(QStringLiteral("lintian"), {QStringLiteral("--tag-display-limit"), QStringLiteral("0"), deb_});
    // Matches error and warning tags for the digrex package, e.g. "W: digrex: some-tag ..."; the
    // "[^:]*" also allows a suffix such as " (binary)". Informational and other lines are ignored.
    static const QRegularExpression tagLine(QStringLiteral("^([EW]): digrex[^:]*: (\\S+)"));
    QStringList unexpected;
    for (const QString& line : QString::fromUtf8(lintian.Out).split(u'\n', Qt::SkipEmptyParts)) {
      const QRegularExpressionMatch m = tagLine.match(line);
      if (!m.hasMatch()) continue;
      // Only listed warnings are tolerated, logged with their reason; an error is unexpected even
      // when its tag is in the list.
      if (m.captured(1) == QStringLiteral("W") && AcceptedLintianWarnings.contains(m.captured(2))) {
        qInfo("%s (%s)", qPrintable(line), qPrintable(AcceptedLintianWarnings.value(m.captured(2))));
      } else {
        unexpected << line;
      }
    }
    QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.join(u'\n') + u'\n' + QString::fromUtf8(lintian.Err)));
    // lintian exits 0 unless it reports an error or fails itself.
    QVERIFY2(lintian.ExitCode == 0, lintian.Out + lintian.Err);
  }
};

// Runs initTestCase first and then each slot in declaration order, the data-driven one once per
// row.
QTEST_GUILESS_MAIN(TestPackage)
#include "test_package.moc"
