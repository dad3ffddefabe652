// The board's text files that a packet carries beside its messages: the
// welcome, news and goodbye screens CONTROL.DAT names, the bulletins
// BLT-*.* and the new-files list NEWFILES.DAT, and the list of them the
// converter writes into the packet (BULLETQ.KOB), which the reader offers.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// What a file is to the board.  The letters are those of the list file.
enum class BoardTextKind : char {
  kWelcome = 'W',
  kNews = 'N',
  kGoodbye = 'G',
  kBulletin = 'B',
  kNewFiles = 'F',
};

struct BoardText {
  BoardTextKind kind = BoardTextKind::kBulletin;
  std::string name;  // as the board named it, no folder
  bool operator==(const BoardText& other) const { return kind == other.kind && name == other.name; }
};

constexpr const char* kBoardTextListName = "BULLETQ.KOB";
constexpr const char* kNewFilesName = "NEWFILES.DAT";
// The largest text file copied or shown: HISPAMSX's new-files list is
// 758 KB.
constexpr size_t kBoardTextMost = size_t{8} << 20;

// A name that may be copied into the packet and opened there: a plain DOS
// name (1 to 8 characters, optionally a dot and 1 to 3 more) of letters,
// digits and - _ ! # % & ' ( ) @ ^ { } ~, that is no file of the
// programs' own (.KOB, .VMB, ...) nor of the QWK packet (.DAT but
// NEWFILES.DAT, .NDX, DOOR.ID, ...).  Case does not count.
bool IsBoardTextName(const std::string& name);
// BLT-*.* in any case.
bool IsBulletinName(const std::string& name);

// The list file: one line per file, its kind letter, a blank, its name,
// CR LF.
std::string EncodeBoardTextList(const std::vector<BoardText>& texts);
// The files of a list file; a line that is not one (another letter, a
// name IsBoardTextName refuses) is passed over, and so is a name listed
// twice.
std::vector<BoardText> DecodeBoardTextList(const std::string& bytes);

// How the reader names the kind: "Welcome screen", "Bulletin", ...
const char* BoardTextTitle(BoardTextKind kind);
