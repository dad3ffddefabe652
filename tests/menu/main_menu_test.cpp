// The main menu's keys: a key that gives no command does nothing.
#include <gtest/gtest.h>

#include <string>

#include "reader/menu/main_menu.h"
#include "reader/reader_state.h"
#include "tests/support/reader_test.h"

namespace {

class MainMenuTest : public ReaderTest {
 protected:
  // What the menu writes for `keys`, from its first drawing to Q.
  std::string MenuOutput(const std::string& keys) {
    ClearOutput();
    Keys(keys + "q");
    EXPECT_EQ(RunCaught(RunMainMenu), -1) << Output();
    return Output();
  }
};

// Each key is followed by X, which draws the menu again: all that may
// come after the first drawing is what X alone writes.  (Esc is here as
// the key it is once the terminal's decoder has taken it alone; the
// terminal tests type the cursor and function keys.)
TEST_F(MainMenuTest, KeysWithoutACommandDoNothing) {
  g_user.name = "John Smith";
  const std::string plain = MenuOutput("x");
  for (const std::string& key : {std::string("\x1b"), std::string("\x00\x51", 2),
                                std::string("\x00\x48", 2), std::string("z"), std::string("1")}) {
    EXPECT_EQ(MenuOutput(key + "x"), plain) << "key " << static_cast<int>(key.back());
  }
}

}  // namespace
