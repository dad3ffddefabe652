// MultiMail (mm), a QWK offline reader, as a reader of the reply archives
// we write: a home of its own with a complete ~/.mmailrc, the program run on
// a QWK packet inside a tmux server of its own (80x25), keys sent with
// send-keys and the screen read with capture-pane.
//
//   MultiMailSession mm(dir_ + "/mm");          // mm/down, up, save, tmp
//   mm.WriteSettings("John Smith");
//   // the board's packet as mm/down/MYBBS.QWK, our replies as mm/up/mybbs.rep
//   ASSERT_TRUE(mm.Start(dir_ + "/mm/down/MYBBS.QWK"));
//   std::string screen;
//   ASSERT_TRUE(mm.WaitFor("Existing replies found", screen)) << screen;
//   mm.Send("Enter");
//
// MultiMail finds replies only as <ReplyDir>/<bbsid in lower case>.rep while
// the matching <BBSID>.QWK is open.  Every wait is bounded; the destructor
// ends the tmux server.
#pragma once

#include <string>

class MultiMailSession {
 public:
  // Makes `home` and its folders down/ (packets), up/ (replies), save/, tmp/.
  explicit MultiMailSession(const std::string& home);
  ~MultiMailSession();
  MultiMailSession(const MultiMailSession&) = delete;
  MultiMailSession& operator=(const MultiMailSession&) = delete;

  // "" when mm, tmux, zip and unzip are installed; else a note for the skip.
  static std::string Missing();

  // ~/.mmailrc that asks nothing: no colours, no autosave, no taglines.
  void WriteSettings(const std::string& user_name) const;
  // Runs mm on the packet (an absolute path).
  bool Start(const std::string& packet);
  // The screen as text, one line per row.
  std::string Screen() const;
  // The same with the escape sequences of its attributes (reverse video
  // marks the flags that are set, "Stat: Pvt Read ...").
  std::string ScreenWithAttributes() const;
  // Waits (at most `timeout_ms`) until the screen shows `text`; `screen` is
  // the last screen read either way.
  bool WaitFor(const std::string& text, std::string& screen, int timeout_ms = 10000) const;
  // A tmux key name ("Enter", "Home", "F2", "q") or literal text.
  bool Send(const std::string& key) const;

  // From the start on a packet with replies: takes them in and opens the
  // list of the replies ("Letters written by you"); false, `screen` the
  // last screen read, when a step did not come.
  bool OpenReplies(std::string& screen) const;
  // From a reply read in that list: back to the area list and F2, which
  // writes the reply packet anew (overwriting ours).
  bool WriteRepliesAnew(std::string& screen) const;

  const std::string& Home() const { return home_; }
  std::string PacketDir() const { return home_ + "/down"; }
  std::string ReplyDir() const { return home_ + "/up"; }

 private:
  std::string home_;
  std::string socket_;
  bool started_ = false;
};
