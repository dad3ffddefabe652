// The packing context of this run, taken from the settings and the packet.
#include "reader/packing/packing_context.h"

PackingContext CurrentPackingContext() {
  PackingContext run;
  run.user = g_user;
  run.soft_cr = g_settings.soft_cr;
  run.use_pid = g_settings.use_pid;
  run.use_tag = g_settings.use_tag;
  run.qwk_tear = g_settings.qwk_tear;
  run.qwk_caps = g_settings.qwk_caps;
  run.eight_bit = g_settings.eight_bit;
  run.visible = g_settings.visible;
  for (int k = 0; k < 10; ++k) run.sign[k] = g_settings.sign[k];
  run.own_origin = g_settings.origin;
  run.origin_line = g_origin_line;
  return run;
}
