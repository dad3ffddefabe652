// "(P)ack the responses" for a FidoNet packet.
#pragma once

void PackFidoReplies();
