/*
 * Finds files whose names may be written the Windows way: backslashes become slashes, and a part
 * of the path that does not exist as written is looked up in its folder ignoring ASCII case.
 * findPath walks the path one part at a time and grows the result with joinPath, so later parts
 * are searched in the folder already resolved. startDirectory and the guard deal with the
 * process-wide working directory, which relative results depend on.
 */
#include "platform/paths.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <vector>

namespace platform {
namespace {

bool exists(const std::string& path) {
  struct stat st;
  // lstat does not follow links, so a link whose target is gone still counts as existing.
  return ::lstat(path.c_str(), &st) == 0;
}

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return lowerAscii(x) == lowerAscii(y);
         });
}

// The first entry of `dir`, in byte order, whose name matches `name` ignoring ASCII case.
std::optional<std::string> caseInsensitiveEntry(const std::string& dir, std::string_view name) {
  std::unique_ptr<DIR, int (*)(DIR*)> d(::opendir(dir.empty() ? "." : dir.c_str()), ::closedir);
  if (!d) return std::nullopt;
  std::vector<std::string> matches;
  while (dirent* e = ::readdir(d.get())) {
    if (equalsIgnoreCase(e->d_name, name)) matches.emplace_back(e->d_name);
  }
  if (matches.empty()) return std::nullopt;
  // readdir promises no order, so the smallest name is taken to make the choice repeatable: with
  // README and readme both present, README wins.
  return *std::min_element(matches.begin(), matches.end());
}

}  // namespace

std::string startDirectory() {
  std::vector<char> buffer(256);
  for (;;) {
    if (::getcwd(buffer.data(), buffer.size())) return buffer.data();
    // ERANGE means the buffer was too small, so it doubles (256, 512, 1024); another error gives
    // an empty string.
    if (errno != ERANGE) return {};
    buffer.resize(buffer.size() * 2);
  }
}

std::string joinPath(std::string_view a, std::string_view b) {
  if (a.empty()) return std::string(b);
  if (b.empty()) return std::string(a);
  std::string result(a);
  while (result.size() > 1 && result.back() == '/') result.pop_back();
  // One slash joins the two: "a//" and "/b" give "a/b", while "/" gets no second slash.
  if (result != "/") result += '/';
  std::size_t start = b.find_first_not_of('/');
  if (start != std::string_view::npos) result.append(b.substr(start));
  return result;
}

std::string fromWindowsPath(std::string_view path) {
  std::string result(path);
  std::replace(result.begin(), result.end(), '\\', '/');
  return result;
}

std::optional<std::string> findPath(std::string_view root, std::string_view relative) {
  std::string rel = fromWindowsPath(relative);
  // With no root, an absolute path starts at the file system's root, not at the current folder.
  std::string current(root.empty() && rel.starts_with('/') ? std::string_view("/") : root);
  std::size_t pos = 0;
  while (pos <= rel.size()) {
    std::size_t end = rel.find('/', pos);
    if (end == std::string::npos) end = rel.size();
    std::string_view part = std::string_view(rel).substr(pos, end - pos);
    pos = end + 1;
    if (part.empty() || part == ".") continue;
    std::string exact = joinPath(current, part);
    if (part == ".." || exists(exact)) {
      current = exact;
      continue;
    }
    auto match = caseInsensitiveEntry(current, part);
    if (!match) return std::nullopt;
    current = joinPath(current, *match);
  }
  // When each part was skipped, as for ".", nothing has been checked yet; an empty result then
  // stands for the working directory.
  if (!exists(current.empty() ? "." : current)) return std::nullopt;
  return current;
}

CurrentDirectoryGuard::CurrentDirectoryGuard(const std::string& directory)
    : previous_(startDirectory()) {
  // If the old directory is unknown no change is made, since the destructor could not go back.
  changed_ = !previous_.empty() && ::chdir(directory.c_str()) == 0;
}

CurrentDirectoryGuard::~CurrentDirectoryGuard() {
  if (changed_) {
    // Nothing sensible is left to do when the old directory has gone.
    [[maybe_unused]] int rc = ::chdir(previous_.c_str());
  }
}

}  // namespace platform
