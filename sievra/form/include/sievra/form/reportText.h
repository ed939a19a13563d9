#pragma once
// The texts of the printed filter report: the header line of each page, and page 2 with where the
// parameters are kept, the filter, its parameters and its IPmodules. Lines end in "\r\n" and
// columns are tabs, as the page lays them out.

#include <string>

#include "sievra/form/FilterForm.h"

namespace sievra {

inline constexpr int ReportPages = 2;

// The parameter file's title, or "Untitled".
std::string reportTitle(const FilterForm& form);

// "\tSievra Version ...,\tFilter design: <title>\t\tPage <page> of 2".
std::string reportHeader(const FilterForm& form, int page);

// The whole of page 2, header first; "" unless the design is valid, and the page stays blank.
std::string reportPageText(const FilterForm& form);

}  // namespace sievra
