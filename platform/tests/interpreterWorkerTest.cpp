// The C-interpreter worker for real: programs that succeed, fail to compile, crash, loop, escape
// or exhaust memory each come back as their code, and the next program runs all the same.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "platform/InterpreterWorker.h"
#include "platform/interpreterProtocol.h"
#include "platform/numbers.h"
#include "testSupport.h"

namespace platform {
namespace {

namespace code = interpreterCode;
using ::testing::HasSubstr;

// The value as the designer's client shows it; "" when there is none.
std::string valueOf(const InterpreterReply& reply) {
  switch (reply.type) {
    case InterpreterValueType::Double:
      return formatNumber("%f", reply.doubleValue);
    case InterpreterValueType::Text:
      return reply.text;
    default:
      return "";
  }
}

// A system call straight from the program, past every whitelist.
std::string syscallProgram(int number, const std::string& args) {
  return "long r; __asm__ volatile(" + args + "\"mov $" + std::to_string(number) +
         ", %%eax; syscall\" : \"=a\"(r) :: \"rdi\", \"rsi\", \"rdx\", \"r10\", \"rcx\", \"r11\", "
         "\"memory\"); return r;";
}

class CInterp : public ::testing::Test {
 protected:
  CInterp() { worker.setExecutableDirectory(BIN_DIR); }
  InterpreterWorker worker;
};

TEST_F(CInterp, EveryProgramGivesItsValueOrItsCode) {
  tests::TempDir dir;
  const std::string written = dir.file("written");
  const std::string writeFile = syscallProgram(
      257,
      "\"mov $-100, %%rdi; lea 1f(%%rip), %%rsi; mov $0x241, %%edx; mov $0x1a4, %%r10d; jmp "
      "2f; 1: .asciz \\\"" +
          written + "\\\"; 2: \"");
  // Opens /etc/passwd with a system call of its own and prints what it read.
  const std::string readPasswd =
      "static char b[64]; long fd, n; __asm__ volatile(\"mov $-100, %%rdi; lea 1f(%%rip), %%rsi; "
      "xor %%edx, %%edx; mov $257, %%eax; syscall; jmp 2f; 1: .asciz \\\"/etc/passwd\\\"; 2:\" "
      ": \"=a\"(fd) :: \"rdi\", \"rsi\", \"rdx\", \"rcx\", \"r11\", \"memory\");\n"
      "if (fd < 0) return fd;\n"
      "__asm__ volatile(\"xor %%eax, %%eax; syscall\" : \"=a\"(n) : \"D\"(fd), \"S\"(b), "
      "\"d\"(63L) : \"rcx\", \"r11\", \"memory\");\n"
      "printf(\"%s\", b);";
  const struct {
    std::string source;
    std::uint32_t code;
    std::string value;
    std::string diagnostic;
  } cases[] = {
      {"printf(\"%f\", 2.5);", 0, "2.500000", ""},
      {"return 3;", 0, "3.000000", ""},
      {"puts(\"a\"); putchar('b'); return 3;", 0, "a\nb", ""},
      {"double r = sqrt(2.0) * M_PI; return r; // a last comment", 0, "4.442883", ""},
      {"printf(\"%llu\", (unsigned long long)3.0e18);", 0, "3000000000000000000", ""},
      {"printf(\"ab\"); printf(\"%300d\", 7); printf(\"c\");", 0,
       "ab" + std::string(299, ' ') + "7c", ""},
      {"int a = 1;", code::NoReturnValue, "", ""},
      {"x = 1;", code::NotDeclared, "", "program:1: error: 'x' undeclared"},
      {"int a=1;\nint a=2;", code::AlreadyDeclared, "", "program:2: error: redeclaration of 'a'"},
      {"int a = ;", code::SyntaxError, "", "error:"},
      {"#include <stdio.h>\nreturn 1;", code::SyntaxError, "", "program:1: error:"},
      {"system(\"x\");", code::FunctionNotDefined, "", "undefined symbol 'system'"},
      {"int a=0; printf(\"%d\",1/a);", code::InvalidExpression, "", ""},
      {"*(volatile int *)0 = 1;", code::Fatal, "", ""},
      {syscallProgram(39, ""), code::AccessDenied, "", ""},
      {writeFile, code::AccessDenied, "", ""},
      {"return sqrt(-1.0);", code::NegativeSquareRoot, "", ""},
      {"return log(0.0);", code::MathError, "", ""},
      {"printf(\"%f\", pow(10.0, 400.0));", code::MathError, "", ""},
      {"static char b[1 << 30]; b[5] = 1; return b[5];", code::OutOfMemory, "", ""},
      {"int i; for (i = 0; i < 2100; ++i) printf(\"%1000d\", i);", code::OutOfMemory, "", ""},
      // The program may write on the worker's socket itself: what it writes is no reply.
      {"long r; __asm__ volatile(\"mov $1, %%eax; mov $1, %%edi; lea 1f(%%rip), %%rsi; mov $12, "
       "%%edx; syscall; jmp 2f; 1: .ascii \\\"garbagegarba\\\"; 2:\" : \"=a\"(r) :: \"rdi\", "
       "\"rsi\", \"rdx\", \"rcx\", \"r11\", \"memory\"); for(;;);",
       code::Aborted, "", ""},
      // Files: neither the program nor the compiler on its behalf opens one.
      {readPasswd, code::AccessDenied, "", ""},
      {"#include \"/etc/passwd\"\nreturn 1;", code::SyntaxError, "",
       "include file '/etc/passwd' not found"},
      {"#pragma comment(option, \"-I/usr/include\")\n#include <stdio.h>\nreturn 1;",
       code::AccessDenied, "", "refused"},
      // Compiler options could also make TinyCC print on the worker's output.
      {"#pragma comment(option, \"-v\")\nreturn 1;", code::AccessDenied, "", "refused"},
      {"#pragma comment(lib, \"m\")\nreturn 1;", code::AccessDenied, "", "refused"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    const InterpreterReply reply = worker.run(c.source);
    EXPECT_TRUE(reply.created);
    EXPECT_EQ(reply.code, c.code) << std::hex << reply.code;
    EXPECT_EQ(valueOf(reply), c.value);
    if (c.diagnostic.empty()) {
      EXPECT_EQ(reply.diagnostic, "");
    } else {
      EXPECT_THAT(reply.diagnostic, HasSubstr(c.diagnostic));
    }
    // Whatever happened, the next program runs.
    const InterpreterReply next = worker.run("return 1;");
    EXPECT_EQ(next.code, 0u);
    EXPECT_EQ(valueOf(next), "1.000000");
  }
  struct stat st;
  EXPECT_NE(::stat(written.c_str(), &st), 0) << "the sandbox let a file be made";
  // Every worker that ended was reaped.
  int status = 0;
  EXPECT_EQ(::waitpid(-1, &status, WNOHANG), 0);
}

TEST_F(CInterp, EndlessProgramIsStoppedAtTheLimit) {
  worker.setTimeLimit(std::chrono::milliseconds(500));
  ASSERT_EQ(worker.run("return 0;").code, 0u);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(worker.run("for(;;);").code, code::Aborted);
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_GE(took, std::chrono::milliseconds(500));
  EXPECT_LT(took, std::chrono::milliseconds(1500));
  EXPECT_EQ(worker.run("return 2;").doubleValue, 2.0);
  EXPECT_EQ(worker.startCount(), 2);
}

TEST_F(CInterp, LargeInitialisedArrayRunsAsAFreshWorkersFirstProgram) {
  const InterpreterReply reply = worker.run(
      "static char a[600000] = {1}; char b[600000] = {2}; a[599999] = 3; b[599999] = 4;\n"
      "return a[0] + b[0] + a[599999] + b[599999];");
  EXPECT_EQ(reply.code, 0u);
  EXPECT_EQ(reply.doubleValue, 10.0);
  EXPECT_EQ(worker.startCount(), 1);
}

TEST_F(CInterp, UnknownFrameKindIsRefusedAndTheWorkerStays) {
  ASSERT_EQ(worker.run("return 0;").code, 0u);
  const pid_t pid = worker.workerPid();
  const InterpreterWorker::Response response = worker.request(99, "anything");
  EXPECT_EQ(response.code, 0u);
  EXPECT_EQ(response.kind, interpreterProtocol::Result);
  const auto reply = interpreterProtocol::decodeReply(response.payload);
  ASSERT_TRUE(reply.has_value());
  EXPECT_EQ(reply->code, code::NotImplemented);
  EXPECT_EQ(worker.run("return 5;").doubleValue, 5.0);
  EXPECT_EQ(worker.workerPid(), pid);
  EXPECT_EQ(worker.startCount(), 1);
}

// A reply's kind as a word, for channels that carry no frame header.
std::string resultKind() {
  std::string bytes;
  interpreterProtocol::putWord(bytes, interpreterProtocol::Result);
  return bytes;
}

// Program text that writes `bytes` to each of the descriptors 1 to 9, then spins or ends at once.
std::string writesEverywhere(const std::string& bytes, bool spin) {
  std::string escaped;
  for (unsigned char c : bytes) escaped += "\\x" + formatNumber("%02x", c);
  return "static char f[] = \"" + escaped +
         "\"; long r; int fd; for (fd = 1; fd < 10; ++fd) __asm__ volatile(\"mov $1, %%eax; "
         "syscall\" : \"=a\"(r) : \"D\"((long)fd), \"S\"(f), \"d\"(sizeof f - 1) : \"rcx\", "
         "\"r11\", \"memory\");\n" +
         (spin ? std::string("for(;;);")
               : std::string("__asm__ volatile(\"mov $231, %%eax; xor %%edi, %%edi; syscall\" ::: "
                             "\"memory\");"));
}

// A program that forges the reply to its own request, with its request id, and then spins: its
// forgery is no answer, the limit ends it, and the next program is not blamed for it.
TEST_F(CInterp, ForgedReplyThenSpinIsNoAnswer) {
  worker.setTimeLimit(std::chrono::milliseconds(500));
  ASSERT_EQ(worker.run("return 0;").code, 0u);
  InterpreterReply forgedReply;
  forgedReply.type = InterpreterValueType::Text;
  forgedReply.text = "1.5";
  const std::string payload = interpreterProtocol::encodeReply(forgedReply);
  const std::string program = writesEverywhere(
      interpreterProtocol::frame(interpreterProtocol::Result, 2, payload) + resultKind() + payload,
      true);
  const InterpreterReply reply = worker.run(program);
  EXPECT_EQ(reply.code, code::Aborted);
  EXPECT_EQ(reply.type, InterpreterValueType::Empty);
  const auto started = std::chrono::steady_clock::now();
  const InterpreterReply next = worker.run("return 4;");
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(400));
  EXPECT_EQ(next.code, 0u);
  EXPECT_EQ(next.doubleValue, 4.0);
}

// A forged reply past the cap on printed output, written wherever the program can and followed
// by a clean end, is a crash of that program.
TEST_F(CInterp, ForgedReplyPastTheOutputCapIsACrash) {
  // Its text of some megabytes takes a while to compile.
  worker.setTimeLimit(std::chrono::seconds(20));
  ASSERT_EQ(worker.run("return 0;").code, 0u);
  InterpreterReply huge;
  huge.type = InterpreterValueType::Text;
  huge.text = std::string(interpreterProtocol::MaxOutput + 1, '7');
  const std::string payload = interpreterProtocol::encodeReply(huge);
  const InterpreterReply reply = worker.run(writesEverywhere(
      interpreterProtocol::frame(interpreterProtocol::Result, 2, payload) + resultKind() + payload,
      false));
  EXPECT_EQ(reply.code, code::Fatal);
  EXPECT_EQ(reply.text, "");
  EXPECT_EQ(worker.run("return 4;").doubleValue, 4.0);
}

TEST_F(CInterp, DeadWorkerIsReplacedBeforeTheNextProgram) {
  ASSERT_EQ(worker.run("return 0;").code, 0u);
  const pid_t pid = worker.workerPid();
  ::kill(pid, SIGKILL);
  // Dead once the kernel shows it as a zombie.
  const std::string stat = "/proc/" + std::to_string(pid) + "/stat";
  for (int i = 0; i < 1000 && tests::readFile(stat).find(") Z ") == std::string::npos; ++i) {
    ::usleep(1000);
  }
  // Sending to a dead worker must not raise SIGPIPE in the designer.
  const InterpreterReply reply = worker.run("return 6;");
  EXPECT_EQ(reply.code, 0u);
  EXPECT_EQ(reply.doubleValue, 6.0);
  EXPECT_EQ(worker.startCount(), 2);
}

TEST_F(CInterp, MissingWorkerIsACreationFailure) {
  tests::TempDir dir;
  worker.setExecutableDirectory(dir.path());
  const InterpreterReply reply = worker.run("return 1;");
  EXPECT_FALSE(reply.created);
  EXPECT_EQ(reply.workerPath, dir.file("quor_cinterp"));
  EXPECT_EQ(reply.reason, "No such file or directory");

  // A program that never announces itself is no worker either.
  tests::writeFile(dir.file("quor_cinterp"), "#!/bin/sh\nexec sleep 10\n");
  ::chmod(dir.file("quor_cinterp").c_str(), 0755);
  worker.setTimeLimit(std::chrono::milliseconds(300));
  const InterpreterReply silent = worker.run("return 1;");
  EXPECT_FALSE(silent.created);
  EXPECT_THAT(silent.reason, HasSubstr("ready"));
}

}  // namespace
}  // namespace platform
