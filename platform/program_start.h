// Starting a child program directly (no shell) and waiting for it.
#pragma once

#include <string>
#include <vector>

// Runs `program` with `args` (argv[1..]), the terminal handed over in its
// original mode, and waits for it to end.  Returns 0 when the program was
// started, else a DOS error number (2 not found, 5 no permission or not an
// executable format, 8 not enough memory).  When `exit_status` is given and
// the program started, it receives the child's exit status (128 + the
// signal number when a signal ended it).
// `program` is a path: a bare name (no "/") is not run at all (2), since it
// would be taken from the current directory.
int StartProgram(const std::string& program, const std::vector<std::string>& args,
                 int* exit_status = nullptr);

// True when `path` is a regular file (the candidate test of program lookup).
bool IsRegularFile(const std::string& path);

// The PATH environment variable ("" when unset).
std::string PathVariable();
