#include <QApplication>

#include "app/Application.h"
#include "app/CommandLine.h"
#include "util/PathCodec.h"

int main(int argc, char* argv[]) {
  // --help and --version answer without a display.
  if (const std::optional<int> exitCode = AnswerInformationOptions(DecodeArguments(argc, argv))) return *exitCode;
  PrepareProcess();
  QApplication app(argc, argv);
  // From argv's bytes rather than arguments(), whose decoding loses names that are not
  // UTF-8; the toolkit has removed its own options from argv by now.
  return RunDigrex(app, DecodeArguments(argc, argv));
}
