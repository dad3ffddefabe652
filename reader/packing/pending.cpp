// TEMPORARY: entry points of this subsystem not written yet, so the program
// links while it is being built.  Each is deleted here when it is written.
#include "reader/packing/fido_packet.h"
#include "reader/packing/qwk_reply.h"
#include "reader/packing/reply_list.h"

void ShowReplyList() {}
void PackFidoReplies() {}
std::string OriginSuffix(uint16_t, uint16_t, uint16_t) { return ""; }
void PackQwkReplies() {}
