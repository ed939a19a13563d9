#pragma once
// The file commands of the filter designer: New, Open, Save, Save As and the analysis export,
// with the save prompt. File names come from the platform's file dialogs and failures go to
// message boxes; a command that fails leaves the filter, its file and its title as they were.

#include <string>

#include "sievra/form/FilterForm.h"

namespace sievra {

// What the commands need of the program's document: its title and its modified flag.
class DocumentPort {
 public:
  virtual ~DocumentPort() = default;
  virtual std::string title() const = 0;
  virtual void setTitle(const std::string& title) = 0;
  virtual bool isModified() const = 0;
  virtual void setModified(bool modified) = 0;
};

inline constexpr const char* UntitledTitle = "Untitled";

// The base name without its extension.
std::string fileTitleOf(const std::string& path);

// Asks whether to save a modified filter; false when the user cancelled or the save failed.
bool saveModified(FilterForm& form, DocumentPort& document);

bool newFilter(FilterForm& form, DocumentPort& document);
bool saveParameterFile(FilterForm& form, DocumentPort& document);
bool saveParameterFileAs(FilterForm& form, DocumentPort& document);
// Open: the save prompt, the dialog, then openParameterFile.
bool loadParameterFile(FilterForm& form, DocumentPort& document);
// Reads a file named elsewhere (the command line) and makes it the filter's file.
bool openParameterFile(FilterForm& form, DocumentPort& document, const std::string& path);
// Does nothing unless the design is valid.
bool exportAnalysisCsv(const FilterForm& form);

}  // namespace sievra
