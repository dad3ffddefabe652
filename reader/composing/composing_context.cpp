// The composing context of this run, taken from the settings and the packet.
#include "reader/composing/composing_context.h"

ComposingContext CurrentComposingContext() {
  ComposingContext run;
  run.user = g_user;
  run.netmail_present = g_netmail_present;
  run.eight_bit = g_settings.eight_bit;
  run.kludges = g_settings.kludges;
  run.no_strip = g_settings.no_strip;
  run.max_quote = g_settings.max_quote;
  run.intro = g_settings.intro;
  for (int k = 0; k < 10; ++k) run.sign[k] = g_settings.sign[k];
  run.drive = g_settings.drive;
  run.fast_drive = g_settings.fast_drive;
  run.editor = g_settings.editor;
  return run;
}
