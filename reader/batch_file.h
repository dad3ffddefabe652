// The message batch file (BAT?MAIL.KOB), read through one 32 KB window.
#pragma once

#include <cstdint>

#include "reader/reader_state.h"

void OpenBatchFile();
void LoadBatchBlock(int64_t block);
// True and the byte at `offset` of the batch file; false beyond its end.
bool BatchByte(uint64_t offset, unsigned char& byte);
