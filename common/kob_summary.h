// The summary (SUMMARY?.KOB): one line a message, for choosing one to read.
#pragma once

#include <cstdint>
#include <string>

#include "common/kob_fields.h"

extern const char kSummaryHeading[];  // "Messages that you selected to read"
// "    7 Chat       From: John Smith             Subj: Hello..." with CR LF.
std::string FormatSummaryLine(uint16_t number, const std::string& area_name,
                              const std::string& from, const std::string& subject);
// The same line appended to `out`.
void AppendSummaryLine(std::string& out, uint16_t number, const std::string& area_name,
                       const std::string& from, const std::string& subject);

// The message number of a line of that form (without its CR LF); false
// for a line of another form.
bool SummaryLineNumber(const std::string& line, uint16_t& number);
// The line again with `area` in an area column `width` wide.
std::string SummaryLineWithArea(const std::string& line, const std::string& area, size_t width);
