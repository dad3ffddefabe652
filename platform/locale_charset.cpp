// Deciding the terminal's character set from the locale, and converting
// to and from it with iconv.
#include "platform/locale_charset.h"

#include <errno.h>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <stdlib.h>
#include <strings.h>

#include "platform/utf8_cp437.h"

namespace {

bool g_decided = false;
std::string g_codeset;

// The locale's name as the environment gives it ("" when none is set).
std::string NamedLocale() {
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = getenv(variable);
    if (value && *value) return value;
  }
  return "";
}

bool IsUtf8Name(const char* name) {
  return strcasecmp(name, "UTF-8") == 0 || strcasecmp(name, "utf8") == 0;
}

std::string DecideCodeset() {
  const std::string name = NamedLocale();
  if (name.empty() || name == "C" || name == "POSIX") return "UTF-8";
  locale_t named = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
  if (named == static_cast<locale_t>(0)) return "UTF-8";  // not installed
  const char* codeset = nl_langinfo_l(CODESET, named);
  std::string result = codeset && *codeset && !IsUtf8Name(codeset) ? codeset : "UTF-8";
  freelocale(named);
  return result;
}

// Converts with iconv, a "?" for each character that cannot be converted
// (`from_utf8`: the input is UTF-8, so a bad character is skipped whole).
std::string Convert(const std::string& text, const char* to, const char* from, bool from_utf8) {
  iconv_t converter = iconv_open(to, from);
  if (converter == reinterpret_cast<iconv_t>(-1)) return text;
  std::string out;
  char buffer[1024];
  char* in = const_cast<char*>(text.data());
  size_t in_left = text.size();
  while (in_left > 0) {
    char* at = buffer;
    size_t out_left = sizeof buffer;
    const size_t done = iconv(converter, &in, &in_left, &at, &out_left);
    out.append(buffer, static_cast<size_t>(at - buffer));
    if (done != static_cast<size_t>(-1) || errno == E2BIG) continue;
    out += '?';  // EILSEQ or EINVAL: a character the other side lacks
    size_t skip = 1;
    uint32_t code_point = 0;
    if (from_utf8) {
      const size_t length = DecodeUtf8(std::string(in, in_left < 4 ? in_left : 4), 0, code_point);
      if (length > 0) skip = length;
    }
    in += skip;
    in_left -= skip < in_left ? skip : in_left;
  }
  iconv_close(converter);
  return out;
}

}  // namespace

const std::string& TerminalCodeset() {
  if (!g_decided) {
    g_codeset = DecideCodeset();
    g_decided = true;
  }
  return g_codeset;
}

bool TerminalIsUtf8() { return IsUtf8Name(TerminalCodeset().c_str()); }

void SetTerminalCodesetForTests(const std::string& codeset) {
  g_codeset = codeset;
  g_decided = !codeset.empty();
}

std::string Utf8ToTerminal(const std::string& utf8) {
  if (TerminalIsUtf8()) return utf8;
  return Convert(utf8, TerminalCodeset().c_str(), "UTF-8", true);
}

std::string TerminalToUtf8(const std::string& bytes) {
  if (TerminalIsUtf8()) return bytes;
  return Convert(bytes, "UTF-8", TerminalCodeset().c_str(), false);
}
