// Waveform files through the signal generator's readers (.amw text when FUZZ_WAVE_TEXT is set,
// else .wav): read or refused with one box, and what is read has float times that rise. The
// readers' bounds on bytes are far beyond what a fuzzer writes; a bound of a few kilobytes puts
// its edge within reach.

#include <cmath>
#include <string>
#include <vector>

#include "fuzzSupport.h"
#include "quor/sim/waveFiles.h"

namespace {

constexpr std::size_t Bound = 4096;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::CountingSink& boxes = fuzz::boxes();
  const std::string path =
      fuzz::writeScratchFile(FUZZ_WAVE_TEXT ? "wave.amw" : "wave.wav", fuzz::asText(data, size));
  boxes.reset();
  std::vector<quor::WaveSample> samples;
  const int result =
      FUZZ_WAVE_TEXT ? quor::readWaveDataFile(path, samples, platform::MessageOwner::none(), Bound)
                     : quor::readWavData(path, samples, platform::MessageOwner::none(), Bound);
  if (boxes.count() > 1) fuzz::fail(std::to_string(boxes.count()) + " boxes for one file");
  if (result == 0 && !FUZZ_WAVE_TEXT && boxes.count() != 1) fuzz::fail("a refusal without a word");
  if (result == 0 && !samples.empty()) fuzz::fail("samples of a refused file");
  if (FUZZ_WAVE_TEXT && size > Bound && result != 0) fuzz::fail("a file past the bound was read");
  if (samples.size() > quor::MaxWaveSamples) fuzz::fail("more samples than the bound");
  for (std::size_t i = 0; i < samples.size(); ++i) {
    if (!std::isfinite(samples[i].time) || !std::isfinite(samples[i].voltage))
      fuzz::fail("a sample that is not finite");
    if (i > 0 && !(samples[i].time > samples[i - 1].time)) fuzz::fail("times that do not rise");
  }
  return 0;
}
