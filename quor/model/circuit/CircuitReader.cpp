// Reading an IPmodule's .amm file into a new instance.

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/lineReader.h"
#include "platform/numbers.h"
#include "quor/model/circuit/Circuit.h"
#include "quor/model/circuit/ipmoduleLibrary.h"
#include "quor/model/circuit/programVersion.h"
#include "quor/model/circuit/showProblem.h"

namespace quor {
namespace {

// A read takes at most 254 characters and the terminating zero.
constexpr std::size_t ReadBuffer = 255;
// The VERSION: and DATE: fields hold this many characters.
constexpr std::size_t VersionLength = 19;
constexpr std::size_t DateLength = 255;
// Cell offsets beyond this leave the 100 x 100 grid the footprint is traced on, or land on its
// first row or column, where the walk of the traced outline stops. Ports sit on cells and take
// the same range, which also keeps their drawn positions far from overflow.
constexpr int MaxCellOffset = 24;
// The largest module ships at under 2 KB; a file this much larger is no module, and reading it
// line by line would only fill the screen with problems.
constexpr std::uintmax_t MaxModuleFileSize = 1024 * 1024;
// Boxes one reading shows at most: each kind of damaged line has one box, which counts the
// further lines like it.
constexpr int MaxBoxesPerFile = 5;

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isWordSeparator(char c) { return c == ' ' || c == '\t' || c == '\n'; }

std::vector<std::string_view> splitWords(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && isWordSeparator(text[i])) ++i;
    const std::size_t start = i;
    while (i < text.size() && !isWordSeparator(text[i])) ++i;
    if (i > start) words.push_back(text.substr(start, i - start));
  }
  return words;
}

// A keyword line: the first word, and what follows the one delimiter after it with leading
// spaces removed (leading tabs stay).
struct KeywordLine {
  std::string_view keyword;
  std::string_view value;
};

KeywordLine splitKeyword(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size() && isBlank(line[i])) ++i;
  const std::size_t start = i;
  while (i < line.size() && !isBlank(line[i])) ++i;
  KeywordLine result{line.substr(start, i - start), {}};
  if (i < line.size()) {
    std::string_view value = line.substr(i + 1);
    while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
    result.value = value;
  }
  return result;
}

// A whole word that is an integer literal with its base taken from the prefix: decimal, "0x"
// hexadecimal or leading-zero octal.
std::optional<std::int32_t> wholeNumber(std::string_view word) {
  std::string text(word);
  if (text.empty() || isBlank(text.front())) return std::nullopt;
  errno = 0;
  char* end = nullptr;
  const long long value = std::strtoll(text.c_str(), &end, 0);
  if (end == text.c_str() || *end != '\0' || errno == ERANGE || value < INT_MIN ||
      value > INT_MAX) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(value);
}

// The file's lines in reads of at most 254 characters; a longer line continues in the next read.
// The file is read as it streams, once to count its blocks and once to read it.
class Lines {
 public:
  explicit Lines(std::string path) : path_(std::move(path)) { rewind(); }

  bool isOpen() const { return reader_ && reader_->isOpen(); }

  // The next line: whole (equation text), or its first read with the rest dropped, `cut` telling
  // whether there was a rest.
  bool next(bool whole, std::string& text, bool& cut) {
    if (!isOpen() || !reader_->next(read_)) return false;
    text = read_.text;
    cut = false;
    if (!read_.overlong) return true;
    if (!whole) cut = true;
    while (reader_->next(read_)) {
      if (whole) text += read_.text;
      if (!read_.overlong) break;
    }
    return true;
  }

  void rewind() { reader_ = std::make_unique<platform::LineReader>(path_, ReadBuffer); }

 private:
  std::string path_;
  std::unique_ptr<platform::LineReader> reader_;
  platform::TextLine read_;
};

// The boxes of one reading. While it runs it is the message sink: a box about a damaged line
// (from the reader or from what it calls) waits until the reading ends, so that it can count
// the further lines of its kind; boxes that ask or stop the reading show at once.
class ProblemBoxes : public platform::MessageSink {
 public:
  explicit ProblemBoxes(platform::MessageOwner owner)
      : owner_(owner), outer_(platform::currentMessageSink()), installed_(*this) {}

  // A damaged line; `kind` tells lines alike apart.
  void add(std::string_view kind, platform::MessageBox box) {
    for (Problem& problem : problems_) {
      if (problem.kind == kind) {
        ++problem.more;
        return;
      }
    }
    problems_.push_back(Problem{std::string(kind), std::move(box), 0});
  }

  void add(std::string_view kind, std::string caption, std::string text) {
    add(kind,
        platform::MessageBox{owner_, std::move(caption), std::move(text),
                             platform::MessageIcon::None, platform::MessageButtons::Ok, true});
  }

  // A box from a callee: its kind is its caption and the text up to the first colon.
  int show(const platform::MessageBox& box) override {
    if (box.buttons != platform::MessageButtons::Ok) return showNow(box);
    const std::size_t colon = box.text.find(':');
    add(box.caption + '\n' + box.text.substr(0, colon), box);
    return platform::AnswerOk;
  }

  int showNow(const platform::MessageBox& box) {
    ++shown_;
    return outer_.show(box);
  }

  int showNow(std::string caption, std::string text,
              platform::MessageButtons buttons = platform::MessageButtons::Ok) {
    return showNow(platform::MessageBox{owner_, std::move(caption), std::move(text),
                                        platform::MessageIcon::None, buttons, true});
  }

  void showWaiting() {
    const int room = std::max(0, MaxBoxesPerFile - shown_);
    const std::size_t whole = problems_.size() <= static_cast<std::size_t>(room)
                                  ? problems_.size()
                                  : static_cast<std::size_t>(std::max(0, room - 1));
    int others = 0;
    for (std::size_t i = 0; i < problems_.size(); ++i) {
      Problem& problem = problems_[i];
      if (i >= whole) {
        others += problem.more + 1;
        continue;
      }
      if (problem.more > 0) {
        problem.box.text += platform::formatNumber("\n\u2026and %d more line%s like it",
                                                   problem.more, problem.more == 1 ? "" : "s");
      }
      showNow(problem.box);
    }
    if (others > 0 && room > 0) {
      showNow("Problem",
              platform::formatNumber("\u2026and %d more lines with other problems", others));
    }
    problems_.clear();
  }

 private:
  struct Problem {
    std::string kind;
    platform::MessageBox box;
    int more;
  };
  platform::MessageOwner owner_;
  platform::MessageSink& outer_;
  platform::ScopedMessageSink installed_;
  std::vector<Problem> problems_;
  int shown_ = 0;
};

enum class Section { None, Equations, SimEquations };

bool opensBlock(std::string_view keyword) { return keyword == "MACRO:" || keyword == "IPMODULE:"; }
bool closesBlock(std::string_view keyword) {
  return keyword == "ENDMACRO:" || keyword == "ENDIPMODULE:";
}

// Whether the line ends the equation section it lies in.
bool endsSection(Section section, std::string_view line) {
  const std::string_view keyword = splitKeyword(line).keyword;
  return (section == Section::Equations && keyword == "ENDEQUATIONS:") ||
         (section == Section::SimEquations && keyword == "ENDSIMEQUATIONS:");
}

Section startsSection(std::string_view keyword) {
  if (keyword == "EQUATIONS:") return Section::Equations;
  if (keyword == "SIMEQUATIONS:") return Section::SimEquations;
  return Section::None;
}

// The number of blocks in the file, equation text left aside.
int countBlocks(Lines& lines) {
  int blocks = 0;
  Section section = Section::None;
  std::string text;
  bool cut = false;
  while (lines.next(section != Section::None, text, cut)) {
    if (section != Section::None) {
      if (endsSection(section, text)) section = Section::None;
      continue;
    }
    const std::string_view keyword = splitKeyword(text).keyword;
    if (opensBlock(keyword)) ++blocks;
    section = startsSection(keyword);
  }
  lines.rewind();
  return blocks;
}

std::string joinWords(std::string_view text) {
  std::string joined;
  for (std::string_view word : splitWords(text)) {
    if (!joined.empty()) joined += ' ';
    joined += word;
  }
  return joined;
}

bool isRegularFile(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

// One reading of one file into one instance.
class IPmoduleReader {
 public:
  IPmoduleReader(Circuit& circuit, const std::string& libraryEntry,
                 const std::string& wantedVersion)
      : c_(circuit),
        entry_(libraryEntry),
        wanted_(wantedVersion),
        entryName_(ipmoduleEntryName(libraryEntry)),
        boxes_(circuit.owner()) {}

  std::string read(Lines& lines) {
    multiBlock_ = countBlocks(lines) > 1;
    programVersion_ = readProgramVersion(QuorVersionText, c_.owner());
    std::string text;
    bool cut = false;
    while (!upgrade_ && !stopped_ && lines.next(section_ != Section::None, text, cut)) {
      if (section_ != Section::None) {
        equationLine(text);
        continue;
      }
      if (cut) problem("Line too long, only its first 254 characters are read:  ", text);
      line(text);
    }
    finish();
    boxes_.showWaiting();
    return returnedText();
  }

 private:
  // The "Problem" box of a damaged line: `text` followed at once by `word`, or by "(null)".
  void problem(std::string_view text, std::optional<std::string_view> word) {
    boxes_.add(text, "Problem", problemText(text, word));
  }

  void equationLine(const std::string& text) {
    if (endsSection(section_, text)) {
      section_ = Section::None;
      return;
    }
    if (skipping_) return;
    (section_ == Section::Equations ? c_.equations_ : c_.simEquations_) += text + "\n";
  }

  void line(std::string_view text) {
    const KeywordLine kw = splitKeyword(text);
    const std::string_view keyword = kw.keyword;
    const std::string_view value = kw.value;
    if (opensBlock(keyword)) {
      openBlock(keyword, joinWords(value));
      return;
    }
    if (closesBlock(keyword)) {
      blockOpen_ = false;
      skipping_ = false;
      blockName_.clear();
      return;
    }
    if (const Section section = startsSection(keyword); section != Section::None) {
      section_ = section;
      return;
    }
    if (skipping_) return;
    if (keyword == "CORECELLBITSTREAM:") {
      cellLine(value);
      return;
    }
    if (keyword == "POLYLINE:") {
      polyline(value);
      return;
    }
    // The keywords below take the rest of the line as their value; without one they do nothing.
    if (value.empty()) return;
    if (keyword == "ADVERSION:") {
      adVersion(value);
    } else if (keyword == "VERSION:") {
      if (blockOpen_) version(value);
    } else if (keyword == "DATE:") {
      c_.date_ = std::string(firstWordOf(value).substr(0, DateLength));
    } else if (keyword == "MACROID:" || keyword == "IPMODULEID:") {
      c_.moduleId_ = std::string(value);
    } else if (keyword == "PNAME:") {
      c_.names_.add(std::string(value));
    } else if (keyword == "PDESCRIPTION:") {
      c_.descriptions_.add(std::string(value));
    } else if (keyword == "PVALUE:") {
      c_.values_.add(std::string(value));
    } else if (keyword == "PLIMITS:") {
      c_.rangeTexts_.add(std::string(value));
      c_.limitTexts_.add(std::string(value));
    } else if (keyword == "PFUNCTION:") {
      c_.calculationLines_.add(std::string(value));
    } else if (keyword == "COMPUTEDPARAMETER:") {
      c_.computedParameters_.add(std::string(value));
    } else if (keyword == "INPUT:" || keyword == "OUTPUT:") {
      port(keyword == "INPUT:", value);
    } else if (keyword == "SIMSTEP:") {
      c_.sim_.evaluationMode = value == "MINSTEP" ? 1 : 0;
    }
  }

  static std::string_view firstWordOf(std::string_view value) {
    const std::vector<std::string_view> words = splitWords(value);
    return words.empty() ? std::string_view() : words.front();
  }

  void openBlock(std::string_view keyword, const std::string& name) {
    blockOpen_ = true;
    // Of several blocks only the one the entry names is read; a lone block whatever its name.
    skipping_ = multiBlock_ && name != entryName_;
    if (skipping_) return;
    c_.blockKind_ = keyword == "MACRO:" ? Circuit::MacroBlock : Circuit::IPmoduleBlock;
    blockName_ = name;
  }

  void adVersion(std::string_view value) {
    float number = 0.0f;
    if (platform::parseFloat(value, number) > 0) {
      c_.adVersion_ = number;
    } else {
      boxes_.add("ADVERSION:", "IPmodule error", "Cannot read ADVERSION Number from IPmodule");
    }
    if (c_.adVersion_ > programVersion_) {
      const std::string text = platform::formatNumber(
          "%s\n\n %s,\n\n %s %5.2f %s\n %s %s\n",
          "An IPmodule you are trying to load:", entry_.c_str(), "requires version ",
          c_.adVersion_ + 0.001, " of Halvex or higher.  Please download a new",
          "version of Halvex in order to use newer", "version IPmodules.");
      boxes_.showNow("Software Upgrade Required", text);
      upgrade_ = true;
    } else {
      upgrade_ = false;
    }
  }

  void version(std::string_view value) {
    c_.version_ = std::string(firstWordOf(value).substr(0, VersionLength));
    // One answer holds for the whole file.
    if (c_.version_ != wanted_ && !wanted_.empty() && !otherVersionAccepted_) {
      const char* found = c_.version_.c_str();
      const std::string text = platform::formatNumber(
          "%s %s %s\n'%s'\n\n%s %s %s %s %s\n\n%s %s %s",
          "The circuit you are trying to load wants version", wanted_.c_str(), "of IPmodule",
          blockName_.c_str(), "Cannot find version", wanted_.c_str(), "but we found version", found,
          "of this IPmodule.", "Would you like to load version", found, "of this IPmodule?");
      const int answer = boxes_.showNow("Version mismatch", text, platform::MessageButtons::YesNo);
      if (answer == platform::AnswerNo) {
        versionMismatch_ = true;
        stopped_ = true;
        return;
      }
      otherVersionAccepted_ = true;
    }
    versionMismatch_ = false;
  }

  void polyline(std::string_view value) {
    const std::vector<std::string_view> words = splitWords(value);
    std::optional<ShapePoint> previous;
    for (std::size_t i = 0; i < words.size(); i += 2) {
      const std::optional<std::int32_t> x = wholeNumber(words[i]);
      if (!x) {
        problem("POLYLINE: conversion error:  ", words[i]);
        return;
      }
      if (i + 1 >= words.size()) {
        problem("POLYLINE:  Y value missing:  ", std::nullopt);
        return;
      }
      const std::optional<std::int32_t> y = wholeNumber(words[i + 1]);
      if (!y) {
        problem("POLYLINE: conversion error:  ", words[i + 1]);
        return;
      }
      const ShapePoint point{*x, *y};
      if (previous) {
        c_.symbol_.add(*previous);
        c_.symbol_.add(point);
      }
      previous = point;
    }
  }

  // A coordinate error refuses the module: a cell in the wrong place would configure the chip
  // wrongly.
  void coordinateError(const std::string& text, std::optional<std::string_view> word) {
    problem(text, word);
    problems_ += text + std::string(word ? *word : std::string_view("(null)")) + "\r\n";
    stopped_ = true;
  }

  void cellLine(std::string_view value) {
    std::size_t i = 0;
    auto nextWord = [&]() -> std::optional<std::string_view> {
      while (i < value.size() && isWordSeparator(value[i])) ++i;
      const std::size_t start = i;
      while (i < value.size() && !isWordSeparator(value[i])) ++i;
      if (i == start) return std::nullopt;
      return value.substr(start, i - start);
    };
    const std::optional<std::string_view> xWord = nextWord();
    const std::optional<std::int32_t> x = xWord ? wholeNumber(*xWord) : std::nullopt;
    if (!x) return coordinateError("CORECELLBITSTREAM: conversion error:  ", xWord);
    const std::optional<std::string_view> yWord = nextWord();
    const std::optional<std::int32_t> y = yWord ? wholeNumber(*yWord) : std::nullopt;
    if (!y) return coordinateError("CORECELLBITSTREAM: conversion error:  ", yWord);
    if (*x < -MaxCellOffset || *x > MaxCellOffset) {
      return coordinateError("CORECELLBITSTREAM: cell offset out of range:  ", *xWord);
    }
    if (*y < -MaxCellOffset || *y > MaxCellOffset) {
      return coordinateError("CORECELLBITSTREAM: cell offset out of range:  ", *yWord);
    }
    if (c_.usedCellCount_ >= Circuit::MaxUsedCells) {
      problem("Too many cells called for by IPmodule: ", *yWord);
      return;
    }
    while (i < value.size() && isWordSeparator(value[i])) ++i;
    const int n = c_.usedCellCount_;
    c_.usedCells_[n] = {*x, *y};
    c_.bitstreams_.add(std::string(value.substr(i)));
    c_.loadCellRamArrays(n);
    c_.cellClocks_[n] = 0;
    c_.clockFrequencies_ = {1000.0f, 1000.0f, 1000.0f, 1000.0f};
    ++c_.usedCellCount_;
  }

  void port(bool input, std::string_view value) {
    if (c_.inputs_ + c_.outputs_ >= Circuit::MaxPorts) return;
    std::array<int, 4> numbers{};
    std::string_view rest = value;
    for (int& n : numbers) {
      const std::size_t used = platform::parseInt(rest, n);
      if (used == 0) break;
      rest.remove_prefix(used);
    }
    const std::string keyword = input ? "INPUT:" : "OUTPUT:";
    for (int k = 0; k < 2; ++k) {
      if (numbers[k] < -MaxCellOffset || numbers[k] > MaxCellOffset) {
        return coordinateError(keyword + " port offset out of range:  ",
                               std::to_string(numbers[k]));
      }
    }
    std::int32_t& count = input ? c_.inputs_ : c_.outputs_;
    ++count;
    c_.portTexts_.add(std::string(value));
    PortRecord record;
    record.offsetX = numbers[0];
    record.offsetY = numbers[1];
    record.number = count;
    record.inputFlag = input ? 1 : 0;
    record.direction = input ? 1 : 0;
    if (input) {
      record.inputArg3 = numbers[2];
      record.inputArg4 = numbers[3];
    } else {
      record.outputArg3 = numbers[2];
      record.outputArg4 = numbers[3];
    }
    record.linkIndex = -1;
    c_.setPortRecord(c_.inputs_ + c_.outputs_ - 1, record);
  }

  void finish() {
    if (c_.usedCellCount_ == 0) {
      c_.usedCells_[0] = {0, 0};
      c_.usedCellCount_ = 1;
    }
    c_.buildContourPlot();
    phaseFlags();
  }

  // An input sampled in a phase in which the module's first output is sampled too depends on its
  // source in that phase. The simulation keeps two inputs.
  void phaseFlags() {
    SimState& sim = c_.sim_;
    sim.phaseDependence = {};
    const int ports = c_.inputs_ + c_.outputs_;
    const bool outputFollows = c_.inputs_ < ports && c_.getPortRecord(c_.inputs_).direction == 0;
    const PortRecord& output = c_.getPortRecord(c_.inputs_);
    int input = 0;
    for (int p = 0; p < ports && input < 2; ++p) {
      const PortRecord& record = c_.getPortRecord(p);
      if (record.direction != 1) continue;
      if (outputFollows && record.inputArg3 == 1 && output.outputArg3 == 1) {
        sim.phaseDependence[input][0] = 1;
        sim.directInput[input] = 1;
      }
      if (outputFollows && record.inputArg4 == 1 && output.outputArg4 == 1) {
        sim.phaseDependence[input][1] = 1;
      }
      ++input;
    }
  }

  std::string returnedText() const {
    std::string text = problems_;
    if (versionMismatch_) text += "Version mismatch\r\n";
    if (upgrade_) text += "A new version of Halvex is required to read this IPmodule.\r\n";
    const int names = c_.names_.getSize();
    if (names != c_.descriptions_.getSize() || names != c_.values_.getSize() ||
        names != c_.rangeTexts_.getSize()) {
      text += platform::formatNumber(
          "%s\n%s\n%s\n%s %s\n", "Problem with PNAME, PDESCRIPTION, PVALUE and/or PLIMITS.",
          "These items must occur together and in the order given above.",
          "At least one of these items is missing from the", entry_.c_str(), "IPmodule.");
    }
    return text;
  }

  Circuit& c_;
  const std::string& entry_;
  const std::string& wanted_;
  const std::string entryName_;
  float programVersion_ = 0.0f;
  bool multiBlock_ = false;
  bool blockOpen_ = false;
  bool skipping_ = false;
  std::string blockName_;
  Section section_ = Section::None;
  // Set until a VERSION: line is accepted.
  bool versionMismatch_ = true;
  bool upgrade_ = false;
  bool stopped_ = false;
  bool otherVersionAccepted_ = false;
  std::string problems_;
  ProblemBoxes boxes_;
};

std::string Circuit::loadIPmodule(const std::string& startDirectory, const std::string& libraryName,
                                  const std::string& libraryEntry,
                                  const std::string& wantedVersion) {
  // A library is one folder of the library root and a module one file in it: names from a design
  // file that would lead anywhere else name nothing that is loaded.
  const auto isPlainName = [](std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
  };
  if (!isPlainName(libraryName)) {
    return "'" + libraryName + "' is not the name of an IPmodule library folder\r\n";
  }
  if (!isPlainName(ipmoduleFileBase(libraryEntry))) {
    return "'" + libraryEntry + "' does not name an IPmodule file of the library\r\n";
  }
  return readIPmodule(ipmoduleFilePath(startDirectory, libraryName, libraryEntry), libraryName,
                      libraryEntry, wantedVersion);
}

std::string Circuit::readIPmodule(const std::string& path, const std::string& libraryName,
                                  const std::string& libraryEntry,
                                  const std::string& wantedVersion) {
  moduleEntry_ = libraryEntry;
  extent_ = Extent{};
  usedCellCount_ = 0;

  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  std::optional<Lines> lines;
  if (isRegularFile(path) && !error && size <= MaxModuleFileSize) {
    lines.emplace(path);
    if (!lines->isOpen()) lines.reset();
  } else if (isRegularFile(path) && !error) {
    const std::string text = platform::formatNumber(
        "The IPmodule file %s is %ju bytes long, far larger than any IPmodule.\nIt is not read.",
        path.c_str(), size);
    platform::showMessage(owner(), "IPmodule error", text, platform::MessageIcon::None,
                          platform::MessageButtons::Ok, true);
    return platform::formatNumber("IPmodule file %s is too large (%ju bytes)\r\n", path.c_str(),
                                  size);
  }
  if (!lines) {
    std::string text = "Cannot locate " + path + " IPmodule file\r\n";
    if (libraryName == "RT73 Release 1") {
      text += "The obsolete \"" + libraryName +
              "\" library was not found. You will need this library if you wish to load this "
              ".ckt file. \r\nA copy of the missing library may be downloaded and installed "
              "from the distribution site of this program.\r\n";
    }
    return text;
  }
  IPmoduleReader reader(*this, libraryEntry, wantedVersion);
  return reader.read(*lines);
}

}  // namespace quor
