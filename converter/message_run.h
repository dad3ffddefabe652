// A run of whole QWK messages converted in memory: the batch text, mail
// index records, summary lines and console lines they give.  A run touches
// no file and no table that changes, so several runs are converted side by
// side and then written in their order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "converter/conference_table.h"
#include "converter/extended_headers.h"
#include "converter/full_fields.h"
#include "converter/thread_links.h"

// One message of a run: where its header block lies in MESSAGES.DAT and its
// header's block count (header block included).
struct MessageSpan {
  size_t header = 0;
  uint32_t block_count = 0;
};

// Bytes held in a buffer whose room is used again.
struct HeldBytes {
  std::unique_ptr<char[]> data;
  size_t capacity = 0;
  size_t size = 0;
};

struct MessageRun {
  // What the run is given: the bytes of MESSAGES.DAT from `input_start` on
  // and the messages it converts, each whole in them, except that the last
  // one is `unfinished` when the file ends inside its body or its length
  // field is faulty: of that one only its header is converted.
  const char* bytes = nullptr;
  size_t input_start = 0;  // where in the file the run's bytes lie
  size_t input_size = 0;
  HeldBytes held;  // the bytes themselves, where they are not mapped
  std::vector<MessageSpan> messages;
  bool unfinished = false;
  uint16_t first_number = 1;
  size_t first_position = 0;  // of its first message in the packet, from 0
  // What the conversion makes; each text keeps its room from one run to
  // the next.  The index records' offsets count from the start of `batch`.
  std::string batch;
  std::string index;
  std::string summary;  // CR LF lines
  std::string console;  // the same lines ending in LF, in their console form
  // The messages of the run that have full fields, by their position in
  // the packet (from 0).
  std::vector<std::pair<size_t, FullFields>> full_fields;
};

// What every run reads and none changes.
struct PacketTables {
  ConferenceIndex conferences;
  std::vector<ThreadLinks> threads;    // of every message of the packet, by position
  ExtendedHeaders headers;             // HEADERS.DAT's UTF-8 messages and long fields
  // Console lines only for the messages from this position on (from 0):
  // the earlier ones are shown already when a packet is made again.
  size_t console_from = 0;
};

void ConvertMessageRun(const PacketTables& tables, MessageRun& run);
