// The converter's program-wide tables: its settings, the file names of the
// run, what the QWK control file told about the board, and the conference
// table.  Each is filled by the file named beside it and read by the others.
#pragma once

#include <cstdint>
#include <string>

constexpr int kConferenceSlots = 256;

// Filled by converter_settings.cpp.
struct ConverterSettings {
  std::string drive;    // prefix of the KOB files written, 79 max
  std::string qwk_in;   // prefix of the QWK files read, 79 max
  bool qwk_tidy = false;
};

// The QWK files of a run, each with its prefix (converter_settings.cpp);
// the KOB files it writes are named in output_files.cpp.
struct ConverterFiles {
  std::string control;   // QWKIN + "CONTROL.DAT"
  std::string messages;  // QWKIN + "MESSAGES.DAT"
};

// One conference of the control file; number -1 marks an empty slot.
struct ConferenceSlot {
  int16_t number = -1;
  std::string name;  // 36 max (the summary shows the first 10)
};

// Filled by control_file.cpp.
struct QwkBoard {
  std::string bbs_id;     // 8 max
  std::string user_name;  // exactly 25, word-capitalised
  ConferenceSlot slots[kConferenceSlots];
  int16_t last_slot = -1;  // N: the number of conferences minus one
  int16_t highest = 0;     // H: the largest conference number, at least 0
  // The area of conference 6682, which the index cannot carry; -1 when the
  // control file lists no such conference (end_mark_area.cpp).
  int16_t end_mark_area = -1;
  // The files the lines after the conference list name: the welcome, news
  // and goodbye screens, as written there (trimmed); "" for none.
  std::string welcome_file, news_file, goodbye_file;
};

extern ConverterSettings g_converter_settings;
extern ConverterFiles g_converter_files;
extern QwkBoard g_board;

// Puts every table back to its start-of-run value.
void ResetConverterState();
