#include "quor/model/circuit/ipmoduleLibrary.h"

#include <filesystem>
#include <optional>
#include <vector>

#include "platform/ini.h"
#include "platform/lineReader.h"
#include "platform/paths.h"

namespace quor {

std::string ipmoduleLibraryRoot(const std::string& startDirectory) {
  const std::string settings = platform::joinPath(startDirectory, "quordata/quor.ini");
  const std::string path =
      platform::readProfileString("Libraries", "LibraryPath", "ERROR", 256, settings);
  // Read as the macro scripts read it, so that the dialogs, the notes, the .amm lookup and the
  // scripts agree: empty is unset, Windows separators become ours, and a relative path counts
  // from the start directory.
  if (path == "ERROR" || path.empty()) return platform::joinPath(startDirectory, "../libraries");
  const std::string root = platform::fromWindowsPath(path);
  if (root.front() == '/') return root;
  return platform::joinPath(startDirectory, root);
}

std::string ipmoduleFileBase(std::string_view libraryEntry) {
  if (libraryEntry.size() < 2) return {};
  const std::string_view rest = libraryEntry.substr(1);
  return std::string(rest.substr(0, rest.find(')')));
}

std::string ipmoduleEntryName(std::string_view libraryEntry) {
  const std::size_t split = libraryEntry.find(") ");
  if (split == std::string_view::npos) return {};
  return std::string(libraryEntry.substr(split + 2));
}

std::string ipmoduleEntryOfFile(const std::string& path) {
  platform::LineReader reader(path, 255);
  platform::TextLine line;
  auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
  std::string name;
  while (reader.next(line)) {
    std::vector<std::string> words;
    std::string word;
    for (char c : line.text) {
      if (isBlank(c)) {
        if (!word.empty()) words.push_back(word);
        word.clear();
      } else {
        word += c;
      }
    }
    if (!word.empty()) words.push_back(word);
    if (words.empty() || (words[0] != "MACRO:" && words[0] != "IPMODULE:")) continue;
    for (std::size_t i = 1; i < words.size(); ++i) name += (i > 1 ? " " : "") + words[i];
    break;
  }
  return "(" + std::filesystem::path(path).stem().string() + ") " + name;
}

std::string ipmoduleFilePath(const std::string& startDirectory, std::string_view libraryName,
                             std::string_view libraryEntry) {
  const std::string root = ipmoduleLibraryRoot(startDirectory);
  const std::string file = ipmoduleFileBase(libraryEntry) + ".amm";
  const std::string exact = platform::joinPath(platform::joinPath(root, libraryName), file);
  // Libraries written on Windows name their folders and files in any case.
  std::optional<std::string> found =
      platform::findPath(root, platform::joinPath(libraryName, file));
  return found ? *found : exact;
}

}  // namespace quor
