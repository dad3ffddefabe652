// vemba: the offline mail reader.
#include "reader/startup.h"

int main() { return RunReader(); }
