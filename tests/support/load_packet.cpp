/*
 * Fills the reader's global tables from a packet, handing the access image found first to the area
 * table built later.
 */
#include "tests/support/load_packet.h"

#include "reader/area_table.h"
#include "reader/batch_file.h"
#include "reader/packet_loading.h"
#include "reader/reader_state.h"

void LoadPacketTables() {
  const std::string access_image = LocatePacket();
  LoadUserRecord();
  LoadOrigin();
  if (g_origin_line.empty()) g_origin_line = g_settings.origin;
  BuildAreaTable(access_image);
  LoadMailIndex();
  OpenBatchFile();
}
