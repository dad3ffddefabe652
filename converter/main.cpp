// vembqwk: the QWK to KOB converter.
#include "converter/run_converter.h"
#include "platform/stop_signals.h"

int main(int argc, char** argv) {
  // Its lines are a report: a reader of them that has gone stops nothing.
  IgnoreBrokenPipes();
  return RunConverterCommandLine(argc, argv);
}
