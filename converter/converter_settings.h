// The converter's part of DEFAULTS.VMB (DRIVE, QWKIN, QWKTIDY) and the file
// names of one run.
#pragma once

// Fills g_converter_settings; a missing settings file keeps the defaults.
void ReadConverterSettings();
// Fills g_converter_files from the prefixes.
void FormFileNames();
