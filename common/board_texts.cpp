// Which names are the board's text files, and their list file.
#include "common/board_texts.h"
#include "common/name_case.h"

#include <cstring>

namespace {

// One name rule guards the list file as it is read: DecodeBoardTextList keeps an entry only if
// IsBoardTextName accepts it, and IsBulletinName builds on the same test. EncodeBoardTextList
// checks nothing, so a refused or repeated name is written but does not come back from decoding.
// Names are compared in upper case and kept as spelled.
constexpr size_t kBaseMost = 8, kExtensionMost = 3;
const char kNameSigns[] = "-_!#%&'()@^{}~";

// Extensions of the programs' own files and of the QWK packet's.
const char* const kRefusedExtensions[] = {"KOB", "VMB", "DAT", "NDX", "QWK", "REP", "MSG", "PKT", "EXT", "ID"};

bool NameCharacter(char c) {
  // strchr also matches the string's closing zero, so without the test before it a zero byte would
  // count as a name character.
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
         (c != '\0' && std::strchr(kNameSigns, c) != nullptr);
}

bool KnownKind(char letter) {
  return letter == 'W' || letter == 'N' || letter == 'G' || letter == 'B' || letter == 'F';
}

}  // namespace

bool IsBoardTextName(const std::string& name) {
  // The first dot splits the name: A.B.C has the extension B.C, which passes the length test but
  // fails the character test on its dot.
  const size_t dot = name.find('.');
  const std::string base = name.substr(0, dot);
  const std::string extension = dot == std::string::npos ? "" : name.substr(dot + 1);
  if (base.empty() || base.size() > kBaseMost || extension.size() > kExtensionMost) return false;
  if (dot != std::string::npos && extension.empty()) return false;
  for (char c : base + extension)
    if (!NameCharacter(c)) return false;
  const std::string upper = UpperCaseLetters(name);
  // Must come before the loop below, because DAT is among the refused extensions.
  if (upper == kNewFilesName) return true;
  const std::string upper_extension = UpperCaseLetters(extension);
  for (const char* refused : kRefusedExtensions)
    if (upper_extension == refused) return false;
  return true;
}

bool IsBulletinName(const std::string& name) {
  return IsBoardTextName(name) && UpperCaseLetters(name).compare(0, 4, "BLT-") == 0;
}

std::string EncodeBoardTextList(const std::vector<BoardText>& texts) {
  std::string bytes;
  for (const BoardText& text : texts) bytes += std::string(1, static_cast<char>(text.kind)) + " " + text.name + "\r\n";
  return bytes;
}

std::vector<BoardText> DecodeBoardTextList(const std::string& bytes) {
  std::vector<BoardText> texts;
  size_t at = 0;
  while (at < bytes.size()) {
    size_t end = bytes.find('\n', at);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(at, end - at);
    // After a last line with no LF this is one past the size, which ends the loop.
    at = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() < 3 || !KnownKind(line[0]) || line[1] != ' ') continue;
    BoardText text{static_cast<BoardTextKind>(line[0]), line.substr(2)};
    if (!IsBoardTextName(text.name)) continue;
    bool listed = false;
    // The first listing wins with its kind and spelling: after "B BLT-1.TXT", the line "N
    // blt-1.txt" is dropped.
    for (const BoardText& earlier : texts) listed |= UpperCaseLetters(earlier.name) == UpperCaseLetters(text.name);
    if (!listed) texts.push_back(text);
  }
  return texts;
}

const char* BoardTextTitle(BoardTextKind kind) {
  switch (kind) {
    case BoardTextKind::kWelcome: return "Welcome screen";
    case BoardTextKind::kNews: return "News";
    case BoardTextKind::kGoodbye: return "Goodbye screen";
    case BoardTextKind::kBulletin: return "Bulletin";
    case BoardTextKind::kNewFiles: return "New files";
  }
  return "";
}
