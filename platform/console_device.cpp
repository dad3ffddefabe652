// The console device: buffered output rendered at the terminal, keys and
// typed lines from standard input, and the scripted console of the tests.
#include "platform/console_device.h"

#include <stdlib.h>

#include <deque>

#include "platform/console_render.h"
#include "platform/key_decoding.h"
#include "platform/line_editor.h"
#include "platform/locale_charset.h"
#include "platform/program_exit.h"
#include "platform/stop_signals.h"
#include "platform/terminal.h"
#include "platform/terminal_capabilities.h"

namespace {

struct ScriptKey {
  char byte;
  bool waiting;  // typed ahead: KeyIsWaiting sees it
};

struct ConsoleState {
  // Test console.
  bool script = false;
  std::deque<ScriptKey> script_keys;
  bool exhausted = false;
  bool script_end_is_input_end = false;
  std::string capture;
  int script_rows = 0, script_cols = 0;
  bool script_size_changed = false;
  // Real device.
  bool exit_flush_registered = false;
  bool suspended = false;
  std::string out_buffer;      // rendered output not sent yet
  RenderState render_state;    // an escape sequence split between writes, the column
  RenderMode render_mode = RenderMode::kReader;  // the mode a split sequence belongs to
  TerminalCapabilities capabilities;  // what the terminal takes (terminfo)
  // What the terminal was sent since the screen was last cleared, to draw
  // the screen again (Ctrl-L, after a stop); its oldest lines go when it
  // grows past kScreenMemory.
  std::string screen;
  std::string raw_input;       // bytes read from standard input, not decoded
  std::string keys;            // decoded keys not read yet
  // Whether standard input is a terminal, asked once (-1: not yet) rather
  // than at every key check, which the display makes after every line.
  int input_is_terminal = -1;
};

// Never destroyed, so the exit-time flush finds it intact.
ConsoleState& State() {
  static ConsoleState* state = new ConsoleState;
  return *state;
}

const size_t kFlushThreshold = 64 * 1024;
const size_t kScreenMemory = 256 * 1024;
const unsigned char kRedrawKey = 0x0C, kSuspendKey = 0x1A;  // Ctrl-L, Ctrl-Z

void FlushAtExit() { ConsoleClose(); }

void RegisterExitFlush() {
  ConsoleState& s = State();
  if (s.exit_flush_registered) return;
  s.exit_flush_registered = true;
  atexit(FlushAtExit);
}

bool InputIsTerminal() {
  ConsoleState& s = State();
  if (s.input_is_terminal < 0) s.input_is_terminal = StdinIsTerminal() ? 1 : 0;
  return s.input_is_terminal == 1;
}

// The end of standard input, or a stop signal: the reader shuts down as its
// quit command does.
[[noreturn]] void EndOfInput() { throw ProgramExit{0, true}; }

// A read that a stop signal cut short ends the input at once, whatever was
// half typed.
void SendToTerminal(const std::string& rendered) {
  TerminalWrite(Utf8ToTerminal(FitToTerminal(rendered, State().capabilities)));
}

// Keeps what the terminal was sent since its last clear.
void RememberScreen(const std::string& rendered) {
  std::string& screen = State().screen;
  const size_t clear = rendered.rfind("\x1b[2J");
  if (clear != std::string::npos) {
    screen.assign(rendered, clear, std::string::npos);
  } else {
    screen += rendered;
  }
  if (screen.size() > kScreenMemory) {
    size_t cut = screen.find('\n', screen.size() - kScreenMemory / 2);
    screen.erase(0, cut == std::string::npos ? screen.size() - kScreenMemory / 2 : cut + 1);
  }
}

void FlushRendered() {
  ConsoleState& s = State();
  if (s.out_buffer.empty()) return;
  std::string rendered;
  rendered.swap(s.out_buffer);
  RememberScreen(rendered);
  SendToTerminal(rendered);
}

// Draws the current screen again: cleared, then what it was sent since it
// was cleared, which leaves it (and the cursor) as it was.
void Redraw() {
  ConsoleState& s = State();
  FlushRendered();
  const bool cleared = s.screen.compare(0, 4, "\x1b[2J") == 0;
  SendToTerminal(std::string(cleared ? "" : "\x1b[2J") + "\x1b[1;1H" + s.screen);
}

// A terminal of another character set than UTF-8 has its keys taken as
// UTF-8, which the key decoder and the line editor read.  Continued after
// a stop, the screen is drawn again.
int ReadBytes(std::string& into, int timeout_ms) {
  std::string arrived;
  int got = TerminalReadBytes(arrived, timeout_ms);
  if (got == kInputStopped) EndOfInput();
  if (got == kInputResumed) {
    Redraw();
    return 0;
  }
  into += InputIsTerminal() ? TerminalToUtf8(arrived) : arrived;
  return got;
}

// --- Test console ------------------------------------------------------

[[noreturn]] void ScriptRanOut() {
  State().exhausted = true;
  throw ProgramExit{0, State().script_end_is_input_end};
}

unsigned char ScriptReadKey() {
  ConsoleState& s = State();
  if (s.script_keys.empty()) ScriptRanOut();
  char byte = s.script_keys.front().byte;
  s.script_keys.pop_front();
  return static_cast<unsigned char>(byte);
}

void ScriptAppend(const std::string& keys, bool waiting) {
  for (char byte : keys) State().script_keys.push_back(ScriptKey{byte, waiting});
}

// --- Real device: keys -------------------------------------------------

// Waits until at least one decoded key is queued.
void WaitForKey() {
  ConsoleState& s = State();
  while (s.keys.empty()) {
    if (!InputIsTerminal()) {
      if (s.raw_input.empty() && ReadBytes(s.raw_input, -1) < 0) EndOfInput();
      s.keys += s.raw_input;
      s.raw_input.clear();
      continue;
    }
    bool unfinished = DecodeTerminalKeys(s.raw_input, s.keys, false);
    if (!s.keys.empty()) break;
    int got = ReadBytes(s.raw_input, unfinished ? kKeySequenceWaitMs : -1);
    if (got == 0 && unfinished) DecodeTerminalKeys(s.raw_input, s.keys, true);
    if (got < 0) {
      DecodeTerminalKeys(s.raw_input, s.keys, true);
      if (s.keys.empty()) EndOfInput();
    }
  }
}

// Ctrl-L and Ctrl-Z typed at a terminal are the device's own, wherever the
// reader waits: Ctrl-L draws the screen again, Ctrl-Z stops the reader as
// a shell job (the terminal's mode back first) and draws the screen again
// once it is continued.  Neither reaches the reader as a key.
void TakeDeviceKeys() {
  ConsoleState& s = State();
  if (!InputIsTerminal()) return;
  for (size_t i = 0; i < s.keys.size();) {
    const unsigned char key = static_cast<unsigned char>(s.keys[i]);
    if (key == 0) {
      i += 2;  // a cursor or function key and its scan code
      continue;
    }
    if (key != kRedrawKey && key != kSuspendKey) {
      ++i;
      continue;
    }
    s.keys.erase(i, 1);
    if (key == kSuspendKey) {
      FlushRendered();
      TerminalSuspend();
      TerminalResumed();  // the redraw below is the one it asks for
    }
    Redraw();
  }
}

unsigned char TakeKeyByte() {
  ConsoleState& s = State();
  if (s.script) return ScriptReadKey();
  ConsoleFlush();
  do {
    WaitForKey();
    TakeDeviceKeys();
  } while (s.keys.empty());
  unsigned char key = static_cast<unsigned char>(s.keys[0]);
  s.keys.erase(0, 1);
  return key;
}

struct KeyPressed {
  unsigned char byte = 0;
  bool extended = false;
  unsigned char scan = 0;
};

// One whole key: a byte, or 0 and the scan code of a cursor or function key.
KeyPressed NextKey() {
  KeyPressed key;
  key.byte = TakeKeyByte();
  if (key.byte == 0) {
    key.extended = true;
    key.scan = TakeKeyByte();
  }
  return key;
}


// Input that is not a terminal (a pipe, a file) is a script: its bytes
// are the answers to the prompts in turn, never keys typed ahead, so no
// key is ever waiting there.  Otherwise "discard the keys waiting" and
// "a key ends the listing" would eat the script or depend on its timing.
bool TerminalKeyWaiting() {
  ConsoleState& s = State();
  if (!InputIsTerminal()) return false;
  if (!s.keys.empty()) return true;
  DecodeTerminalKeys(s.raw_input, s.keys, false);
  TakeDeviceKeys();
  if (!s.keys.empty()) return true;
  ReadBytes(s.raw_input, 0);
  bool unfinished = DecodeTerminalKeys(s.raw_input, s.keys, false);
  TakeDeviceKeys();
  return !s.keys.empty() || unfinished;
}

// --- Real device: typed lines ------------------------------------------

// Moves the text before the first line end of `source` into `line` and
// drops that line end; true when a line end was found.
bool TakeUpToLineEnd(std::string& source, std::string& line) {
  size_t end = source.find_first_of("\r\n");
  if (end == std::string::npos) {
    line += source;
    source.clear();
    return false;
  }
  line += source.substr(0, end);
  source.erase(0, end + 1);
  return true;
}

// The columns a typed line may take: from where the output stands to the
// last column but one; 0 (no limit) without a known size.
size_t LineWidth() {
  int rows = 0, cols = 0;
  if (!ConsoleSize(rows, cols)) return 0;
  const int column = State().render_state.column % cols;
  return cols - column > 2 ? static_cast<size_t>(cols - column - 1) : 1;
}

// Keys from the terminal or the script go through the line editor; its
// echo goes to the screen only (a script's capture holds the reader's own
// output, as a terminal's echo was never part of it).
bool EditLine(size_t max_length, std::string& line) {
  ConsoleState& s = State();
  LineEditor editor;
  editor.limit = max_length;
  editor.width = s.script ? 0 : LineWidth();
  editor.utf8_input = !s.script;
  for (;;) {
    if (s.script && s.script_keys.empty()) {
      // A script that ends within a line ends the line.
      line = editor.text;
      return true;
    }
    KeyPressed key = NextKey();
    std::string echo;
    LineEditStep step = LineEditorKey(editor, key.byte, key.extended, key.scan, echo);
    if (!s.script && !echo.empty()) {
      s.out_buffer += RenderForTerminal(echo, s.render_state);
      ConsoleFlush();
    }
    if (step == LineEditStep::kCancelled) return false;
    if (step == LineEditStep::kEnded) {
      line = editor.text;
      return true;
    }
  }
}

std::string ReadPlainLine() {
  ConsoleState& s = State();
  s.raw_input.insert(0, s.keys);
  s.keys.clear();
  std::string line;
  for (;;) {
    size_t end = s.raw_input.find_first_of("\r\n");
    if (end != std::string::npos) {
      bool cr = s.raw_input[end] == '\r';
      TakeUpToLineEnd(s.raw_input, line);
      // CR LF from a file is one line end.
      if (cr && s.raw_input.empty()) ReadBytes(s.raw_input, 0);
      if (cr && !s.raw_input.empty() && s.raw_input[0] == '\n') s.raw_input.erase(0, 1);
      return line;
    }
    if (ReadBytes(s.raw_input, -1) < 0) {
      if (s.raw_input.empty() && line.empty()) EndOfInput();
      line += s.raw_input;
      s.raw_input.clear();
      return line;
    }
  }
}

}  // namespace

void EndInputIfStopped() {
  if (StopSignalArrived()) EndOfInput();
}

void ConsoleOpen() {
  if (State().script) return;
  State().capabilities = ReadTerminalCapabilities();
  InstallStopSignals(TerminalRestoreInSignalHandler);
  State().input_is_terminal = -1;
  RegisterExitFlush();
  WatchTerminalSize();
  TerminalEnterRaw();
}

void ConsoleClose() {
  ConsoleState& s = State();
  if (s.script) return;
  ConsoleFlush();
  std::string marks = RenderUnfinishedSequence(s.render_state);
  if (!marks.empty()) SendToTerminal(marks);
  TerminalRestore();
  s.suspended = false;
}

// Renders `bytes` for the terminal into the output buffer.  A sequence left
// unfinished by a write of the other kind is shown, not continued.
static void RenderWrite(const std::string& bytes, RenderMode mode) {
  ConsoleState& s = State();
  if (s.script) {
    s.capture += bytes;
    return;
  }
  RegisterExitFlush();
  if (mode != s.render_mode && (!s.render_state.sequence.empty() || s.render_state.held_cr))
    s.out_buffer += RenderUnfinishedSequence(s.render_state);
  s.render_mode = mode;
  s.out_buffer += RenderForTerminal(bytes, s.render_state, mode);
  if (s.out_buffer.size() >= kFlushThreshold) ConsoleFlush();
}

void ConsoleWrite(const std::string& bytes) { RenderWrite(bytes, RenderMode::kReader); }

void ConsoleWriteText(const std::string& bytes) { RenderWrite(bytes, RenderMode::kPacketText); }

void ConsoleWriteChar(char byte) { ConsoleWrite(std::string(1, byte)); }

void ConsoleFlush() {
  if (State().script) return;
  FlushRendered();
}

unsigned char ReadKeyByte() { return TakeKeyByte(); }

bool ConsoleTakesKeys() { return State().script || InputIsTerminal(); }

bool KeyIsWaiting() {
  ConsoleState& s = State();
  if (s.script) return !s.script_keys.empty() && s.script_keys.front().waiting;
  return TerminalKeyWaiting();
}

bool ReadInputLine(size_t max_length, std::string& line) {
  ConsoleState& s = State();
  line.clear();
  if (s.script && s.script_keys.empty()) ScriptRanOut();
  ConsoleFlush();
  if (s.script || InputIsTerminal()) return EditLine(max_length, line);
  line = ReadPlainLine();
  if (line.size() > max_length) line.resize(max_length);
  return true;
}

bool ConsoleSize(int& rows, int& cols) {
  ConsoleState& s = State();
  if (!s.script) return TerminalSize(rows, cols);
  if (s.script_rows <= 0 || s.script_cols <= 0) return false;
  rows = s.script_rows;
  cols = s.script_cols;
  return true;
}

bool ConsoleSizeChanged() {
  ConsoleState& s = State();
  if (!s.script) return TerminalSizeChanged();
  bool changed = s.script_size_changed;
  s.script_size_changed = false;
  return changed;
}

void ConsoleSuspend() {
  ConsoleState& s = State();
  ConsoleFlush();
  if (s.script || !TerminalIsRaw()) return;
  TerminalRestore();
  s.suspended = true;
}

void ConsoleResume() {
  ConsoleState& s = State();
  if (s.script || !s.suspended) return;
  s.suspended = false;
  TerminalEnterRaw();
}

void ConsoleUseScript(const std::string& keys) {
  ConsoleState& s = State();
  ConsoleFlush();
  s.script = true;
  s.script_keys.clear();
  s.exhausted = false;
  s.script_end_is_input_end = false;
  s.capture.clear();
  s.script_rows = s.script_cols = 0;
  s.script_size_changed = false;
  ScriptAppend(keys, false);
}

void ScriptConsoleSize(int rows, int cols) {
  ConsoleState& s = State();
  s.script_rows = rows;
  s.script_cols = cols;
  s.script_size_changed = true;
}

// The script console with an empty script that ends the input.
void ConsoleOpenWithoutScreen() {
  ConsoleUseScript("");
  ScriptEndIsInputEnd(true);
}

void ScriptKeys(const std::string& keys) { ScriptAppend(keys, false); }
void ScriptTypeAhead(const std::string& keys) { ScriptAppend(keys, true); }
bool ScriptExhausted() { return State().exhausted; }
void ScriptEndIsInputEnd(bool input_end) { State().script_end_is_input_end = input_end; }
std::string& ConsoleCapture() { return State().capture; }

void ConsoleUseTerminal() {
  ConsoleState& s = State();
  s.script = false;
  s.input_is_terminal = -1;  // standard input may have been replaced
  s.script_keys.clear();
  s.exhausted = false;
}
