/*
 * Flattens the tree of a make (model, year, body type, trim, chassis) into one browse row per
 * chassis. MakeBrowseRows sizes the result with CountMakeChassis, then lets ForEachChassis visit
 * the chassis in tree order and copies fields from each level into the row. Dates pass through
 * ChassisDate, so bad text leaves a date unset.
 */
#include "uVehicleBrowse.h"

#include "remote/vehicles/hvVehicleList.h"
#include "utils/kbxStringFuncs.h"

namespace torvane {

namespace {

// Calls Visit for every chassis of the make with the nodes above it.
template <class Visit> void ForEachChassis(const ThvMake& make, Visit&& visit) {
    // The lists and items are dereferenced unchecked at each level, so none may be null. An empty
    // list is fine and simply adds no visits.
    const ThvModelList& models = *make.Models();
    for (int m = 0; m < models.GetCount(); ++m) {
        const ThvModel& model = *models.GetItem(m);
        const ThvYearList& years = *model.Years();
        for (int y = 0; y < years.GetCount(); ++y) {
            const ThvYear& year = *years.GetItem(y);
            const ThvBodyTypeList& bodyTypes = *year.BodyTypes();
            for (int b = 0; b < bodyTypes.GetCount(); ++b) {
                const ThvBodyType& bodyType = *bodyTypes.GetItem(b);
                const ThvTrimList& trims = *bodyType.Trims();
                for (int t = 0; t < trims.GetCount(); ++t) {
                    const ThvTrim& trim = *trims.GetItem(t);
                    const ThvChassisList& chassis = *trim.Chassis();
                    for (int c = 0; c < chassis.GetCount(); ++c)
                        visit(model, year, bodyType, trim, *chassis.GetItem(c));
                }
            }
        }
    }
}

} // namespace

// Adds up the list sizes at trim level without touching a chassis: trims with 3 and 1 chassis give
// 4. The levels must match those of ForEachChassis for the reserved size to fit.
int CountMakeChassis(const ThvMake& make) {
    int count = 0;
    const ThvModelList& models = *make.Models();
    for (int m = 0; m < models.GetCount(); ++m) {
        const ThvYearList& years = *models.GetItem(m)->Years();
        for (int y = 0; y < years.GetCount(); ++y) {
            const ThvBodyTypeList& bodyTypes = *years.GetItem(y)->BodyTypes();
            for (int b = 0; b < bodyTypes.GetCount(); ++b) {
                const ThvTrimList& trims = *bodyTypes.GetItem(b)->Trims();
                for (int t = 0; t < trims.GetCount(); ++t)
                    count += trims.GetItem(t)->Chassis()->GetCount();
            }
        }
    }
    return count;
}

std::optional<TDateTime> ChassisDate(const std::string& text) {
    if (Trim(text).empty())
        return std::nullopt;
    // Only a conversion error means "no date"; other exceptions pass through.
    try {
        return USDateToDateTime(text);
    } catch (const EConvertError&) {
        return std::nullopt;
    }
}

TVehicleBrowseRows MakeBrowseRows(const ThvMake& make) {
    TVehicleBrowseRows result;
    result.Rows.reserve(static_cast<std::size_t>(CountMakeChassis(make)));
    ForEachChassis(make, [&](const ThvModel& model, const ThvYear& year, const ThvBodyType& bodyType,
                             const ThvTrim& trim, const ThvChassis& chassis) {
        // The reference stays valid while the row is filled because nothing else is appended
        // during the visit.
        TVehicleBrowseRow& row = result.Rows.emplace_back();
        row.VehicleId = chassis.VehicleId();
        row.ModelId = model.ModelId();
        row.Model = model.GetName();
        row.Year = year.Year();
        row.BodyTypeId = bodyType.BodyTypeId();
        row.BodyType = bodyType.GetName();
        // An empty trim level is stored as one space, so code that looks for rows without one must
        // compare with " ".
        row.TrimLevel = trim.GetTrimLevel().empty() ? std::string(" ") : trim.GetTrimLevel();
        row.RightHandDrive = chassis.RightHandDrive();
        row.Created = ChassisDate(chassis.CreateDate());
        row.Updated = ChassisDate(chassis.UpdateDate());
        (row.RightHandDrive ? result.HasRightHandDrive : result.HasLeftHandDrive) = true;
    });
    return result;
}

} // namespace torvane
