/*
 * Both file dialogs go through one helper that sets up a QFileDialog from the request, runs it
 * modally over the main window and returns the chosen path as UTF-8, or nothing on cancel.
 */
#include "platform/qt/qtFileDialogs.h"

#include <QFileDialog>
#include <QString>
#include <QStringList>

#include "platform/messages.h"
#include "platform/qt/qtMessageSink.h"

namespace platform::qt {
namespace {

std::optional<std::string> run(const FileDialogRequest& request, QFileDialog::AcceptMode mode) {
  QFileDialog dialog(ownerWidget(MessageOwner::mainWindow()));
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setAcceptMode(mode);
  // AnyFile lets a save name a file that does not exist yet; opening insists on one that does.
  dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile
                                                     : QFileDialog::ExistingFile);
  // Qt's option is the negative of the request's flag, hence the inversion.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
  // Filters arrive as one string: "A (*.a);;B (*.b)" becomes two entries.
  dialog.setNameFilters(QString::fromStdString(request.filter).split(QStringLiteral(";;")));
  dialog.setDefaultSuffix(QString::fromStdString(request.defaultSuffix));
  if (!request.initialName.empty()) dialog.selectFile(QString::fromStdString(request.initialName));
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList files = dialog.selectedFiles();
  if (files.isEmpty()) return std::nullopt;
  return files.front().toStdString();
}

}  // namespace

std::optional<std::string> QtFileDialogs::getSaveName(const FileDialogRequest& request) {
  return run(request, QFileDialog::AcceptSave);
}

std::optional<std::string> QtFileDialogs::getOpenName(const FileDialogRequest& request) {
  return run(request, QFileDialog::AcceptOpen);
}

}  // namespace platform::qt
