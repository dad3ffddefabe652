// The QWK control file (CONTROL.DAT) and the KOB area list made from its
// conference list.
#pragma once

#include <cstdint>
#include <string>

// Run-time error number of a control-file line that holds no valid number.
constexpr int kInvalidNumericFormat = 106;

// Reads QWKIN + "CONTROL.DAT" into g_board and shows the board's details;
// with QWKTIDY, then deletes every old packet in the DRIVE directory.
void ReadControlFile();
// Writes DRIVE + "AREASQ.KOB": one entry per area number 0 to H.
void WriteAreaList();
// The area list's bytes for the conference table.
std::string AreaListBytes();

// A line that begins (after blanks) with a decimal number fitting 16 bits
// signed, ended by a blank, a tab or the end of the line; the rest of the
// line is passed over.
bool ParseControlNumber(const std::string& line, int16_t& value);
