// The user file of a converted packet.
#pragma once

#include <string>

// The 128-byte record: the user name in capitals, "cQWK", the BBS
// identifier in bytes 35..42 (zero-padded) and 120..127 (blank-padded),
// 1Ah elsewhere, and the sum the reader checks.
std::string QwkUserRecord();
// Writes DRIVE + "USERQ.KOB".
void WriteUserFile();
