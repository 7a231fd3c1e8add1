#include "FileDialogs.h"

#include <QFileDialog>

#include "utils/widgets/QtText.h"

namespace torvane {

std::string AskForExistingFile(QWidget* parent, const std::string& title, const std::string& folder,
                               const std::string& file, const std::string& filter, const std::string& extension) {
    QFileDialog dialog(parent, Q(title), Q(folder), Q(filter));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(Q(extension));
    if (!file.empty())
        dialog.selectFile(Q(file));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::string();
    return S(dialog.selectedFiles().first());
}

} // namespace torvane
