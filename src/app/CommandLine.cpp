/*
 * Parses the arguments in one pass into a TCommandLine, and prints the usage, version and
 * unknown-option messages. AnswerInformationOptions parses the raw arguments on its own before the
 * toolkit starts; RunDigrex parses again afterwards and hands any unknown options to
 * ReportUnknownOptions. Print converts text to the local 8-bit encoding and flushes at once.
 */
#include "app/CommandLine.h"

#include <cstdio>

#include "util/Version.h"

namespace {

// "-" alone is a path; "-x", "--x" and "-5" are options.
bool IsOption(const QString& argument) { return argument.size() > 1 && argument.startsWith(u'-'); }

void Print(FILE* stream, const QString& text) {
  std::fputs(text.toLocal8Bit().constData(), stream);
  std::fflush(stream);
}

}  // namespace

TCommandLine ParseCommandLine(const QStringList& arguments) {
  TCommandLine line;
  // Where the next argument that is no option goes: after --verify or --audit, to their lists.
  QStringList* lists = nullptr;
  bool optionsEnded = false;
  for (const QString& argument : arguments) {
    if (optionsEnded || !IsOption(argument)) {
      (lists != nullptr && !optionsEnded ? *lists : line.Paths) << argument;
      continue;
    }
    // Any option, known or not, ends the list begun by --verify or --audit.
    lists = nullptr;
    if (argument == u"--") {
      optionsEnded = true;
    } else if (argument == u"--verify") {
      lists = &line.ChecksumFiles;
    } else if (argument == u"--audit") {
      lists = &line.AuditFiles;
    } else if (argument == u"-h" || argument == u"--help" || argument == u"-?") {
      line.Help = true;
    } else if (argument == u"-v" || argument == u"--version") {
      line.Version = true;
    } else {
      line.Unknown << argument;
    }
  }
  return line;
}

QString UsageText() {
  return QStringLiteral(
      "Usage: digrex [options] [paths...]\n"
      "Computes and compares the digests of files, folders and text.\n"
      "\n"
      "Options:\n"
      "  -h, --help           Displays help on commandline options.\n"
      "  -v, --version        Displays version information.\n"
      "  --lang <code>        Shows the windows in the language of that catalogue (de, he...).\n"
      "  --verify <lists...>  Opens a verify window for each checksum file.\n"
      "  --audit <lists...>   Audits the folder of each checksum file: changed, missing,\n"
      "                       moved and new files.\n"
      "  --                   Takes every argument after it as a path.\n"
      "\n"
      "Arguments:\n"
      "  paths                Files and folders to hash, as if dropped on the window.\n");
}

QString VersionText() { return QStringLiteral("digrex ") + GetVersionText() + u'\n'; }

std::optional<int> AnswerInformationOptions(const QStringList& arguments) {
  const TCommandLine line = ParseCommandLine(arguments);
  // Help is checked first, so "-v -h" prints only the usage; unknown options are ignored here, so
  // "-h --x" still exits with 0.
  if (line.Help) {
    Print(stdout, UsageText());
    return 0;
  }
  if (line.Version) {
    Print(stdout, VersionText());
    return 0;
  }
  return std::nullopt;
}

int ReportUnknownOptions(const QStringList& unknown) {
  for (const QString& option : unknown) Print(stderr, QStringLiteral("digrex: unknown option '%1'\n").arg(option));
  // An empty list prints nothing and gives 0.
  if (unknown.isEmpty()) return 0;
  Print(stderr, QStringLiteral("Try 'digrex --help' for more information.\n"));
  return 1;
}
