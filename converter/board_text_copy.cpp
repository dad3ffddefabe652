// Finding the board's text files on either road, and staging them.
#include "converter/board_text_copy.h"

#include <algorithm>
#include <string>
#include <vector>

#include "common/board_texts.h"
#include "common/name_case.h"
#include "converter/converter_console.h"
#include "converter/converter_state.h"
#include "converter/output_files.h"
#include "converter/qwk_archive.h"
#include "converter/qwk_input.h"
#include "platform/dir_search.h"
#include "platform/dos_file.h"
#include "platform/file_map.h"
#include "platform/program_exit.h"

namespace {

// The most files a packet carries beside its messages.
constexpr size_t kMostBoardTexts = 100;


bool SameName(const std::string& a, const std::string& b) { return UpperCaseLetters(a) == UpperCaseLetters(b); }

// A file of the packet: where it is found and how large it is.
struct Found {
  BoardText text;    // its kind, and its name as the packet holds it
  uint64_t size = 0;
};

// What the packet holds of the files it may carry: in the order of the
// three named screens, then the bulletins, then the new-files list.  `have`
// lists the packet's files (name and size) on either road.
std::vector<Found> Choose(const std::vector<ArchiveEntry>& have) {
  std::vector<Found> chosen;
  auto add = [&chosen](BoardTextKind kind, const ArchiveEntry& entry) {
    for (const Found& earlier : chosen)
      if (SameName(earlier.text.name, entry.name)) return;
    chosen.push_back({{kind, entry.name}, entry.size});
  };
  auto find = [&have](const std::string& name) -> const ArchiveEntry* {
    for (const ArchiveEntry& entry : have)
      if (SameName(entry.name, name)) return &entry;
    return nullptr;
  };
  const std::pair<BoardTextKind, const std::string*> named[] = {
      {BoardTextKind::kWelcome, &g_board.welcome_file},
      {BoardTextKind::kNews, &g_board.news_file},
      {BoardTextKind::kGoodbye, &g_board.goodbye_file}};
  for (const auto& [kind, name] : named) {
    if (!IsBoardTextName(*name)) continue;
    if (const ArchiveEntry* entry = find(*name)) add(kind, *entry);
  }
  std::vector<ArchiveEntry> bulletins;
  for (const ArchiveEntry& entry : have)
    if (IsBulletinName(entry.name)) bulletins.push_back(entry);
  std::sort(bulletins.begin(), bulletins.end(),
            [](const ArchiveEntry& a, const ArchiveEntry& b) { return UpperCaseLetters(a.name) < UpperCaseLetters(b.name); });
  for (const ArchiveEntry& entry : bulletins) add(BoardTextKind::kBulletin, entry);
  if (const ArchiveEntry* entry = find(kNewFilesName)) add(BoardTextKind::kNewFiles, *entry);
  return chosen;
}

// The regular files of the QWKIN folder that may be text files, with
// their sizes.
std::vector<ArchiveEntry> FolderFiles() {
  const std::string& in = g_converter_settings.qwk_in;
  std::vector<ArchiveEntry> files;
  std::vector<std::string> names = FindFiles(in + "BLT-*.*");
  for (const std::string* named : {&g_board.welcome_file, &g_board.news_file, &g_board.goodbye_file})
    if (IsBoardTextName(*named)) names.push_back(*named);
  names.push_back(kNewFilesName);
  for (const std::string& name : names) {
    const std::string path = ResolveExistingName(in + name);
    if (DosEntryKind(path) != EntryKind::kFile) continue;
    const FileStamp stamp = DosFileStamp(path);
    files.push_back({path.substr(in.size()), stamp.size});
  }
  return files;
}

// The file's bytes from the folder; false when it cannot be read whole.
bool ReadFromFolder(const std::string& name, std::string& bytes) {
  const std::string path = g_converter_settings.qwk_in + name;
  DosFile file;
  if (DosOpenRead(path, file) != kDosOk) return false;
  uint64_t size = 0;
  bool read = DosOpenedKind(file) == EntryKind::kFile && DosFileSize(file, size) == kDosOk &&
              size <= kBoardTextMost;
  size_t got = 0;
  if (read) {
    bytes.assign(static_cast<size_t>(size), '\0');
    read = bytes.empty() || (DosRead(file, &bytes[0], bytes.size(), got) == kDosOk && got == bytes.size());
  }
  DosClose(file);
  return read;
}

// The archive, mapped and opened again for its text members.
struct OpenedArchive {
  DosFile file;
  FileMap map;
  QwkArchive archive;
  ~OpenedArchive() {
    CloseQwkArchive(archive);
    DosUnmapFile(map);
    if (file.IsOpen()) DosClose(file);
  }
};

bool OpenArchive(OpenedArchive& opened) {
  if (DosOpenRead(QwkArchivePath(), opened.file) != kDosOk) return false;
  if (DosMapFile(opened.file, opened.map) != kDosOk) return false;
  return OpenQwkArchive(opened.map, opened.archive) == ArchiveRead::kOk;
}

bool ReadFromArchive(OpenedArchive& opened, const std::string& name, std::string& bytes) {
  return ReadArchiveMember(opened.archive, UpperCaseLetters(name), kBoardTextMost, bytes) == ArchiveRead::kOk &&
         !FileMapWasCut(opened.map);
}

}  // namespace

void CopyBoardTexts() {
  std::vector<BoardText> copied;
  OpenedArchive archive;
  std::vector<ArchiveEntry> have;
  if (QwkInputIsArchive()) {
    if (OpenArchive(archive)) have = ArchiveMembers(archive.archive);
  } else {
    have = FolderFiles();
  }
  for (const Found& found : Choose(have)) {
    const std::string& name = found.text.name;
    if (copied.size() == kMostBoardTexts) {
      ConverterWriteLine("More than " + std::to_string(kMostBoardTexts) + " bulletins: " + name +
                         " and the rest are not copied");
      break;
    }
    if (found.size > kBoardTextMost) {
      ConverterWriteLine(name + " is larger than " + std::to_string(kBoardTextMost >> 20) + " MiB: not copied");
      continue;
    }
    std::string bytes;
    const bool read = QwkInputIsArchive() ? ReadFromArchive(archive, name, bytes) : ReadFromFolder(name, bytes);
    if (!read) {
      ConverterWriteLine(name + " cannot be read whole: not copied");
      continue;
    }
    StageBoardText(name, bytes);
    copied.push_back(found.text);
  }
  DosFile& list = CreateOutput(Output::kBoardTexts);
  MustWrite(list, EncodeBoardTextList(copied));
  CloseOutput(Output::kBoardTexts);
}

