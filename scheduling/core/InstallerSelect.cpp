#include "InstallerSelect.h"

namespace torvane {

namespace {
TInstallerSelectFactory& Factory() {
    static TInstallerSelectFactory factory;
    return factory;
}
} // namespace

void RegisterInstallerSelectFactory(TInstallerSelectFactory factory) { Factory() = std::move(factory); }

IInstallerSelect* CreateInstallerSelect(QWidget* parent) { return Factory() ? Factory()(parent) : nullptr; }

} // namespace torvane
