/*
 * Keeps the registered package in one mutex-guarded pointer; callers get a shared_ptr copy, so a
 * package replaced meanwhile lives until they finish.
 */
#include "ibqLocalPackage.h"

#include <mutex>

namespace torvane {

namespace {
std::mutex packageMutex;
std::shared_ptr<IQBLocalPackage> registeredPackage;
} // namespace

void RegisterQBLocalPackage(std::shared_ptr<IQBLocalPackage> package) {
    std::lock_guard lock(packageMutex);
    registeredPackage = std::move(package);
}

std::shared_ptr<IQBLocalPackage> QBLocalPackage() {
    std::lock_guard lock(packageMutex);
    return registeredPackage;
}

} // namespace torvane
