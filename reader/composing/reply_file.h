// The reply store: the reply file of 192-byte records (reply_record.h).
#pragma once

#include <cstdint>
#include <string>

#include "reader/composing/reply_record.h"

std::string ReplyFileName();  // "M00" + Z + NN + nn + ".VMB"
void OpenReplyFile();
uint16_t ReplyCount();
// Record k (1 to ReplyCount()).
ReplyRecord ReadReply(uint16_t k);
void AppendReply(const ReplyRecord& record);
void RemoveReply(uint16_t k);
// Puts `record` in place k (1 to ReplyCount() + 1), the later ones moving
// up by one, in one replacement of the store.
void InsertReply(uint16_t k, const ReplyRecord& record);
// The stem of the first free reply text name; "" when all 255 are taken.
std::string NewReplyTextName();
void CloseReplyFile();
// Around a child program (RunCommand): failures are ignored.
void SuspendReplyFile();
void ResumeReplyFile();
// Closes the file without deleting it (save-and-leave, packing).
void ShutReplyFile();
bool ReplyFileIsOpen();
