// The KOB packet's files, record by record: encoders for the converter and
// the tests' fixture builder, decoders for the reader.  Nothing here knows of
// the screen; every field is read and written at its offset, little-endian.
// Each file's format has its own header; this one names them all.
#pragma once

#include "common/kob_area_list.h"
#include "common/kob_batch_header.h"
#include "common/kob_fields.h"
#include "common/kob_full_headers.h"
#include "common/kob_mail_index.h"
#include "common/kob_summary.h"
#include "common/kob_user_file.h"
