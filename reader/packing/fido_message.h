// One packed message of a FidoNet packet: its fixed fields, its header
// strings and its text with the control lines the board expects from one of
// its points.  Format code only: nothing here writes to the screen.
#pragma once

#include <cstdint>
#include <string>

#include "common/fido_address.h"
#include "reader/composing/reply_file.h"
#include "reader/composing/reply_text.h"
#include "reader/packing/output_file.h"
#include "reader/packing/packing_context.h"

// What packing one reply needs besides the record and its text.
struct FidoReplyContext {
  FidoAddress sending;       // zone, net, node the reply's area leaves from
  uint8_t access = 0;        // access byte of the reply's area
  std::string origin_suffix; // OriginSuffix of the sending address
};

bool IsNetmailReply(const ReplyRecord& reply);
// True when the reply goes out under the user's alias: it has the alias
// mark and the packet's user has an alias.
bool SentUnderAlias(const UserRecord& user, const ReplyRecord& reply);
// The from name: the alias when SentUnderAlias, else the user's name.
std::string FidoFromName(const UserRecord& user, const ReplyRecord& reply);

// The message: type, addresses, attribute, cost, the four strings, the text
// and its closing zero byte.
void WriteFidoMessage(OutputFile& out, const PackingContext& run, const ReplyRecord& reply,
                      ReplyText& text, const FidoReplyContext& context);

// A line of an area message that could pass for a tear or origin line,
// changed so it cannot ("---" -> "-+-", " * Origin:" -> " ! Origin:").
std::string DefuseEchoLine(const std::string& line);
// The TZUTC kludge's value for a reply stored at `stored_date` (the
// 19-character FidoNet form).
std::string TzutcText(const std::string& stored_date);
