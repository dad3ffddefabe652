// The converter's console: plain lines on standard output.  Every line goes
// through the terminal renderer as the reader's packet texts do: CP 437
// bytes and control bytes (CR, BS, BEL, FF) show as their glyphs, and no
// escape sequence reaches the terminal, colours included.
#pragma once

#include <string>

void ConverterWrite(const std::string& bytes);
// `text` and a line end.
void ConverterWriteLine(const std::string& text);
void ConverterFlush();

// Whole lines, each ending in a line end, made ready in any thread for
// ConverterWritePrepared: rendered for the terminal, or left as they are
// while the console is captured.  Rendering starts afresh after every line
// end, so lines rendered apart show as they would in one piece.
void ConverterConsoleForm(std::string& lines);
void ConverterWritePrepared(const std::string& shown);

// Tests: every byte written goes to `sink` (unrendered) instead of standard
// output; nullptr restores standard output.
void ConverterCaptureConsole(std::string* sink);
