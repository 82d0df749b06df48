#pragma once
// The desktop program's command line, once the toolkit took its own options
// (-platform, -style...) and the language option was set aside:
//   digrex [--verify LIST...] [--audit LIST...] [PATH...] [-- PATH...]
// -h/--help and -v/--version print what Qt programs print and end the program
// before any window; an unknown option is named, not taken as a missing file.
#include <QStringList>
#include <optional>

struct TCommandLine {
  QStringList Paths;          // files and folders to hash, in order
  QStringList ChecksumFiles;  // the lists after --verify, up to the next option or "--"
  QStringList AuditFiles;     // the lists after --audit, each audited against its folder
  bool Help = false;
  bool Version = false;
  QStringList Unknown;        // options the program does not know, as given
};

// "--" ends the options: every argument after it is a path, "-x" included. A lone "-" is a path.
TCommandLine ParseCommandLine(const QStringList& arguments);

// "Usage: digrex [options] [paths...]" and the options, each line ending in "\n".
QString UsageText();
// "digrex 3.3\n".
QString VersionText();

// Before the toolkit starts (no display is needed): prints the usage or the version when
// the raw arguments ask for either, and returns the exit code; nothing otherwise.
std::optional<int> AnswerInformationOptions(const QStringList& arguments);
// Prints "digrex: unknown option '--x'" for each, and a pointer to --help, to stderr;
// returns 1 when there was any.
int ReportUnknownOptions(const QStringList& unknown);
