// What a packing whose packer failed left behind: its packed file (the QWK
// message file or a FidoNet packet), the only copy of its replies once the
// reply store was cleared.  The next packing takes that file's messages
// into its own packed file, so one upload holds every reply; a file in the
// way that holds no messages to take is kept under a name of its own, and
// never overwritten.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "reader/packing/output_file.h"

// A packed file left by an earlier packing, and where its messages lie.
struct EarlierPacked {
  std::string path;
  uint64_t begin = 0, end = 0;
};

// The QWK message file at `path` when its messages can be taken: whole
// blocks behind block 0 `first_block`, each message's block count within
// the file.  Any other file of that name is kept aside (".M01", ...) with
// a line saying so; when that fails the packing ends, the replies still
// stored.
std::vector<EarlierPacked> EarlierMessageFile(const std::string& path,
                                              const std::string& first_block);

// The FidoNet packets in `folder` (a directory prefix) that this point
// made: `header` but for its date, then whole packed messages and the
// closing zero word; in name order.
std::vector<EarlierPacked> EarlierFidoPackets(const std::string& folder,
                                              const std::string& header);

// Copies each file's messages into `out`, each after a line saying so; a
// read failure becomes the output's error.
void CopyEarlierMessages(OutputFile& out, const std::vector<EarlierPacked>& earlier);

// Once the new packed file is in place at `packed_path`: deletes the
// earlier ones it did not replace.
void DeleteEarlierPacked(const std::vector<EarlierPacked>& earlier, const std::string& packed_path);

// Exposed for tests: where the messages of a QWK message file or a FidoNet
// packet lie in `bytes`; false when the bytes are not such a file.
bool QwkMessagesSpan(std::string_view bytes, const std::string& first_block, EarlierPacked& span);
bool FidoMessagesSpan(std::string_view bytes, const std::string& header, EarlierPacked& span);
