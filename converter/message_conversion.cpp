// The conversion of MESSAGES.DAT: walking it into runs, converting them on
// threads, writing them in order.
#include "converter/message_conversion.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "common/kob_format.h"
#include "common/text_helpers.h"
#include "converter/conference_table.h"
#include "converter/converter_console.h"
#include "converter/converter_exit.h"
#include "converter/converter_state.h"
#include "converter/extended_headers.h"
#include "converter/message_run.h"
#include "converter/message_walk.h"
#include "converter/packet_writers.h"
#include "converter/qwk_files.h"
#include "converter/qwk_header.h"
#include "converter/qwk_input.h"
#include "converter/qwk_limits.h"
#include "converter/thread_links.h"
#include "platform/dos_file.h"
#include "platform/file_map.h"
#include "platform/run_time_error.h"

// MESSAGES.DAT is mapped into memory and cut into runs of whole messages,
// about a megabyte each.  A walker thread finds where the messages of each
// run begin and end, converter threads turn the runs into their texts side
// by side, and this thread writes the texts in the order of the runs.  Only
// this thread touches files, so file calls come in the same order on every
// machine, and the files are the same as from one message at a time.

namespace {

constexpr size_t kDefaultRunSize = 1024 * 1024;
constexpr size_t kSlots = 8;  // runs walked, converting or waiting to be written
constexpr unsigned kMostConverters = 6;

// A file of fewer runs is converted without threads, unless a number of
// threads was asked for: below about 10 MB, starting them (their stacks,
// heaps and first page faults) costs more than the work they share.
constexpr size_t kThreadedFromRuns = 10;

size_t g_run_size = kDefaultRunSize;
unsigned g_most_converters = kMostConverters;
bool g_converters_asked = false;
// The runs this thread converts alone are smaller: the room of their texts
// is taken once and used again for every run, so the fewer pages it takes
// the fewer page faults (the files are the same whatever the run size).
constexpr size_t kRunHereSize = 256 * 1024;
// Runs inflated from an archive hold their bytes in buffers of their own
// (a map's are its pages): half the usual size keeps the memory of the
// runs under way where the mapped file's is.
constexpr size_t kStreamRunSize = 512 * 1024;
size_t g_walk_run_size = kDefaultRunSize;  // what the walk is at now

// The batch file holds at most this many bytes, so that every offset in it
// fits the mail index's 32 bits.
constexpr uint64_t kDefaultBatchMost = 0xFFFFFFFF;
uint64_t g_batch_most = kDefaultBatchMost;

// MESSAGES.DAT, open and in memory; closed on every way out.
struct MessageInput {
  DosFile file;
  FileMap bytes;
  ~MessageInput() {
    if (file.IsOpen()) DosClose(file);
  }
};

// Where the walk through the file stands between two runs.
struct Walk {
  size_t at = kQwkBlockSize;  // past the packet's header block
  uint16_t number = 1;
  size_t listed = 0;  // messages listed so far
  bool ended = false;
  size_t most = kIndexMaxRecords;  // messages the packet may take
  bool most_taken = false;  // ended after `most` messages
  std::string fault;  // why it ended, "" at the file's end
};

// Lists the messages of the next run until they take `g_walk_run_size` bytes.
// The walk ends at the file's end (the bytes of a last block cut short are
// not read), at a fault, with the faulty message listed as unfinished, or
// when every message number is given.
void WalkRun(MessageBytes& input, Walk& walk, MessageRun& run) {
  run.messages.clear();
  run.unfinished = false;
  run.first_number = walk.number;
  run.first_position = walk.listed;
  const size_t start = walk.at;
  std::string field;
  MessageSpan span;
  while (walk.at - start < g_walk_run_size && SkipNonMessages(input, walk.at, field, walk.fault)) {
    if (walk.listed + run.messages.size() == walk.most) {
      // The packet has all it may take: the walk ends before this message.
      walk.most_taken = true;
      break;
    }
    const bool whole = TakeMessage(input, walk.at, span, field, walk.fault);
    run.messages.push_back(span);
    if (!whole) {
      run.unfinished = true;
      break;
    }
  }
  walk.ended =
      !walk.fault.empty() || walk.most_taken || Readable(input, walk.at, kQwkBlockSize) < kQwkBlockSize;
  run.input_start = start;
  run.input_size = walk.at - start;
  HandOverRun(input, walk.at, run);
  walk.listed += run.messages.size();
  walk.number = static_cast<uint16_t>(walk.number + run.messages.size());
}

// How many messages the walk would list from `at` to the file's end, a
// faulty one included (the walk stops there).
size_t MessagesFrom(MessageBytes& input, size_t at) {
  Walk rest;
  rest.at = at;
  MessageRun run;
  size_t count = 0;
  for (;;) {
    rest.listed = 0;
    rest.most_taken = false;
    WalkRun(input, rest, run);
    count += run.messages.size();
    if (rest.ended && !rest.most_taken) return count;
  }
}

// Where writing stopped because a run's text would take the batch file
// past its limit: how many messages of the packet fit (from its first),
// and how many have had their console lines shown.
struct BatchFull {
  bool full = false;
  size_t fitting = 0;
  size_t shown = 0;
};

// How many of the run's messages end within `room` bytes of its batch
// text: each begins where its index record says.
size_t MessagesThatFit(const MessageRun& run, uint64_t room) {
  const size_t count = run.index.size() / kIndexRecordSize;
  for (size_t k = 0; k < count; ++k) {
    const uint64_t end =
        k + 1 < count ? DecodeIndexRecord(run.index, (k + 1) * kIndexRecordSize).offset : run.batch.size();
    if (end > room) return k;
  }
  return count;
}

// The console lines first, as each message's line came before its text.
// A run that would take the batch file past its limit is not written:
// false, with `full` saying how many messages fit.
bool WriteRun(MessageRun& run, BatchFull& full) {
  const uint64_t room = g_batch_most - BatchOffset();
  if (run.batch.size() > room) {
    full.full = true;
    full.fitting = run.first_position + MessagesThatFit(run, room);
    full.shown = run.first_position;
    return false;
  }
  ConverterWritePrepared(run.console);
  MoveIndexOffsets(run.index, static_cast<uint32_t>(BatchOffset()));
  IndexAppend(run.index);
  SummaryWrite(run.summary);
  BatchWrite(run.batch);
  KeepFullFields(run.full_fields);
  return true;
}

// --- The threads -------------------------------------------------------------

enum class SlotState { kFree, kConverting, kConverted };

// What the walker, the converters and the writer share.  Everything after
// the condition variables is guarded by `lock`, except the walk, which is
// the walker's alone until it ends, and the runs: a run belongs to the
// walker while its slot is free, to a converter while it converts, and to
// the writer once converted.
//
// Each kind of waiter has a condition variable of its own, so that a change
// wakes only a thread it can let go on (a wake-up of a thread on another
// processor is dear): the walker waits for a free slot, the converters for
// a walked run, the writer for the run it writes next or the walk's end.
// Each is notified after the change is made under the lock and the lock is
// let go; `stopping` wakes them all.
struct Pipeline {
  MessageBytes* input = nullptr;
  const PacketTables* tables = nullptr;
  std::mutex lock;
  std::condition_variable slot_freed;  // the walker waits
  std::condition_variable run_walked;  // the converters wait
  std::condition_variable run_converted;  // the writer waits
  MessageRun runs[kSlots];
  SlotState state[kSlots] = {};
  std::exception_ptr failure[kSlots];  // what went wrong converting a run
  std::deque<size_t> to_convert;
  size_t walked = 0;  // runs handed out to convert
  bool walk_over = false;
  Walk walk;
  std::exception_ptr walk_failure;
  bool stopping = false;  // the writer gives up: every thread ends
  BatchFull full;  // the writer's alone
};

void WalkerThread(Pipeline& p) {
  try {
    for (size_t k = 0; !p.walk.ended; ++k) {
      const size_t slot = k % kSlots;
      {
        std::unique_lock<std::mutex> hold(p.lock);
        p.slot_freed.wait(hold, [&] { return p.stopping || p.state[slot] == SlotState::kFree; });
        if (p.stopping) return;
      }
      WalkRun(*p.input, p.walk, p.runs[slot]);
      {
        std::lock_guard<std::mutex> hold(p.lock);
        p.state[slot] = SlotState::kConverting;
        p.to_convert.push_back(slot);
        ++p.walked;
      }
      // One run for one converter.
      p.run_walked.notify_one();
    }
  } catch (...) {
    std::lock_guard<std::mutex> hold(p.lock);
    p.walk_failure = std::current_exception();
  }
  {
    std::lock_guard<std::mutex> hold(p.lock);
    p.walk_over = true;
  }
  p.run_converted.notify_one();
}

void ConverterThread(Pipeline& p) {
  for (;;) {
    size_t slot = 0;
    {
      std::unique_lock<std::mutex> hold(p.lock);
      p.run_walked.wait(hold, [&] { return p.stopping || !p.to_convert.empty(); });
      if (p.stopping) return;
      slot = p.to_convert.front();
      p.to_convert.pop_front();
    }
    std::exception_ptr failure;
    MessageRun& run = p.runs[slot];
    try {
      ConvertMessageRun(*p.tables, run);
    } catch (...) {
      failure = std::current_exception();
    }
    // Its bytes are done with, so the memory they take can go (a stream's
    // room is used again for a later run).
    if (p.input->map != nullptr) DosReleaseMapped(*p.input->map, run.input_start, run.input_size);
    {
      std::lock_guard<std::mutex> hold(p.lock);
      p.failure[slot] = failure;
      p.state[slot] = SlotState::kConverted;
    }
    p.run_converted.notify_one();
  }
}

// The threads of a pipeline, stopped and joined on every way out before
// the runs they work on go.
struct PipelineThreads {
  Pipeline& pipeline;
  std::vector<std::thread> threads;
  ~PipelineThreads() {
    {
      std::lock_guard<std::mutex> hold(pipeline.lock);
      pipeline.stopping = true;
    }
    pipeline.slot_freed.notify_all();
    pipeline.run_walked.notify_all();
    pipeline.run_converted.notify_all();
    for (std::thread& thread : threads) thread.join();
  }
};

// Writes the runs in their order as they are converted.
void WriteConvertedRuns(Pipeline& p) {
  for (size_t k = 0;; ++k) {
    const size_t slot = k % kSlots;
    std::exception_ptr failure;
    {
      std::unique_lock<std::mutex> hold(p.lock);
      p.run_converted.wait(hold, [&] {
        return (k < p.walked && p.state[slot] == SlotState::kConverted) || (p.walk_over && k == p.walked);
      });
      if (k == p.walked) {
        if (p.walk_failure) std::rethrow_exception(p.walk_failure);
        return;
      }
      failure = p.failure[slot];
    }
    if (failure) std::rethrow_exception(failure);
    if (!WriteRun(p.runs[slot], p.full)) return;
    {
      std::lock_guard<std::mutex> hold(p.lock);
      p.state[slot] = SlotState::kFree;
    }
    p.slot_freed.notify_one();
  }
}

// The same, one run after the other in this thread, where no thread can be
// started.
void ConvertRunsHere(Pipeline& p) {
  MessageRun& run = p.runs[0];
  while (!p.walk.ended) {
    WalkRun(*p.input, p.walk, run);
    ConvertMessageRun(*p.tables, run);
    if (!WriteRun(run, p.full)) return;
  }
}

// How many converter threads for a file of `size` bytes: none for a file
// of one run, nor for a small one unless they were asked for.
unsigned ConvertersFor(uint64_t size) {
  const uint64_t runs = size / g_run_size + 1;
  if (runs < 2 || (!g_converters_asked && runs < kThreadedFromRuns)) return 0;
  const unsigned cores = std::thread::hardware_concurrency();
  const uint64_t wanted = std::min<uint64_t>({g_most_converters, std::max(2u, cores) - 1, runs});
  return static_cast<unsigned>(wanted);
}

// Converts the messages that follow the packet's header block, at most
// `most`.  Returns where the walk ended: at the file's end, at a fault, or
// with `most` messages taken; `full` tells a stop at the batch file's limit.
Walk ConvertRuns(MessageBytes& input, uint64_t size, const PacketTables& tables, size_t most, BatchFull& full) {
  Pipeline pipeline;
  pipeline.input = &input;
  pipeline.tables = &tables;
  pipeline.walk.most = most;
  g_walk_run_size = input.stream != nullptr ? std::min(g_run_size, kStreamRunSize) : g_run_size;
  bool threaded = false;
  {
    PipelineThreads running{pipeline, {}};
    // The converters first: the walker starts only when one is there to
    // take its runs.  Where no thread can be started, this thread does it all.
    try {
      for (unsigned k = ConvertersFor(size); k > 0; --k) {
        running.threads.emplace_back(ConverterThread, std::ref(pipeline));
      }
    } catch (const std::system_error&) {
    }
    if (!running.threads.empty()) {
      try {
        running.threads.emplace_back(WalkerThread, std::ref(pipeline));
        threaded = true;
      } catch (const std::system_error&) {
      }
    }
    if (threaded) WriteConvertedRuns(pipeline);
  }
  if (!threaded) {
    g_walk_run_size = std::min(g_run_size, kRunHereSize);
    ConvertRunsHere(pipeline);
  }
  full = pipeline.full;
  return pipeline.walk;
}

// What a report calls MESSAGES.DAT: the file, or the archive it came from.
std::string MessagesName() {
  return QwkInputIsArchive() ? QwkArchivePath() : g_converter_files.messages;
}

// What HEADERS.DAT tells, from the archive or the QWKIN folder; nothing
// when there is no HEADERS.DAT or it cannot be read (it only adds to what
// MESSAGES.DAT says).
ExtendedHeaders BoardHeaders() {
  if (QwkInputIsArchive()) return QwkArchiveHeaders();
  std::string bytes;
  if (ReadQwkFile(g_converter_settings.qwk_in + "HEADERS.DAT", "HEADERS.DAT", kMostHeadersDatSize, bytes) != 0) {
    return {};
  }
  return ReadExtendedHeaders(bytes);
}


// MESSAGES.DAT from its start: the unpacked file mapped, an archive's held
// whole, or an archive's inflated as the walk goes (opened again for each
// reading).  `size` is what it holds, or what the archive says it holds.
struct MessageSource {
  MessageInput input;
  MemberStream stream;
  MessageBytes bytes;
  uint64_t size = 0;
  bool streamed = false;
};

void OpenMessageSource(MessageSource& source) {
  if (source.streamed) {
    source.bytes = MessageBytes{};
    OpenQwkArchiveMessages(source.stream, source.bytes, source.size);
    return;
  }
  if (source.bytes.map != nullptr) return;  // read once, kept for every reading
  if (const std::string* member = QwkArchiveMember("MESSAGES.DAT")) {
    // Read from the archive into memory already.
    source.input.bytes.data = member->data();
    source.input.bytes.size = member->size();
  } else if (QwkInputIsArchive()) {
    source.streamed = true;
    OpenQwkArchiveMessages(source.stream, source.bytes, source.size);
    return;
  } else {
    uint64_t size = 0;
    if (OpenQwkFile(g_converter_files.messages, "MESSAGES.DAT", kMostMessagesDatSize, source.input.file, size) != 0) {
      StopConverter("Can't open MESSAGES.DAT");
    }
    const int error = DosMapFile(source.input.file, source.input.bytes);
    if (error != 0) RunTimeError(error, g_converter_files.messages);
  }
  source.bytes.map = &source.input.bytes;
  source.size = source.input.bytes.size;
}

// Bytes that read as zeros because the file shrank meanwhile are no
// message text; an archive's stream that failed says why.  The stream
// goes first, before the archive it reads from: a fault may have ended
// the walk before the member's end.
void CheckMessageSource(MessageSource& source) {
  if (source.streamed) {
    CloseMemberStream(source.stream);
    EndQwkArchiveMessages(source.bytes);
  } else if (FileMapWasCut(source.input.bytes)) {
    RunTimeError(kDosReadFault, MessagesName());
  }
}

}  // namespace

void ConvertMessages() {
  MessageSource source;
  OpenMessageSource(source);
  // The packet's header block, skipped; a file without one is a read error.
  if (Readable(source.bytes, 0, kQwkBlockSize) < kQwkBlockSize) {
    CheckMessageSource(source);
    RunTimeError(kDosReadFault, MessagesName());
  }
  PacketTables tables;
  tables.conferences = BuildConferenceIndex();
  tables.headers = BoardHeaders();
  // The headers of an archive's stream were walked as it was checked.
  const std::vector<BoardMessage> walked = source.streamed ? TakeQwkArchiveBoardMessages() : std::vector<BoardMessage>{};
  // The mail index numbers messages in 16 bits, and its offsets into the
  // batch file are 32 bits: the packet holds the first messages whole, as
  // many as both allow, and the rest are counted and left out.
  size_t most = kIndexMaxRecords;
  bool batch_full = false;
  std::vector<BoardMessage> board;
  Walk walk;
  for (bool first = true;; first = false) {
    if (!first) OpenMessageSource(source);
    std::string fault;
    board = source.streamed ? std::vector<BoardMessage>(walked.begin(), walked.begin() + std::min(most, walked.size()))
                            : BoardMessages(source.bytes, most, g_run_size, fault);
    tables.threads = FindThreadLinks(board);
    BatchFull full;
    walk = ConvertRuns(source.bytes, source.size, tables, most, full);
    if (!full.full) break;
    // The batch file is full: the packet is made again of the messages that
    // fit, so that no thread link points past them.  Their console lines
    // are out already.
    batch_full = true;
    most = full.fitting;
    tables.console_from = std::max(tables.console_from, full.shown);
    ReopenMessageOutputs();
  }
  const size_t left_out = walk.most_taken ? MessagesFrom(source.bytes, walk.at) : 0;
  CheckMessageSource(source);
  if (!walk.fault.empty()) StopConverter(walk.fault);
  if (left_out > 0) {
    const std::string limit = batch_full ? "a packet's message file holds at most " + std::to_string(g_batch_most) + " bytes"
                                         : "a packet holds at most " + std::to_string(kIndexMaxRecords) + " messages";
    ConverterWriteLine(std::to_string(left_out) + (left_out == 1 ? " message" : " messages") + " left out: " + limit);
  }
  if (source.input.file.IsOpen()) MustClose(source.input.file);
  WriteBoardNumbers(board);
  WriteFullHeaders(tables.threads);
  CloseMessageOutputs();
}

void SetBatchFileLimit(uint64_t most_bytes) {
  g_batch_most = most_bytes > 0 ? most_bytes : kDefaultBatchMost;
}

void SetMessageRuns(size_t run_size, unsigned converters) {
  g_run_size = run_size > 0 ? run_size : kDefaultRunSize;
  g_most_converters = converters > 0 ? converters : kMostConverters;
  g_converters_asked = converters > 0;
}
