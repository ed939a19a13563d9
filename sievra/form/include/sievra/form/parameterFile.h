#pragma once
// The filter parameter file (.kw2): twenty text lines, one value each, in the arrangement the
// form shows. Reading is strict about the file's shape and loose about its numbers: nothing
// reaches the form unless the whole file passed.

#include <string>

#include "sievra/form/FilterForm.h"

namespace sievra {

inline constexpr const char* ParameterFileFilter = "Sievra Parameter File (*.kw2);;All Files (*)";

// The file's bytes for the form as it stands.
std::string formatParameterFile(const FilterForm& form);

enum class ParameterFileError { None, CannotOpen, Empty, BadVersion };

struct ParameterFileRead {
  ParameterFileError error = ParameterFileError::None;
  FilterParameters parameters;  // only when error is None
};

ParameterFileRead readParameterFile(const std::string& path);

// The box text of a read error.
const char* parameterFileErrorText(ParameterFileError error);

}  // namespace sievra
