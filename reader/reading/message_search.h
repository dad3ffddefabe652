// Searching the packet's messages for a text: in the current area or the
// whole packet, in their headers (To, From, Subject, full values where the
// packet has them), their text, or both, regardless of case.  The search
// goes through the mail index in reading order and can be taken a piece at
// a time, so that the first hits are shown while it goes on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "reader/batch_view.h"
#include "reader/message_header.h"
#include "reader/reader_state.h"
#include "reader/text_match.h"

enum class SearchPlace : uint8_t { kHeaders, kText, kBoth };

struct SearchRequest {
  std::string text;                 // CP 437 bytes
  SearchPlace place = SearchPlace::kBoth;
  AreaSelector area = kAllAreas;    // kAllAreas, or the one area searched
  bool kludges = false;             // control lines count as text (KLUDGES)
  bool qwk = false;                 // the packet came from QWK (extended lines)
};

enum class HitField : uint8_t { kTo, kFrom, kSubject, kText };

struct SearchHit {
  uint32_t record = 0;              // in the mail index
  HitField field = HitField::kText;
  std::string line;                 // the field's value, or the text line
  size_t match = 0;                 // where the text found starts in `line`
  std::string from, subject;        // the message's, for the list of hits
};

struct PacketSearch {
  SearchRequest request;
  FoldedPattern pattern;
  uint32_t next_record = 1;
  bool done = false;
  std::vector<SearchHit> hits;
  FullHeaderFile full;              // the packet's full fields, read at the start
};

// Starts a search of the loaded packet (g_index, the packet folder of
// g_settings).
void StartSearch(PacketSearch& search, const SearchRequest& request);
// Searches on through the messages of `view` until `hits` holds `want`
// hits, `most_records` more records were looked at, or the index ends;
// true once the whole index has been searched.
bool SearchOn(PacketSearch& search, const BatchView& view, size_t want, uint32_t most_records);

// The first hit in one message's bytes (from its first header line to its
// end), false when it holds none; `full` is what the packet's full-header
// file gives for it (nullptr for nothing), which its fields take.
bool SearchMessage(const SearchRequest& request, const FoldedPattern& pattern, const char* data,
                   size_t size, SearchHit& hit, const FullHeaderFields* full = nullptr);
