/*
 * Holds one process-wide factory in a function-local static, built on first use, so it exists even
 * when registration runs during static initialisation.
 */
#include "InstallerSelect.h"

namespace torvane {

namespace {
TInstallerSelectFactory& InstallerSelectFactory() {
    static TInstallerSelectFactory factory;
    return factory;
}
} // namespace

void RegisterInstallerSelectFactory(TInstallerSelectFactory factory) { InstallerSelectFactory() = std::move(factory); }

IInstallerSelect* CreateInstallerSelect(QWidget* parent) {
    return InstallerSelectFactory() ? InstallerSelectFactory()(parent) : nullptr;
}

} // namespace torvane
