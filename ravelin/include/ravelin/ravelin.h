#pragma once
// The interface of libravelin.so: the exchange record TransferData, the macro registry
// CMacroFunctionList and the five exported functions. The designer and additional macro
// libraries include this header and bind the exports at run time with dlopen/dlsym; nothing
// here needs linking against the library.
//
// Writing an additional macro library:
//   - export exactly one function, `extern "C" void AppendMacros(CMacroFunctionList* list)`,
//     and keep every other symbol local (a version script `{ global: AppendMacros; local: *; };`);
//   - register string literals (or other texts that live until the process ends): the registry
//     keeps the name pointers and never copies or frees the texts;
//   - a name registered here shadows a built-in macro of the same name, and a library named later
//     in macros.ini shadows an earlier one.

#define RAVELIN_EXPORT __attribute__((visibility("default")))

// One record per calculation: created by _Create_TransferData, filled by the designer, processed
// by runFunction, read back and released through release(), so that the library that allocated
// it frees it. Texts handed in are copied; texts handed out stay valid until that field changes
// or the record is released. Indexes at or above 20 are ignored by setters and answered with
// "", 0.0 or adjusted = 1 by getters.
class TransferData {
 public:
  virtual int getFunctionFound() = 0;
  virtual int getCapacitorsValid() = 0;
  virtual int getCA() = 0;
  virtual int getCB() = 0;
  virtual int getCC() = 0;
  virtual int getCD() = 0;
  virtual int getCI() = 0;
  virtual const char* getLibraryName() = 0;
  virtual const char* getFunctionName() = 0;
  virtual int getCellX() = 0;
  virtual int getCellY() = 0;
  virtual double getClock() = 0;
  virtual int getValueCount() = 0;
  virtual const char* getValueText(unsigned int index) = 0;
  virtual int getRangeCount() = 0;
  virtual const char* getRangeText(unsigned int index) = 0;
  virtual const char* getLimitText(unsigned int index) = 0;
  virtual int getParameterCount() = 0;
  virtual double getParameter(unsigned int index) = 0;
  virtual int getResultCount() = 0;
  virtual const char* getResultLine(unsigned int index) = 0;
  virtual int getAdjusted(unsigned int index) = 0;
  virtual void showCapacitorValues() = 0;
  virtual void setFunctionName(const char* name) = 0;
  virtual void setLibraryName(const char* name) = 0;
  virtual void setCellX(int x) = 0;
  virtual void setCellY(int y) = 0;
  virtual void setCell(int x, int y) = 0;
  virtual void setClock(double hertz) = 0;
  virtual void setParameterCount(unsigned int count) = 0;
  virtual void setRangeText(unsigned int index, const char* text) = 0;
  virtual void setLimitText(unsigned int index, const char* text) = 0;
  virtual void setParameter(unsigned int index, double value) = 0;
  virtual void setCA(unsigned int code) = 0;
  virtual void setCB(unsigned int code) = 0;
  virtual void setCC(unsigned int code) = 0;
  virtual void setCD(unsigned int code) = 0;
  virtual void setCI(unsigned int code) = 0;
  virtual void setFunctionFound() = 0;
  virtual void setCapacitorsValid() = 0;
  virtual void setResultCount(unsigned int count) = 0;
  virtual void setValueText(unsigned int index, const char* text) = 0;
  virtual void setResultLine(unsigned int index, const char* text) = 0;
  virtual void setAdjusted(unsigned int index) = 0;
  virtual void clearAdjusted(unsigned int index) = 0;
  // Destroys the record inside the library that made it.
  virtual void release() = 0;

 protected:
  // Callers never delete a record; release() does.
  ~TransferData() = default;
};

using MacroFunction = void (*)(TransferData& record);

struct MacroFunctionEntry {
  const char* name;  // not owned: the registering library's constant text
  MacroFunction function;
  MacroFunctionEntry* next;
};

// The registry of macro names. It lives entirely in this header so that an additional library
// can add to it without linking anything: entries are allocated by whichever library adds them
// and freed by the list's owner, which works because every library of the process shares the one
// C++ runtime and its global operator new and delete.
class CMacroFunctionList {
 public:
  CMacroFunctionList() = default;
  CMacroFunctionList(const CMacroFunctionList&) = delete;
  CMacroFunctionList& operator=(const CMacroFunctionList&) = delete;

  // Frees the entries, never the names.
  virtual ~CMacroFunctionList() {
    while (head_ != nullptr) {
      MacroFunctionEntry* entry = head_;
      head_ = entry->next;
      delete entry;
    }
  }

  // Newest first and without a duplicate check, so that a later registration of a name shadows
  // every earlier one.
  void addFunction(const char* name, MacroFunction function) {
    head_ = new MacroFunctionEntry{name, function, head_};
    cursor_ = head_;
  }

  // The newest entry whose name equals `name`, ignoring ASCII case; null when there is none.
  const MacroFunctionEntry* find(const char* name) {
    for (cursor_ = head_; cursor_ != nullptr; cursor_ = cursor_->next) {
      if (cursor_->name != nullptr && name != nullptr && sameName(cursor_->name, name)) {
        return cursor_;
      }
    }
    return nullptr;
  }

  const MacroFunctionEntry* head() const { return head_; }

 private:
  static bool sameName(const char* a, const char* b) {
    for (;; ++a, ++b) {
      char x = (*a >= 'A' && *a <= 'Z') ? static_cast<char>(*a - 'A' + 'a') : *a;
      char y = (*b >= 'A' && *b <= 'Z') ? static_cast<char>(*b - 'A' + 'a') : *b;
      if (x != y) return false;
      if (x == '\0') return true;
    }
  }

  MacroFunctionEntry* head_ = nullptr;    // newest entry; the list owns the chain
  MacroFunctionEntry* cursor_ = nullptr;  // last added, or the entry a lookup stopped at
};

class I_QJCalculator;

// The five exports, under their plain names.
extern "C" {
// Adds the library's own macros to `list`; every additional macro library exports one too.
RAVELIN_EXPORT void AppendMacros(CMacroFunctionList* list);
// A new expression calculator with one reference; null when it cannot be made.
RAVELIN_EXPORT I_QJCalculator* _Create_QJCalculator();
// A new, reset record; null when it cannot be made.
RAVELIN_EXPORT TransferData* _Create_TransferData();
// Adds the library's 52 macros to `list`.
RAVELIN_EXPORT void initFunctions(CMacroFunctionList& list);
// Runs the macro or .amm script that the record names.
RAVELIN_EXPORT void runFunction(TransferData& record);
}

// The types to cast dlsym results to; taken from the declarations so they cannot drift apart.
using AppendMacrosFunction = decltype(&AppendMacros);
using CreateQJCalculatorFunction = decltype(&_Create_QJCalculator);
using CreateTransferDataFunction = decltype(&_Create_TransferData);
using InitFunctionsFunction = decltype(&initFunctions);
using RunFunctionFunction = decltype(&runFunction);
