// The fixture that runs the converter in a fresh directory on a QWK packet
// stated with tests/support/qwk_builder.h.
//
//   WriteSmallControl();
//   WriteFile("MESSAGES.DAT", MessagesDat({m}));
//   EXPECT_EQ(Run(), 0);
#pragma once

#include <string>

#include "converter/converter_console.h"
#include "converter/run_converter.h"
#include "tests/support/qwk_builder.h"
#include "tests/support/reader_test.h"

class ConverterTest : public ReaderTest {
 protected:
  void SetUp() override {
    ReaderTest::SetUp();
    console_.clear();
    ConverterCaptureConsole(&console_);
  }
  void TearDown() override {
    ConverterCaptureConsole(nullptr);
    ReaderTest::TearDown();
  }
  // Runs the converter; returns its exit code.
  int Run() { return RunConverter(); }
  // A standard small packet: conferences 0 "Main" and 2 "Chat".
  void WriteSmallControl() {
    WriteFile("CONTROL.DAT", ControlDat(QwkBoardLines{}, {{"0", "Main"}, {"2", "Chat"}}));
  }
  // Everything the converter wrote to its console.
  std::string console_;
};
