// The settings file DEFAULTS.VMB as the reader reads it.
#pragma once

#include "reader/reader_state.h"

void SetDefaultSettings(ReaderSettings& settings);
// One reading pass; ORIGIN lines are matched against `board_net`/`board_node`
// (0 and 0 before the user file is read).  Nothing happens without a file.
void ReadSettingsFile(ReaderSettings& settings, uint16_t board_net, uint16_t board_node);
