// The converter's console: plain lines on standard output.  Every line goes
// through the terminal renderer as the reader's packet texts do: CP 437
// bytes and control bytes (CR, LF, BS, BEL, FF) show as their glyphs, and
// no escape sequence reaches the terminal, colours included.  Only the
// console itself ends a line, so no byte of a packet can break one.
#pragma once

#include <cstddef>
#include <string>

// `text` and a line end.
void ConverterWriteLine(const std::string& text);
void ConverterFlush();

// Appends the line of `length` bytes at `text` and a line end to `lines`,
// made ready in any thread for ConverterWritePrepared: rendered for the
// terminal, or left as it is while the console is captured.
void ConverterConsoleLine(std::string& lines, const char* text, size_t length);
void ConverterWritePrepared(const std::string& shown);

// Tests: every byte written goes to `sink` instead of standard output,
// unrendered or (`rendered`) as the terminal would be sent it in UTF-8;
// nullptr restores standard output.
void ConverterCaptureConsole(std::string* sink, bool rendered = false);
