#include "platform/cinterp/programRunner.h"

#include <fcntl.h>
#include <libtcc.h>
#include <malloc.h>
#include <math.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <csetjmp>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/interpreterProtocol.h"

namespace platform::cinterp {
namespace {

namespace code = interpreterCode;

// The printed text a program may leave, and the room its compiled image may take.
constexpr std::size_t OutputCap = interpreterProtocol::MaxOutput;
constexpr std::size_t ImageCap = 256u << 20;
// The heap a process made for programs keeps rather than gives back.
constexpr std::size_t WarmMemory = 64u << 20;

// What the program may call, declared for it. Nothing else exists: no headers, no C library.
constexpr const char* Prelude =
    "double sin(double); double cos(double); double tan(double);\n"
    "double asin(double); double acos(double); double atan(double); double atan2(double, double);\n"
    "double sinh(double); double cosh(double); double tanh(double);\n"
    "double exp(double); double log(double); double log10(double); double pow(double, double);\n"
    "double sqrt(double); double fabs(double); double floor(double); double ceil(double);\n"
    "double fmod(double, double); int abs(int); long labs(long);\n"
    "int printf(const char *, ...); int sprintf(char *, const char *, ...);\n"
    "int snprintf(char *, unsigned long, const char *, ...); int puts(const char *);\n"
    "int putchar(int);\n"
    "#define M_PI 3.14159265358979323846\n"
    "#define M_E 2.7182818284590452354\n";

// The program is the body of __q_run. __q_ret stays 1 when it left by a `return`. The line
// directive makes diagnostics count the program's own lines, and the line feed after the text
// keeps a final // comment from eating the closing brace.
constexpr const char* WrapperHead =
    "int __q_ret; double __q_run(void){ __q_ret = 1; {\n#line 1 \"program\"\n";
constexpr const char* WrapperTail = "\n} __q_ret = 0; return 0.0; }\n";

// State of the one run in progress. A failing library call leaves the program at once through
// runExit: the generated code holds nothing that needs unwinding.
std::string output;
std::jmp_buf runExit;

[[noreturn]] void failRun(std::uint32_t failure) {
  std::longjmp(runExit, static_cast<int>(failure & 0x7FFFFFFF));
}

void append(const char* text, std::size_t length) {
  if (output.size() + length > OutputCap) failRun(code::OutOfMemory);
  output.append(text, length);
}

// A maths call with finite arguments must give a finite result: a domain or pole error ends the
// run, so no NaN or infinity reaches capacitor codes.
double checked(double result, double a, double b = 0.0) {
  if (std::isfinite(a) && std::isfinite(b) && !std::isfinite(result)) failRun(code::MathError);
  return result;
}

template <double (*F)(double)>
double unary(double x) {
  return checked(F(x), x);
}

template <double (*F)(double, double)>
double binary(double x, double y) {
  return checked(F(x, y), x, y);
}

extern "C" {
double q_sqrt(double x) {
  if (x < 0.0) failRun(code::NegativeSquareRoot);
  return checked(std::sqrt(x), x);
}
int q_abs(int x) { return x < 0 ? static_cast<int>(0u - static_cast<unsigned>(x)) : x; }
long q_labs(long x) { return x < 0 ? static_cast<long>(0ul - static_cast<unsigned long>(x)) : x; }

int q_vprintf(const char* format, va_list args) {
  va_list again;
  va_copy(again, args);
  // Most texts are short: formatted once into a buffer, twice only when they do not fit.
  char shortText[256];
  const int length = std::vsnprintf(shortText, sizeof shortText, format, args);
  if (length < 0) {
    va_end(again);
    return length;
  }
  if (output.size() + static_cast<std::size_t>(length) > OutputCap) {
    va_end(again);
    failRun(code::OutOfMemory);
  }
  if (static_cast<std::size_t>(length) < sizeof shortText) {
    va_end(again);
    output.append(shortText, static_cast<std::size_t>(length));
    return length;
  }
  const std::size_t at = output.size();
  output.resize(at + static_cast<std::size_t>(length) + 1);
  std::vsnprintf(output.data() + at, static_cast<std::size_t>(length) + 1, format, again);
  output.resize(at + static_cast<std::size_t>(length));
  va_end(again);
  return length;
}

int q_printf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int length = q_vprintf(format, args);
  va_end(args);
  return length;
}

int q_sprintf(char* buffer, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int length = std::vsprintf(buffer, format, args);
  va_end(args);
  return length;
}

int q_snprintf(char* buffer, unsigned long size, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int length = std::vsnprintf(buffer, size, format, args);
  va_end(args);
  return length;
}

int q_puts(const char* text) {
  append(text, std::strlen(text));
  append("\n", 1);
  return 1;
}

int q_putchar(int c) {
  const char ch = static_cast<char>(c);
  append(&ch, 1);
  return static_cast<unsigned char>(ch);
}
}

struct Symbol {
  const char* name;
  const void* address;
};

// The whitelist; memset, memcpy and memmove are what TinyCC's own code calls to initialise and
// copy arrays and structures.
const Symbol Symbols[] = {
    {"sin", reinterpret_cast<const void*>(&unary<::sin>)},
    {"cos", reinterpret_cast<const void*>(&unary<::cos>)},
    {"tan", reinterpret_cast<const void*>(&unary<::tan>)},
    {"asin", reinterpret_cast<const void*>(&unary<::asin>)},
    {"acos", reinterpret_cast<const void*>(&unary<::acos>)},
    {"atan", reinterpret_cast<const void*>(&unary<::atan>)},
    {"atan2", reinterpret_cast<const void*>(&binary<::atan2>)},
    {"sinh", reinterpret_cast<const void*>(&unary<::sinh>)},
    {"cosh", reinterpret_cast<const void*>(&unary<::cosh>)},
    {"tanh", reinterpret_cast<const void*>(&unary<::tanh>)},
    {"exp", reinterpret_cast<const void*>(&unary<::exp>)},
    {"log", reinterpret_cast<const void*>(&unary<::log>)},
    {"log10", reinterpret_cast<const void*>(&unary<::log10>)},
    {"pow", reinterpret_cast<const void*>(&binary<::pow>)},
    {"sqrt", reinterpret_cast<const void*>(&q_sqrt)},
    {"fabs", reinterpret_cast<const void*>(&unary<::fabs>)},
    {"floor", reinterpret_cast<const void*>(&unary<::floor>)},
    {"ceil", reinterpret_cast<const void*>(&unary<::ceil>)},
    {"fmod", reinterpret_cast<const void*>(&binary<::fmod>)},
    {"abs", reinterpret_cast<const void*>(&q_abs)},
    {"labs", reinterpret_cast<const void*>(&q_labs)},
    {"printf", reinterpret_cast<const void*>(&q_printf)},
    {"sprintf", reinterpret_cast<const void*>(&q_sprintf)},
    {"snprintf", reinterpret_cast<const void*>(&q_snprintf)},
    {"puts", reinterpret_cast<const void*>(&q_puts)},
    {"putchar", reinterpret_cast<const void*>(&q_putchar)},
    {"memset", reinterpret_cast<const void*>(&std::memset)},
    {"memcpy", reinterpret_cast<const void*>(&std::memcpy)},
    {"memmove", reinterpret_cast<const void*>(&std::memmove)},
};

std::string firstError(const std::vector<std::string>& messages) {
  for (const std::string& message : messages) {
    if (message.find("error:") != std::string::npos) {
      return message.substr(0, interpreterProtocol::MaxDiagnostic);
    }
  }
  return messages.empty() ? std::string()
                          : messages.front().substr(0, interpreterProtocol::MaxDiagnostic);
}

// TinyCC reads files and takes options on the program's behalf: `#include` opens files,
// `#pragma comment(option, ...)` sets options and `#pragma comment(lib, ...)` loads libraries.
// The worker is linked so that TinyCC's calls of open, tcc_set_options and tcc_add_pragma_libs
// come here. Only the runtime archive is ever handed out: its bytes, read before the sandbox,
// in an anonymous file of the process's own; options and libraries named by a program are
// refused and make its compile fail.
constexpr std::size_t RuntimeArchiveCap = 4u << 20;
std::string runtimeArchiveBytes;
int runtimeArchive = -1;
bool compilingProgram = false;
bool programAskedForOptions = false;
bool loadingProgramLibraries = false;

void collectMessage(void* opaque, const char* message) {
  if (loadingProgramLibraries) programAskedForOptions = true;
  static_cast<std::vector<std::string>*>(opaque)->emplace_back(message);
}

constexpr const char* RefusedOptions =
    "error: compiler options and libraries named by the program are refused";

}  // namespace

extern "C" {
int __real_open(const char* path, int flags, ...);
int __real_tcc_set_options(TCCState* s, const char* options);

int __wrap_open(const char* path, int flags, ...) {
  if ((flags & O_ACCMODE) == O_RDONLY && std::strcmp(path, runtimeArchivePath()) == 0) {
    openRuntimeArchive();
    const int fd = ::dup(runtimeArchive);
    if (fd >= 0 && ::lseek(fd, 0, SEEK_SET) == 0) return fd;
    if (fd >= 0) ::close(fd);
  }
  errno = ENOENT;
  return -1;
}

int __wrap_tcc_set_options(TCCState* s, const char* options) {
  if (compilingProgram) {
    programAskedForOptions = true;
    return -1;
  }
  return __real_tcc_set_options(s, options);
}

void __real_tcc_add_pragma_libs(TCCState* s);

// No library can be found (nothing is opened), so every library a program names ends in an
// error message here, which refuses the program.
void __wrap_tcc_add_pragma_libs(TCCState* s) {
  loadingProgramLibraries = true;
  __real_tcc_add_pragma_libs(s);
  loadingProgramLibraries = false;
}
}

namespace {

std::uint32_t compileErrorCode(const std::string& message) {
  if (message.find("undeclared") != std::string::npos) return code::NotDeclared;
  if (message.find("redeclaration") != std::string::npos ||
      message.find("redefinition") != std::string::npos) {
    return code::AlreadyDeclared;
  }
  if (message.find("memory full") != std::string::npos) return code::OutOfMemory;
  return code::SyntaxError;
}

// A mapping given back by the last image, kept for the next: unmapping one makes every processor
// drop its address cache, which a program compiled for every step cannot afford.
struct Mapping {
  void* address = MAP_FAILED;
  std::size_t size = 0;
};
Mapping spareMapping;

// The compiled program's image: mapped here, not by TinyCC, whose own allocation would end the
// worker when memory runs out.
class Image {
 public:
  ~Image() {
    if (mapping_.address == MAP_FAILED) return;
    if (spareMapping.address == MAP_FAILED || spareMapping.size < mapping_.size) {
      std::swap(spareMapping, mapping_);
    }
    if (mapping_.address != MAP_FAILED) ::munmap(mapping_.address, mapping_.size);
  }
  bool map(std::size_t size) {
    if (size == 0) size = 1;
    if (spareMapping.address != MAP_FAILED && spareMapping.size >= size) {
      mapping_ = std::exchange(spareMapping, Mapping{});
      // Nothing of the program before shows through.
      std::memset(mapping_.address, 0, size);
      return true;
    }
    mapping_.address =
        ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    mapping_.size = size;
    return mapping_.address != MAP_FAILED;
  }
  void* address() const { return mapping_.address; }

 private:
  Mapping mapping_;
};

class Compiler {
 public:
  Compiler() : state_(tcc_new()) {}
  ~Compiler() { release(); }
  Compiler(const Compiler&) = delete;
  Compiler& operator=(const Compiler&) = delete;
  TCCState* state() const { return state_; }
  void release() {
    if (state_ != nullptr) tcc_delete(state_);
    state_ = nullptr;
  }

 private:
  TCCState* state_;
};

// Runs the program; returns the code a failing library call stopped it with, else 0.
std::uint32_t execute(double (*run)(), double& value) {
  if (const int jumped = setjmp(runExit); jumped != 0) {
    return static_cast<std::uint32_t>(jumped) | 0x80000000u;
  }
  value = run();
  return 0;
}

InterpreterReply failedWith(std::uint32_t failureCode, std::string diagnostic = {}) {
  InterpreterReply reply;
  reply.code = failureCode;
  reply.diagnostic = std::move(diagnostic);
  return reply;
}

}  // namespace

struct CompiledProgram::Parts {
  Compiler compiler;
  Image image;
  std::vector<std::pair<std::string, void*>> globals;
};

const char* runtimeArchivePath() { return QUOR_TCC_RUNTIME; }

int runtimeArchiveDescriptor() { return runtimeArchive; }

namespace {

// An anonymous file holding the archive's bytes, read at an offset of its own.
int archiveCopy() {
  const int fd = ::memfd_create("tcc-runtime", MFD_CLOEXEC);
  if (fd < 0) return -1;
  std::size_t done = 0;
  while (done < runtimeArchiveBytes.size()) {
    const ssize_t n =
        ::write(fd, runtimeArchiveBytes.data() + done, runtimeArchiveBytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ::close(fd);
      return -1;
    }
    done += static_cast<std::size_t>(n);
  }
  return fd;
}

}  // namespace

void openRuntimeArchive() {
  if (runtimeArchive >= 0) return;
  const int file = __real_open(runtimeArchivePath(), O_RDONLY | O_CLOEXEC);
  if (file < 0) return;
  char buffer[65536];
  ssize_t n = 0;
  while ((n = ::read(file, buffer, sizeof buffer)) > 0 &&
         runtimeArchiveBytes.size() + static_cast<std::size_t>(n) <= RuntimeArchiveCap) {
    runtimeArchiveBytes.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(file);
  if (n == 0) runtimeArchive = archiveCopy();
}

bool ownRuntimeArchive() {
  if (runtimeArchive < 0) return false;
  const int own = archiveCopy();
  ::close(runtimeArchive);
  runtimeArchive = own;
  return own >= 0;
}

CompiledProgram::CompiledProgram(std::string_view source, std::string_view declarations,
                                 const std::vector<std::string>& globals)
    : parts_(std::make_unique<Parts>()) {
  for (const std::string& name : globals) parts_->globals.emplace_back(name, nullptr);
  compile(source, declarations);
  if (failure_.code != 0) parts_.reset();
}

CompiledProgram::~CompiledProgram() = default;

void CompiledProgram::compile(std::string_view source, std::string_view declarations) {
  TCCState* s = parts_->compiler.state();
  if (s == nullptr) {
    failure_ = failedWith(code::OutOfMemory);
    return;
  }
  std::vector<std::string> messages;
  tcc_set_error_func(s, &messages, collectMessage);
  tcc_set_options(s, "-nostdlib -nostdinc");
  tcc_set_output_type(s, TCC_OUTPUT_MEMORY);

  std::string text;
  text.reserve(source.size() + declarations.size() + 2048);
  text.append(Prelude).append(declarations).append(WrapperHead).append(source).append(WrapperTail);
  programAskedForOptions = false;
  compilingProgram = true;
  const int compiled = tcc_compile_string(s, text.c_str());
  compilingProgram = false;
  if (programAskedForOptions) {
    failure_ = failedWith(code::AccessDenied, RefusedOptions);
    return;
  }
  if (compiled < 0) {
    const std::string message = firstError(messages);
    failure_ = failedWith(compileErrorCode(message), message);
    return;
  }
  if (tcc_add_file(s, runtimeArchivePath()) < 0) {
    failure_ = failedWith(code::Fatal, firstError(messages));
    return;
  }
  for (const Symbol& symbol : Symbols) tcc_add_symbol(s, symbol.name, symbol.address);

  const int size = tcc_relocate(s, nullptr);
  if (programAskedForOptions) {
    failure_ = failedWith(code::AccessDenied, RefusedOptions);
    return;
  }
  if (size < 0) {
    const std::string message = firstError(messages);
    failure_ = failedWith(message.find("undefined symbol") != std::string::npos
                              ? code::FunctionNotDefined
                              : compileErrorCode(message),
                          message);
    return;
  }
  if (static_cast<std::size_t>(size) > ImageCap ||
      !parts_->image.map(static_cast<std::size_t>(size))) {
    failure_ = failedWith(code::OutOfMemory);
    return;
  }
  if (tcc_relocate(s, parts_->image.address()) < 0) {
    const std::string message = firstError(messages);
    failure_ = failedWith(compileErrorCode(message), message);
    return;
  }
  tcc_set_error_func(s, nullptr, nullptr);
  run_ = reinterpret_cast<double (*)()>(tcc_get_symbol(s, "__q_run"));
  returned_ = static_cast<int*>(tcc_get_symbol(s, "__q_ret"));
  if (run_ == nullptr || returned_ == nullptr) failure_ = failedWith(code::Fatal);
  for (auto& [name, address] : parts_->globals) address = tcc_get_symbol(s, name.c_str());
  // The program is in its image: the compiler's memory goes to the next program now.
  parts_->compiler.release();
}

void* CompiledProgram::symbol(const char* name) const {
  if (!parts_) return nullptr;
  for (const auto& [global, address] : parts_->globals) {
    if (global == name) return address;
  }
  return nullptr;
}

std::uint32_t CompiledProgram::run(InterpreterReply& reply) {
  reply = InterpreterReply{};
  if (failure_.code != 0) {
    reply = failure_;
    return reply.code;
  }
  output.clear();
  double value = 0.0;
  const std::uint32_t stopped = execute(run_, value);
  if (stopped != 0) {
    reply.code = stopped;
  } else if (!output.empty()) {
    reply.type = InterpreterValueType::Text;
    reply.text.assign(output);
  } else if (*returned_ != 0) {
    reply.type = InterpreterValueType::Double;
    reply.doubleValue = value;
  } else {
    reply.code = code::NoReturnValue;
  }
  return reply.code;
}

void warmUp() {
  // Memory given back to the system would have to be faulted in again by the next compile, and
  // unmapping it makes every processor drop its address cache: compiling's large blocks come from
  // the heap, which keeps what it was given.
  mallopt(M_MMAP_THRESHOLD, static_cast<int>(WarmMemory / 2));
  mallopt(M_TRIM_THRESHOLD, static_cast<int>(WarmMemory));
  // Every step of a program's way, the runtime archive's helpers included.
  runProgram("unsigned long long u = (unsigned long long)1.5; return (double)u;");
}

void releaseOutput() {
  output.clear();
  output.shrink_to_fit();
}

InterpreterReply runProgram(std::string_view source) {
  InterpreterReply reply;
  {
    CompiledProgram program(source);
    program.run(reply);
  }
  releaseOutput();
  return reply;
}

}  // namespace platform::cinterp
