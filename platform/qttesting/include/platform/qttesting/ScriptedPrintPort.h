#pragma once
// A print port for tests: every job goes to a PDF file on Letter paper at 300 dpi, the print
// dialog answers from a script, the preview counts its pages off screen, and every call is kept.

#include <QString>
#include <deque>
#include <string>
#include <vector>

#include "platform/qt/PrintPort.h"

namespace platform::testing {

class ScriptedPrintPort : public qt::PrintPort {
 public:
  struct Call {
    std::string what;  // "choosePrinter", "pageSetup", "preview", "printerInstalled"
    int minPage = 0;
    int maxPage = 0;
    bool operator==(const Call&) const = default;
  };

  // Where the jobs go.
  void printToFile(const QString& path) { path_ = path; }
  // The next print dialog: OK with pages from to to (0 for all), or Cancel.
  void answer(bool accept, int fromPage = 0, int toPage = 0);
  void setPrinterInstalled(bool installed) { installed_ = installed; }

  bool choosePrinter(QPrinter& printer, int minPage, int maxPage) override;
  void pageSetup(QPrinter& printer) override;
  void preview(QPrinter& printer, const std::function<void(QPrinter&)>& render) override;
  bool printerInstalled(const QPrinter& printer) override;

  const std::vector<Call>& calls() const { return calls_; }
  std::size_t unusedAnswers() const { return script_.size(); }
  int previewPages() const { return previewPages_; }

 private:
  struct Answer {
    bool accept;
    int fromPage, toPage;
  };
  void toFile(QPrinter& printer) const;

  QString path_;
  std::deque<Answer> script_;
  bool installed_ = false;
  std::vector<Call> calls_;
  int previewPages_ = -1;
};

class ScopedScriptedPrintPort : public ScriptedPrintPort {
 public:
  ScopedScriptedPrintPort() : guard_(*this) {}

 private:
  qt::ScopedPrintPort guard_;
};

}  // namespace platform::testing
