#pragma once
// The second and third chip models on a bench, and their gestures.

#include <functional>
#include <memory>

#include "chipTestSupport.h"
#include "platform/recordingSoundPlayer.h"
#include "quor/chip/QXCA384.h"
#include "quor/chip/QXCA459.h"
#include "quor/chip/testing/ChipGestures.h"

namespace quor::testing {

inline std::function<std::unique_ptr<QXCA217>(ChipUi&)> twinMaker(int model) {
  if (model == 2) return [](ChipUi& ui) { return std::make_unique<QXCA384>(ui); };
  return [](ChipUi& ui) { return std::make_unique<QXCA459>(ui); };
}

inline ChipBenchOptions twinOptions(std::vector<std::string> libraries = {}) {
  ChipBenchOptions options;
  options.testLibraries = std::move(libraries);
  return options;
}

// The cues played, by file name below quordata/.
inline std::vector<std::string> cues(const platform::RecordingSoundPlayer& sound) {
  std::vector<std::string> out;
  for (const auto& call : sound.calls()) {
    if (call.kind == platform::RecordingSoundPlayer::Call::Kind::Beep) {
      out.push_back("beep");
    } else {
      out.push_back(call.path.substr(call.path.rfind('/') + 1));
    }
  }
  return out;
}

}  // namespace quor::testing
