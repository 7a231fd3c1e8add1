/*
 * Works out which text an attribute shows and sends an edited value to the vehicle service. Both
 * look at two stored values, one shared and one local, with the local one winning on display.
 * Saving calls the service first and updates the attribute object after, so a call that throws
 * leaves the object unchanged.
 */
#include "navigation/core/hvAttributeValues.h"

#include "navigation/core/hvAttributeStructure.h"
#include "platform/SysUtils.h"
#include "remote/users/hvSessionManager.h"
#include "remote/users/hvUsers_Intf.h"
#include "remote/vehicles/hvVehicleList.h"
#include "utils/kbxMiscFuncs.h"

namespace torvane {

ThvAttributeType* FindAttributeType(const ThvAttributeStructure& Structure, std::int32_t AttributeTypeId) {
    ThvAttributeTypeList& types = Structure.AttributeTypes();
    const int index = types.IndexOfId(AttributeTypeId);
    return index < 0 ? nullptr : types.GetItem(index);
}

void GetAttributeDisplayText(const ThvAttributeStructure& Structure, const ThvAttribute& Attribute, std::string& Text) {
    Text = Trim(Attribute.LocalValue());
    if (Text.empty())
        Text = Trim(Attribute.Value());
    ThvAttributeType* type = FindAttributeType(Structure, Attribute.AttributeTypeId());
    if (Text.empty()) {
        Text = Trim(Attribute.DefaultValue());
        if (Text.empty() && type)
            Text = type->DefaultValue();
    }
    if (Text.empty() || !type)
        return;
    // Tested after the fallbacks, so a "No" that came from a default is blanked too.
    if (SameTextAscii(type->AttributeType(), "Image"))
        Text = "Click to view image";
    else if ((SameTextAscii(type->AttributeType(), "Boolean") || SameTextAscii(type->AttributeType(), "Locale")) &&
             SameTextAscii(Text, "No"))
        Text.clear();
}

void SaveAttributeValue(ThvAttributeStructure& Structure, std::int32_t VehicleId, ThvAttribute& Attribute,
                        const std::string& Text) {
    ThvSessionManager* session = Structure.SessionManager();
    hvLoginResult17* rights = session->LoginResult();
    if (rights->CanEdit && !SameTextAscii(Text, Attribute.Value())) {
        const TWaitScope wait;
        const std::string sessionId = session->GetSessionID();
        CreateVehicleService(*session)->SetAttributeValue(sessionId, VehicleId, Attribute.AttributeId(), Text);
        Attribute.SetValue(Text);
        return;
    }
    // Also reached with the edit right when the shared value is unchanged. The last test skips a
    // text that equals the shared value while there is no local one to remove.
    if (rights->CanLocal && !SameTextAscii(Text, Attribute.LocalValue()) &&
        (!SameTextAscii(Text, Attribute.Value()) || !Attribute.LocalValue().empty())) {
        // Typing the shared value back removes the local one: shared "Red", local "Blue", text
        // "red" stores an empty local value.
        const std::string local = SameTextAscii(Text, Attribute.Value()) ? std::string() : Text;
        const std::string sessionId = session->GetSessionID();
        CreateVehicleService(*session)->SetLocalAttributeValue(sessionId, VehicleId, Attribute.AttributeId(), local);
        Attribute.SetLocalValue(local);
    }
}

} // namespace torvane
