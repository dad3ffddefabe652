// vemba: the offline mail reader.
#include "reader/menu/startup.h"

int main() { return RunReader(); }
