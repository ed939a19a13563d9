/*
 * Builds the text page of the printed report from the form's current state. The page starts with
 * the header line, then names the file, type and approximation, lists the parameters as typed, and
 * ends with the module table of the design result. Tabs align the columns, and lines end in
 * "\r\n".
 */
#include "sievra/form/reportText.h"

#include "sievra/form/fileCommands.h"
#include "sievra/form/version.h"

namespace sievra {

// An unsaved form has no title and is reported under the untitled name.
std::string reportTitle(const FilterForm& form) {
  return form.fileTitle().empty() ? std::string(UntitledTitle) : form.fileTitle();
}

std::string reportHeader(const FilterForm& form, int page) {
  return std::string("\tSievra ") + SievraVersion + ",\tFilter design: " + reportTitle(form) +
         "\t\tPage " + std::to_string(page) + " of " + std::to_string(ReportPages);
}

// Returns an empty text while the design is not valid, since the module table belongs to a
// finished design.
std::string reportPageText(const FilterForm& form) {
  if (!form.designValid()) return {};
  static const char* const typeNames[] = {"Low Pass", "High Pass", "Band Pass", "Band Stop"};
  static const char* const approximationNames[] = {"Butterworth", "Chebyshev", "Inverse Chebyshev",
                                                   "Elliptic", "Bessel"};
  const int type = form.filterType();
  const int approximation = form.approximation();

  // This text is numbered as page 2 of the report.
  std::string text = reportHeader(form, 2) + "\r\n\r\n";
  // The file is named by its title: the report assumes the extension it was saved with.
  if (!form.filePath().empty())
    text += "The parameters for this filter are saved in file: " + reportTitle(form) + ".kw2";
  else
    text += "\tThe parameters for this filter are NOT saved!";
  text += "\r\n\r\nTarget Array:\t\t\tRT73\r\n";
  // The range check keeps the index inside typeNames; a type outside it just loses its line.
  if (type >= design::LowPass && type <= design::BandStop)
    text += std::string("Filter Type:\t\t\t") + typeNames[type] + "\r\n";
  if (approximation >= design::Butterworth && approximation <= design::Bessel)
    text += std::string("Approximation:\t\t\t") + approximationNames[approximation];
  text += form.smallSignal() ? "\r\nFilter is optimized for Small signal input"
                             : "\r\nFilter is optimized for Large signal input";
  text += "\r\n\r\n\tFilter Parameters:\r\n\r\n";
  text += "Passband Ripple:\t\t" + form.text(RippleEdit) + " dB\r\n";
  text += "Overall Gain:\t\t\t" + form.text(GainEdit) + " dB\r\n";
  text += "Stop Band Attenuation:\t\t" + form.text(AttenuationEdit) + " dB\r\n";
  // Low pass prints only the low edges, high pass only the high ones; the two band types pass both
  // tests and print all four.
  if (type != design::HighPass) {
    text += "Corner Fequency:\t\t" + form.text(CornerLowEdit) + " KHz\r\n";
    text += "Stop Frequency:\t\t" + form.text(StopLowEdit) + " KHz\r\n";
  }
  if (type != design::LowPass) {
    text += "Corner Fequency High:\t\t" + form.text(CornerHighEdit) + " KHz\r\n";
    text += "Stop Frequency High:\t\t" + form.text(StopHighEdit) + " KHz\r\n";
  }
  text += "\r\n\r\nThe following Corvane IPmodules are needed to realize this filter:\r\n\r\n";
  text += form.result().ipmoduleTable;
  return text;
}

}  // namespace sievra
