// The user file written from what the control file gave.
#include "converter/qwk_user_file.h"

#include "common/kob_format.h"
#include "common/name_case.h"
#include "converter/converter_state.h"
#include "converter/output_files.h"

// Fills the fixed user record from the board state, which must be loaded beforehand, and writes it
// as one output.
std::string QwkUserRecord() {
  UserFileFields fields;
  fields.name = UpperCaseLetters(g_board.user_name);
  fields.origin_sum = 0;  // no origin file
  fields.system_type = "cQWK";
  // The identifier is stored twice, spread over the address words here and whole in bbs_id below.
  PutBbsIdInAddressWords(g_board.bbs_id, fields);
  fields.has_bbs_id = true;
  fields.bbs_id = g_board.bbs_id;
  fields.end_mark_area = g_board.end_mark_area;
  return EncodeUserFile(fields);
}

void WriteUserFile() {
  DosFile& file = CreateOutput(Output::kUser);
  MustWrite(file, QwkUserRecord());
  CloseOutput(Output::kUser);
}
