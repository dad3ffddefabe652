// The board's text files copied into the packet: the welcome, news and
// goodbye screens CONTROL.DAT names, the bulletins BLT-*.* and the
// new-files list NEWFILES.DAT, from the QWK archive or the QWKIN folder,
// their names and bytes (CP 437) kept, listed in BULLETQ.KOB.  A file
// larger than kBoardTextMost is left out with one line; one that
// CONTROL.DAT names but the packet lacks is left out without a word.
#pragma once

// Stages the files and the list for the run's commit (output_files.h);
// called once CONTROL.DAT has been read.  Files an earlier packet left in
// the packet directory are not touched (only the list names the packet's).
void CopyBoardTexts();
