// The designer's decoders of the interpreter worker's frames: a frame header, a program's reply
// and the code of a program that ended without one. A reply that decodes keeps its caps and
// decodes again, unchanged, from its own encoding.

#include <cstring>
#include <string>

#include "fuzzSupport.h"
#include "platform/interpreterProtocol.h"

namespace protocol = platform::interpreterProtocol;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = fuzz::asText(data, size);
  if (bytes.size() >= protocol::HeaderSize) protocol::decodeHeader(bytes.data());
  protocol::decodeEnded(bytes);

  const auto reply = protocol::decodeReply(bytes);
  if (!reply) return 0;
  if (reply->text.size() > protocol::MaxOutput ||
      reply->diagnostic.size() > protocol::MaxDiagnostic) {
    fuzz::fail("a reply past its caps was taken");
  }
  if (reply->code != 0 && reply->type != platform::InterpreterValueType::Empty) {
    fuzz::fail("a failed program's reply carried a value");
  }
  const auto again = protocol::decodeReply(protocol::encodeReply(*reply));
  if (!again || again->code != reply->code || again->type != reply->type ||
      again->intValue != reply->intValue || again->text != reply->text ||
      again->diagnostic != reply->diagnostic ||
      std::memcmp(&again->doubleValue, &reply->doubleValue, sizeof(double)) != 0) {
    fuzz::fail("a decoded reply does not decode again from its encoding");
  }
  return 0;
}
