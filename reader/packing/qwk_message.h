// One reply in a QWK reply message file: its header block and its text
// blocks.  Format code only.
#pragma once

#include <string>

#include "reader/composing/reply_file.h"
#include "reader/composing/reply_text.h"
#include "reader/packing/output_file.h"
#include "reader/packing/packing_context.h"
#include "reader/packing/qwk_blocks.h"

// Block 0: the BBS identifier, the rest blank.
std::string QwkFirstBlock(const std::string& bbs_id);
void WriteQwkFirstBlock(OutputFile& out, QwkBlock& block, const std::string& bbs_id);
// Header block, text lines, trailer; then the header's block count is
// filled in.  `from` is the sender as it goes into the header.
void WriteQwkReply(OutputFile& out, QwkBlock& block, const PackingContext& run,
                   const ReplyRecord& reply, ReplyText& text, const std::string& from);
// A text line that could pass for a tear line ("---", "=-=") gets "+" as
// its second character.
std::string DefuseQwkLine(const std::string& line);
