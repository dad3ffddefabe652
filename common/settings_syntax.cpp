// A settings file read into its lines, and the number at the start of a value.
#include "common/settings_syntax.h"

#include <algorithm>

#include "platform/dos_file.h"

// Loads a whole text file, splits it into lines, and supplies the cursor and number parsing with
// which a keyword pass reads them. The split works on the complete bytes, so a CR LF that falls
// across two reads is still recognised.
std::vector<std::string> SplitTextLines(const std::string& bytes) {
  std::vector<std::string> lines;
  const size_t end = std::min(bytes.find('\x1a'), bytes.size());
  size_t start = 0;
  while (start < end) {
    size_t lf = bytes.find('\n', start);
    if (lf == std::string::npos || lf > end) lf = end;
    size_t stop = lf;
    // Only a CR before a real LF goes: "ab\r\n" gives "ab", while a CR just before the 1Ah or the
    // physical end stays.
    if (lf < end && stop > start && bytes[stop - 1] == '\r') --stop;
    lines.push_back(bytes.substr(start, stop - start));
    start = lf + 1;
  }
  return lines;
}

int ReadTextFileLines(const std::string& path, std::vector<std::string>& lines) {
  DosFile file;
  int error = DosOpenRead(path, file);
  if (error != 0) return error;
  std::string bytes;
  char buffer[4096];
  for (;;) {
    size_t got = MustRead(file, buffer, sizeof buffer);
    if (got == 0) break;
    bytes.append(buffer, got);
  }
  MustClose(file);
  lines = SplitTextLines(bytes);
  return 0;
}

std::string SettingsCursor::NextLine(size_t keep) {
  if (AtEnd()) return "";
  // Moves on by a whole line even when `keep` cuts it, so the cut part never appears as a line of
  // its own.
  const std::string& line = (*lines)[next++];
  return line.substr(0, keep);
}

bool LeadingNumber(const std::string& line, uint32_t& value) {
  size_t i = 0;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  if (i >= line.size() || line[i] < '0' || line[i] > '9') return false;
  uint64_t total = 0;
  for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i) {
    total = total * 10 + static_cast<uint64_t>(line[i] - '0');
    // Holding the total at each digit keeps it far below the 64-bit limit, however many digits
    // follow.
    if (total > UINT32_MAX) total = UINT32_MAX;
  }
  value = static_cast<uint32_t>(total);
  return true;
}
