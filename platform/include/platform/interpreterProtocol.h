#pragma once
// Frames between the designer and its interpreter worker, over a stream socket: a header of three
// 32-bit words in host order {kind, request id, payload length}, then the payload. The worker
// answers every request with one frame of the same request id; it answers a kind it does not
// know with NotImplemented and stays up, so new kinds can join without a new protocol.

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Interpreter.h"

namespace platform::interpreterProtocol {

struct FrameHeader {
  std::uint32_t kind = 0;
  std::uint32_t requestId = 0;
  std::uint32_t length = 0;
};

constexpr std::size_t HeaderSize = 12;

// Frame kinds.
constexpr std::uint32_t Ready = 1;   // worker -> designer once its sandbox stands; no payload
constexpr std::uint32_t Run = 2;     // designer -> worker: payload the program text
constexpr std::uint32_t Result = 3;  // worker -> designer: an encoded reply
// worker -> designer: the request's program ended without a sound reply; payload its code (4
// bytes). The worker itself stays up: no program runs in it.
constexpr std::uint32_t Ended = 4;

// The largest payload either side accepts: room for a program text, and for a reply holding the
// capped output with a diagnostic.
constexpr std::uint32_t MaxPayload = 16u << 20;
// What a program may print, and the longest compiler message a reply may carry.
constexpr std::size_t MaxOutput = 1u << 20;
constexpr std::size_t MaxDiagnostic = 64u << 10;

inline void putWord(std::string& bytes, std::uint32_t word) {
  char raw[4];
  std::memcpy(raw, &word, 4);
  bytes.append(raw, 4);
}

inline std::uint32_t getWord(const char* bytes) {
  std::uint32_t word = 0;
  std::memcpy(&word, bytes, 4);
  return word;
}

inline std::string encodeHeader(const FrameHeader& header) {
  std::string bytes;
  putWord(bytes, header.kind);
  putWord(bytes, header.requestId);
  putWord(bytes, header.length);
  return bytes;
}

inline FrameHeader decodeHeader(const char* bytes) {
  return {getWord(bytes), getWord(bytes + 4), getWord(bytes + 8)};
}

inline std::string frame(std::uint32_t kind, std::uint32_t requestId, std::string_view payload) {
  return encodeHeader({kind, requestId, static_cast<std::uint32_t>(payload.size())}) +
         std::string(payload);
}

// A Result payload: code, value type, value length, the value (8 bytes of a double, 4 of an int,
// the bytes of a text), then the diagnostic to the end.
inline std::string encodeReply(const InterpreterReply& reply) {
  std::string value;
  switch (reply.type) {
    case InterpreterValueType::Double:
      value.assign(reinterpret_cast<const char*>(&reply.doubleValue), 8);
      break;
    case InterpreterValueType::Int:
    case InterpreterValueType::Bool:
      putWord(value, static_cast<std::uint32_t>(reply.intValue));
      break;
    case InterpreterValueType::Text:
      value = reply.text;
      break;
    case InterpreterValueType::Empty:
      break;
  }
  std::string bytes;
  putWord(bytes, reply.code);
  putWord(bytes, static_cast<std::uint32_t>(reply.type));
  putWord(bytes, static_cast<std::uint32_t>(value.size()));
  return bytes + value + reply.diagnostic;
}

// Nothing when the payload is not a well-formed reply: a value or diagnostic past its cap, a
// value of a type that does not match, or a value with a failure code.
inline std::optional<InterpreterReply> decodeReply(std::string_view payload) {
  constexpr std::size_t FieldsSize = 12;
  if (payload.size() < FieldsSize) return std::nullopt;
  InterpreterReply reply;
  reply.code = getWord(payload.data());
  const std::uint32_t type = getWord(payload.data() + 4);
  const std::uint32_t length = getWord(payload.data() + 8);
  payload.remove_prefix(FieldsSize);
  if (length > payload.size() || length > MaxOutput || payload.size() - length > MaxDiagnostic) {
    return std::nullopt;
  }
  if (reply.code != 0 && type != static_cast<std::uint32_t>(InterpreterValueType::Empty)) {
    return std::nullopt;
  }
  const std::string_view value = payload.substr(0, length);
  switch (static_cast<InterpreterValueType>(type)) {
    case InterpreterValueType::Empty:
      if (!value.empty()) return std::nullopt;
      break;
    case InterpreterValueType::Double:
      if (value.size() != 8) return std::nullopt;
      std::memcpy(&reply.doubleValue, value.data(), 8);
      break;
    case InterpreterValueType::Int:
    case InterpreterValueType::Bool:
      if (value.size() != 4) return std::nullopt;
      reply.intValue = static_cast<std::int32_t>(getWord(value.data()));
      break;
    case InterpreterValueType::Text:
      reply.text = std::string(value);
      break;
    default:
      return std::nullopt;
  }
  reply.type = static_cast<InterpreterValueType>(type);
  reply.diagnostic = std::string(payload.substr(length));
  return reply;
}

inline std::string encodeEnded(std::uint32_t code) {
  std::string bytes;
  putWord(bytes, code);
  return bytes;
}

// The code of an Ended payload: one of the codes a program's end can have, else Fatal.
inline std::uint32_t decodeEnded(std::string_view payload) {
  if (payload.size() != 4) return interpreterCode::Fatal;
  const std::uint32_t code = getWord(payload.data());
  switch (code) {
    case interpreterCode::InvalidExpression:
    case interpreterCode::AccessDenied:
    case interpreterCode::OutOfMemory:
    case interpreterCode::Aborted:
      return code;
    default:
      return interpreterCode::Fatal;
  }
}

}  // namespace platform::interpreterProtocol
