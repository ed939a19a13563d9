// sievra_design: designs one filter from a parameter file and prints every figure the filter
// designer would show, so that a design can be checked against another implementation.

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "filterFile.h"
#include "recordWriter.h"
#include "sievra/design/designPipeline.h"

namespace {

// Printed after a command-line error, on standard error, so that standard output holds results
// only.
constexpr const char* Usage = "usage: sievra_design [--table] [FILE|-]\n";

// A raw string, printed exactly as it stands, so its columns and blank lines are part of the
// output. A closing parenthesis directly followed by a double quote would end it early. The tool
// tests look for some of its words.
constexpr const char* Help = R"(usage: sievra_design [--table] [FILE|-]

Designs the filter described in FILE (standard input when FILE is "-" or left out) and prints
the orders, the realisability of every approximation, the chosen design, its IPmodules and its
response on the 345-point plot grid.

Input: lines "key = value" (LF or CRLF line ends); "#" starts a comment, blank lines are skipped.
  type           lowpass | highpass | bandpass | bandstop           (lowpass)
  approximation  butterworth | chebyshev | inverse-chebyshev | elliptic | bessel  (butterworth)
  ripple         passband ripple, dB                                 (3)
  attenuation    stop-band attenuation, dB                           (30)
  gain           passband gain, dB                                   (0)
  corner_low     corner frequency, kHz (low pass, high pass: the corner)
  corner_high    upper corner frequency, kHz
  stop_low       stop frequency, kHz (low pass, high pass: the stop frequency)
  stop_high      upper stop frequency, kHz
  clock          clock, kHz                                          (1000)
  small_signal   0 (large signal) or 1                               (0)
Frequencies left out take the form's defaults for the type: low pass and band stop corner_low 1,
corner_high 20, stop_low 2, stop_high 10; high pass corner_low 20, stop_low 10 (corner_high 1,
stop_high 2); band pass corner_low 2, corner_high 10, stop_low 1, stop_high 20.
Numbers are read in single precision, as the form reads them; text that holds no number makes
the parameter invalid.

Output: one record per line, keyword first, numbers in their shortest round-trip form.
  input TYPE APPROXIMATION RIPPLE ATTENUATION GAIN CORNER_LOW CORNER_HIGH STOP_LOW STOP_HIGH
        CLOCK_HZ SMALL_SIGNAL                      the parameters as read
  edges CORNER_LOW CORNER_HIGH STOP_LOW STOP_HIGH  the edges the design uses (band edges moved
                                                   to geometric symmetry)
  ratio R                                          selectivity ratio
  orders B C IC E                                  prototype orders (saturated at 100000000)
  poles B C IC E                                   the form's Poles figures
  cabs "B" "C" "IC" "E"                            the form's CABs texts ("**" not realisable)
  legend "TEXT"                                    the realisability legend
  status ok|out-of-range|conflict|order-above-cap|not-designed [FIELD...]
  order N                                          order of the designed filter
  gain_constant K
  section K N0 N1 N2 D0 D1 D2                      num(s)/den(s) = (N0 s^2 + N1 s + N2) /
                                                   (D0 s^2 + D1 s + D2), s in rad/s
  stage POS SECTION MODULE FO GAIN HF Q            IPmodules in connection order; FO in kHz,
                                                   "-" where a module has no such value
  top_decade D                                     the plot spans 10^(D-4) to 10^D kHz
  grid START_OMEGA END_OMEGA POINTS_PER_DECADE POINT_COUNT
  min_group_delay MS
  point I OMEGA AMPLITUDE DB PHASE DELAY           rad/s, V/V, dB, degrees, ms (negative)
Records that do not apply are left out; without a design the points hold the grid and zeros.

--table prints the IPmodule list exactly as the designer shows it (CRLF line ends).

Exit status: 0 designed, 1 bad command line or input (the message names the line), 2 the
parameters give no design (status other than ok).
)";

}  // namespace

// Takes the command line, reads the parameters, runs the pipeline once and prints either the table
// or the records. Errors in the command line or the input return before the pipeline runs, with
// nothing on standard output.
int main(int argc, char** argv) {
  bool table = false;
  std::string path;
  // Kept apart from path so that an empty argument still counts as a given input and fails to
  // open, rather than falling back to standard input.
  bool havePath = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // Arguments are handled from left to right, so help wins over whatever follows it, while an
    // unknown option before it ends the run first.
    if (arg == "--help" || arg == "-h") {
      std::cout << Help;
      return 0;
    }
    if (arg == "--table") {
      table = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      // A lone "-" fails the length test above and is taken as the input name. A file whose name
      // starts with a dash has to be given with a directory in front, such as "./-x".
      std::cerr << "sievra_design: unknown option " << arg << '\n' << Usage;
      return 1;
    } else if (havePath) {
      std::cerr << "sievra_design: more than one input\n" << Usage;
      return 1;
    } else {
      path = arg;
      havePath = true;
    }
  }

  sievra::design::FilterFile parsed;
  // No argument and "-" mean the same; messages then name the source "<stdin>".
  if (!havePath || path == "-") {
    parsed = sievra::design::readFilterFile(std::cin, "<stdin>");
  } else {
    // Binary mode hands the line ends over unchanged; readFilterFile strips the carriage returns
    // itself.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
      std::cerr << "sievra_design: cannot open " << path << ": " << std::strerror(errno) << '\n';
      return 1;
    }
    // The path is passed as typed and becomes the prefix of error messages, as in "name:3: unknown
    // key".
    parsed = sievra::design::readFilterFile(file, path);
  }
  if (!parsed.ok) {
    std::cerr << "sievra_design: " << parsed.error << '\n';
    return 1;
  }

  // Parameters that give no design are not an error at this point: the pipeline reports them
  // through its status, and the result still holds what could be worked out.
  sievra::design::PipelineResult result = sievra::design::runPipeline(parsed.requirements);
  bool ok = result.status == sievra::design::DesignStatus::Ok;
  if (table) {
    if (!ok) {
      // The table has no place for a status, so the reason goes to standard error and nothing is
      // printed on standard output.
      std::cerr << "sievra_design: no IPmodule list: status "
                << sievra::design::designStatusName(result.status) << '\n';
      return 2;
    }
    std::cout << result.ipmoduleTable;
  } else {
    // Records are written with or without a design, since the status record tells the reader which
    // it was.
    sievra::design::writeRecords(std::cout, parsed.requirements, result);
  }
  // Buffered output may fail only when it is really written, for example on a full disk. Flushing
  // before the test makes such a failure visible while the exit status can still report it; it
  // then returns 1 whatever the design's outcome.
  std::cout.flush();
  if (!std::cout) {
    std::cerr << "sievra_design: write error\n";
    return 1;
  }
  // Reached in table mode only with a design, so 2 here comes from a record listing whose status
  // is not ok.
  return ok ? 0 : 2;
}
