// Replying to a message: the quote of its text, the quote header and the
// reply's subject, then the editor and the import.
#pragma once

#include <cstdint>
#include <string>
#include <vector>
#include "common/kob_format.h"
void ReplyToMessage(const MailIndexEntry& entry);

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

// The width at which quoted lines are split: 80, 64 in QWK mode, or a
// smaller MAXQUOTE.
size_t QuoteWidth();

// The lines a body line becomes in the quote: none (dropped), one, or two
// (a long line split).  `everything` is the G answer: kludges and tear lines
// stay, defused.
std::vector<std::string> QuoteLine(const std::string& body_line, const std::string& initials,
                                   bool everything, size_t width);
