// The converter's program-wide tables, and their reset at the start of a run.
#include "converter/converter_state.h"

ConverterSettings g_converter_settings;
ConverterFiles g_converter_files;
QwkBoard g_board;

void ResetConverterState() {
  g_converter_settings = ConverterSettings{};
  g_converter_files = ConverterFiles{};
  g_board = QwkBoard{};
}
