#pragma once
// What the application core needs of the scheduling data module, which lives
// in a later folder (scheduling/). The application data module creates it
// through the factory the program registers at start; without a registered
// factory it uses this base class, which does nothing.
//
// The real class derives from this base and keeps its own global
// (SchedulingData) pointing at the one instance.
#include <functional>
#include <memory>

class QWidget;

namespace torvane {

class TApplicationData;

// The scheduling data module, as the application data module holds it (it
// creates the module and frees it). What the commands call on it is the
// scheduling desk's own interface (scheduling/core/SchedulingModule.h), which
// the real module implements.
class ISchedulingData {
public:
    virtual ~ISchedulingData() = default;
};

// The factory the program registers before the main window is created. It
// receives the application data module that owns the new object.
using TSchedulingDataFactory = std::function<std::unique_ptr<ISchedulingData>(TApplicationData& owner)>;

void RegisterSchedulingDataFactory(TSchedulingDataFactory factory);

// The registered factory (an empty function when none was registered).
const TSchedulingDataFactory& SchedulingDataFactory();

} // namespace torvane
