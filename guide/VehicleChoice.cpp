/*
 * Turns a picker's six chosen nodes into one vehicle record, copies it into the application's
 * selected vehicle and broadcasts it. The nodes come from ChosenNode, which the derived picker
 * implements and which returns untyped pointers.
 */
#include "VehicleChoice.h"

#include <memory>

#include "app/core/VehicleMessages.h"
#include "app/core/dmApplication.h"
#include "remote/common/hvCommon_Intf.h"
#include "remote/vehicles/hvVehicleList.h"
#include "utils/hvMessageDispatcher.h"

namespace torvane {

// The cast from void* is unchecked, so ChosenNode must return a pointer that was converted from
// the very type belonging to the list asked for; the same holds for the five methods below.
ThvMake* TVehicleChoice::ChosenMake() const { return static_cast<ThvMake*>(ChosenNode(TVehicleBarList::Make)); }
ThvModel* TVehicleChoice::ChosenModel() const { return static_cast<ThvModel*>(ChosenNode(TVehicleBarList::Model)); }
ThvYear* TVehicleChoice::ChosenYear() const { return static_cast<ThvYear*>(ChosenNode(TVehicleBarList::Year)); }
ThvBodyType* TVehicleChoice::ChosenBodyType() const {
    return static_cast<ThvBodyType*>(ChosenNode(TVehicleBarList::BodyType));
}
ThvTrim* TVehicleChoice::ChosenTrim() const { return static_cast<ThvTrim*>(ChosenNode(TVehicleBarList::TrimLevel)); }
ThvChassis* TVehicleChoice::ChosenChassis() const {
    return static_cast<ThvChassis*>(ChosenNode(TVehicleBarList::Chassis));
}

void TVehicleChoice::SelectChosenVehicle(ThvMessageReceiver* sender) const {
    if (!ApplicationData)
        return;
    ThvMake* make = ChosenMake();
    ThvModel* model = ChosenModel();
    ThvYear* year = ChosenYear();
    ThvBodyType* bodyType = ChosenBodyType();
    ThvTrim* trim = ChosenTrim();
    ThvChassis* chassis = ChosenChassis();
    // Checked before anything is built, so an incomplete choice leaves the earlier selection as it
    // was.
    if (!make || !model || !year || !bodyType || !trim || !chassis)
        return;
    auto vehicle = std::make_unique<hvVehicle2>();
    vehicle->GetMake()->MakeID = make->MakeId();
    vehicle->GetMake()->Make = make->GetName();
    vehicle->GetModel()->ModelID = model->ModelId();
    vehicle->GetModel()->Model = model->GetName();
    vehicle->Year = year->Year();
    vehicle->GetBodyType()->BodyTypeID = bodyType->BodyTypeId();
    vehicle->GetBodyType()->BodyType = bodyType->GetName();
    vehicle->Trim = trim->GetTrimLevel();
    vehicle->RightHandDrive = chassis->RightHandDrive();
    vehicle->VehicleID = chassis->VehicleId();
    // Assign comes before Broadcast, so a receiver that reads the selected vehicle on this message
    // finds the new one. The local record is destroyed when this method returns.
    ApplicationData->GetSelectedVehicle()->Assign(vehicle.get());
    ApplicationData->GetMessageDispatcher()->Broadcast(kMsgVehicleSelected, vehicle.get(), sender);
}

} // namespace torvane
