#pragma once
// The desktop's file dialog for opening one existing file.
#include <QString>
#include <string>

class QWidget;

namespace torvane {

// Opens in folder with file preselected (either may be empty), lists the
// files of filter ("Kind (*.ext)"), hidden ones too, and adds extension to a
// name typed without one. Answers the chosen path, empty when none was
// chosen.
std::string AskForExistingFile(QWidget* parent, const std::string& title, const std::string& folder,
                               const std::string& file, const std::string& filter, const std::string& extension);

// Where such a dialog opens: the folder when it is one, else the user's
// documents folder (else the home), never the program's working folder.
QString StartFolder(const std::string& folder);

} // namespace torvane
