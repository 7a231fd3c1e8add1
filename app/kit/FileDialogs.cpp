/*
 * Asks for one existing file through Qt's file dialog and picks the folder that dialog opens in.
 * StartFolder is shared with other dialogs that need the same fallback.
 */
#include "FileDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "platform/Paths.h"
#include "utils/widgets/QtText.h"

namespace torvane {

QString StartFolder(const std::string& folder) {
    // A path that is missing or names a file fails isDir and falls through to the documents
    // folder.
    if (!folder.empty() && QFileInfo(Q(folder)).isDir())
        return Q(folder);
    const QString documents = Q(paths::DocumentsFolder());
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

std::string AskForExistingFile(QWidget* parent, const std::string& title, const std::string& folder,
                               const std::string& file, const std::string& filter, const std::string& extension) {
    QFileDialog dialog(parent, Q(title), StartFolder(folder), Q(filter));
    dialog.setFileMode(QFileDialog::ExistingFile);
    // Company files may lie in a hidden data folder of the home.
    dialog.setFilter(dialog.filter() | QDir::Hidden);
    // The suffix has to be set before exec, because Qt applies it to the typed name while the
    // dialog is open.
    dialog.setDefaultSuffix(Q(extension));
    if (!file.empty())
        dialog.selectFile(Q(file));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::string();
    return S(dialog.selectedFiles().first());
}

} // namespace torvane
