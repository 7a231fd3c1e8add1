// The program entry: registers the modules of the later folders with the
// application core, then runs the start-up and the message loop.
#include <string>
#include <vector>

#include "app/core/dmApplication.h"
#include "app/kit/ExceptionHandlers.h"
#include "app/shell/Startup.h"
#include "books/BooksLocal.h"
#include "content/tables/ContentTableRules.h"
#include "platform/CoreDumps.h"
#include "program/features/AllFeatures.h"
#include "utils/widgets/KeyState.h"

int main(int argc, char** argv) {
    torvane::DisableCoreDumps();
    torvane::TApplication application(argc, argv);
    std::vector<std::string> parameters;
    for (const QString& argument : QCoreApplication::arguments().mid(1))
        parameters.push_back(argument.toStdString());
    torvane::SetCommandLineParameters(std::move(parameters));
    torvane::InstallQtKeyStateHook();
    torvane::RegisterContentTableRules();
    torvane::RegisterAllFeatures();
    torvane::books::RegisterLocalBooks();
    return torvane::RunApplication(application);
}
