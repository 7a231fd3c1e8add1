// The vehicle side of the application data module: selecting and loading a
// vehicle, merged into the content structures (ContentStructures.h).
#include "dmApplication.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <unordered_set>

#include "app/core/AppFolders.h"
#include "app/core/StructureCache.h"
#include "app/core/VehicleContentListeners.h"
#include "app/core/VehicleMessages.h"
#include "app/core/VehicleSelectionListeners.h"
#include "guide/core/hvAttributeStructure.h"
#include "guide/core/hvDocumentStructure.h"
#include "guide/core/hvProductStructure.h"
#include "guide/core/hvVehicleFavorites.h"
#include "guide/core/uVehicleValues.h"
#include "platform/SysUtils.h"
#include "remote/common/hvCommon_Intf.h"
#include "remote/users/hvSessionManager.h"
#include "remote/users/hvUsers_Intf.h"
#include "remote/vehicles/hvVehicleList.h"
#include "remote/vehicles/hvVehicles_Intf.h"
#include "utils/CRC32.h"
#include "utils/XObjects.h"
#include "utils/hvMessageDispatcher.h"
#include "utils/kbxHistory.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/kbxSettings.h"

namespace torvane {

// --- selection ---------------------------------------------------------------------------

void TApplicationData::SelectVehicle(std::int32_t VehicleId) {
    const TWaitScope wait;
    const TLockUpdateScope lock;
    // A vehicle whose load failed is loaded again when it is selected again.
    if (VehicleId != FCurrentVehicleId || (!FVehicleLoaded && VehicleId != -1)) {
        if (FMainWindow.PostPendingEdits)
            FMainWindow.PostPendingEdits();
        FVehicleLoaded = false;
        FCurrentVehicleId = VehicleId;
        // The vehicle tree's refill loads the structures with a vehicle
        // current; they are loaded here as well, so the values always merge
        // into filled structures (a second call does nothing).
        TellVehicleSelectionListeners(&TVehicleSelectionListener::VehicleChanging);
        FContentStructures->LoadStructure();
        FContentStructures->ClearVehicleMarks();
        LoadVehicle(VehicleId);
        GetSelectedVehicle()->Assign(GetCurrentVehicle());
        GetMessageDispatcher()->Broadcast(kMsgVehicleSelected, FSelectedVehicle.get(), nullptr);
        FVehicleHistory->AddToHistory(VehicleId, FormatVehicleDescriptionText(*GetCurrentVehicle()));
    }
    TellVehicleSelectionListeners(&TVehicleSelectionListener::VehicleSelected);
}

void TApplicationData::SelectVehicleByCorrelatedId(std::int32_t CompanyId, std::int32_t CorrelatedId) {
    std::int32_t vehicleId = -1;
    {
        const TWaitScope wait;
        ThvSessionManager* session = GetSessionManager();
        const std::string sessionId = session->GetSessionID();
        CreateVehicleService(*session)->GetCompanyVehicleId(sessionId, CompanyId, std::to_string(CorrelatedId),
                                                            vehicleId);
    }
    if (vehicleId < 0) {
        FUi->ShowMessage("The specified vehicle was not found.", TUiMessageKind::Warning);
        return;
    }
    SelectVehicle(vehicleId);
}

// --- loading -----------------------------------------------------------------------------

void TApplicationData::LoadVehicle(std::int32_t VehicleId) {
    if (FVehicleLoaded)
        return;
    const TWaitScope wait;
    ThvSessionManager* session = GetSessionManager();
    // The session first: the request carries a right of the login.
    const std::string sessionId = session->GetSessionID();
    const std::shared_ptr<IhvVehicleServices> service = CreateVehicleService(*session);
    auto request = std::make_unique<hvVehicleRequest9>();
    request->VehicleId = VehicleId;
    request->VehicleDetails = true;
    request->ForumTopics = true;
    request->Products = true;
    request->UniversalProducts = true;
    request->SizedProducts = true;
    request->AttributeValues = true;
    request->LocalValues = session->LoginResult()->CanLocal;
    FContentStructures->GetAttributeStructure()->Categories().ClearValues();
    request->AllAttributes = true;
    request->Documents = true;
    std::unique_ptr<hvVehicleResult12> values;
    service->GetVehicleValues14(sessionId, request.get(), values);
    if (!values)
        values = std::make_unique<hvVehicleResult12>();
    MergeVehicleValues(*values);
}

void TApplicationData::MergeVehicleValues(hvVehicleResult12& Values) {
    // The vehicle.
    hvVehicle2* current = GetCurrentVehicle();
    current->Assign(Values.GetVehicleDetails());

    // Products, then what the features keep of the vehicle (the forum's
    // topics, the catalogue's manufacturer maps), then attribute values and
    // documents.
    FContentStructures->MergeProducts(Values, FCurrentVehicleId);
    for (const TVehicleContentListener& listener : ContributedVehicleContentListeners())
        if (listener.ContentReceived)
            listener.ContentReceived(*current, Values);

    FContentStructures->MergeAttributesAndDocuments(Values, FCurrentVehicleId);

    FVehicleLoaded = true;
}

// --- small vehicle services ----------------------------------------------------------------

std::unique_ptr<hvVehicle> TApplicationData::GetVehicle(std::int32_t VehicleId) {
    const TWaitScope wait;
    ThvSessionManager* session = GetSessionManager();
    const std::string sessionId = session->GetSessionID();
    std::unique_ptr<hvVehicle> vehicle;
    if (!CreateVehicleService(*session)->GetVehicle(sessionId, VehicleId, vehicle))
        return nullptr;
    return vehicle;
}

void TApplicationData::GetVehicleDescription(std::int32_t VehicleId, std::string& Text) {
    Text.clear();
    const TWaitScope wait;
    if (std::unique_ptr<hvVehicle> vehicle = GetVehicle(VehicleId))
        Text = FormatVehicleDescriptionText(*vehicle);
}

} // namespace torvane
