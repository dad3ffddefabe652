// The converter's lines to standard output, or to a test's capture.
#include "converter/converter_console.h"

#include <cstdio>

#include "platform/console_render.h"
#include "platform/locale_charset.h"

namespace {

std::string* g_sink = nullptr;
bool g_sink_rendered = false;

}  // namespace

void ConverterConsoleLine(std::string& lines, const char* text, size_t length) {
  if (g_sink && !g_sink_rendered) {
    lines.append(text, length);
  } else {
    // Each line alone: an escape sequence cut at its end is shown as marks.
    RenderState state;
    lines += RenderForTerminal(std::string(text, length), state, RenderMode::kConverter);
    lines += RenderUnfinishedSequence(state);
  }
  lines += '\n';
}

void ConverterWriteLine(const std::string& text) {
  std::string line;
  ConverterConsoleLine(line, text.data(), text.size());
  ConverterWritePrepared(line);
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

void ConverterCaptureConsole(std::string* sink, bool rendered) {
  ConverterFlush();
  g_sink = sink;
  g_sink_rendered = rendered;
}
