#pragma once
// Where IPmodule files are: the library root is [Libraries] LibraryPath of quordata/quor.ini below
// the start directory, else the folder libraries beside the start directory. A library is a
// folder below the root, an IPmodule the file "<base>.amm" in it, named by its library entry
// "(<base>) <IPmodule name>".

#include <string>
#include <string_view>

namespace quor {

std::string ipmoduleLibraryRoot(const std::string& startDirectory);

// The text of the entry from its second character up to, not including, the first ")" after it
// (all of it when there is none): "(G01) Inverting Gain" gives "G01".
std::string ipmoduleFileBase(std::string_view libraryEntry);

// The IPmodule name of the entry: the text after its first ") " ("" when there is none).
std::string ipmoduleEntryName(std::string_view libraryEntry);

// The library entry of an IPmodule file as the library lists it: "(" + its base name + ") " + the
// name of its first block, the words of the name joined by one blank.
std::string ipmoduleEntryOfFile(const std::string& path);

// The path of the entry's file in the library. A library folder or file missing under its exact
// name is looked up ignoring case; when neither exists the exact path is returned.
std::string ipmoduleFilePath(const std::string& startDirectory, std::string_view libraryName,
                             std::string_view libraryEntry);

}  // namespace quor
