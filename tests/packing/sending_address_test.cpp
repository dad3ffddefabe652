// The sending address of an area and the origin line built on it.
#include <string>
#include <vector>

#include "reader/packing/sending_address.h"
#include "reader/reader_state.h"
#include "tests/support/reader_test.h"

namespace {

// Checks how an area's address index picks the sending address, and how that address becomes the
// closing part of an origin line. Each test starts from the same address, 2:250/107.3 with prefix
// "VEMB ", set in the shared g_user after the base class has prepared its own state. Tests may
// then change g_user freely, because SetUp fills these fields again before each one.
class SendingAddressTest : public ReaderTest {
 protected:
  void SetUp() override {
    ReaderTest::SetUp();
    g_user.zone = 2;
    g_user.net = 250;
    g_user.node = 107;
    g_user.point = 3;
    g_user.system_prefix = "VEMB ";
  }
};

TEST_F(SendingAddressTest, GetAkaByIndex) {
  // Index 0 means the user's own address and n means akas[n - 1], so with two entries 3 is the
  // first index refused.
  std::vector<FidoAddress> akas = {{1, 100, 1, 0}, {3, 300, 30, 0}};
  struct Case {
    uint8_t index;
    bool found;
    uint16_t zone, net, node;
  } cases[] = {{0, true, 2, 250, 107}, {1, true, 1, 100, 1}, {2, true, 3, 300, 30},
               {3, false, 0, 0, 0},    {255, false, 0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.index));
    FidoAddress address{9, 9, 9, 9};
    EXPECT_EQ(GetAka(g_user, akas, c.index, address), c.found);
    if (!c.found) continue;
    EXPECT_EQ(address.zone, c.zone);
    EXPECT_EQ(address.net, c.net);
    EXPECT_EQ(address.node, c.node);
  }
}

TEST_F(SendingAddressTest, OriginSuffixCarriesPrefixAndPoint) {
  EXPECT_EQ(OriginSuffix(g_user, 2, 250, 107), " (VEMB 2:250/107.3)");
  g_user.system_prefix = "PCBoard ";
  g_user.point = 0;
  // Prefix and point come from g_user, the other three numbers from the arguments; a point of 0 is
  // still written.
  EXPECT_EQ(OriginSuffix(g_user, 65535, 65535, 65535), " (PCBoard 65535:65535/65535.0)");
  g_user.system_prefix = std::string(40, 'p');
  EXPECT_EQ(OriginSuffix(g_user, 1, 2, 3), " (" + std::string(34, 'p'));  // cut to 36
}

TEST_F(SendingAddressTest, OriginLineIsCutForTheSuffix) {
  const std::string suffix20 = " (VEMB 2:250/107.3)x";
  ASSERT_EQ(suffix20.size(), 20u);
  struct Case {
    // The origin gives way, not the suffix: 78 columns less 20 leave 58.
    std::string origin, suffix, line;
  } cases[] = {
      {std::string(70, 'o'), suffix20, std::string(58, 'o') + suffix20},
      {std::string(58, 'o'), suffix20, std::string(58, 'o') + suffix20},
      {std::string(59, 'o'), suffix20, std::string(58, 'o') + suffix20},
      {" * Origin: Short", " (X)", " * Origin: Short (X)"},
      {"", " (VEMB 2:250/107.3)", " * Origin:  (VEMB 2:250/107.3)"},
      {std::string(80, 'o'), std::string(80, 's'), std::string(80, 's')},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OriginLineWithSuffix(c.origin, c.suffix), c.line) << c.origin;
  }
}

}  // namespace
