// Every table of the reader's core back to its start-of-run value.
#include "reader/reader_reset.h"

#include "platform/dos_file.h"
#include "platform/table_heap.h"
#include "reader/console.h"
#include "reader/read_marks.h"
#include "reader/reader_state.h"

// Closes the batch file while g_batch still holds its handle, then gives each table a fresh
// default value. Mark changes not yet saved are dropped, so any save must come before.
void ResetReaderState() {
  if (g_batch.file.IsOpen()) DosClose(g_batch.file);
  g_settings = ReaderSettings();
  g_state = ReadingState();
  g_user = UserRecord();
  g_areas.clear();
  g_akas.clear();
  g_index = MailIndex();
  g_batch = BatchBlockCache();
  g_files = PacketFileNames();
  g_origin_line.clear();
  g_netmail_present = false;
  ForgetPacketColours();
  g_marks = ReadMarks();
  TableHeapReset();
}
