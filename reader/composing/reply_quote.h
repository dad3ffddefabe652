// Replying to a message: the quote of its text, the quote header and the
// reply's subject, then the editor and the import.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/kob_format.h"
#include "reader/composing/composing_context.h"

void ReplyToMessage(const ComposingContext& run, const MailIndexEntry& entry);

// The quote header line of an area reply: 02h, then the INTRO template with
// its $ codes filled in ($t To, $f From, $d date, $s subject, $1 and $2 the
// From name's first and last word, $/ a new header line, $$ a dollar sign);
// at most 255 characters.
std::string ExpandQuoteHeader(const std::string& intro, const std::string& to,
                              const std::string& from, const std::string& date,
                              const std::string& subject);

// A reply's subject: "Re: " and the answered subject, unless that already
// begins with "Re:" in any case; 72 characters at most.
std::string ReplySubject(const std::string& answered);

// Quote initials: the From name's first character and the first character
// after its first blank, or its first two characters.
std::string QuoteInitials(const std::string& from);

// How quoted lines are laid out: the width at which they are split, and
// whether they keep the blanks they begin with (NOSTRIP).
struct QuoteLayout {
  size_t width = 80;
  bool keep_leading_blanks = false;
};
// The width is 80, 64 in QWK mode, or a smaller MAXQUOTE.
QuoteLayout QuoteLayoutFor(const ComposingContext& run);

// The lines a body line becomes in the quote: none (dropped), one, or two
// (a long line split).  `everything` is the G answer: kludges and tear lines
// stay, defused.
std::vector<std::string> QuoteLine(const std::string& body_line, const std::string& initials,
                                   bool everything, const QuoteLayout& layout);
