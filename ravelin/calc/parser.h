#pragma once
// The formula language: numbers with unit suffixes, definitions by name, + - * / ^, three kinds
// of brackets, keyword functions, and statements of the form name = formula that add or change
// definitions.

#include <string>
#include <string_view>

#include "calc/expressionNode.h"
#include "calc/nodeList.h"

namespace ravelin::calc {

// Limits that make a huge or hostile text fail cleanly instead of exhausting the stack.
inline constexpr int MaxBracketDepth = 256;  // nested brackets, function calls included
inline constexpr int MaxTerms = 1000;        // terms in one text, all levels together
// Names one statement defines at once (a = b = c = 1): each is looked up in the definitions.
inline constexpr int MaxStatementNames = 100;

// The text without the characters that may stand anywhere: backspace, tab, line feed, carriage
// return and blank.
std::string stripBlanks(std::string_view text);

// Parses `text` against `definitions` (a fresh, empty list when null). Statements change the
// list. Returns the tree with one reference, or null when the text does not parse; definitions
// made by statements parsed before a failure stay.
NodeRef parseExpression(std::string_view text, Ref<DefinitionList> definitions);

// The multiplier of the number that begins `text` (1, a unit's, or 0 when there is no valid
// number there).
double unitMultiplier(std::string_view text);

// The position after the number that begins at `pos`, its unit letters included.
std::size_t skipNumber(std::string_view text, std::size_t pos);

}  // namespace ravelin::calc
