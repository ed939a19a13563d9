#pragma once
// The C interpreter as its clients see it: one program text in, one reply out. The designer's
// interpreter client talks to it through this interface, so that tests can answer for it.

#include <cstdint>
#include <string>

namespace platform {

// Codes of the interpreter's replies. 0 is success; the others name what went wrong.
namespace interpreterCode {
constexpr std::uint32_t Fatal = 0x80000008;
constexpr std::uint32_t NotImplemented = 0x80004001;
constexpr std::uint32_t Aborted = 0x80004004;
constexpr std::uint32_t AccessDenied = 0x80070005;
constexpr std::uint32_t OutOfMemory = 0x8007000E;
constexpr std::uint32_t InvalidArgument = 0x80070057;
constexpr std::uint32_t FunctionNotDefined = 0x80080003;
constexpr std::uint32_t InvalidExpression = 0x80080006;
constexpr std::uint32_t NegativeSquareRoot = 0x80080007;
constexpr std::uint32_t SyntaxError = 0x80080008;
constexpr std::uint32_t AlreadyDeclared = 0x8008000C;
constexpr std::uint32_t NotDeclared = 0x8008000D;
constexpr std::uint32_t NoReturnValue = 0x80080011;
constexpr std::uint32_t MathError = 0x80080015;
}  // namespace interpreterCode

enum class InterpreterValueType : std::uint32_t {
  Empty = 0,
  Int = 1,
  Double = 2,
  Text = 3,
  Bool = 4
};

struct InterpreterReply {
  // False when no interpreter could be started; workerPath and reason then say why.
  bool created = true;
  std::string workerPath;
  std::string reason;

  std::uint32_t code = 0;
  InterpreterValueType type = InterpreterValueType::Empty;
  std::int32_t intValue = 0;  // Int, and Bool as its 16-bit value (true is -1)
  double doubleValue = 0.0;
  std::string text;
  // The compiler's first error message, when there was one.
  std::string diagnostic;
};

class Interpreter {
 public:
  virtual ~Interpreter() = default;
  virtual InterpreterReply run(const std::string& source) = 0;
};

}  // namespace platform
