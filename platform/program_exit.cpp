// The planned stop: an unwind to main() with exit code 0.
#include "platform/program_exit.h"

void StopProgram() { throw ProgramExit{0}; }
