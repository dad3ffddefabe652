// vembqwk's whole run: converts an unpacked QWK packet into a KOB packet.
#pragma once

// Runs the whole conversion; returns the exit code.
int RunConverter();
