// The job and vehicle page offscreen over a vehicle tree built in memory:
// the cascade of the six pickers, the appointment's fields written and read,
// the customer's last vehicle taken only while no make was picked, and a
// picture of the page with a vehicle and installers.
#include <functional>
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "app/core/dmApplication.h"
#include "remote/common/hvCommon_Intf.h"
#include "remote/vehicles/hvVehicleList.h"
#include "sales/fScheduledJob.h"
#include "scheduling/core/AppointmentFields.h"
#include "scheduling/core/JobFields.h"
#include "scheduling/core/SchedulerStorage.h"
#include "scheduling/dmScheduling.h"
#include "scheduling/fInstallerSelect.h"
#include "tests/app/core/RecordingUi.h"
#include "tests/app/support/AppTestFixture.h"
#include "tests/support/WidgetShot.h"
#include "utils/kbxStringFuncs.h"
#include "utils/widgets/QtText.h"

namespace torvane::test {
namespace {

struct TVehicleRow {
    std::int32_t Id;
    const char* Make;
    const char* Model;
    std::int32_t Year;
    const char* BodyType;
    const char* Trim;
    bool RightHandDrive;
};

// Rows grouped by make, model, year, body type and trim, as the tree reads them.
const TVehicleRow kVehicles[] = {
    {501, "ACME", "ROADSTER", 2020, "COUPE", "", false}, {601, "ZETA", "Z1", 2019, "SEDAN", "LX", false},
    {602, "ZETA", "Z1", 2019, "SEDAN", "LX", true},      {603, "ZETA", "Z1", 2019, "SEDAN", "EX", false},
    {604, "ZETA", "Z1", 2021, "WAGON", "LX", false},
};

std::unique_ptr<hvVehicle2> Vehicle(const TVehicleRow& row) {
    auto vehicle = std::make_unique<hvVehicle2>();
    vehicle->VehicleID = row.Id;
    vehicle->Year = row.Year;
    vehicle->Trim = row.Trim;
    vehicle->RightHandDrive = row.RightHandDrive;
    auto make = std::make_unique<hvVehicleMake>();
    make->MakeID = row.Make[0];
    make->Make = row.Make;
    vehicle->SetMake(std::move(make));
    auto model = std::make_unique<hvVehicleModel>();
    model->ModelID = row.Model[0] + 1000;
    model->Model = row.Model;
    vehicle->SetModel(std::move(model));
    auto bodyType = std::make_unique<hvVehicleBodyType>();
    bodyType->BodyTypeID = row.BodyType[0];
    bodyType->BodyType = row.BodyType;
    vehicle->SetBodyType(std::move(bodyType));
    return vehicle;
}

// The module with a customer whose last appointment had a vehicle.
class TVehicleKeepingModule : public TSchedulingData {
public:
    using TSchedulingData::TSchedulingData;
    std::unique_ptr<hvScheduledVehicle3> GetCustomerVehicle(const std::string& customerId) override {
        if (customerId == "C-2") {
            // A trim and steering the tree does not list for that year.
            auto vehicle = std::make_unique<hvScheduledVehicle3>();
            vehicle->Make = "ZETA";
            vehicle->Model = "Z1";
            vehicle->Year = 2021;
            vehicle->BodyType = "WAGON";
            vehicle->TrimLevel = "GX";
            vehicle->RightHandDrive = true;
            return vehicle;
        }
        if (customerId == "C-3") {
            // A make the tree does not list at all.
            auto vehicle = std::make_unique<hvScheduledVehicle3>();
            vehicle->Make = "Orion";
            vehicle->Model = "Vega";
            vehicle->Year = 1987;
            vehicle->BodyType = "Van";
            vehicle->TrimLevel = "Base";
            return vehicle;
        }
        if (customerId != "C-1")
            return nullptr;
        auto vehicle = std::make_unique<hvScheduledVehicle3>();
        vehicle->Make = "zeta";
        vehicle->Model = "Z1";
        vehicle->Year = 2019;
        vehicle->BodyType = "SEDAN";
        vehicle->TrimLevel = "LX";
        vehicle->RightHandDrive = true;
        vehicle->Color = "Red";
        vehicle->VINNumber = "1ZETA000";
        vehicle->StockNumber = "S-9";
        return vehicle;
    }
};

class ScheduledJobTest : public AppTestFixture {
protected:
    void SetUp() override {
        StartServer("torvane-scheduled-job-", {.InProcess = true, .WriteConfig = true});
        StoreLogin("demo", "demo");
        RegisterSchedulingDataFactory([] { return std::make_unique<TVehicleKeepingModule>(); });
        data_ = std::make_unique<TApplicationData>(&ui_, TMainWindowServices{});
        hvVehicle2Array vehicles;
        for (const TVehicleRow& row : kVehicles)
            vehicles.Add(Vehicle(row));
        tree_.LoadFromVehicles(&vehicles);
        DefineAppointmentFields(storage_);
    }
    void TearDown() override {
        data_.reset();
        RegisterSchedulingDataFactory({});
        ShutDownServer();
    }

    static std::vector<std::string> Entries(const QComboBox* picker) {
        std::vector<std::string> entries;
        for (int at = 0; at < picker->count(); ++at)
            entries.push_back(S(picker->itemText(at)));
        return entries;
    }

    TRecordingUi ui_;
    std::unique_ptr<TApplicationData> data_;
    ThvVehicleList tree_;
    TSchedulerStorage storage_;
};

TEST_F(ScheduledJobTest, AMakeWithOneVehicleFillsEveryLevelAtOnce) {
    TScheduledJobFrame frame(nullptr, &tree_);
    EXPECT_EQ(Entries(frame.MakeComboBox()), (std::vector<std::string>{"ACME", "ZETA"}));
    // Nobody chose a vehicle yet: none is shown or written.
    EXPECT_EQ(frame.MakeComboBox()->currentIndex(), -1);
    EXPECT_EQ(frame.ModelComboBox()->count(), 0);
    EXPECT_EQ(frame.GetVehicleId(), -1);
    EXPECT_EQ(frame.GetVehicleDescription(), "");
    EXPECT_FALSE(frame.DisplayAction()->isEnabled());
    TSchedulerEvent* event = storage_.AddEvent({});
    frame.SaveToEvent(*event);
    EXPECT_EQ(event->CustomText(kMakeField), "");
    EXPECT_EQ(event->CustomInteger(kYearField), -1);

    // The make picked cascades down to its one vehicle.
    frame.MakeComboBox()->setCurrentIndex(0);
    EXPECT_EQ(S(frame.YearComboBox()->currentText()), "2020");
    EXPECT_EQ(frame.GetVehicleId(), 501);
    EXPECT_TRUE(frame.DisplayAction()->isEnabled());
    EXPECT_FALSE(frame.TrimLevelComboBox()->isEnabled());
    EXPECT_TRUE(frame.ChassisComboBox()->isHidden());
    EXPECT_TRUE(frame.ChassisLabel()->isHidden());
    // An empty trim level leaves no doubled or trailing space.
    EXPECT_EQ(frame.GetVehicleDescription(), "2020 ACME ROADSTER COUPE");
}

TEST_F(ScheduledJobTest, ATrimWithBothSteeringSidesShowsTheChassisPicker) {
    TScheduledJobFrame frame(nullptr, &tree_);
    frame.MakeComboBox()->setCurrentIndex(1);
    EXPECT_EQ(Entries(frame.YearComboBox()), (std::vector<std::string>{"2019", "2021"}));
    EXPECT_EQ(Entries(frame.TrimLevelComboBox()), (std::vector<std::string>{"LX", "EX"}));
    EXPECT_TRUE(frame.TrimLevelComboBox()->isEnabled());
    EXPECT_EQ(Entries(frame.ChassisComboBox()), (std::vector<std::string>{"LEFT HAND DRIVE", "RIGHT HAND DRIVE"}));
    EXPECT_FALSE(frame.ChassisComboBox()->isHidden());
    EXPECT_EQ(frame.GetVehicleId(), 601);
    frame.ChassisComboBox()->setCurrentIndex(1);
    EXPECT_EQ(frame.GetVehicleId(), 602);
    // A later year with one trim and one chassis hides the picker again.
    frame.YearComboBox()->setCurrentIndex(1);
    EXPECT_EQ(frame.GetVehicleId(), 604);
    EXPECT_TRUE(frame.ChassisComboBox()->isHidden());
    EXPECT_EQ(frame.GetVehicleDescription(), "2021 ZETA Z1 WAGON LX");
}

TEST_F(ScheduledJobTest, TheAppointmentsFieldsAreWrittenAndReadBack) {
    TSchedulerEvent* event = storage_.AddEvent({});
    {
        TScheduledJobFrame frame(nullptr, &tree_);
        frame.MakeComboBox()->setCurrentIndex(1);
        frame.ChassisComboBox()->setCurrentIndex(1);
        frame.ColorEdit()->setText(QStringLiteral("Blue"));
        frame.ROEdit()->setText(QStringLiteral("RO-5"));
        frame.NotesMemo()->setPlainText(QStringLiteral("Remote start\nDash cam"));
        frame.SaveToEvent(*event);
    }
    EXPECT_EQ(event->CustomText(kMakeField), "ZETA");
    EXPECT_EQ(event->CustomInteger(kYearField), 2019);
    EXPECT_TRUE(event->CustomBoolean(kChassisField));
    EXPECT_EQ(event->CustomText(kRONumberField), "RO-5");

    // A stored appointment shows its own vehicle and fields.
    event->SetCustomFieldValue(kInstallIdField, std::int32_t{7});
    TScheduledJobFrame loaded(nullptr, &tree_);
    loaded.LoadFromEvent(event);
    EXPECT_EQ(loaded.GetVehicleId(), 602);
    EXPECT_EQ(S(loaded.ColorEdit()->text()), "Blue");
    EXPECT_EQ(S(loaded.NotesMemo()->toPlainText()), "Remote start\nDash cam");

    // No year chosen is written as -1.
    loaded.YearComboBox()->setCurrentIndex(-1);
    EXPECT_EQ(loaded.GetVehicleId(), -1);
    loaded.SaveToEvent(*event);
    EXPECT_EQ(event->CustomInteger(kYearField), -1);
}

TEST_F(ScheduledJobTest, TheCustomersLastVehicleComesOnlyBeforeTheUserPicksAMake) {
    TScheduledJobFrame frame(nullptr, &tree_);
    frame.LoadCustomerVehicle("C-1");
    EXPECT_EQ(frame.GetVehicleId(), 602);
    EXPECT_EQ(S(frame.ColorEdit()->text()), "Red");
    EXPECT_EQ(S(frame.StockEdit()->text()), "S-9");

    TScheduledJobFrame picked(nullptr, &tree_);
    picked.MakeComboBox()->setCurrentIndex(0);
    emit picked.MakeComboBox()->activated(0);
    picked.LoadCustomerVehicle("C-1");
    EXPECT_EQ(picked.GetVehicleId(), 501);
    EXPECT_EQ(S(picked.ColorEdit()->text()), "");
}

// A stored trim the tree does not list for that year (the 2021 wagon has
// only LX) is kept, steering with it, whether it comes from a stored
// appointment or the customer's last one; the tree's first trim never
// silently takes its place.
TEST_F(ScheduledJobTest, AStoredTrimTheTreeLacksIsKeptNotReplacedByTheFirst) {
    TSchedulerEvent* stored = storage_.AddEvent({});
    stored->SetCustomFieldValue(kInstallIdField, std::int32_t{11});
    stored->SetCustomFieldValue(kMakeField, std::string("ZETA"));
    stored->SetCustomFieldValue(kModelField, std::string("Z1"));
    stored->SetCustomFieldValue(kYearField, std::int32_t{2021});
    stored->SetCustomFieldValue(kBodyTypeField, std::string("WAGON"));
    stored->SetCustomFieldValue(kTrimLevelField, std::string("GX"));
    stored->SetCustomFieldValue(kChassisField, true);
    const std::pair<const char*, std::function<void(TScheduledJobFrame&)>> sources[] = {
        {"stored appointment", [&](TScheduledJobFrame& frame) { frame.LoadFromEvent(stored); }},
        {"customer's last vehicle", [](TScheduledJobFrame& frame) { frame.LoadCustomerVehicle("C-2"); }},
    };
    for (const auto& [source, load] : sources) {
        TScheduledJobFrame frame(nullptr, &tree_);
        load(frame);
        EXPECT_EQ(S(frame.TrimLevelComboBox()->currentText()), "GX") << source;
        EXPECT_EQ(Entries(frame.TrimLevelComboBox()), (std::vector<std::string>{"LX", "GX"})) << source;
        EXPECT_EQ(frame.GetVehicleDescription(), "2021 ZETA Z1 WAGON GX") << source;
        EXPECT_EQ(frame.GetVehicleId(), -1) << source << ": no vehicle of the tree to display";
        TSchedulerEvent* saved = storage_.AddEvent({});
        frame.SaveToEvent(*saved);
        EXPECT_EQ(saved->CustomText(kTrimLevelField), "GX") << source;
        EXPECT_TRUE(saved->CustomBoolean(kChassisField)) << source;

        // Choosing the tree's trim is still one pick away.
        frame.TrimLevelComboBox()->setCurrentIndex(0);
        EXPECT_EQ(frame.GetVehicleId(), 604) << source;
    }
}

// Every level of a stored vehicle the tree lacks is kept through open and
// save, with the levels under it (the tree has nothing under a level it
// lacks), wherever the first missing level is.
TEST_F(ScheduledJobTest, EveryStoredLevelTheTreeLacksIsKeptThroughOpenAndSave) {
    struct TStored {
        const char* Lacking;
        TJobFields Fields;
    };
    const auto vehicle = [](const char* make, const char* model, std::int32_t year, const char* bodyType,
                            const char* trim, const char* chassis) {
        TJobFields fields;
        fields.Make = make;
        fields.Model = model;
        fields.Year = year;
        fields.BodyType = bodyType;
        fields.TrimLevel = trim;
        fields.Chassis = chassis;
        return fields;
    };
    const TStored cases[] = {
        {"make", vehicle("ORION", "VEGA", 1987, "VAN", "BASE", kRightHandDriveText)},
        {"model", vehicle("ZETA", "Z9", 2019, "SEDAN", "LX", kLeftHandDriveText)},
        {"year", vehicle("ZETA", "Z1", 2030, "SEDAN", "LX", kRightHandDriveText)},
        {"body type", vehicle("ZETA", "Z1", 2019, "COUPE", "EX", kLeftHandDriveText)},
        {"trim", vehicle("ZETA", "Z1", 2021, "WAGON", "GX", kRightHandDriveText)},
        {"nothing", vehicle("ZETA", "Z1", 2019, "SEDAN", "EX", kLeftHandDriveText)},
    };
    for (const TStored& c : cases) {
        TSchedulerEvent* stored = storage_.AddEvent({});
        WriteJobFields(*stored, c.Fields);
        stored->SetCustomFieldValue(kInstallIdField, std::int32_t{21});
        TScheduledJobFrame frame(nullptr, &tree_);
        frame.LoadFromEvent(stored);
        const TJobFields& f = c.Fields;
        EXPECT_EQ(frame.GetVehicleDescription(),
                  std::to_string(*f.Year) + " " + f.Make + " " + f.Model + " " + f.BodyType + " " + f.TrimLevel)
            << "lacking " << c.Lacking;
        EXPECT_EQ(frame.GetVehicleId() >= 0, std::string(c.Lacking) == "nothing") << "lacking " << c.Lacking;

        TSchedulerEvent* saved = storage_.AddEvent({});
        frame.SaveToEvent(*saved);
        const TJobFields back = ReadJobFields(*saved);
        EXPECT_EQ(back.Make, f.Make) << "lacking " << c.Lacking;
        EXPECT_EQ(back.Model, f.Model) << "lacking " << c.Lacking;
        EXPECT_EQ(back.Year, f.Year) << "lacking " << c.Lacking;
        EXPECT_EQ(back.BodyType, f.BodyType) << "lacking " << c.Lacking;
        EXPECT_EQ(back.TrimLevel, f.TrimLevel) << "lacking " << c.Lacking;
        EXPECT_EQ(back.Chassis, f.Chassis) << "lacking " << c.Lacking;
    }

    // The customer's last vehicle of a make the tree lacks comes whole too.
    TScheduledJobFrame frame(nullptr, &tree_);
    frame.LoadCustomerVehicle("C-3");
    EXPECT_EQ(frame.GetVehicleDescription(), "1987 ORION VEGA VAN BASE");
    TSchedulerEvent* saved = storage_.AddEvent({});
    frame.SaveToEvent(*saved);
    EXPECT_EQ(saved->CustomText(kModelField), "VEGA");
    EXPECT_EQ(saved->CustomInteger(kYearField), 1987);
    // A make of the tree picked after it still cascades through the tree.
    frame.MakeComboBox()->setCurrentIndex(frame.MakeComboBox()->findText(QStringLiteral("ZETA")));
    EXPECT_EQ(frame.GetVehicleId(), 601);
}

// The vehicle tree's own case ("Ford") shows, is stored and is described in
// upper case; stored texts of any case are still found.
TEST_F(ScheduledJobTest, EveryPickerShowsStoresAndDescribesInUpperCase) {
    ThvVehicleList mixed;
    hvVehicle2Array vehicles;
    for (const TVehicleRow& row : {TVehicleRow{701, "Ford", "Mustang", 2018, "Coupe", "Gt Premium", false},
                                   TVehicleRow{702, "Ford", "Mustang", 2018, "Coupe", "Gt Premium", true},
                                   TVehicleRow{801, "Škoda", "Octavia", 2020, "Wagon", "rs", false}})
        vehicles.Add(Vehicle(row));
    mixed.LoadFromVehicles(&vehicles);
    TScheduledJobFrame frame(nullptr, &mixed);
    EXPECT_EQ(Entries(frame.MakeComboBox()), (std::vector<std::string>{"FORD", "ŠKODA"}));
    frame.MakeComboBox()->setCurrentIndex(0); // a new job has no vehicle until one is chosen
    EXPECT_EQ(Entries(frame.ModelComboBox()), (std::vector<std::string>{"MUSTANG"}));
    EXPECT_EQ(Entries(frame.BodyTypeComboBox()), (std::vector<std::string>{"COUPE"}));
    EXPECT_EQ(Entries(frame.TrimLevelComboBox()), (std::vector<std::string>{"GT PREMIUM"}));
    EXPECT_EQ(Entries(frame.ChassisComboBox()), (std::vector<std::string>{"LEFT HAND DRIVE", "RIGHT HAND DRIVE"}));
    EXPECT_EQ(frame.GetVehicleDescription(), "2018 FORD MUSTANG COUPE GT PREMIUM");
    TSchedulerEvent* event = storage_.AddEvent({});
    frame.SaveToEvent(*event);
    for (const char* field : {kMakeField, kModelField, kBodyTypeField, kTrimLevelField})
        EXPECT_EQ(event->CustomText(field), UpperCaseAscii(event->CustomText(field))) << field;
    EXPECT_EQ(event->CustomText(kMakeField), "FORD");

    // An appointment stored in the tree's case opens on the same vehicle.
    event->SetCustomFieldValue(kInstallIdField, std::int32_t{9});
    event->SetCustomFieldValue(kMakeField, std::string("Škoda"));
    event->SetCustomFieldValue(kModelField, std::string("octavia"));
    event->SetCustomFieldValue(kYearField, std::int32_t{2020});
    event->SetCustomFieldValue(kBodyTypeField, std::string("Wagon"));
    event->SetCustomFieldValue(kTrimLevelField, std::string("RS"));
    TScheduledJobFrame loaded(nullptr, &mixed);
    loaded.LoadFromEvent(event);
    EXPECT_EQ(loaded.GetVehicleId(), 801);
    EXPECT_EQ(S(loaded.MakeComboBox()->currentText()), "ŠKODA");
}

TEST_F(ScheduledJobTest, PageWithAVehicleAndInstallers) {
    TScheduledJobFrame frame(nullptr, &tree_);
    frame.MakeComboBox()->setCurrentIndex(1);
    frame.ColorEdit()->setText(QStringLiteral("Silver"));
    TInstallerSelectFrame* installers = frame.InstallerSelect();
    ASSERT_NE(installers, nullptr);
    hvBayInstallers bay;
    for (const char* name : {"Marcus Pell", "Dana Whitlock"}) {
        auto employee = std::make_unique<hvEmployee>();
        employee->Name = name;
        employee->PhoneNumber = "5552014410";
        bay.GetInstallers()->Add(std::move(employee));
    }
    installers->LoadBayInstallers(bay);
    frame.resize(720, 420);
    EXPECT_FALSE(SaveWidgetShot(frame, "scheduled-job").empty());
}

} // namespace
} // namespace torvane::test
