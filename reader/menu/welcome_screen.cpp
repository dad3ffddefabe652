// The banner, the seasonal greeting and the welcome screen with the packet's
// figures.
#include "reader/menu/welcome_screen.h"

#include "common/fido_address.h"
#include "common/name_case.h"
#include "common/version.h"
#include "reader/console.h"
#include "reader/packing/sending_address.h"
#include "reader/reader_state.h"
#include "reader/reading/message_display.h"

// Writes the reader's opening text to the console, from program name and holiday greeting to the
// user's details, then waits for a key. ShowWelcomeScreen calls the other functions in order and
// takes its details from g_user, g_settings and g_origin_line, so those must be loaded first.
void ShowBanner() {
  ClearScreen();
  HighlightOn();
  WriteText(std::string("Vemblo ") + kReaderVersion);
  HighlightOff();
  NewLine();
  NewLine();
}

void ShowGreeting(const ClockSnapshot& now) {
  if (now.month == 12 && now.day >= 24 && now.day <= 26) {
    HighlightOn();
    WriteText("*** Merry Christmas ***");
    HighlightOff();
    NewLine();
    NewLine();
  }
}

// The origin line as packing will put it into messages.
static std::string OriginLineWithSuffix() {
  std::string suffix = OriginSuffix(g_user, g_user.zone, g_user.net, g_user.node);
  if (g_origin_line.empty()) return " * Origin: " + suffix;
  std::string origin = g_origin_line;
  // The origin gives way so that the suffix stays whole: with 70 characters and a suffix of 20,
  // the origin is cut to 58. The inner min keeps the unsigned subtraction from wrapping when the
  // suffix alone is over 78.
  if (origin.size() + suffix.size() > 78) origin.resize(78 - std::min<size_t>(78, suffix.size()));
  return origin + suffix;
}

void ShowWelcomeScreen() {
  ShowBanner();
  ShowGreeting(TakeClockSnapshot());
  WriteLine("Generic PC version");
  NewLine();
  // Number 0 stands for the packet's opening text, which is no indexed message.
  MailIndexEntry opening;
  opening.number = 0;
  opening.area = 0;
  opening.offset = 0;
  int32_t previous = -1, next = -1;
  unsigned char key = 0;
  ShowMessage(false, opening, previous, next, key);
  NewLine();
  CapitalizeName(g_user.name);
  std::string board;
  if (g_user.qwk) {
    board = g_user.bbs_id;
  } else {
    FidoAddress address;
    address.zone = g_user.zone;
    address.net = g_user.net;
    address.node = g_user.node;
    board = FidoAddressText(address, true, false) + ".";
  }
  EndPacketColours();
  WriteLine("User: " + g_user.name + " on " + board);
  if (!g_user.alias.empty()) WriteLine("Alias: " + g_user.alias);
  for (int i = 1; i <= 9; ++i)
    if (!g_settings.sign[i].empty()) WriteLine("... " + g_settings.sign[i]);
  // A QWK packet shows no origin line.
  if (!g_user.qwk) WriteLine(OriginLineWithSuffix());
  NewLine();
  NewLine();
  EndPacketColours();
  WriteText("Press a key ");
  ReadKey();
}
