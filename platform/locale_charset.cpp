// Asking the locale once whether it is UTF-8; tests can set the answer.
#include "platform/locale_charset.h"

#include <langinfo.h>
#include <locale.h>
#include <strings.h>

namespace {

int g_answer = -1;  // -1: not asked yet

bool AskEnvironment() {
  locale_t named = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
  if (named == static_cast<locale_t>(0)) return false;
  const char* codeset = nl_langinfo_l(CODESET, named);
  const bool utf8 = codeset && (strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "utf8") == 0);
  freelocale(named);
  return utf8;
}

}  // namespace

bool LocaleIsUtf8() {
  if (g_answer < 0) g_answer = AskEnvironment() ? 1 : 0;
  return g_answer == 1;
}

void SetLocaleIsUtf8ForTests(int answer) { g_answer = answer; }
