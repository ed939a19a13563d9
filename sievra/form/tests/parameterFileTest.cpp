/*
 * Runs the open, save, new and export commands on real files and checks the bytes written, the
 * form, the document and the boxes shown. A test first queues the answers for the file dialogs and
 * message boxes, then calls a command, then looks at the recorded requests. Saving turns the form
 * into text and hands it to the platform's saver, where a test can make a chosen step fail;
 * opening goes the other way and also sets the document's title and modified flag. The sink and
 * dialog objects must be alive while the command runs.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "formTestSupport.h"
#include "platform/saveFile.h"
#include "platform/testing/recordingMessageSink.h"
#include "platform/testing/scriptedFileDialogs.h"
#include "sievra/form/analysisCsv.h"
#include "sievra/form/fileCommands.h"
#include "sievra/form/parameterFile.h"

namespace sievra {
namespace {

using platform::MessageBox;
using platform::MessageButtons;
using platform::MessageIcon;
using platform::MessageOwner;
using platform::testing::ScopedRecordingSink;
using platform::testing::ScopedScriptedFileDialogs;
using testing::fixture;
using testing::readFile;
using testing::TempDir;
using testing::TestDocument;
using testing::writeFile;

std::vector<std::string> fileOrderTexts(const FilterForm& form) {
  std::vector<std::string> texts;
  for (int id : {RippleEdit, StopLowEdit, StopHighEdit, CornerLowEdit, CornerHighEdit, GainEdit,
                 ClockEdit, AttenuationEdit})
    texts.push_back(form.text(id));
  return texts;
}

// Everything a refused read or a failed save must leave alone.
struct Snapshot {
  std::vector<std::string> texts;
  int type, approximation;
  PlotOptions options;
  bool smallSignal, bandLayout;
  std::string path, fileTitle, title;
  bool modified;
  // The defaulted comparison covers each member, but new form state is checked only once it is
  // added both here and, in the same position, in snapshot().
  bool operator==(const Snapshot&) const = default;
};

Snapshot snapshot(const FilterForm& form, const TestDocument& document) {
  return {fileOrderTexts(form), form.filterType(),    form.approximation(), form.options(),
          form.smallSignal(),   form.bandLayout(),    form.filePath(),      form.fileTitle(),
          document.title(),     document.isModified()};
}

// Boxes are compared whole, so the trailing blank in the caption "ERROR " counts: some failures
// show it and others show "ERROR" without it.
MessageBox stopBox(const char* caption, const char* text) {
  return {MessageOwner::mainWindow(), caption, text, MessageIcon::Error, MessageButtons::Ok, false};
}

// The form starts as a band stop with unsaved changes, and No discards them. The saved bytes can
// therefore match the default fixture only if New has reset the form.
TEST(ParameterFile, NewThenSaveWritesTheDefaultFile) {
  TempDir dir;
  ScopedScriptedFileDialogs dialogs;
  ScopedRecordingSink sink{platform::AnswerNo};
  FilterForm form;
  form.selectFilterType(design::BandStop);
  TestDocument document;
  document.setModified(true);
  ASSERT_TRUE(newFilter(form, document));
  dialogs.answer(dir.file("Untitled.kw2"));
  ASSERT_TRUE(saveParameterFile(form, document));
  EXPECT_EQ(readFile(dir.file("Untitled.kw2")), readFile(fixture("default.kw2")));
  EXPECT_FALSE(document.isModified());
}

TEST(ParameterFile, TextsAreWrittenAsTypedOnOneLineEach) {
  FilterForm form;
  form.setText(RippleEdit, "  2.50 ");
  form.setText(GainEdit, "1\r\n2");
  form.setText(ClockEdit, "5");
  form.setAmplitudeVolts(true);
  form.setGroupDelay(true);
  form.setSmallSignal(true);
  form.selectApproximation(design::InverseChebyshev);
  // Blanks around a number are kept, while CR and LF each become one blank: "1\r\n2" is written as
  // "1  2". Otherwise one edit would take two lines and shift every value after it. The clock line
  // stays 1000.0 although the edit was set to 5. The integers after the texts are right-aligned in
  // ten columns.
  EXPECT_EQ(formatParameterFile(form),
            "V100 Sievra Designer Parameters\n  2.50 \n2.0\n10.0\n1.0\n20.0\n1  2\n1000.0\n30.0\n"
            "         2\n         0\n         0\n         1\n         1\n         0\n         0\n"
            "         0\n         0\n         0\n         1\n");
}

TEST(ParameterFile, WritingIgnoresTheProcessLocale) {
  FilterForm form;
  std::string before = formatParameterFile(form);
  const char* old = std::setlocale(LC_ALL, nullptr);
  // The next setlocale call may overwrite the string that old points to, so the name is copied
  // before the locale changes.
  std::string saved = old ? old : "C";
  // German writes a decimal comma, so code that followed the locale would write 2,0 for 2.0 and
  // stop reading 12.345 at the point.
  ASSERT_TRUE(std::setlocale(LC_ALL, "de_DE.UTF-8")) << "scripts/install-deps makes de_DE.UTF-8";
  std::string under = formatParameterFile(form);
  ParameterFileRead read = readParameterFile(fixture("corner12345.kw2"));
  // Restored before any further check, because a failing ASSERT leaves the test and the German
  // locale would then stay on for later tests.
  std::setlocale(LC_ALL, saved.c_str());
  EXPECT_EQ(under, before);
  EXPECT_EQ(under, readFile(fixture("default.kw2")));
  ASSERT_EQ(read.error, ParameterFileError::None);
  EXPECT_EQ(read.parameters.cornerLow, "12.345");
}

TEST(ParameterFile, BandPassRoundTripKeepsTheBandLayout) {
  TempDir dir;
  ScopedScriptedFileDialogs dialogs;
  FilterForm form;
  TestDocument document;
  form.selectFilterType(design::BandPass);
  document.setModified(true);
  dialogs.answer(dir.file("band.kw2"));
  ASSERT_TRUE(saveParameterFileAs(form, document));
  EXPECT_EQ(document.title(), "band");

  FilterForm reopened;
  TestDocument other;
  ASSERT_TRUE(openParameterFile(reopened, other, dir.file("band.kw2")));
  // The band pass order puts the stop edges 1 and 20 outside the corners 2 and 10, where a low
  // pass starts with stops 2 and 10 and corners 1 and 20. Opening also shortens the numbers:
  // attenuation comes back as 30, where a new form writes 30.0, but the clock keeps its 1000.0.
  EXPECT_EQ(fileOrderTexts(reopened),
            (std::vector<std::string>{"3", "1", "20", "2", "10", "0", "1000.0", "30"}));
  EXPECT_EQ(reopened.filterType(), design::BandPass);
  EXPECT_TRUE(reopened.bandLayout());
  EXPECT_TRUE(reopened.designValid());
  EXPECT_EQ(other.title(), "band");
  EXPECT_EQ(reopened.filePath(), dir.file("band.kw2"));
}

TEST(ParameterFile, ReadingTakesEveryFieldAndTheOptionRules) {
  FilterForm form;
  TestDocument document;
  document.setModified(true);
  ASSERT_TRUE(openParameterFile(form, document, fixture("highpass.kw2")));
  EXPECT_EQ(fileOrderTexts(form),
            (std::vector<std::string>{"0.5", "2", "2", "1", "5", "2", "1000.0", "40"}));
  EXPECT_EQ(form.filterType(), design::HighPass);
  EXPECT_EQ(form.approximation(), design::Chebyshev);
  EXPECT_FALSE(form.bandLayout());
  EXPECT_TRUE(form.options().amplitudeVolts);
  EXPECT_FALSE(form.amplitudeScaleDb());
  EXPECT_TRUE(form.options().phaseDegrees);
  EXPECT_FALSE(form.options().phaseRadians);  // degrees win
  EXPECT_TRUE(form.designValid());
  EXPECT_FALSE(document.isModified());
  EXPECT_EQ(document.title(), "highpass");
  // A high pass uses the high pair, here stop 2 and corner 5. The low corner is still loaded, as
  // 1, but its edit is disabled.
  EXPECT_FALSE(form.isFieldEnabled(CornerLowEdit));
}

TEST(ParameterFile, VersionsShortFilesAndOddLinesThatLoad) {
  // Nine lines are enough to load: the header and the eight texts. A text that is no number does
  // not refuse the file either; it goes into its edit as it stands and the field is marked, as
  // "abc" is in the low stop.
  const struct {
    const char* file;
    std::vector<std::string> texts;
    std::vector<int> marked;
  } cases[] = {
      {"header_v014.kw2", {"3", "2", "10", "1", "20", "0", "1000.0", "30"}, {}},
      {"header_v104.kw2", {"3", "2", "10", "1", "20", "0", "1000.0", "30"}, {}},
      {"default.crlf.kw2", {"3", "2", "10", "1", "20", "0", "1000.0", "30"}, {}},
      {"ends_after_line9.kw2", {"3", "2", "10", "1", "20", "0", "1000.0", "30"}, {}},
      {"abc_line3.kw2", {"3", "abc", "10", "1", "20", "0", "1000.0", "30"}, {StopLowEdit}},
      {"empty_line2.kw2", {"", "2", "10", "1", "20", "0", "1000.0", "30"}, {RippleEdit}},
      {"corner12345.kw2", {"3", "20", "10", "12.345", "20", "0", "1000.0", "30"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    FilterForm form;
    // These three settings differ from the defaults, so the checks below fail if a load leaves the
    // form's earlier options in place.
    form.selectFilterType(design::BandPass);
    form.setAmplitudeVolts(true);
    form.setSmallSignal(true);
    TestDocument document;
    ASSERT_TRUE(openParameterFile(form, document, fixture(c.file)));
    EXPECT_EQ(fileOrderTexts(form), c.texts);
    EXPECT_EQ(form.errorFieldList(), c.marked);
    // The short file's options are the defaults; the others hold the same.
    EXPECT_EQ(form.filterType(), design::LowPass);
    EXPECT_EQ(form.approximation(), design::Butterworth);
    EXPECT_EQ(form.options(), PlotOptions{});
    EXPECT_TRUE(form.amplitudeScaleDb());
    EXPECT_FALSE(form.smallSignal());
    EXPECT_FALSE(form.bandLayout());
  }
  // Checked on the reader itself, because the form could hide a CR left at the end of the text.
  EXPECT_EQ(readParameterFile(fixture("default.crlf.kw2")).parameters.ripple, "3");
}

TEST(ParameterFile, TheShippedExamplesLoadDesignAndSurviveSaveAs) {
  const struct {
    const char* file;
    int type, approximation;
  } examples[] = {{"bandpass_elliptic.kw2", design::BandPass, design::Elliptic},
                  {"bandstop_inverse_chebyshev.kw2", design::BandStop, design::InverseChebyshev},
                  {"highpass_chebyshev.kw2", design::HighPass, design::Chebyshev}};
  for (const auto& e : examples) {
    SCOPED_TRACE(e.file);
    TempDir dir;
    ScopedScriptedFileDialogs dialogs;
    FilterForm form;
    TestDocument document;
    ASSERT_TRUE(openParameterFile(
        form, document, std::string(TEST_SOURCE_DIR) + "/../../../data/Filters/" + e.file));
    EXPECT_EQ(form.filterType(), e.type);
    EXPECT_EQ(form.approximation(), e.approximation);
    EXPECT_TRUE(form.designValid());
    EXPECT_TRUE(form.errorFieldList().empty());
    dialogs.answer(dir.file("copy.kw2"));
    ASSERT_TRUE(saveParameterFileAs(form, document));
    FilterForm reopened;
    ASSERT_TRUE(openParameterFile(reopened, document, dir.file("copy.kw2")));
    // The two loads are compared, not the file bytes, since opening may rewrite a number in
    // shorter form.
    EXPECT_EQ(fileOrderTexts(reopened), fileOrderTexts(form));
    EXPECT_EQ(reopened.options(), form.options());
  }
}

TEST(ParameterFile, BesselLoadsWithoutADesign) {
  FilterForm form;
  TestDocument document;
  ASSERT_TRUE(openParameterFile(form, document, fixture("approximation4.kw2")));
  EXPECT_EQ(form.approximation(), design::Bessel);
  EXPECT_FALSE(form.designValid());
  EXPECT_EQ(form.polesText(design::Bessel), "");
  EXPECT_EQ(form.cabsText(design::Bessel), "");
  ScopedScriptedFileDialogs dialogs;
  EXPECT_FALSE(exportAnalysisCsv(form));
  // An empty request list shows that export gives up before it asks for a name.
  EXPECT_TRUE(dialogs.requests().empty());
}

TEST(ParameterFile, RefusedFilesChangeNothing) {
  // Only a file that cannot be opened and an empty one have their own texts; the rest share one
  // message, whatever is wrong with them. Six lines are too few, because the eight texts are then
  // incomplete.
  const struct {
    const char* file;
    const char* text;
  } cases[] = {
      {"missing.kw2", "Unable to open file for reading"},
      {"empty.kw2", "Save File is Empty"},
      {"header_v200.kw2", "Bad save file\nI can't handle this version"},
      {"ends_after_line6.kw2", "Bad save file\nI can't handle this version"},
      {"type7.kw2", "Bad save file\nI can't handle this version"},
      {"approximation_minus1.kw2", "Bad save file\nI can't handle this version"},
      {"long_line.kw2", "Bad save file\nI can't handle this version"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    ScopedScriptedFileDialogs dialogs;
    FilterForm form;
    form.selectFilterType(design::BandPass);
    form.setText(RippleEdit, "1.5");
    form.setFile("/somewhere/old.kw2", "old");
    TestDocument document;
    document.setTitle("old");
    document.setModified(true);
    Snapshot before = snapshot(form, document);
    // Through Open: the save prompt says No, the dialog names the file.
    dialogs.answer(fixture(c.file));
    // The first answer goes to the save prompt and the second to the error box. Answering No must
    // not clear the modified flag, which the snapshot includes.
    ScopedRecordingSink answers{platform::AnswerNo, platform::AnswerOk};
    EXPECT_FALSE(loadParameterFile(form, document));
    EXPECT_EQ(snapshot(form, document), before);
    ASSERT_EQ(answers.shown().size(), 2u);
    EXPECT_EQ(answers.shown()[0].text, "Save changes to old?");
    EXPECT_EQ(answers.shown()[1], stopBox("ERROR ", c.text));
    EXPECT_EQ(dialogs.requests()[0].request,
              (platform::FileDialogRequest{ParameterFileFilter, "kw2", "old", false}));
  }
}

TEST(ParameterFile, TheSavePromptCanStopOpenAndNew) {
  ScopedScriptedFileDialogs dialogs;
  FilterForm form;
  TestDocument document;
  document.setModified(true);
  form.setText(RippleEdit, "2");
  {
    // One Cancel for each command; both must stop at the prompt, before a file dialog opens or the
    // form is reset.
    ScopedRecordingSink sink{platform::AnswerCancel, platform::AnswerCancel};
    EXPECT_FALSE(loadParameterFile(form, document));
    EXPECT_FALSE(newFilter(form, document));
    ASSERT_EQ(sink.shown().size(), 2u);
    EXPECT_EQ(sink.shown()[0],
              (MessageBox{MessageOwner::mainWindow(), "Sievra", "Save changes to Untitled?",
                          MessageIcon::Warning, MessageButtons::YesNoCancel, false}));
  }
  EXPECT_TRUE(dialogs.requests().empty());
  EXPECT_EQ(form.text(RippleEdit), "2");
  {
    // Yes saves first; cancelling that save dialog stops New too.
    ScopedRecordingSink sink{platform::AnswerYes};
    // No answer is queued for the file dialog, which then acts as cancelled.
    EXPECT_FALSE(newFilter(form, document));
    EXPECT_EQ(form.text(RippleEdit), "2");
    ASSERT_EQ(dialogs.requests().size(), 1u);
    EXPECT_EQ(dialogs.requests()[0].request,
              (platform::FileDialogRequest{ParameterFileFilter, "kw2", "Untitled", true}));
  }
}

TEST(ParameterFile, SavingAnUntitledFilterKeepsTheTitle) {
  TempDir dir;
  ScopedScriptedFileDialogs dialogs;
  FilterForm form;
  TestDocument document;
  document.setModified(true);
  dialogs.answer(dir.file("first.kw2"));
  ASSERT_TRUE(saveParameterFile(form, document));
  // Save gives the form its path and file title but leaves the document's title alone, whereas
  // Save As changes that too.
  EXPECT_EQ(document.title(), "Untitled");
  EXPECT_EQ(form.filePath(), dir.file("first.kw2"));
  EXPECT_EQ(form.fileTitle(), "first");
  // The next Save asks nothing.
  form.setText(RippleEdit, "2");
  ASSERT_TRUE(saveParameterFile(form, document));
  EXPECT_EQ(dialogs.requests().size(), 1u);
  // Only the new ripple can match, as a whole line: the low stop is written as 2.0 and the
  // integers are padded with blanks.
  EXPECT_NE(readFile(dir.file("first.kw2")).find("\n2\n"), std::string::npos);
  // Save As starts from the file's title and asks before replacing.
  dialogs.answer(std::nullopt);
  EXPECT_FALSE(saveParameterFileAs(form, document));
  // The suggested name is the form's file title, since the document is still called Untitled.
  EXPECT_EQ(dialogs.requests()[1].request,
            (platform::FileDialogRequest{ParameterFileFilter, "kw2", "first", true}));
}

TEST(ParameterFile, AFailedSaveKeepsTheOldFileAndTheState) {
  const struct {
    platform::SaveStep step;
    const char* caption;
    const char* text;
  } cases[] = {
      {platform::SaveStep::Open, "ERROR ", "Unable to open file for writing"},
      {platform::SaveStep::Write, "ERROR", "The file was not closed"},
      {platform::SaveStep::Flush, "ERROR", "The file was not closed"},
      {platform::SaveStep::Close, "ERROR", "The file was not closed"},
      {platform::SaveStep::Rename, "ERROR", "The file was not closed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    TempDir dir;
    const std::string old = "V100 an older filter\n";
    writeFile(dir.file("a.kw2"), old);
    ScopedScriptedFileDialogs dialogs;
    ScopedRecordingSink sink{platform::AnswerOk, platform::AnswerOk};
    FilterForm form;
    TestDocument document;
    document.setModified(true);
    Snapshot before = snapshot(form, document);
    // The filter has no file yet, so Save asks for a name just as Save As does, and each needs an
    // answer.
    dialogs.answer(dir.file("a.kw2"));
    dialogs.answer(dir.file("a.kw2"));
    {
      platform::ScopedSaveFailure failure(c.step);
      EXPECT_FALSE(saveParameterFile(form, document));
      EXPECT_FALSE(saveParameterFileAs(form, document));
    }
    // The old contents must survive even a failed write or rename, so new text may not go straight
    // into the target.
    EXPECT_EQ(readFile(dir.file("a.kw2")), old);
    EXPECT_EQ(snapshot(form, document), before);
    ASSERT_EQ(sink.shown().size(), 2u);
    EXPECT_EQ(sink.shown()[0], stopBox(c.caption, c.text));
    EXPECT_EQ(sink.shown()[1], stopBox(c.caption, c.text));
  }
}

TEST(AnalysisCsv, DefaultFilterRows) {
  FilterForm form;
  std::string csv = formatAnalysisCsv(form.result().response);
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < csv.size();) {
    std::size_t end = csv.find('\n', start);
    // This must be an ASSERT: with npos, end + 1 wraps to 0 and the loop would start over without
    // end.
    ASSERT_NE(end, std::string::npos) << "every line ends in LF";
    lines.push_back(csv.substr(start, end - start));
    start = end + 1;
  }
  ASSERT_EQ(lines.size(), 346u);
  EXPECT_EQ(lines[0], "Frequency KHz, Amplitude dB, Amplitude V/V, Phase Degrees, Group Delay ms");
  EXPECT_EQ(lines[1], " 0.010,-0.000, 1.000,-1.853, 0.0");
  // The middle row lies at the 1 KHz corner, where the response is down by the 3 dB ripple:
  // 10^(-3/20) = 0.708 V/V.
  EXPECT_EQ(lines[173], " 1.001,-3.000, 0.708,-224.865, 0.801");
  EXPECT_EQ(lines[345], "100.051,-199.979, 0.000,-448.145, 0.000");
  EXPECT_EQ(csv.find('\r'), std::string::npos);
}

TEST(AnalysisCsv, ExportAsksForANameAndWritesThroughTheSaver) {
  TempDir dir;
  ScopedScriptedFileDialogs dialogs;
  FilterForm form;
  dialogs.answer(dir.file("out.csv"));
  ASSERT_TRUE(exportAnalysisCsv(form));
  EXPECT_EQ(readFile(dir.file("out.csv")), formatAnalysisCsv(form.result().response));
  EXPECT_EQ(dialogs.requests()[0].request,
            (platform::FileDialogRequest{AnalysisFileFilter, "csv", "Untitled", true}));

  // With a parameter file the dialog starts from its title, with the old "kwa" suffix.
  form.setFile(dir.file("band.kw2"), "band");
  dialogs.answer(std::nullopt);
  EXPECT_FALSE(exportAnalysisCsv(form));
  EXPECT_EQ(dialogs.requests()[1].request,
            (platform::FileDialogRequest{AnalysisFileFilter, "kwa", "band", true}));

  ScopedRecordingSink sink{platform::AnswerOk};
  dialogs.answer(dir.file("out.csv"));
  {
    // The same failure switch as for parameter files works here, which shows that export uses the
    // same saver.
    platform::ScopedSaveFailure failure(platform::SaveStep::Open);
    EXPECT_FALSE(exportAnalysisCsv(form));
  }
  ASSERT_EQ(sink.shown().size(), 1u);
  EXPECT_EQ(sink.shown()[0], stopBox("ERROR ", "Unable to open file for writing"));
}

TEST(AnalysisCsv, NothingHappensWithoutAValidDesign) {
  TempDir dir;
  ScopedScriptedFileDialogs dialogs;
  // Three ways to have no design: a ripple of 0 marks its field; a stop edge almost equal to the
  // corner needs a Butterworth order of about 58 million, far above the cap; and Bessel has no
  // design. Text edits need validateAndPlot() to take effect, while choosing an approximation acts
  // at once.
  FilterForm marked;
  marked.setText(RippleEdit, "0");
  marked.validateAndPlot();
  FilterForm capped;
  capped.setText(CornerLowEdit, "999.99994");
  capped.setText(StopLowEdit, "1000");
  capped.validateAndPlot();
  FilterForm bessel;
  bessel.selectApproximation(design::Bessel);
  for (const FilterForm* form : {&marked, &capped, &bessel}) {
    // A name is queued although none should be asked for, so an export that went ahead would write
    // a file and fail both checks below.
    dialogs.answer(dir.file("out.csv"));
    EXPECT_FALSE(exportAnalysisCsv(*form));
  }
  EXPECT_TRUE(dialogs.requests().empty());
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

}  // namespace
}  // namespace sievra
