#pragma once
// The installer select frame as the sales windows embed it (the job and
// vehicle page of the transaction editor): the scheduling windows register
// the factory at start; the sales windows may not include them. Null until
// registered.
#include <functional>

#include "remote/scheduling/hvScheduling_Intf.h"

class QWidget;

namespace torvane {

class TSchedulerEvent;

class IInstallerSelect {
public:
    virtual ~IInstallerSelect() = default;
    // The frame's widget, owned by the parent given to the factory.
    virtual QWidget* SelectWidget() = 0;
    // The rows of the stored appointment; nothing changes without one.
    virtual void LoadFromEvent(const TSchedulerEvent& event) = 0;
    // The rows anew from the default installers of the appointment's bays.
    virtual void AddEventBayInstallers(const TSchedulerEvent& event) = 0;
    // Writes the rows in added order (stand-in ids for rows without one).
    virtual void SaveInstallers(hvEmployeeArray& installers) const = 0;
    // Writes the rows into the installers the next stored appointment gets.
    virtual void SaveToAppointment() const = 0;
    virtual bool HasInstallers() const = 0;
};

using TInstallerSelectFactory = std::function<IInstallerSelect*(QWidget* parent)>;
void RegisterInstallerSelectFactory(TInstallerSelectFactory factory);
// A new frame owned by parent; null when no factory is registered.
IInstallerSelect* CreateInstallerSelect(QWidget* parent);

} // namespace torvane
