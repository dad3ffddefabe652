// The converter's lines to standard output, or to a test's capture.
#include "converter/converter_console.h"

#include <cstdio>

#include "platform/console_render.h"
#include "platform/locale_charset.h"

namespace {

std::string* g_sink = nullptr;
RenderState g_render_state;  // an escape sequence cut between two writes

}  // namespace

void ConverterWrite(const std::string& bytes) {
  if (g_sink) {
    g_sink->append(bytes);
    return;
  }
  ConverterWritePrepared(RenderForTerminal(bytes, g_render_state, RenderMode::kConverter));
}

// The text and its line end go out one after the other (the renderer
// carries its state across), so the text is not copied to add one byte.
void ConverterWriteLine(const std::string& text) {
  static const std::string kLineEnd = "\n";
  ConverterWrite(text);
  ConverterWrite(kLineEnd);
}

void ConverterConsoleForm(std::string& lines) {
  if (g_sink) return;
  RenderState state;
  lines = RenderForTerminal(lines, state, RenderMode::kConverter);
}

void ConverterWritePrepared(const std::string& shown) {
  if (g_sink) {
    g_sink->append(shown);
    return;
  }
  // In the terminal's character set (UTF-8 unless the locale names
  // another).  Standard output gone (a closed pipe) leaves nothing to
  // report to.
  const std::string bytes = Utf8ToTerminal(shown);
  (void)std::fwrite(bytes.data(), 1, bytes.size(), stdout);
}

void ConverterFlush() {
  if (!g_sink) std::fflush(stdout);
}

void ConverterCaptureConsole(std::string* sink) {
  ConverterFlush();
  g_sink = sink;
  g_render_state = RenderState();
}
