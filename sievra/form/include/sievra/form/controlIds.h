#pragma once
// The ids of the form's controls. The program names its widgets by them, and the error list and
// the field rules speak of edits by them.

namespace sievra {

enum ControlId : int {
  LowPassButton = 1000,
  HighPassButton = 1001,
  BandPassButton = 1002,
  BandStopButton = 1003,
  ButterworthButton = 1004,
  ChebyshevButton = 1005,
  InverseChebyshevButton = 1006,
  EllipticButton = 1007,
  PlotFrame = 1008,
  BesselButton = 1009,
  AmplitudeDbBox = 1010,
  PhaseDegreesBox = 1011,
  GroupDelayBox = 1012,
  StepBox = 1013,
  ImpulseBox = 1014,
  ClockEdit = 1015,
  RippleEdit = 1016,
  PhaseRadiansBox = 1017,
  PoleZeroBox = 1018,
  GainEdit = 1019,
  IPmodulesButton = 1020,
  AttenuationEdit = 1021,
  StatusLine = 1022,
  CornerLowLabel = 1024,
  CornerHighLabel = 1025,
  PolesFirst = 1026,  // Butterworth, Chebyshev, Inverse Chebyshev, Elliptic, Bessel: 1026 to 1030
  StopLowLabel = 1031,
  StopHighEdit = 1032,
  StopHighLabel = 1033,
  CornerLowUnit = 1034,
  CornerHighUnit = 1035,
  StopLowEdit = 1036,
  StopLowUnit = 1037,
  CornerLowEdit = 1038,
  StopHighUnit = 1039,
  CornerHighEdit = 1040,
  AmplitudeVoltsBox = 1041,
  SmallSignalBox = 1042,
  CabsFirst = 1043,  // in the same order as the Poles: 1043 to 1047
};

// The eight parameter edits, in the order the form validates and reads them.
inline constexpr int ParameterEdits[] = {GainEdit,      RippleEdit,     AttenuationEdit,
                                         CornerLowEdit, CornerHighEdit, StopLowEdit,
                                         StopHighEdit,  ClockEdit};

}  // namespace sievra
