#include "platform/saveFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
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
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

bool saveFile(const std::string& path, std::string_view contents, std::string* errorText,
              SaveStep* failedStep) {
  std::vector<char> temp(path.begin(), path.end());
  const char suffix[] = ".saveXXXXXX";
  temp.insert(temp.end(), suffix, suffix + sizeof suffix);
  int fd = injected(SaveStep::Open) ? (errno = EIO, -1) : ::mkstemp(temp.data());
  if (fd < 0) return fail(SaveStep::Open, errno, path, errorText, failedStep);
  const std::string tempPath(temp.data());
  std::FILE* file = ::fdopen(fd, "wb");
  if (!file) {
    int error = errno;
    ::close(fd);
    ::unlink(tempPath.c_str());
    return fail(SaveStep::Open, error, path, errorText, failedStep);
  }
  auto abandon = [&](SaveStep step, int error) {
    if (file) std::fclose(file);
    ::unlink(tempPath.c_str());
    return fail(step, error, path, errorText, failedStep);
  };
  errno = 0;
  if (injected(SaveStep::Write) ||
      std::fwrite(contents.data(), 1, contents.size(), file) != contents.size()) {
    return abandon(SaveStep::Write, errno);
  }
  if (injected(SaveStep::Flush) || std::fflush(file) != 0 || ::fsync(::fileno(file)) != 0) {
    return abandon(SaveStep::Flush, errno);
  }
  ::fchmod(::fileno(file), modeFor(path));
  int closed = std::fclose(file);
  file = nullptr;
  if (injected(SaveStep::Close) || closed != 0) return abandon(SaveStep::Close, errno);
  if (injected(SaveStep::Rename) || std::rename(tempPath.c_str(), path.c_str()) != 0) {
    return abandon(SaveStep::Rename, errno);
  }
  return true;
}

ScopedSaveFailure::ScopedSaveFailure(SaveStep step) { injectedFailure = step; }

ScopedSaveFailure::~ScopedSaveFailure() { injectedFailure.reset(); }

}  // namespace platform
