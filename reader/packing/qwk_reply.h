// "(P)ack the responses" for a packet converted from QWK.
#pragma once

void PackQwkReplies();
