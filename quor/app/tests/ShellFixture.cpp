#include "ShellFixture.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QtTest>
#include <filesystem>

#include "platform/InterpreterWorker.h"
#include "quor/app/CQuorView.h"

namespace quor::testing {

std::string readAll(const std::string& path) {
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly)) return "<missing>";
  return file.readAll().toStdString();
}

void writeFile(const std::string& path, const std::string& text) {
  QFile file(QString::fromStdString(path));
  file.open(QIODevice::WriteOnly);
  file.write(text.data(), static_cast<qint64>(text.size()));
}

Shell::Shell(ShellOptions opts) : options(std::move(opts)) {
  startDir = root.filePath(QStringLiteral("Quor")).toStdString();
  QDir().mkpath(root.filePath(QStringLiteral("Quor/quordata")));
  QDir().mkpath(root.filePath(QStringLiteral("Circuits")));
  if (options.realChipModels) {
    std::filesystem::copy(START_DIR, startDir,
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    // The designs find their IPmodules in the libraries beside the start directory.
    std::filesystem::create_directory_symlink(
        std::filesystem::canonical(std::string(START_DIR) + "/../libraries"),
        root.filePath(QStringLiteral("libraries")).toStdString());
  } else if (options.quorIni) {
    QFile ini(QString::fromStdString(startDir + "/quordata/quor.ini"));
    ini.open(QIODevice::WriteOnly);
    ini.write(options.quorIni->data(), static_cast<qint64>(options.quorIni->size()));
  }
  cwd = std::make_unique<platform::CurrentDirectoryGuard>(startDir);
  QSettings().clear();
}

Shell::~Shell() {
  finish();
  cwd.reset();
}

void Shell::start() {
  ChipFactory factory = [this](int type, ChipUi& chipUi) -> std::unique_ptr<ChipModel> {
    if (options.realChipModels) {
      ++made;
      return makeChipModel(type, chipUi);
    }
    if (type == options.failingType) return nullptr;
    ++made;
    return std::make_unique<FakeChipModel>(type, chipUi, log);
  };
  doc = std::make_unique<CQuorDoc>(ui, factory, &hooks);
  if (options.realWorker) platform::InterpreterWorker::process().setExecutableDirectory(BIN_DIR);
  frame = std::make_unique<CMainFrame>(*doc, hooks, nullptr,
                                       options.realWorker ? nullptr : &interpreter);
  CMainFrame* f = frame.get();
  ui.attach(doc.get(), [f](int id) { return f->action(id); });
  frame->newDocument(false);
  frame->show();
  QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
  settle();
}

void Shell::settle() {
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
}

void Shell::setViewportSize(int width, int height) {
  for (int i = 0; i < 3; ++i) {
    const QSize now = view().viewport()->size();
    frame->resize(frame->size() + QSize(width, height) - now);
    settle();
  }
}

void Shell::finish() {
  frame.reset();
  doc.reset();
}

QStringList Shell::calls() const {
  QStringList out;
  for (const std::string& c : log.calls) out << QString::fromStdString(c);
  return out;
}

FakeChipModel* Shell::chip() const {
  return doc ? static_cast<FakeChipModel*>(doc->getDevice()) : nullptr;
}

std::string Shell::path(const std::string& relative) const {
  return root.filePath(QString::fromStdString(relative)).toStdString();
}

}  // namespace quor::testing
