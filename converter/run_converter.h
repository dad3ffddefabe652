// vembqwk's whole run: converts an unpacked QWK packet into a KOB packet.
#pragma once

// Runs the whole conversion; returns the exit code.
int RunConverter();
// The program with its command line: none runs the conversion; --help and
// --version print their text.
int RunConverterCommandLine(int argc, const char* const* argv);
