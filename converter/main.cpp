// vembqwk: the QWK to KOB converter.
#include "converter/run_converter.h"

int main() { return RunConverter(); }
