#pragma once
// The settings of a signal generator and the voltage it gives at a simulation time. Owned by its
// sProbe; the dialog that edits it (CSignalGeneratorDlg) uses the rules here.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/messages.h"
#include "quor/sim/numberField.h"
#include "quor/sim/waveFiles.h"

namespace quor {

class SignalGenerator {
 public:
  enum Kind {
    Arbitrary = 0,
    Impulse = 1,
    Sawtooth = 2,
    Sine = 3,
    Square = 4,
    Triangle = 5,
    None = 6
  };

  // Which fields a wave kind shows and enables (captions and units follow their field).
  struct Fields {
    bool amplitude = false;
    bool frequencyOffset = false;  // frequency and offset
    bool dutyCycle = false;
    bool impulseTime = false;
    bool phase = false;
    bool dataFile = false;  // file name and Browse
    bool operator==(const Fields&) const = default;
  };
  static Fields fieldsFor(int kind);

  // The number fields. Each takes a number in its range; the phase, which has none, takes any
  // finite number. These rules serve the dialog and every other reader of a generator's values.
  enum class Field { Amplitude, DutyCycle, Frequency, ImpulseTime, Offset, Phase };
  static FieldRule ruleOf(Field field);
  double& valueOf(Field field);
  // Focus loss on a field: a value its rule refuses is refused by check (which shows its box) and
  // the previous value stays; true when value was taken. With no kind nothing is checked.
  template <typename Check>
  bool leaveField(Field field, Check check) {
    if (kind == None) return true;
    if (auto value = check(ruleOf(field))) {
      valueOf(field) = *value;
      return true;
    }
    return false;
  }

  double amplitude = 1.0;    // V
  double dutyCycle = 50.0;   // percent
  double frequency = 20.0;   // kHz
  double offset = 0.0;       // V
  std::string dataFileName;  // the full path of the arbitrary wave's file
  double impulseTime = 0.0;  // ms
  double phase = 0.0;        // degrees
  int kind = Sine;

  // Opening the dialog: no kind selected becomes the sine.
  void init();
  // A click on the button of a kind: a pressed button is released, leaving no kind.
  void pressKind(int button);
  // Done is refused with no kind, and for an arbitrary wave without data.
  bool doneEnabled() const;
  // Cancel asks first; Yes leaves no kind (the next opening shows the sine). True when cancelled.
  bool cancel(platform::MessageOwner owner);

  // Browse: asks for a waveform file until one loads; Cancel leaves no file and no data. True
  // when a file loaded (Done is then enabled).
  bool browse(platform::MessageOwner owner);

  // The arbitrary wave's samples; replacing them starts playback from the first one.
  const std::vector<WaveSample>& waveData() const { return waveData_; }
  void setWaveData(std::vector<WaveSample> samples);

  // The output at simulation time t (seconds), in volts.
  double signalValueAt(double t);

 private:
  double arbitraryValueAt(double tMs);
  double impulseValueAt(double tMs);

  std::vector<WaveSample> waveData_;
  // Playback of the arbitrary wave: the segment (ta, ya)-(tb, yb), tb at index next_ - 1.
  bool waveStarted_ = false;
  std::size_t next_ = 0;
  float ta_ = 0, ya_ = 0, tb_ = 0, yb_ = 0, end_ = 0;
  double previousTime_ = 0.0;  // ms, impulse only
};

// The two waveforms whose period boundaries are found by walking them, entered one period before
// the time (the walk's cost would grow with the time otherwise). p is the phase-shifted time in ms,
// f the frequency in kHz.
double squareWaveSign(double p, double f, double dutyCycle);
double triangleWaveValue(double p, double f, double amplitude);

}  // namespace quor
