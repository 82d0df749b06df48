/*
 * Parses digrexsum's arguments into TCliOptions through a table of rules, each of which applies
 * its value to the options, and then checks which options fit hashing, -c or --audit. Unset
 * choices are derived only when asked for: the list form, the digest letter case and the number of
 * jobs. The version text and the usage text are built here too; the usage text takes its types,
 * writable forms and list names from their tables, so the help follows them.
 */
#include "cli/CliOptions.h"

#include <algorithm>
#include <thread>

#include "checksums/ListFormats.h"
#include "util/Version.h"

TVerificationFormat TCliOptions::HashingFormat() const {
  // An explicit --format or --tag wins; otherwise -a md5,sha1 gives tag lines, which name each
  // line's type, and a single type gives sum lines.
  if (Format) return *Format;
  return CountHashTypes(HashingTypes()) > 1 ? vfTAG : vfSUM;
}

bool TCliOptions::UpperDigest(TVerificationFormat format, THashType type) const {
  // An explicit --lower or --upper wins; otherwise --format sfv -a md5 stays lower case, and only
  // the SFV record's own type is upper.
  if (UpperCase) return *UpperCase;
  // As every peer writes them; SFV tools write CRC32 in upper case.
  return format == vfSFV && type == FindListFormat(vfSFV)->Type;
}

// Zero means no -j; hardware_concurrency may return 0, so at least one job is used.
unsigned TCliOptions::JobCount() const { return Jobs != 0 ? Jobs : std::max(1u, std::thread::hardware_concurrency()); }

THashTypes ParseAlgorithmList(const QString& text) {
  THashTypes set = 0;
  // Pieces are trimmed and empty ones skipped, so "md5, SHA1,,all" is read as md5, SHA1 and all.
  for (const QString& piece : text.split(u',', Qt::SkipEmptyParts)) {
    const QString name = piece.trimmed();
    // "all" is accepted in any letter case and adds every type.
    if (name.compare(QLatin1String("all"), Qt::CaseInsensitive) == 0) {
      set |= AllHashTypes();
      continue;
    }
    const THashType type = HashTypeFromUserName(name);
    // An unknown name fails the whole list, and the message names every known type.
    if (type == htNone)
      throw ECliUsageError(QStringLiteral("unknown algorithm '%1' (known: %2, all)")
                               .arg(name, HashTypesToNames(AllHashTypes())));
    set |= HashTypeBit(type);
  }
  // Text holding only commas or blanks names no type and is refused.
  if (set == 0) throw ECliUsageError(QStringLiteral("no algorithm named"));
  return set;
}

namespace {

TVerificationFormat ParseFormat(const QString& text) {
  // Only forms that can be written are accepted, in any letter case, so "multi" is refused
  // although the table knows it.
  for (const TListFormat* format : WritableListFormats())
    if (text.compare(QLatin1String(format->Identifier), Qt::CaseInsensitive) == 0) return format->Id;
  throw ECliUsageError(QStringLiteral("unknown format '%1' (%2)").arg(text, WritableListFormatNames()));
}

// --quiet, --status and --warn each undo the others given before them.
void SetReporting(TCliOptions& o, bool quiet, bool status, bool warn) {
  // The last of the three given wins, since each sets all three.
  o.Quiet = quiet;
  o.Status = status;
  o.Warn = warn;
}

unsigned ParseJobs(const QString& text) {
  bool ok = false;
  // toUInt fails on "4x", "-1" and empty text, which are then refused like 0 or more than 256.
  const unsigned jobs = text.toUInt(&ok);
  constexpr unsigned MaxJobs = 256;
  if (!ok || jobs == 0 || jobs > MaxJobs)
    throw ECliUsageError(QStringLiteral("invalid number of jobs '%1' (1 to %2)").arg(text).arg(MaxJobs));
  return jobs;
}

void SetCase(TCliOptions& o, bool upper) {
  // Repeating the same flag is accepted; the opposite flag is refused in either order.
  if (o.UpperCase && *o.UpperCase != upper)
    throw ECliUsageError(QStringLiteral("--lower and --upper exclude each other"));
  o.UpperCase = upper;
}

// One option: its short letter, its long name without "--", whether it takes a value, and how the
// value is applied.
struct TOptionRule {
  char Short;  // 0: none
  const char* Long;
  bool TakesValue;
  // Options that take no value receive an empty string.
  void (*Apply)(TCliOptions& o, const QString& value);
};

// clang-format off
const TOptionRule OptionRules[] = {
    {'a', "algorithms", true, [](TCliOptions& o, const QString& v) { o.Algorithms |= ParseAlgorithmList(v); }},
    {0, "format", true, [](TCliOptions& o, const QString& v) { o.Format = ParseFormat(v); }},
    {0, "tag", false, [](TCliOptions& o, const QString&) { o.Format = vfTAG; }},
    {'b', "binary", false, [](TCliOptions& o, const QString&) { o.BinaryMarker = true; }},
    {'t', "text", false, [](TCliOptions& o, const QString&) { o.BinaryMarker = false; }},
    {'z', "zero", false, [](TCliOptions& o, const QString&) { o.Zero = true; }},
    {0, "header", false, [](TCliOptions& o, const QString&) { o.Header = true; }},
    {0, "crlf", false, [](TCliOptions& o, const QString&) { o.CrLf = true; }},
    {0, "lower", false, [](TCliOptions& o, const QString&) { SetCase(o, false); }},
    {0, "upper", false, [](TCliOptions& o, const QString&) { SetCase(o, true); }},
    {'j', "jobs", true, [](TCliOptions& o, const QString& v) { o.Jobs = ParseJobs(v); }},
    {'c', "check", false, [](TCliOptions& o, const QString&) { o.Check = true; }},
    {0, "ignore-missing", false, [](TCliOptions& o, const QString&) { o.IgnoreMissing = true; }},
    {0, "quiet", false, [](TCliOptions& o, const QString&) { SetReporting(o, true, false, false); }},
    {0, "status", false, [](TCliOptions& o, const QString&) { SetReporting(o, false, true, false); }},
    {0, "strict", false, [](TCliOptions& o, const QString&) { o.Strict = true; }},
    {'w', "warn", false, [](TCliOptions& o, const QString&) { SetReporting(o, false, false, true); }},
    {'v', "verbose", false, [](TCliOptions& o, const QString&) { o.Verbose = true; }},
    {0, "read-special", false, [](TCliOptions& o, const QString&) { o.ReadSpecial = true; }},
    {0, "audit", false, [](TCliOptions& o, const QString&) { o.Audit = true; }},
    {0, "root", true, [](TCliOptions& o, const QString& v) { o.Root = v; }},
    {0, "update", false, [](TCliOptions& o, const QString&) { o.Update = true; }},
    {0, "json", false, [](TCliOptions& o, const QString&) { o.Json = true; }},
    {'h', "help", false, [](TCliOptions& o, const QString&) { o.Help = true; }},
    {0, "version", false, [](TCliOptions& o, const QString&) { o.Version = true; }},
};
// clang-format on

const TOptionRule* FindShort(QChar c) {
  // Rules with no short letter have 0 there and never match.
  for (const TOptionRule& option : OptionRules)
    if (option.Short != 0 && c == QLatin1Char(option.Short)) return &option;
  return nullptr;
}

const TOptionRule* FindLong(const QString& name) {
  // The whole name after "--" must match; abbreviations are not accepted.
  for (const TOptionRule& option : OptionRules)
    if (name == QLatin1String(option.Long)) return &option;
  return nullptr;
}

// Runs after the paths default to "-", so "--audit" alone reads its list from standard input,
// which --update then refuses.
void CheckAudit(const TCliOptions& o) {
  if (!o.Audit) {
    if (!o.Root.isEmpty() || o.Update) throw ECliUsageError(QStringLiteral("--root and --update are for --audit"));
    return;
  }
  // --quiet is the one verifying option --audit accepts.
  if (o.Check) throw ECliUsageError(QStringLiteral("--audit and -c exclude each other"));
  if (o.Status || o.IgnoreMissing || o.Strict || o.Warn || o.Verbose || o.ReadSpecial)
    throw ECliUsageError(QStringLiteral(
        "--status, --ignore-missing, --strict, --warn, --verbose and --read-special are for -c, not --audit"));
  // Exactly one checksum file: none, or two, is refused.
  if (o.Paths.size() != 1) throw ECliUsageError(QStringLiteral("--audit takes one checksum file"));
  if (o.Update && o.Paths.first() == QLatin1String("-"))
    throw ECliUsageError(QStringLiteral("--update needs a checksum file, not standard input"));
}

void CheckCombination(const TCliOptions& o) {
  // --lower, --upper, --quiet and the audit options are accepted with --json.
  if (o.Json && (o.Format || o.Header || o.CrLf || o.BinaryMarker || o.Zero || o.Status))
    throw ECliUsageError(QStringLiteral("--json excludes --format, --tag, --header, --crlf, --binary, --zero and --status"));
  // Verifying and auditing refuse the options that shape written lines; hashing refuses the
  // options that shape verifying.
  if (o.Check || o.Audit) {
    if (o.Format || o.Header || o.CrLf || o.UpperCase || o.BinaryMarker || o.Zero)
      throw ECliUsageError(QStringLiteral(
          "--format, --tag, --header, --crlf, --lower, --upper, --binary and --zero are for hashing, not %1")
                               .arg(o.Audit ? "--audit" : "-c"));
  } else if (o.Quiet || o.Status || o.IgnoreMissing || o.Strict || o.Warn || o.Verbose || o.ReadSpecial) {
    throw ECliUsageError(QStringLiteral(
        "--quiet, --status, --ignore-missing, --strict, --warn, --verbose and --read-special are for verifying with -c"));
  }
  // --zero ends lines with NUL and --crlf with CR LF; both cannot be had at once.
  if (o.Zero && o.CrLf) throw ECliUsageError(QStringLiteral("--zero and --crlf exclude each other"));
}

}  // namespace

TCliOptions ParseCliOptions(const QStringList& args) {
  TCliOptions o;
  // Once "--" is seen every later argument is a path, even one starting with "-".
  bool optionsEnded = false;
  bool textGiven = false;  // -t after -b takes the marker away, as with md5sum
  for (qsizetype i = 0; i < args.size(); ++i) {
    const QString& arg = args[i];
    // A lone "-" is standard input, so it is a path, not an option.
    if (optionsEnded || arg == QLatin1String("-") || !arg.startsWith(u'-')) {
      o.Paths << arg;
      continue;
    }
    if (arg == QLatin1String("--")) {
      optionsEnded = true;
      continue;
    }
    // The value is the rest of the argument from inlineAt, or else the next argument, which i then
    // skips so it is not parsed again.
    auto value = [&](const QString& name, qsizetype inlineAt) -> QString {
      if (inlineAt >= 0) return arg.mid(inlineAt);
      if (i + 1 >= args.size()) throw ECliUsageError(QStringLiteral("option '%1' needs a value").arg(name));
      return args[++i];
    };
    if (arg.startsWith(QLatin1String("--"))) {
      // "--name=value" carries its value; otherwise it is the next argument.
      const qsizetype eq = arg.indexOf(u'=');
      // "--algorithms=md5" gives the name "--algorithms" and the value "md5".
      const QString name = eq > 0 ? arg.left(eq) : arg;
      const TOptionRule* option = FindLong(name.mid(2));
      if (!option) throw ECliUsageError(QStringLiteral("unknown option '%1'").arg(arg));
      // A flag given with "=" is refused rather than ignored.
      if (!option->TakesValue && eq > 0) throw ECliUsageError(QStringLiteral("option '%1' takes no value").arg(name));
      // -a accumulates over repeats, while --format and --tag both set Format, so the last one
      // given wins.
      option->Apply(o, option->TakesValue ? value(name, eq > 0 ? eq + 1 : -1) : QString());
      // -t is tracked in either spelling so that --text can be refused with -c and --audit after
      // the loop; -b is caught by CheckCombination instead.
      textGiven |= option->Short == 't';
      continue;
    }
    // Short options may be bundled ("-cw"); one that takes a value ends the bundle
    // and takes the rest of it ("-asha1") or else the next argument.
    for (qsizetype k = 1; k < arg.size(); ++k) {
      // "-cj4" applies -c, then -j with the value "4"; "-ja" gives -j the value "a", which
      // ParseJobs refuses.
      const TOptionRule* option = FindShort(arg[k]);
      if (!option) throw ECliUsageError(QStringLiteral("unknown option '-%1'").arg(arg[k]));
      if (option->TakesValue) {
        // With nothing left in the bundle the value is the next argument.
        option->Apply(o, value(QStringLiteral("-") + arg[k], k + 1 < arg.size() ? k + 1 : -1));
        break;
      }
      option->Apply(o, QString());
      textGiven |= option->Short == 't';
    }
  }
  // --help and --version skip every check, so any other options may come with them.
  if (o.Help || o.Version) return o;
  // The combination is checked before the paths default, so an empty path list is not yet "-".
  CheckCombination(o);
  // No path means standard input, as with the sum tools.
  if (o.Paths.isEmpty()) o.Paths << QStringLiteral("-");
  CheckAudit(o);
  if ((o.Check || o.Audit) && textGiven)
    throw ECliUsageError(QStringLiteral("--binary and --text are for hashing, not %1").arg(o.Audit ? "--audit" : "-c"));
  return o;
}

QString CliVersionText() {
  return QStringLiteral("digrexsum (%1) %2").arg(ProductName(), GetVersionText());
}

namespace {

// Words of text wrapped to width after indent, the first line's indent already written.
QString Wrapped(const QString& text, int indent, int width = 88) {
  // The column counts from indent, so with indent 25 and width 88 each line holds 63 columns of
  // words.
  QString out;
  int column = indent;
  for (const QString& word : text.split(u' ', Qt::SkipEmptyParts)) {
    // A word that would pass width starts a new line of indent blanks; the first word of a line is
    // never moved, so one longer than the width overflows.
    if (column > indent && column + 1 + word.size() > width) {
      out += u'\n' + QString(indent, u' ');
      column = indent;
    } else if (column > indent) {
      out += u' ';
      ++column;
    }
    out += word;
    column += int(word.size());
  }
  return out;
}

}  // namespace

QString CliUsageText() {
  // The types, list forms and list names come from their tables.
  const QString types = HashTypesToNames(AllHashTypes()).replace(u',', QLatin1String(", "));
  const QString names = ListNamePatterns().join(QLatin1String("; "));
  // %1 to %4 are filled in the order of the arg calls below: the -a text, the writable forms, the
  // list forms' descriptions and the untagged-line rules.
  return QStringLiteral(
             "Usage: digrexsum [OPTIONS] [PATH...]\n"
             "       digrexsum -c [OPTIONS] CHECKFILE...\n"
             "       digrexsum --audit [--root FOLDER] [--update] [OPTIONS] CHECKFILE\n"
             "Hashes files, folders (walked in the file system's order) and standard input (- or no\n"
             "path), each file in one read whatever the number of algorithms and several files at\n"
             "once; with -c, checks the files listed in checksum files.\n"
             "\n"
             "  -a, --algorithms LIST  %1\n"
             "  -j, --jobs N           files read at once (default: one per core); the output is\n"
             "                         the same as with -j 1, in the order of the input\n"
             "\n"
             "Hashing:\n"
             "      --format FORMAT    %2; sum: \"digest  name\" (md5sum, sha256sum),\n"
             "                         sfv: \"name digest\", tag: \"ALG (name) = digest\"; default\n"
             "                         sum for one algorithm, tag for several\n"
             "      --tag              the same as --format tag\n"
             "  -b, --binary           sum lines mark the name with \"*\" (\"digest *name\")\n"
             "  -t, --text             sum lines without the mark (the default)\n"
             "  -z, --zero             end each line with NUL, not newline, and leave names\n"
             "                         unescaped\n"
             "      --header           start with a \"; Generated by\" comment line\n"
             "      --crlf             end lines with CR LF\n"
             "      --lower, --upper   digest letter case (default: lower, as the sum tools write;\n"
             "                         CRC32 of SFV lines upper, as SFV tools write)\n"
             "\n"
             "Verifying:\n"
             "  -c, --check            verify the files listed in CHECKFILE\n"
             "      --ignore-missing   skip listed files that do not exist\n"
             "      --quiet            print failures and warnings only\n"
             "      --status           print no results and no warnings, only why a file or a\n"
             "                         checksum file could not be read; the exit status tells\n"
             "      --strict           fail when a line is not understood\n"
             "  -w, --warn             warn about each line not understood\n"
             "  -v, --verbose          name the type an OK matched where the line left it open\n"
             "                         (\"name: OK (MD5)\")\n"
             "      --read-special     read the devices, FIFOs and sockets a list names, which may\n"
             "                         never end (otherwise: \"not a regular file\")\n"
             "\n"
             "Auditing:\n"
             "      --audit            compare a folder with its checksum file: \"name: OK\",\n"
             "                         \"name: CHANGED\", \"name: MISSING\", \"old: MOVED to new\",\n"
             "                         \"name: NEW\", \"name: UNREADABLE\"; then a summary; only\n"
             "                         the lines that are not OK with --quiet\n"
             "      --root FOLDER      the folder audited (default: the checksum file's folder)\n"
             "      --update           rewrite the checksum file: new files added, moved ones\n"
             "                         renamed, missing ones dropped; changed ones are kept\n"
             "\n"
             "      --json             one JSON object a line: \"name\", \"verdict\" (-c) or\n"
             "                         \"category\" (--audit, with \"new_name\" for a move), \"type\",\n"
             "                         \"expected\" and \"actual\" digests where there are any\n"
             "  -h, --help             show this help\n"
             "      --version          show the version\n"
             "\n"
             "%3\n"
             "%4\n"
             "ED2K digests of files whose size is a multiple of 9,728,000 bytes are also\n"
             "accepted in the form other tools write, with an empty last chunk.\n"
             "\n"
             "Exit status: 0 all fine; 1 a path could not be hashed, or with -c: a file failed or\n"
             "was missing or unreadable, a checksum file had no line understood, nothing was\n"
             "verified, or (with --strict) a line was not understood; with --audit: a file was\n"
             "not OK or was new; 2 a usage error.\n")
      .arg(Wrapped(QStringLiteral("comma-separated: %1 (any letter case), or all; default SHA256. With -c: the "
                                  "type of untagged lines")
                       .arg(types),
                   25),
           WritableListFormatNames(),
           Wrapped(QStringLiteral("Checksum files: %1.").arg(ListFormatDescriptions()), 0),
           Wrapped(QStringLiteral("Untagged lines take their type from -a, else the checksum file's name (%1), else "
                                  "the digest's length; where several types share a length, the fast ones are read "
                                  "first and the slow ones only when none of those matched. Relative names are "
                                  "taken from the current folder, else from the checksum file's folder.")
                       .arg(names),
                   0));
}
