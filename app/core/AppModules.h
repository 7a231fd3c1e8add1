#pragma once
// What the application core needs of the modules that live in later folders
// (scheduling/, content/): the scheduling data module and the content data
// module. The application data module creates each through the factory the
// program registers at start; without a registered factory it uses these
// base classes, which do nothing.
//
// The real classes derive from these bases and keep their own globals
// (SchedulingData, DataAbstractData) pointing at the one instance.
#include <functional>
#include <memory>

class QWidget;

namespace torvane {

class TApplicationData;

// The scheduling data module, as the application data module holds it (it
// creates the module before the content data module and frees it). What the
// commands call on it is the scheduling desk's own interface
// (scheduling/core/SchedulingModule.h), which the real module implements.
class ISchedulingData {
public:
    virtual ~ISchedulingData() = default;
};

// The content data module.
class IDataAbstractData {
public:
    virtual ~IDataAbstractData() = default;
    // Loads the common-install tables once per run, on the calling thread
    // (the Vehicles navigator loads them on a thread of its own).
    virtual void LoadCommonInstallStructure() {}
};

// Factories the program registers before the main window is created. Each
// receives the application data module that owns the new object.
using TSchedulingDataFactory = std::function<std::unique_ptr<ISchedulingData>(TApplicationData& owner)>;
using TDataAbstractDataFactory = std::function<std::unique_ptr<IDataAbstractData>(TApplicationData& owner)>;

void RegisterSchedulingDataFactory(TSchedulingDataFactory factory);
void RegisterDataAbstractDataFactory(TDataAbstractDataFactory factory);

// The registered factories (empty functions when none was registered).
const TSchedulingDataFactory& SchedulingDataFactory();
const TDataAbstractDataFactory& DataAbstractDataFactory();

} // namespace torvane
