// TEMPORARY: entry points of this subsystem not written yet, so the program
// links while it is being built.  Each is deleted here when it is written.
#include "reader/composing/forward.h"
#include "reader/composing/message_entry.h"
#include "reader/composing/prepared_import.h"
#include "reader/composing/reply_file.h"
#include "reader/composing/reply_quote.h"

ReplyRecord g_reply;
std::string EncodeReplyRecord(const ReplyRecord&) { return std::string(192, '\0'); }
ReplyRecord DecodeReplyRecord(const std::string&) { return ReplyRecord(); }
std::string ReplyFileName() { return ""; }
void OpenReplyFile() {}
uint16_t ReplyCount() { return 0; }
void ReadReply(uint16_t) {}
void AppendReply() {}
void RemoveReply(uint16_t) {}
std::string NewReplyTextName() { return ""; }
void CloseReplyFile() {}
void SuspendReplyFile() {}
void ResumeReplyFile() {}
void ShutReplyFile() {}
bool ReplyFileIsOpen() { return false; }
void ImportPreparedMessage() {}
bool ReadTextLine(DosFile&, std::string&) { return false; }
int16_t FindArea(const std::string&) { return -1; }
bool ParseFidoAddress(const std::string&, uint16_t, FidoAddress&) { return false; }
std::string MakeMessageSerial() { return ""; }
void EnterMessage(int16_t) {}
void EnterNetmail() {}
void ReplyToMessage(const MailIndexEntry&) {}
void ForwardMessage(const MailIndexEntry&, int16_t) {}
