// The one conference number the mail index cannot carry as an area number:
// 6682 (1A1Ah) reads as the index's end mark.
#pragma once

// When the control file lists conference 6682, gives it another area
// number (kept in g_board.end_mark_area, where its messages go) and says
// so in one line: 2586, its low 12 bits, when no conference has that
// number, else the lowest number no conference has.
void MoveEndMarkConference();
