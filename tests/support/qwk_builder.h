// A small QWK packet stated in code: the control file and the message file
// as a board writes them.
//
//   WriteFile("CONTROL.DAT", ControlDat(QwkBoardLines{}, {{"0", "Main"}, {"2", "Chat"}}));
//   QwkMessage m;
//   m.to = "JOHN SMITH"; m.conference = 2; m.text = "Hello\xe3";
//   WriteFile("MESSAGES.DAT", MessagesDat({m}));
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/qwk_format.h"

// Lines 1 to 10 of a control file (line 11, the conference count, and the
// conference list are added by ControlDat).
struct QwkBoardLines {
  std::string name = "Test Board";
  std::string location = "Springfield";
  std::string phone = "555-1234";
  std::string sysop = "Jane Sysop";
  std::string id_line = "0,MYBBS";
  std::string date = "06-15-1993,21:04:00";
  std::string user = "JOHN SMITH";
};

struct QwkConference {
  std::string number;  // as written on its line
  std::string name;
};

// The control file with CR LF line ends: the board lines, three unused
// lines, N (the count minus one) and the conference list.
inline std::string ControlDat(const QwkBoardLines& board, const std::vector<QwkConference>& conferences,
                              const std::string& line_end = "\r\n") {
  std::vector<std::string> lines = {board.name, board.location, board.phone, board.sysop,
                                    board.id_line, board.date, board.user, "", "0", "0",
                                    std::to_string(static_cast<int>(conferences.size()) - 1)};
  for (const QwkConference& c : conferences) {
    lines.push_back(c.number);
    lines.push_back(c.name);
  }
  std::string text;
  for (const std::string& line : lines) text += line + line_end;
  return text;
}

// One message of MESSAGES.DAT.  `text` is the body as the board stores it
// (E3h line ends); it is padded with `pad` to whole blocks.  `blocks`, when
// not empty, is written into the block-count field in place of the real
// count.
struct QwkMessage {
  char status = ' ';
  std::string date = "06-15-93";
  std::string time = "21:04";
  std::string to = "JOHN SMITH";
  std::string from = "JANE DOE";
  std::string subject = "Hello";
  uint16_t conference = 0;
  std::string number = "1";     // the board's message number, offset 1
  std::string reference = "0";  // the number of the message it answers, offset 108
  std::string text;
  char pad = ' ';
  std::string blocks;
};

inline std::string Field(const std::string& text, size_t width, char fill = ' ') {
  std::string field = text.substr(0, width);
  field.resize(width, fill);
  return field;
}

inline std::string QwkMessageBlocks(const QwkMessage& m) {
  const size_t text_blocks = (m.text.size() + kQwkBlockSize - 1) / kQwkBlockSize;
  QwkHeaderFields fields;
  fields.status = m.status;
  fields.number = m.number;
  fields.date = m.date;
  fields.time = m.time;
  fields.to = m.to;
  fields.from = m.from;
  fields.subject = m.subject;
  fields.reference = m.reference;
  fields.block_count = m.blocks.empty() ? std::to_string(text_blocks + 1) : m.blocks;
  fields.conference = m.conference;
  std::string body = m.text;
  body.resize(text_blocks * kQwkBlockSize, m.pad);
  return EncodeQwkHeader(fields) + body;
}

// The packet's header block and every message.
inline std::string MessagesDat(const std::vector<QwkMessage>& messages) {
  std::string file = Field("Produced by a test", 128);
  for (const QwkMessage& m : messages) file += QwkMessageBlocks(m);
  return file;
}
