// vembqwk: the QWK to KOB converter.
#include "converter/converter.h"

int main() { return RunConverter(); }
