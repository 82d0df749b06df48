/*
 * Runs one command line. A usage error is written to the error stream with a hint and gives status
 * 2, and help or version text goes to the output alone. Otherwise the audit, check or hashing
 * run's status is returned, unless writing its results failed.
 */
#include "cli/DigrexSum.h"

#include <cstring>

namespace {
// As md5sum says it: "digrexsum: write error: No space left on device".
int WriteFailed(FILE* err, int error) {
  const QByteArray text = QByteArrayLiteral("digrexsum: write error: ") + std::strerror(error) + '\n';
  TCliOutput::WriteText(err, text);
  return ceFailed;
}
}  // namespace

int RunDigrexSum(const QStringList& args, const TCliStreams& streams) {
  TCliOptions options;
  try {
    options = ParseCliOptions(args);
  } catch (const ECliUsageError& e) {
    const QByteArray text = QByteArrayLiteral("digrexsum: ") + e.what() +
                            "\nTry 'digrexsum --help' for more information.\n";
    std::fwrite(text.constData(), 1, size_t(text.size()), streams.Err);
    std::fflush(streams.Err);
    return ceUsage;
  }
  if (options.Help || options.Version) {
    const QByteArray text = (options.Help ? CliUsageText() : CliVersionText() + u'\n').toUtf8();
    const int error = TCliOutput::WriteText(streams.Out, text);
    return error == 0 ? ceOk : WriteFailed(streams.Err, error);
  }
  TProgressLine progress(streams.Err, streams.ErrIsTerminal);
  TCliOutput output(streams.Out, streams.Err, progress);
  // Audit wins over Check when both are set.
  int status = options.Audit ? RunAuditing(options, output)
               : options.Check ? RunVerifying(options, output) : RunHashing(options, output);
  const int error = output.Finish();
  // A failed result write turns any status into 1 after its message.
  return error == 0 ? status : WriteFailed(streams.Err, error);
}
