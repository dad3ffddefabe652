// Writes the demo QWK packet of a made-up board, "The Lighthouse BBS":
// CONTROL.DAT and MESSAGES.DAT in the directory given as the argument (the
// current directory by default).  Rebuild it with this program; nothing in
// it is copied from a real board.
#include <zip.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/qwk_format.h"

namespace {

struct Conference {
  int number;
  const char* name;
};

// The numbers skip 5, so the sixth entry is conference 6 and a place in this table cannot stand in
// for a number. Each conference used in Messages() has to be listed here.
const Conference kConferences[] = {
    {0, "Main Board"}, {1, "Sysop Chat"}, {2, "FidoNet Chat"},
    {3, "Retro PCs"},  {4, "Ham Radio"},  {6, "For Sale"},
};

// One message before encoding. It carries no number of its own: MessagesFile numbers messages from
// 1 in list order, and reference holds such a number, with 0 for a message that answers none. The
// text pointers are not owned and must outlive the message, which string literals do.
struct Message {
  char status;       // ' ' public unread, '*' private, '-' public read
  uint16_t conference;
  const char* date;  // MM-DD-YY
  const char* time;  // HH:MM
  const char* to;
  const char* from;
  const char* subject;
  int reference;
  std::vector<std::string> lines;
};

// The box is drawn in code page 437 bytes. A hex escape swallows every hex digit after it, so text
// starting with a digit or a letter from A to F needs something in between, like the space in
// "\xba 640K" further down.
const std::string kBox1 = "\xda\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xbf";
const std::string kBox2 = "\xb3  The Lighthouse BBS \xb3";
const std::string kBox3 = "\xc0\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xd9";

// Gets its length by repetition: the same five paragraphs go in three times, under the headings
// Part 1 to Part 3.
std::vector<std::string> LongStory() {
  std::vector<std::string> lines = {
      "Hello all,", "",
      "Since a few of you asked how the board came to be, here is the long version.",
      "Grab a coffee; this one runs to several pages.", ""};
  const char* paragraphs[] = {
      "It started in the winter of 1989 with a second-hand 8088 that a neighbour was "
      "throwing out, a 1200 baud modem that only worked when the weather was dry, and "
      "a copy of a BBS package on eleven floppy disks.",
      "The first caller was my cousin, who logged on, read the one bulletin, and left a "
      "message asking why the screen was purple.  It was purple because I had not yet "
      "learned what the colour codes did.",
      "By the spring we had a FidoNet node number, a second phone line that my family "
      "tolerated only after midnight, and a message base that grew faster than the "
      "twenty megabyte disk could hold it.",
      "The mail door came next.  Offline readers changed everything: callers could grab "
      "their mail in two minutes, read it at leisure, and upload their replies the next "
      "evening.  The phone line was free again for the next caller.",
      ("These days the board runs on a small machine under the stairs, but the spirit is "
       "the same: pack your mail, read it offline, and come back with something to say."),
  };
  for (int round = 0; round < 3; ++round) {
    lines.push_back("Part " + std::to_string(round + 1) + ".");
    lines.push_back("");
    for (const char* p : paragraphs) {
      std::string text = p;
      // Wrap at 72 columns like a careful writer would.
      while (text.size() > 72) {
        // rfind looks at index 72 too, so a line can be a full 72 characters with the space just
        // behind it. In the first paragraph the space before "neighbour" is at index 63 and the
        // next at 73, so the cut is at 63 and the first line has 63 characters.
        size_t cut = text.rfind(' ', 72);
        if (cut == std::string::npos) cut = 72;
        lines.push_back(text.substr(0, cut));
        text = text.substr(cut + 1);
      }
      lines.push_back(text);
      lines.push_back("");
    }
  }
  lines.push_back("Thanks for calling, and thanks for sticking around.");
  lines.push_back("-- Mara, your sysop");
  return lines;
}

// The order of the calls is the numbering, so a message put in anywhere but at the end shifts the
// later ones, and each reference to them has to move too. For example, "Re: Node list" is the
// fifth message and its reference 4 is "Node list", the fourth.
std::vector<Message> Messages() {
  std::vector<Message> m;
  m.push_back({' ', 0, "12-18-26", "19:42", "ALL", "MARA QUINLAN", "Welcome to the demo", 0,
               {kBox1, kBox2, kBox3, "",
                "Welcome to the demo packet of The Lighthouse BBS.",
                "Press Space at the more prompt, N for the next message, H for help.",
                "Everything here is made up, so reply as much as you like."}});
  m.push_back({' ', 0, "12-18-26", "20:05", "MARA QUINLAN", "PETER VANCE", "Re: Welcome to the demo", 1,
               {"In a message to All, Mara Quinlan wrote:", "",
                "MQ> Welcome to the demo packet of The Lighthouse BBS.", "",
                "Thanks Mara!  Glad to see the board is still going after all these years."}});
  m.push_back({'*', 1, "12-19-26", "08:15", "DEMO USER", "MARA QUINLAN", "Your account", 0,
               {"Hi,", "",
                "Your account is set up with the offline mail door.  Your first packet",
                "holds the last two weeks of every conference you joined.", "",
                "Write back if anything looks wrong.", "", "Mara"}});
  m.push_back({' ', 1, "12-19-26", "09:30", "MARA QUINLAN", "PETER VANCE", "Node list", 0,
               {"Mara, the nodelist on the files section is three weeks old.",
                "Could you put up the new one when you have a minute?"}});
  m.push_back({' ', 1, "12-19-26", "11:02", "PETER VANCE", "MARA QUINLAN", "Re: Node list", 4,
               {" PV> Mara, the nodelist on the files section is three weeks old.", "",
                "Done.  NODELIST.Z52 is up, and the file echo should carry the next one."}});
  m.push_back({' ', 2, "12-17-26", "22:10", "ALL", "OLGA FERREIRA", "Points and AKAs", 0,
               {"Does anyone here run a point system with two AKAs?  My tosser keeps",
                "sending echomail out under the wrong address and I cannot see why.",
                "\x01MSGID: 2:250/107.4 6f1e2a90", "SEEN-BY: 250/107 108 110"}});
  m.push_back({' ', 2, "12-18-26", "07:45", "OLGA FERREIRA", "DEMO USER", "Re: Points and AKAs", 6,
               {"In a message to All, Olga Ferreira wrote:", "",
                " OF> Does anyone here run a point system with two AKAs?  My tosser keeps",
                " OF> sending echomail out under the wrong address and I cannot see why.", "",
                "Check the address that each area is linked to.  Most tossers take the",
                "first AKA unless the area says otherwise."}});
  m.push_back({' ', 2, "12-18-26", "13:20", "DEMO USER", "OLGA FERREIRA", "Re: Points and AKAs", 7,
               {" DU> Check the address that each area is linked to.", "",
                "That was it.  The area file still had my old net in it.  Thanks!",
                "", "--- Tosser 2.1", " * Origin: Ferreira Point (2:250/107.4)"}});
  m.push_back({' ', 3, "12-15-26", "18:00", "ALL", "KWAME ASANTE", "XT keyboard wanted", 0,
               {"Looking for an original XT keyboard, the heavy one with the function",
                "keys down the left side.  Will pay postage and a fair price."}});
  m.push_back({' ', 3, "12-16-26", "10:11", "KWAME ASANTE", "PETER VANCE", "Re: XT keyboard wanted", 9,
               {"I have two in the loft.  One has a sticky F7, the other is perfect.",
                "Send me a netmail and we can sort it out."}});
  m.push_back({' ', 3, "12-20-26", "21:30", "ALL", "MARA QUINLAN", "The long story of this board", 0,
               LongStory()});
  // The last two literals have no comma between them and so form one line of more than 80
  // characters; a comma would make two shorter lines.
  m.push_back({' ', 3, "12-21-26", "16:45", "ALL", "LENA HOLT", "Screen dump of my setup", 0,
               {"Here is what my desktop looks like these days:", "",
                "\xc9\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xbb",
                "\xba 640K ought to be plenty \xba",
                "\xc8\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xbc",
                "",
                "And this line is deliberately far too long for an eighty column screen so that "
                "you can see how the converter wraps it at seventy-nine characters."}});
  m.push_back({' ', 4, "12-14-26", "06:30", "ALL", "TOMAS REYES", "Contest this weekend", 0,
               {"The winter contest runs Saturday 1200 UTC to Sunday 1200 UTC.",
                "40 and 80 metres should be open most of the night.  73!"}});
  m.push_back({' ', 4, "12-15-26", "09:12", "TOMAS REYES", "LENA HOLT", "Re: Contest this weekend", 13,
               {"TR> The winter contest runs Saturday 1200 UTC to Sunday 1200 UTC.", "",
                "I will be on from the hill site if the weather holds.  73, Lena"}});
  m.push_back({'*', 6, "12-21-26", "12:00", "DEMO USER", "KWAME ASANTE", "Modem for sale", 0,
               {"You asked about the 14400 modem.  It is still here, boxed, with the",
                "manual.  Make me an offer."}});
  m.push_back({' ', 6, "12-21-26", "12:30", "ALL", "KWAME ASANTE", "Modems, cables, boxes", 0,
               {"Clearing the garage:", "",
                "  - 14400 external modem, boxed", "  - null modem cables, various",
                "  - two full-height drive bays", "",
                "Netmail me or reply here."}});
  return m;
}

std::string Field(const std::string& text, size_t width) {
  std::string f = text.substr(0, width);
  f.resize(width, ' ');
  return f;
}

// Replaces the file at path, or prints the system's reason and ends the program with code 1. The
// directory must exist already.
void WriteFile(const std::string& path, const std::string& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  // The tests run left to right, so a null file never reaches fwrite. fclose is tested as well
  // because buffered bytes may be written only then, and a full disk may show up only there.
  if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0) {
    std::perror(path.c_str());
    std::exit(1);
  }
}

// CONTROL.DAT has no labels: a value is known by the line it stands on, so no line may be dropped
// or moved, and the empty eighth line has to be written too.
std::string ControlFile(size_t messages) {
  std::string c;
  auto line = [&](const std::string& text) { c += text + "\r\n"; };
  line("The Lighthouse BBS");
  line("Harbour Town, Nowhere");
  line("+00-000-000-0000");
  line("Mara Quinlan, Sysop");
  line("00000,LIGHTHS");
  line("12-22-2026,09:00:00");
  line("DEMO USER");
  line("");
  line("0");
  line(std::to_string(messages));
  // The format wants the number of conferences less one: the six entries give 5, and six pairs of
  // number and name follow.
  line(std::to_string(sizeof kConferences / sizeof kConferences[0] - 1));
  for (const Conference& conf : kConferences) {
    line(std::to_string(conf.number));
    line(conf.name);
  }
  line("HELLO");
  line("NEWS");
  line("GOODBYE");
  return c;
}

// Lays the file out in blocks: one of plain text, then for each message a header block and its
// text blocks. The text is padded to whole blocks so that the next header starts on a block
// boundary.
std::string MessagesFile(const std::vector<Message>& messages) {
  std::string out = Field("Produced by the demo packet generator", kQwkBlockSize);
  int number = 1;
  for (const Message& m : messages) {
    std::string text;
    // Byte 0xE3 ends a line in QWK text, in place of CR LF.
    for (const std::string& l : m.lines) text += l + "\xe3";
    // Rounds up to whole blocks. Message 4 has lines of 59 and 52 characters, 113 bytes with the
    // line ends, so with blocks of 128 bytes it takes one block and 15 spaces of padding. Text
    // that fills its last block exactly gets no extra one.
    size_t blocks = (text.size() + kQwkBlockSize - 1) / kQwkBlockSize;
    text.resize(blocks * kQwkBlockSize, ' ');
    QwkHeaderFields h;
    h.status = m.status;
    h.number = std::to_string(number);
    h.date = m.date;
    h.time = m.time;
    h.to = m.to;
    h.from = m.from;
    h.subject = m.subject;
    h.reference = m.reference ? std::to_string(m.reference) : "";
    // The header counts as a block of its own, so message 4 with one text block gives 2. A reader
    // finds the next header by this count.
    h.block_count = std::to_string(blocks + 1);
    h.conference = m.conference;
    h.has_logical_number = true;
    h.logical_number = static_cast<uint16_t>(number);
    out += EncodeQwkHeader(h) + text;
    ++number;
  }
  return out;
}

}  // namespace

// The packet as the board sends it: one zip archive, LIGHTHS.QWK.
bool WriteArchive(const std::string& path, const std::string& control, const std::string& messages) {
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (archive == nullptr) return false;
  for (const auto& member : {std::make_pair("CONTROL.DAT", &control), std::make_pair("MESSAGES.DAT", &messages)}) {
    // The final 0 leaves the buffer with the caller: libzip reads it straight from the string, and
    // not before zip_close, so control and messages must stay alive and unchanged until then.
    zip_source_t* source = zip_source_buffer(archive, member.second->data(), member.second->size(), 0);
    if (source == nullptr || zip_file_add(archive, member.first, source, 0) < 0) {
      // The archive takes over a source only when zip_file_add succeeds; after a failure it still
      // belongs to this code and has to be freed here.
      if (source != nullptr) zip_source_free(source);
      zip_discard(archive);
      return false;
    }
  }
  // The members are written out only in this call, so a full disk shows up here and not while
  // adding them.
  return zip_close(archive) == 0;
}

// make_demo_qwk DIR: CONTROL.DAT and MESSAGES.DAT in DIR, as unpacked;
// make_demo_qwk DIR --archive: DIR/LIGHTHS.QWK, as downloaded.
int main(int argc, char** argv) {
  std::string dir = argc > 1 ? std::string(argv[1]) + "/" : "";
  std::vector<Message> messages = Messages();
  const std::string control = ControlFile(messages.size());
  const std::string messages_file = MessagesFile(messages);
  // The option is looked for only as the second argument, so the directory has to be given first,
  // if only as a dot.
  if (argc > 2 && std::string(argv[2]) == "--archive") {
    if (!WriteArchive(dir + "LIGHTHS.QWK", control, messages_file)) {
      std::fprintf(stderr, "make_demo_qwk: cannot write %sLIGHTHS.QWK\n", dir.c_str());
      return 1;
    }
    return 0;
  }
  WriteFile(dir + "CONTROL.DAT", control);
  WriteFile(dir + "MESSAGES.DAT", messages_file);
  return 0;
}
