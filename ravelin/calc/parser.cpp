/*
 * Turns calculator text into expression nodes by recursive descent over string views.
 * parseExpression strips blanks and gives the text to a Parser; parse then chooses between a
 * statement, which changes the definition list, and a formula. A formula is cut into terms and
 * operators, which are merged pass by pass in order of precedence; bracket contents and arguments
 * go back through parse. Failure travels up as null or an empty optional, so a helper's result
 * must be tested before use. A name resolves to the definition object itself, shared by reference,
 * so formulas already parsed follow a later redefinition.
 */
#include "calc/parser.h"

#include <array>
#include <numbers>
#include <optional>
#include <utility>
#include <vector>

#include "asciiCase.h"
#include "calc/binaryNodes.h"
#include "calc/definitionNode.h"
#include "calc/functionNodes.h"
#include "calc/leafNodes.h"
#include "calc/limitNode.h"
#include "calc/minimizeNodes.h"
#include "platform/numbers.h"

namespace ravelin::calc {
namespace {

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isIdentifierStart(char c) { return isLetter(c) || c == '_'; }
bool isIdentifierChar(char c) {
  return isIdentifierStart(c) || isDigit(c) || c == '\'' || c == '"';
}
bool isOpening(char c) { return c == '(' || c == '[' || c == '{'; }
bool isOperator(char c) { return c == '+' || c == '-' || c == '*' || c == '/' || c == '^'; }

char closingOf(char opening) {
  switch (opening) {
    case '(':
      return ')';
    case '[':
      return ']';
    default:
      return '}';
  }
}

// Reading past the end gives '\0', which lets the scanners below look ahead without bounds checks.
char at(std::string_view text, std::size_t pos) { return pos < text.size() ? text[pos] : '\0'; }

std::string_view scanIdentifier(std::string_view text, std::size_t pos) {
  if (!isIdentifierStart(at(text, pos))) return {};
  std::size_t end = pos + 1;
  while (end < text.size() && isIdentifierChar(text[end])) ++end;
  return text.substr(pos, end - pos);
}

// The closing bracket that matches the opening one at `pos`; only brackets of its own kind count.
std::size_t matchingBracket(std::string_view text, std::size_t pos) {
  char opening = text[pos];
  char closing = closingOf(opening);
  int count = 0;
  for (std::size_t i = pos; i < text.size(); ++i) {
    if (text[i] == opening) {
      ++count;
    } else if (text[i] == closing && --count == 0) {
      return i;
    }
  }
  return std::string_view::npos;
}

// Argument texts, cut at commas outside every bracket of any kind.
std::vector<std::string_view> splitArguments(std::string_view text) {
  std::vector<std::string_view> pieces;
  int depth = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (isOpening(c)) {
      ++depth;
    } else if (c == ')' || c == ']' || c == '}') {
      --depth;
    } else if (c == ',' && depth == 0) {
      pieces.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  // Pushed even when empty, so a trailing comma counts: "2,(3,4)," gives "2", "(3,4)" and "", and
  // the empty piece later parses as 0.
  pieces.push_back(text.substr(start));
  return pieces;
}

// Names are matched without regard to letter case, so 5M and 5m are both 0.005 and only Meg gives
// a million.
struct Unit {
  std::string_view name;
  double multiplier;
};

// Searched from the top; the first unit that begins the identifier wins, so "Meg" must stand
// before "m" and "mil" before "m".
constexpr std::array<Unit, 10> Units{{{"T", 1e12},
                                      {"G", 1e9},
                                      {"Meg", 1e6},
                                      {"k", 1e3},
                                      {"mil", 2.54e-5},
                                      {"m", 1e-3},
                                      {"u", 1e-6},
                                      {"n", 1e-9},
                                      {"p", 1e-12},
                                      {"f", 1e-15}}};

// Must know the first letter of each entry in Units: skipNumber stops before any other letter,
// which parseFormula would then take for an operator and refuse.
bool isUnitLetter(char c) {
  switch (asciiLower(c)) {
    case 't':
    case 'g':
    case 'm':
    case 'k':
    case 'u':
    case 'n':
    case 'p':
    case 'f':
      return true;
    default:
      return false;
  }
}

// Where the numeric part of a number ends (before any unit letters).
std::size_t numberEnd(std::string_view text, std::size_t pos) {
  std::size_t i = pos;
  while (at(text, i) == '+' || at(text, i) == '-') ++i;
  bool leadingDot = at(text, i) == '.';
  if (leadingDot) ++i;
  while (isDigit(at(text, i))) ++i;
  if (!leadingDot && at(text, i) == '.') {
    ++i;
    while (isDigit(at(text, i))) ++i;
  }
  char e = at(text, i);
  // An exponent counts only with a digit in it; in "2e" the number ends before the e.
  if (e == 'e' || e == 'E') {
    std::size_t j = i + 1;
    if (at(text, j) == '+' || at(text, j) == '-') ++j;
    if (isDigit(at(text, j))) {
      while (isDigit(at(text, j))) ++j;
      i = j;
    }
  }
  return i;
}

enum class Keyword {
  Add,
  Sub,
  Mlt,
  Div,
  Pow,
  Function,
  Int,
  Const,
  Func,
  Limit,
  Minimize,
  Pi,
};

// kind is read only for Keyword::Function entries; elsewhere the default means nothing.
struct KeywordEntry {
  std::string_view name;
  Keyword keyword;
  FunctionKind kind = FunctionKind::Abs;
};

constexpr KeywordEntry Keywords[] = {
    {"ADD", Keyword::Add},
    {"SUB", Keyword::Sub},
    {"MLT", Keyword::Mlt},
    {"DIV", Keyword::Div},
    {"POW", Keyword::Pow},
    {"ABS", Keyword::Function, FunctionKind::Abs},
    {"ACOS", Keyword::Function, FunctionKind::Acos},
    {"ASIN", Keyword::Function, FunctionKind::Asin},
    {"ATAN", Keyword::Function, FunctionKind::Atan},
    {"COS", Keyword::Function, FunctionKind::Cos},
    {"COSH", Keyword::Function, FunctionKind::Cosh},
    {"EXP", Keyword::Function, FunctionKind::Exp},
    {"FABS", Keyword::Function, FunctionKind::Fabs},
    {"LOG", Keyword::Function, FunctionKind::Log},
    {"LOG10", Keyword::Function, FunctionKind::Log10},
    {"SIN", Keyword::Function, FunctionKind::Sin},
    {"SINH", Keyword::Function, FunctionKind::Sinh},
    {"SQR", Keyword::Function, FunctionKind::Sqr},
    {"SQRT", Keyword::Function, FunctionKind::Sqrt},
    {"STEP", Keyword::Function, FunctionKind::Step},
    {"TAN", Keyword::Function, FunctionKind::Tan},
    {"TANH", Keyword::Function, FunctionKind::Tanh},
    {"INT", Keyword::Int},
    {"CONST", Keyword::Const},
    {"FUNC", Keyword::Func},
    {"LIMIT", Keyword::Limit},
    {"MINIMIZE", Keyword::Minimize},
    {"PI", Keyword::Pi},
};

const KeywordEntry* findKeyword(std::string_view word) {
  for (const KeywordEntry& entry : Keywords) {
    if (equalsIgnoreCase(entry.name, word)) return &entry;
  }
  return nullptr;
}

NodeRef constant(double value, const char* name) { return make<ConstantNode>(value, name); }

// Made for a single text: terms_ keeps counting through nested parse calls, so MaxTerms limits the
// whole text and not each bracket.
class Parser {
 public:
  explicit Parser(DefinitionList& definitions) : definitions_(definitions) {}

  // Null when the text does not parse.
  NodeRef parse(std::string_view text) {
    // This makes "()", an empty argument and the empty formula of "x=" valid, each worth 0.
    if (text.empty()) return constant(0.0, "0");
    // An equals sign inside brackets also makes the whole text a statement: "(a=2)*3" is cut
    // there, and fails because "2)*3" does not parse.
    if (text.find('=') != std::string_view::npos) return parseStatement(text);
    return parseFormula(text);
  }

 private:
  using Arguments = std::vector<NodeRef>;

  struct Item {
    NodeRef node;
    char op;  // the operator after the term; '\0' for the last term
  };

  // name = name = ... = formula
  NodeRef parseStatement(std::string_view text) {
    if (text == "=") {
      definitions_.clear();
      return constant(0.0, "0");
    }
    std::size_t lastEquals = text.rfind('=');
    std::string_view formulaText = text.substr(lastEquals + 1);
    std::vector<std::string> names;
    for (std::string_view rest = text.substr(0, lastEquals);;) {
      std::size_t equals = rest.find('=');
      // Without a further equals sign the position is npos and substr takes all the rest. "a=b=5"
      // gives the names a and b and the formula 5.
      names.emplace_back(rest.substr(0, equals));
      // "=5" and "x==1" name nothing to define.
      if (names.back().empty() || names.size() > MaxStatementNames) return nullptr;
      if (equals == std::string_view::npos) break;
      rest = rest.substr(equals + 1);
    }

    // Parsed before the list is changed, so a formula that fails adds and removes no definition,
    // and a name used in it still means its old definition.
    NodeRef formula = parse(formulaText);
    if (!formula) return nullptr;
    // The definition made here sits one level above its formula; deeper than evaluation goes,
    // it could never be worth anything.
    if (!shallowEnough(formula.get(), 1)) return nullptr;
    bool emptyFormula = formulaText.empty();
    NodeRef leftmost;
    // Right to left, so that the leftmost name, whose definition is the result, comes last.
    for (std::size_t i = names.size(); i-- > 0;) {
      const char* name = names[i].c_str();
      NodeRef existing = NodeRef::share(definitions_.find(name));
      // A formula that uses the name it defines (n = n + 1), or that reaches the very definition
      // it would replace through other definitions, is worth its present value: as a formula it
      // would refer to itself forever.
      if ((nameInUse(names[i]) && find(formula.get(), name)) ||
          treeHolds(formula.get(), existing.get())) {
        // With n worth 4, "n=n+1" gives 5 here and n becomes the constant 5. In "m=n=n+1" the
        // constant replaces the formula for m too.
        double value = formula->evaluate();
        if (lastEvaluationFailed()) return nullptr;
        formula = constant(value, name);
      }
      if (existing) {
        if (emptyFormula) {
          // An empty formula deletes the name. existing holds its own reference, so the object
          // outlives its removal from the list.
          definitions_.remove(existing.get());
          if (i == 0) return formula;
        } else {
          // The definition object stays and only its target changes, so earlier formulas holding
          // that object refer to the new formula.
          existing->setDefinition(formula.share().detach());
        }
        // For the leftmost name a definition is made even from an empty formula, since a null
        // result would mean a failed parse; undefined names further right are then passed over.
        if (i == 0) leftmost = std::move(existing);
      } else if (i == 0 || !emptyFormula) {
        NodeRef definition = make<DefinitionNode>(names[i], formula.share());
        definitions_.append(definition.share().detach());
        if (i == 0) leftmost = std::move(definition);
      }
    }
    return leftmost;
  }

  NodeRef parseFormula(std::string_view text) {
    std::vector<Item> items;
    std::size_t pos = 0;
    while (pos < text.size()) {
      bool negative = false;
      // A run of signs collapses into one that belongs to the term, before any operator applies:
      // "2--3" is 2-(-3), and "-2^2" is (-2)^2.
      for (; at(text, pos) == '+' || at(text, pos) == '-'; ++pos) {
        if (text[pos] == '-') negative = !negative;
      }
      if (++terms_ > MaxTerms) return nullptr;
      NodeRef term = parseTerm(text, pos, negative);
      if (!term) return nullptr;
      char op = '\0';
      if (pos < text.size()) {
        op = text[pos++];
        // Two terms with nothing between them end here: in "2(3)" the bracket is read as the
        // operator and the text is refused.
        if (!isOperator(op)) return nullptr;
        // An operator at the very end has nothing to work on and is dropped.
        if (pos == text.size()) op = '\0';
      }
      items.push_back(Item{std::move(term), op});
    }
    return reduceOperators(items);
  }

  NodeRef parseTerm(std::string_view text, std::size_t& pos, bool negative) {
    char c = at(text, pos);
    NodeRef node;
    if (isOpening(c)) {
      std::optional<std::string_view> inner = bracketContent(text, pos);
      if (!inner) return nullptr;
      node = nested([&] { return parse(*inner); });
    } else if (isIdentifierStart(c)) {
      std::string_view name = scanIdentifier(text, pos);
      pos += name.size();
      // A name before a bracket is looked up among the keywords only, even if it is also defined.
      // A bare name is the other way round: a definition hides the keyword of the same name.
      if (isOpening(at(text, pos))) {
        std::optional<std::string_view> inner = bracketContent(text, pos);
        if (!inner) return nullptr;
        node = nested([&]() -> NodeRef {
          std::optional<Arguments> arguments = parseArguments(*inner);
          return arguments ? createFunctionNode(name, &*arguments) : nullptr;
        });
      } else if (I_ExpressionNode* definition = definitions_.find(std::string(name).c_str())) {
        node = NodeRef::share(definition);
      } else {
        node = createFunctionNode(name, nullptr);
      }
    } else {
      // Returned directly, as number() has already put the sign into the value; the code below
      // would negate it again.
      return number(text, pos, negative);
    }
    if (node && negative) return make<NegateNode>(std::move(node));
    return node;
  }

  // A number term; the sign goes into the value itself. A text that starts no valid number is
  // worth 0, so that an operator where a term belongs counts as a term 0.
  static NodeRef number(std::string_view text, std::size_t& pos, bool negative) {
    double value = 0.0;
    // A multiplier of 0 marks an invalid number. For "2.5k" it is 1000, parseDouble reads "2.5",
    // and the value is 2500.
    if (double multiplier = unitMultiplier(text.substr(pos)); multiplier != 0) {
      platform::parseDouble(text.substr(pos, numberEnd(text, pos) - pos), value);
      value *= multiplier;
    }
    pos = skipNumber(text, pos);
    return constant(negative ? -value : value, nullptr);
  }

  // The text between the bracket at `pos` and its match, `pos` moved past the match; none when
  // the bracket is unmatched or nested too deep.
  std::optional<std::string_view> bracketContent(std::string_view text, std::size_t& pos) {
    // Each bracket level recurses through parse, so this limit also bounds the use of the stack.
    if (depth_ >= MaxBracketDepth) return std::nullopt;
    std::size_t close = matchingBracket(text, pos);
    if (close == std::string_view::npos) return std::nullopt;
    std::string_view inner = text.substr(pos + 1, close - pos - 1);
    pos = close + 1;
    return inner;
  }

  template <class Parse>
  NodeRef nested(Parse parse) {
    ++depth_;
    NodeRef node = parse();
    --depth_;
    return node;
  }

  std::optional<Arguments> parseArguments(std::string_view text) {
    Arguments arguments;
    // An empty list, unlike nullopt, is a success: it leads to emptyCall, while "ADD(,)" has two
    // arguments worth 0.
    if (text.empty()) return arguments;
    for (std::string_view piece : splitArguments(text)) {
      NodeRef argument = parse(piece);
      if (!argument) return std::nullopt;
      // Every argument is a definition, so that MINIMIZE can point its variable argument at the
      // scan position whatever was written there.
      if (argument->isDefinition() == 0) {
        std::string name = argument->getName();
        argument = make<DefinitionNode>(std::move(name), std::move(argument));
      }
      arguments.push_back(std::move(argument));
    }
    return arguments;
  }

  // The node of a keyword; `arguments` is null for a bare name. Null for a word that is no
  // keyword.
  NodeRef createFunctionNode(std::string_view word, Arguments* arguments) {
    const KeywordEntry* entry = findKeyword(word);
    if (entry == nullptr) return nullptr;
    Keyword keyword = entry->keyword;
    // Tested first, so PI, PI() and PI(3) are the same constant.
    if (keyword == Keyword::Pi) return constant(std::numbers::pi, "PI");
    if (arguments == nullptr) return bareKeyword(*entry);
    if (arguments->empty()) return emptyCall(*entry);
    Arguments& a = *arguments;
    // Moves an argument out, or gives null for a missing one; each index can therefore be used
    // only once.
    auto arg = [&a](std::size_t i) { return i < a.size() ? std::move(a[i]) : NodeRef(); };
    switch (keyword) {
      case Keyword::Add:
        return fold<AddNode>(constant(0.0, "0"), a, 0);
      case Keyword::Mlt:
        return fold<MultiplyNode>(constant(1.0, "1"), a, 0);
      case Keyword::Sub:
        return fold<SubNode>(arg(0), a, 1);
      case Keyword::Div:
        return fold<DivideNode>(arg(0), a, 1);
      case Keyword::Pow:
        return fold<PowerNode>(arg(0), a, 1);
      case Keyword::Function:
        return makeFunction(entry->kind, arg(0));
      case Keyword::Int:
        return make<IntNode>(arg(0));
      case Keyword::Const: {
        // Evaluated now, while parsing, so later redefinitions do not reach the result; a failed
        // evaluation refuses the text.
        double value = a[0]->evaluate();
        if (lastEvaluationFailed()) return nullptr;
        return constant(value, nullptr);
      }
      case Keyword::Func:
        return arg(0);
      case Keyword::Limit:
        return make<LimitNode>(arg(0), arg(1), arg(2));
      case Keyword::Minimize:
        // Four to seven arguments scan one variable: the fifth is the step and any after it are
        // dropped. From eight on there are two variables, and only the ninth, the second step, may
        // be missing.
        if (a.size() < 4) return constant(0.0, "0");
        if (a.size() >= 8) {
          return make<Minimize2Node>(arg(0), arg(1), arg(2), arg(3), arg(4), arg(5), arg(6), arg(7),
                                     arg(8));
        }
        return make<MinimizeNode>(arg(0), arg(1), arg(2), arg(3), arg(4));
      case Keyword::Pi:
        break;
    }
    return nullptr;
  }

  // Groups from the left: SUB(10,3,2) starts with 10 and builds (10-3)-2, and POW(2,3,2) is
  // (2^3)^2. With a single argument SUB, DIV and POW return just that argument.
  template <class Node>
  static NodeRef fold(NodeRef start, Arguments& arguments, std::size_t from) {
    NodeRef node = std::move(start);
    for (std::size_t i = from; i < arguments.size(); ++i) {
      node = make<Node>(std::move(node), std::move(arguments[i]));
    }
    return node;
  }

  // Differs from emptyCall: bare POW is 1 and bare MLT 0, but "POW()" is 0 and "MLT()" 1.
  static NodeRef bareKeyword(const KeywordEntry& entry) {
    switch (entry.keyword) {
      case Keyword::Pow:
        return constant(1.0, "1");
      case Keyword::Function:
        return defaultFunction(entry.kind);
      default:
        return constant(0.0, "0");
    }
  }

  static NodeRef emptyCall(const KeywordEntry& entry) {
    switch (entry.keyword) {
      case Keyword::Mlt:
        return constant(1.0, "1");
      case Keyword::Function:
        return defaultFunction(entry.kind);
      case Keyword::Limit:
        return make<LimitNode>(nullptr, nullptr, nullptr);
      default:
        return constant(0.0, "0");
    }
  }

  // COS, COSH and EXP give 1, their value at 0. STEP gets a real node over 0, and the other kinds,
  // ACOS and LOG included, give plain 0.
  static NodeRef defaultFunction(FunctionKind kind) {
    switch (kind) {
      case FunctionKind::Cos:
      case FunctionKind::Cosh:
      case FunctionKind::Exp:
        return constant(1.0, "1");
      case FunctionKind::Step:
        return makeFunction(FunctionKind::Step, constant(0.0, "0"));
      default:
        return constant(0.0, "0");
    }
  }

  // "^" binds tightest, then "/", then "*", then "+" and "-" together; each groups from the left.
  static NodeRef reduceOperators(std::vector<Item>& items) {
    // The order of the passes is the precedence. "8-6/3*2" becomes 8-2*2, then 8-4, then 4;
    // "2*6/3" is built as 2*(6/3).
    reducePass(items, "^");
    reducePass(items, "/");
    reducePass(items, "*");
    reducePass(items, "+-");
    return std::move(items.front().node);
  }

  static void reducePass(std::vector<Item>& items, std::string_view ops) {
    std::size_t i = 0;
    while (i < items.size()) {
      char op = items[i].op;
      if (op == '\0' || ops.find(op) == std::string_view::npos) {
        ++i;
        continue;
      }
      NodeRef left = std::move(items[i].node);
      // Item i + 1 exists because only the last item has the operator '\0'. The merged item takes
      // over its operator and i stays put, which groups from the left: "8-3-2" becomes 5-2, then
      // 3.
      NodeRef right = std::move(items[i + 1].node);
      items[i].node = combine(op, std::move(left), std::move(right));
      items[i].op = items[i + 1].op;
      items.erase(items.begin() + static_cast<std::ptrdiff_t>(i) + 1);
    }
  }

  static NodeRef combine(char op, NodeRef left, NodeRef right) {
    switch (op) {
      case '^':
        return make<PowerNode>(std::move(left), std::move(right));
      case '/':
        return make<DivideNode>(std::move(left), std::move(right));
      case '*':
        return make<MultiplyNode>(std::move(left), std::move(right));
      case '+':
        return make<AddNode>(std::move(left), std::move(right));
      default:
        return make<SubNode>(std::move(left), std::move(right));
    }
  }

  // A node for which ownNode gives null has no height to read and passes.
  static bool shallowEnough(I_ExpressionNode* node, int levelsAbove) {
    ExpressionNode* own = ownNode(node);
    return own == nullptr ||
           own->shape().height + levelsAbove <= ExpressionNode::MaxEvaluationDepth;
  }

  DefinitionList& definitions_;
  int depth_ = 0;
  int terms_ = 0;
};

}  // namespace

std::string stripBlanks(std::string_view text) {
  std::string stripped;
  stripped.reserve(text.size());
  for (char c : text) {
    // Drops backspace, tab, line feed, carriage return and space wherever they stand, so "1 000"
    // reads as 1000. The parser needs this: it would take a blank after a term for an operator and
    // fail.
    if (c != 8 && c != 9 && c != 10 && c != 13 && c != 32) stripped += c;
  }
  return stripped;
}

NodeRef parseExpression(std::string_view text, Ref<DefinitionList> definitions) {
  // Without a list the text gets an empty one that lasts for this call; a returned definition
  // lives on by its own reference.
  if (!definitions) definitions = make<DefinitionList>();
  std::string stripped = stripBlanks(text);
  return Parser(*definitions).parse(stripped);
}

// Gives the factor of the unit after a number, 1 for a number without one, and 0 when the text
// starts no valid number. "2e3k" gives 1000, which number() applies to 2000.
double unitMultiplier(std::string_view text) {
  std::size_t i = 0;
  while (at(text, i) == '+' || at(text, i) == '-') ++i;
  bool digits = false;
  for (; isDigit(at(text, i)); ++i) digits = true;
  if (at(text, i) == '.') {
    for (++i; isDigit(at(text, i)); ++i) digits = true;
  }
  if (i >= text.size()) return digits ? 1.0 : 0.0;
  if (text[i] == 'e' || text[i] == 'E') {
    if (!digits) return 0.0;
    ++i;
    if (at(text, i) == '+' || at(text, i) == '-') ++i;
    if (!isDigit(at(text, i))) return 0.0;
    while (isDigit(at(text, i))) ++i;
  }
  char next = at(text, i);
  if (next == '\0' || std::string_view("\t ()*+,-/;=^").find(next) != std::string_view::npos) {
    return 1.0;
  }
  std::string_view identifier = scanIdentifier(text, i);
  for (const Unit& unit : Units) {
    // Only the beginning has to match, so "10kOhm" is 10 times 1000.
    if (identifier.size() >= unit.name.size() && startsWithIgnoreCase(identifier, unit.name)) {
      return unit.multiplier;
    }
  }
  return 0.0;
}

std::size_t skipNumber(std::string_view text, std::size_t pos) {
  std::size_t i = numberEnd(text, pos);
  // Passes over the rest of the word after the unit as well, so that in "10kOhm+1" the next
  // character read is the plus. Digits end the word, which makes "10k2" fail.
  if (isUnitLetter(at(text, i))) {
    for (++i; isLetter(at(text, i)) || at(text, i) == '_'; ++i) {
    }
  }
  return i;
}

}  // namespace ravelin::calc
