// The console device: the one byte stream the reader writes to the screen and
// the keyboard it reads from.  A real terminal and a scripted test console
// sit behind the same functions.
#pragma once

#include <string>

#include "platform/utf8_cp437.h"

// Opens the device: in a terminal, switches standard input to raw mode and
// installs the handlers that restore the terminal on every way out.
void ConsoleOpen();
// Restores the terminal to the mode it had when ConsoleOpen ran.  Safe to
// call more than once.
void ConsoleClose();

// Output.  Bytes are buffered and flushed before every key read, line read,
// delay, program start and exit.  The stream handed here is the reader's
// exact byte stream (what tests capture); rendering to UTF-8 and terminal
// safety happen at the device only.
void ConsoleWrite(const std::string& bytes);
// Text that may come from outside (a packet, the user): of its escape
// sequences only plain colours (ESC "[" digits/";" "m") reach the terminal,
// any other is shown as a visible mark; of its control bytes only CR LF
// (a line end) and TAB (to the next multiple of 8 columns) act, the rest
// show as their CP 437 glyphs (RenderMode::kPacketText), so no text can
// move the cursor or ring the bell.  The captured stream is the same.
void ConsoleWriteText(const std::string& bytes);
void ConsoleWriteChar(char byte);
void ConsoleFlush();

// Input.  ReadKeyByte waits for one key, without echo; cursor and function
// keys arrive as 0 and then the PC scan code.  When input has ended, or a
// stop signal has arrived, it unwinds with ProgramExit{0, true}.
unsigned char ReadKeyByte();
// Long work between key reads (drawing a message) calls this now and then:
// when a stop signal has arrived it unwinds as the next key read would.
void EndInputIfStopped();
// True when keys come from a terminal (or the test console), not a script.
bool ConsoleTakesKeys();
// True when a key is waiting; never blocks.  Always false when standard
// input is not a terminal: a script's bytes are never typed ahead.
bool KeyIsWaiting();
// Reads one typed line into `line` (CP 437, without its line end) through
// the line editor (line_editor.h), the terminal staying in raw mode: at
// most `max_length` bytes are taken.  False when the user cancelled the
// prompt (Esc, Ctrl-C, Ctrl-G); `line` is then empty.  Input that is not
// a terminal gives its next line as it stands, cut to `max_length`.
bool ReadInputLine(size_t max_length, std::string& line);

// The terminal's size in rows and columns; false without a terminal (and
// for the test console unless ScriptConsoleSize gave one).
bool ConsoleSize(int& rows, int& cols);
// True once after each change of the terminal's size.
bool ConsoleSizeChanged();

// Suspends the device around a child program: the terminal goes back to its
// original mode, and raw mode returns on ConsoleResume.
void ConsoleSuspend();
void ConsoleResume();

// A device without a screen, for runs that show nothing (vemba --pack):
// output is kept in memory (ConsoleCapture), and any key or line read ends
// the input as a closed standard input does.
void ConsoleOpenWithoutScreen();

// --- Test console ------------------------------------------------------
// Replaces the terminal by a script.  Keys are taken from `keys` in order;
// ReadInputLine takes its keys from the same queue through the line editor
// (bytes from 80h on as CP 437; a line the queue ends in is ended there;
// the editor's echo is not captured).  KeyIsWaiting
// is true only for keys queued with ScriptTypeAhead (keys the user typed while
// output was still being written).  Output is appended to the capture.
void ConsoleUseScript(const std::string& keys);
void ScriptKeys(const std::string& keys);      // appended to the queue
void ScriptTypeAhead(const std::string& keys); // appended, and seen as waiting
bool ScriptExhausted();                        // a read found the queue empty
// The script running out counts as the end of standard input (the reader
// then shuts down as its quit command does); off by default.
void ScriptEndIsInputEnd(bool input_end);
void ScriptConsoleSize(int rows, int cols);    // a terminal of that size (0: none), changed
std::string& ConsoleCapture();                 // everything written so far
void ConsoleUseTerminal();                     // back to the real device
