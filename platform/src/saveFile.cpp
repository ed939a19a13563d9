/*
 * Replaces a file so that a failure before the rename leaves the old contents in place. The new
 * contents go to a temporary file beside the target, are flushed to disk and closed, and only then
 * renamed over it. The order matters: a rename ahead of the flush could leave the target's name on
 * incomplete data after a crash. Failed steps end in fail, which fills the optional outputs, and
 * injectedFailure lets a test force a chosen step to fail.
 */
#include "platform/saveFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

namespace platform {
namespace {

std::optional<SaveStep> injectedFailure;

bool injected(SaveStep step) { return injectedFailure && *injectedFailure == step; }

const char* stepName(SaveStep step) {
  switch (step) {
    case SaveStep::Open:
      return "open";
    case SaveStep::Write:
      return "write";
    case SaveStep::Flush:
      return "flush";
    case SaveStep::Close:
      return "close";
    case SaveStep::Rename:
      return "rename";
  }
  return "save";
}

bool fail(SaveStep step, int error, const std::string& path, std::string* errorText,
          SaveStep* failedStep) {
  if (failedStep) *failedStep = step;
  if (errorText) {
    *errorText = std::string("cannot ") + stepName(step) + " " + path + ": " +
                 std::strerror(error ? error : EIO);
  }
  return false;
}

// New files get the usual permissions (mkstemp makes them private); a replaced file keeps its own.
mode_t modeFor(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) == 0) return st.st_mode & 07777;
  // umask can be read only by setting it, so the old value is put back at once. With a mask of 022
  // a new file gets 0644.
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

constexpr std::string_view TempSuffix = ".save";
// mkstemp replaces six characters, each a letter or a digit.
constexpr std::size_t TempRandomLength = 6;

bool isTempLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  // "/a.ini" gives "/" and "/x/a.ini" gives "/x".
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The rename is durable only once the folder that holds the names is on disk too.
void syncFolder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// A save that was killed leaves its temporary file behind; the next successful save of the same
// target removes those, and only those: "<name>.save" and six letters or digits, in its folder.
void removeStaleTemporaries(const std::string& folder, std::string_view name) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  std::vector<std::string> stale;
  while (const dirent* entry = ::readdir(dir)) {
    std::string_view entryName = entry->d_name;
    // The exact length keeps the substr calls below in range: for a.ini it is 5 + 5 + 6 = 16.
    if (entryName.size() != name.size() + TempSuffix.size() + TempRandomLength) continue;
    if (!entryName.starts_with(name) ||
        entryName.substr(name.size(), TempSuffix.size()) != TempSuffix) {
      continue;
    }
    std::string_view random = entryName.substr(name.size() + TempSuffix.size());
    bool matches = true;
    for (char c : random) matches = matches && isTempLetter(c);
    if (matches) stale.emplace_back(entryName);
  }
  ::closedir(dir);
  for (const std::string& file : stale) {
    const std::string stalePath = folder + "/" + file;
    struct stat st;
    // Links and folders that happen to match the pattern are left alone.
    if (::lstat(stalePath.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(stalePath.c_str());
  }
}

}  // namespace

bool saveFile(const std::string& path, std::string_view contents, std::string* errorText,
              SaveStep* failedStep) {
  std::vector<char> temp(path.begin(), path.end());
  const char suffix[] = ".saveXXXXXX";
  // sizeof counts the terminating zero too, which mkstemp needs to find the end of the name.
  temp.insert(temp.end(), suffix, suffix + sizeof suffix);
  int fd = injected(SaveStep::Open) ? (errno = EIO, -1) : ::mkstemp(temp.data());
  if (fd < 0) return fail(SaveStep::Open, errno, path, errorText, failedStep);
  const std::string tempPath(temp.data());
  std::FILE* file = ::fdopen(fd, "wb");
  if (!file) {
    // Kept first, because close and unlink may overwrite errno.
    int error = errno;
    ::close(fd);
    ::unlink(tempPath.c_str());
    return fail(SaveStep::Open, error, path, errorText, failedStep);
  }
  // The error is taken by value, so the cleanup calls cannot change what is reported.
  auto abandon = [&](SaveStep step, int error) {
    if (file) std::fclose(file);
    ::unlink(tempPath.c_str());
    return fail(step, error, path, errorText, failedStep);
  };
  // A failure that sets no errno, such as an injected write failure, then reaches fail as 0 and is
  // reported as EIO.
  errno = 0;
  if (injected(SaveStep::Write) ||
      std::fwrite(contents.data(), 1, contents.size(), file) != contents.size()) {
    return abandon(SaveStep::Write, errno);
  }
  // fflush hands the buffer to the kernel and fsync asks for it to be put on disk; one without the
  // other is not enough.
  if (injected(SaveStep::Flush) || std::fflush(file) != 0 || ::fsync(::fileno(file)) != 0) {
    return abandon(SaveStep::Flush, errno);
  }
  ::fchmod(::fileno(file), modeFor(path));
  int closed = std::fclose(file);
  // fclose ends the stream even when it fails, so abandon must not close it again.
  file = nullptr;
  if (injected(SaveStep::Close) || closed != 0) return abandon(SaveStep::Close, errno);
  if (injected(SaveStep::Rename) || std::rename(tempPath.c_str(), path.c_str()) != 0) {
    return abandon(SaveStep::Rename, errno);
  }
  const std::string folder = folderOf(path);
  syncFolder(folder);
  const std::size_t slash = path.rfind('/');
  removeStaleTemporaries(folder, slash == std::string::npos
                                     ? std::string_view(path)
                                     : std::string_view(path).substr(slash + 1));
  return true;
}

// There is one slot for the whole process, and the destructor empties it rather than restoring an
// earlier step, so these objects do not nest.
ScopedSaveFailure::ScopedSaveFailure(SaveStep step) { injectedFailure = step; }

ScopedSaveFailure::~ScopedSaveFailure() { injectedFailure.reset(); }

}  // namespace platform
