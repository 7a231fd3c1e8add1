#pragma once
// The desktop's file dialog for opening one existing file.
#include <string>

class QWidget;

namespace torvane {

// Opens in folder with file preselected (either may be empty), lists the
// files of filter ("Kind (*.ext)") and adds extension to a name typed
// without one. Answers the chosen path, empty when none was chosen.
std::string AskForExistingFile(QWidget* parent, const std::string& title, const std::string& folder,
                               const std::string& file, const std::string& filter, const std::string& extension);

} // namespace torvane
