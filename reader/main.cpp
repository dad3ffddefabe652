// vemba: the offline mail reader.
#include "reader/menu/startup.h"

int main(int argc, char** argv) { return RunReader(argc, argv); }
