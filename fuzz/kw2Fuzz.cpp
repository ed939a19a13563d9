// Filter parameter files: a file the reader takes is saved again from the form and reopened, and
// must come back as it was saved.

#include <string>

#include "fuzzSupport.h"
#include "platform/saveFile.h"
#include "sievra/form/FilterForm.h"
#include "sievra/form/parameterFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::boxes();
  const std::string path = fuzz::writeScratchFile("filter.kw2", fuzz::asText(data, size));
  const sievra::ParameterFileRead read = sievra::readParameterFile(path);
  if (read.error != sievra::ParameterFileError::None) return 0;
  sievra::FilterForm form;
  form.applyParameters(read.parameters);
  const std::string saved = sievra::formatParameterFile(form);
  const std::string again = fuzz::scratchFolder() + "/saved.kw2";
  if (!platform::saveFile(again, saved)) fuzz::fail("cannot save " + again);
  const sievra::ParameterFileRead reopened = sievra::readParameterFile(again);
  if (reopened.error != sievra::ParameterFileError::None) fuzz::fail("the saved file is refused");
  sievra::FilterForm second;
  second.applyParameters(reopened.parameters);
  if (sievra::formatParameterFile(second) != saved) fuzz::fail("the reopened file differs");
  return 0;
}
