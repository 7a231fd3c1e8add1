/*
 * Edits the vehicle, notes and technicians of a scheduled job. Six pickers form a cascade from
 * make down to chassis: a change in one refills the next, either through its change signal or,
 * when a level turns out empty, by a direct call. LoadFromEvent fills the controls from an event
 * and SaveToEvent writes them back, while LoadCustomerVehicle can put in the customer's last
 * vehicle as long as the user has picked no make. A stored vehicle that the vehicle tree lacks is
 * kept as extra entries that carry no tree node.
 */
#include "fScheduledJob.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/core/dmApplication.h"
#include "app/kit/AppImages.h"
#include "platform/SysUtils.h"
#include "remote/common/hvCommon_Intf.h"
#include "remote/vehicles/hvVehicleList.h"
#include "sales/SalesWindowSupport.h"
#include "scheduling/core/AppointmentFields.h"
#include "scheduling/core/JobFields.h"
#include "scheduling/core/SchedulerStorage.h"
#include "scheduling/core/SchedulingModule.h"
#include "scheduling/fInstallerSelect.h"
#include "utils/ExceptionChain.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/widgets/LiteralText.h"
#include "utils/widgets/QtText.h"

namespace torvane {

namespace {

constexpr int kDisplayImage = 42;

// The entry's data holds the node's address, so the list must keep its nodes alive while the
// picker shows them. Null comes back when nothing is chosen and also for an entry added by
// ChooseStoredText, which has no data; the level below is then emptied.
template <class Node> Node* ChosenNode(const QComboBox* picker) {
    const int at = picker->currentIndex();
    return at < 0 ? nullptr : reinterpret_cast<Node*>(picker->itemData(at).value<quintptr>());
}

// The picker's entries anew, one per child, then (unless told otherwise) the
// first chosen so the level below always reloads. Entries are upper-case, as
// the job's vehicle is stored and printed.
template <class List, class TextOf>
void FillPicker(QComboBox* picker, List* list, TextOf textOf, bool chooseFirst = true) {
    {
        // clear() and the first addItem() both change the current index; unblocked, they would run
        // the cascade on a half-filled picker.
        QSignalBlocker quiet(picker);
        picker->clear();
        if (list)
            for (int at = 0; at < list->GetCount(); ++at) {
                auto* node = list->GetItem(at);
                picker->addItem(CellText(Q(textOf(*node)).toUpper()),
                                QVariant::fromValue(reinterpret_cast<quintptr>(node)));
            }
        // Qt makes the first item added to an empty picker current by itself. Going back to -1
        // makes the later setCurrentIndex(0) a real change, so that its signal is sent.
        picker->setCurrentIndex(-1);
    }
    // An empty list sends no signal here, so the caller has to carry the cascade on itself.
    if (chooseFirst && picker->count() > 0)
        picker->setCurrentIndex(0);
}

// The width follows the twelve-character minimum rather than the longest entry, so refilling a
// picker does not shift the layout.
QComboBox* NewPicker(const char* name, QWidget* owner) {
    auto* picker = new QComboBox(owner);
    picker->setObjectName(QString::fromLatin1(name));
    picker->setEditable(false);
    picker->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    picker->setMinimumContentsLength(12);
    return picker;
}

} // namespace

// Without a list of its own the frame takes the application's; with neither, the pickers simply
// stay empty.
TScheduledJobFrame::TScheduledJobFrame(QWidget* parent, ThvVehicleList* vehicles)
    : QWidget(parent), vehicles_(vehicles          ? vehicles
                                 : ApplicationData ? ApplicationData->GetVehicleList()
                                                   : nullptr) {
    setObjectName(QStringLiteral("ScheduledJobFrame"));
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    make_ = NewPicker("MakeComboBox", this);
    model_ = NewPicker("ModelComboBox", this);
    year_ = NewPicker("YearComboBox", this);
    bodyType_ = NewPicker("BodyTypeComboBox", this);
    trim_ = NewPicker("TrimLevelComboBox", this);
    chassis_ = NewPicker("ChassisComboBox", this);
    chassisLabel_ = new QLabel(QStringLiteral("Chassis:"), this);
    color_ = Named(new QLineEdit(this), "ColorEdit");
    vin_ = Named(new QLineEdit(this), "VINNumberEdit");
    odometer_ = Named(new QLineEdit(this), "OdometerEdit");
    license_ = Named(new QLineEdit(this), "LicenseEdit");
    stock_ = Named(new QLineEdit(this), "StockEdit");
    ro_ = Named(new QLineEdit(this), "ROEdit");
    notes_ = new QPlainTextEdit(this);
    notes_->setObjectName(QStringLiteral("NotesMemo"));
    notes_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    installers_ = new TInstallerSelectFrame(this);

    displayAction_ =
        new QAction(QIcon(PaintAppImage(kDisplayImage, 16)), QStringLiteral("Display Vehicle Information"), this);
    displayAction_->setObjectName(QStringLiteral("DisplayAction"));
    displayAction_->setToolTip(QStringLiteral("Display the selected vehicle's information"));
    connect(displayAction_, &QAction::triggered, this, Guarded([this] {
                const std::int32_t id = GetVehicleId();
                if (id >= 0 && ApplicationData)
                    ApplicationData->SelectVehicle(id);
            }));
    auto* displayLink = new QToolButton(this);
    displayLink->setObjectName(QStringLiteral("DisplayLink"));
    displayLink->setDefaultAction(displayAction_);
    displayLink->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    displayLink->setAutoRaise(true);
    QPalette link = displayLink->palette();
    link.setColor(QPalette::ButtonText, link.color(QPalette::Link));
    displayLink->setPalette(link);

    connect(make_, &QComboBox::currentIndexChanged, this, Guarded([this] { LoadModels(); }));
    // activated is sent only for the user's own choice, unlike currentIndexChanged, so a make set
    // by the program does not count as edited. LoadCustomerVehicle relies on this.
    connect(make_, &QComboBox::activated, this, [this] { makeEdited_ = true; });
    connect(model_, &QComboBox::currentIndexChanged, this, Guarded([this] { LoadYears(); }));
    connect(year_, &QComboBox::currentIndexChanged, this, Guarded([this] { LoadBodyTypes(); }));
    connect(bodyType_, &QComboBox::currentIndexChanged, this, Guarded([this] { LoadTrims(); }));
    connect(trim_, &QComboBox::currentIndexChanged, this, Guarded([this] { LoadChassis(); }));
    connect(chassis_, &QComboBox::currentIndexChanged, this, [this] { UpdateDisplayAction(); });

    auto* vehicle = new QFormLayout;
    vehicle->addRow(QStringLiteral("Make:"), make_);
    vehicle->addRow(QStringLiteral("Model:"), model_);
    vehicle->addRow(QStringLiteral("Year:"), year_);
    vehicle->addRow(QStringLiteral("Body Type:"), bodyType_);
    vehicle->addRow(QStringLiteral("Trim Level:"), trim_);
    vehicle->addRow(chassisLabel_, chassis_);
    vehicle->addRow(QStringLiteral("Color:"), color_);
    vehicle->addRow(QStringLiteral("VIN#:"), vin_);
    vehicle->addRow(QStringLiteral("Odometer:"), odometer_);
    vehicle->addRow(QStringLiteral("License:"), license_);
    vehicle->addRow(QStringLiteral("Stock Number:"), stock_);
    vehicle->addRow(QStringLiteral("R.O. Number:"), ro_);

    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("Notes:"), this));
    right->addWidget(notes_, 1);
    right->addWidget(new QLabel(QStringLiteral("Technicians:"), this));
    right->addWidget(installers_, 2);
    right->addWidget(displayLink, 0, Qt::AlignLeft);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 12, 8, 8);
    layout->addLayout(vehicle, 1);
    layout->addLayout(right, 1);

    // This comes after the controls, the display action and the connections are made, because the
    // cascade reaches down to UpdateDisplayAction and uses them on the way.
    LoadMakes();
    UpdateDisplayAction();
}

TScheduledJobFrame::~TScheduledJobFrame() = default;

void TScheduledJobFrame::LoadMakes() {
    TWaitScope wait;
    ThvMakeList* makes = vehicles_ ? vehicles_->Makes() : nullptr;
    // A count of zero is taken as not loaded yet, here and in the levels below, so a list that
    // really is empty is asked for again on each visit.
    if (makes && makes->GetCount() == 0)
        makes->LoadDown();
    // No make is chosen for the user: a job has no vehicle until one is
    // picked (or taken from the main window or the customer's last job).
    const auto name = [](const ThvMake& make) { return make.GetName(); };
    FillPicker(make_, makes, name, false);
    // With no make chosen no signal was sent; this call empties the levels below.
    LoadModels();
}

void TScheduledJobFrame::LoadModels() {
    TWaitScope wait;
    ThvModelList* models = nullptr;
    if (ThvMake* make = ChosenNode<ThvMake>(make_)) {
        models = make->Models();
        if (models->GetCount() == 0)
            models->LoadDown();
    }
    FillPicker(model_, models, [](const ThvModel& model) { return model.GetName(); });
    // With entries, choosing the first one has already run LoadYears through the signal. With
    // none, the direct call clears the years, which are then empty too, and so on down to the
    // chassis.
    if (model_->count() == 0)
        LoadYears();
}

void TScheduledJobFrame::LoadYears() {
    TWaitScope wait;
    ThvYearList* years = nullptr;
    if (ThvModel* model = ChosenNode<ThvModel>(model_)) {
        years = model->Years();
        if (years->GetCount() == 0)
            years->LoadDown();
    }
    FillPicker(year_, years, [](const ThvYear& year) { return std::to_string(year.Year()); });
    if (year_->count() == 0)
        LoadBodyTypes();
}

void TScheduledJobFrame::LoadBodyTypes() {
    TWaitScope wait;
    ThvBodyTypeList* bodyTypes = nullptr;
    if (ThvYear* year = ChosenNode<ThvYear>(year_)) {
        bodyTypes = year->BodyTypes();
        if (bodyTypes->GetCount() == 0)
            bodyTypes->LoadDown();
    }
    FillPicker(bodyType_, bodyTypes, [](const ThvBodyType& bodyType) { return bodyType.GetName(); });
    if (bodyType_->count() == 0)
        LoadTrims();
}

void TScheduledJobFrame::LoadTrims() {
    TWaitScope wait;
    ThvTrimList* trims = nullptr;
    if (ThvBodyType* bodyType = ChosenNode<ThvBodyType>(bodyType_)) {
        trims = bodyType->Trims();
        if (trims->GetCount() == 0)
            trims->Load();
    }
    FillPicker(trim_, trims, [](const ThvTrim& trim) { return trim.GetTrimLevel(); });
    // The chassis follow the trim even when the choice did not change.
    LoadChassis();
    // A single trim is already chosen, so there is nothing to pick; two or more enable the picker.
    trim_->setEnabled(trim_->count() > 1);
}

void TScheduledJobFrame::LoadChassis() {
    TWaitScope wait;
    ThvChassisList* chassis = nullptr;
    if (ThvTrim* trim = ChosenNode<ThvTrim>(trim_)) {
        chassis = trim->Chassis();
        if (chassis->GetCount() == 0)
            chassis->Load();
    }
    FillPicker(chassis_, chassis,
               [](const ThvChassis& node) { return std::string(ChassisText(node.RightHandDrive())); });
    // A single chassis is hidden but still current at index 0, so IsVehicleComplete counts it and
    // GetVehicleId can read its node.
    const bool several = chassis_->count() > 1;
    chassis_->setVisible(several);
    chassisLabel_->setVisible(several);
    // Called directly because an empty chassis list sends no signal, and the action would
    // otherwise keep its earlier state.
    UpdateDisplayAction();
}

// The match ignores case but needs the whole text, so "coupe" finds "COUPE" and "coup" does not.
// When nothing matches, the picker keeps its choice and the answer is false.
bool TScheduledJobFrame::ChooseText(QComboBox* picker, const std::string& text) {
    const int at = picker->findText(Q(Trim(text)), Qt::MatchFixedString);
    if (at < 0)
        return false;
    if (at == picker->currentIndex())
        // The levels below are read again as a new choice would.
        emit picker->currentIndexChanged(at);
    else
        picker->setCurrentIndex(at);
    return true;
}

// Like ChooseText, but a text the tree lacks is added rather than dropped, so saving the job again
// does not lose it. A blank text leaves whatever the cascade chose.
void TScheduledJobFrame::ChooseStoredText(QComboBox* picker, const std::string& text) {
    if (ChooseText(picker, text) || Trim(text).empty())
        return;
    // The entry gets no node, so the levels below it come up empty, and their stored texts are
    // then added in the same way.
    picker->addItem(CellText(Q(Trim(text)).toUpper()));
    // In an empty picker addItem has already made the entry current and sent the signal, and this
    // changes nothing; otherwise this call sends it.
    picker->setCurrentIndex(picker->count() - 1);
    // The kept entry is one to choose among as the tree's are.
    if (picker == trim_)
        trim_->setEnabled(trim_->count() > 1);
    // LoadChassis set the visibility before the entry was added: one chassis from the tree plus
    // the kept one makes two, so the picker now has to show.
    if (picker == chassis_) {
        chassis_->setVisible(chassis_->count() > 1);
        chassisLabel_->setVisible(chassis_->count() > 1);
    }
}

// The order must run from make to chassis, since each choice refills the pickers below it and
// would undo a choice made there earlier.
void TScheduledJobFrame::ChooseStoredVehicle(const TJobFields& vehicle) {
    ChooseStoredText(make_, vehicle.Make);
    ChooseStoredText(model_, vehicle.Model);
    // No year stored (or -1, none chosen) leaves the year the cascade chose.
    if (vehicle.Year && *vehicle.Year > 0)
        ChooseStoredText(year_, std::to_string(*vehicle.Year));
    ChooseStoredText(bodyType_, vehicle.BodyType);
    ChooseStoredText(trim_, vehicle.TrimLevel);
    ChooseStoredText(chassis_, vehicle.Chassis);
}

// Uses ChooseText, so nothing is added to the pickers: a part that is missing or not found leaves
// the cascade's choice at that level. The order is top down here as well.
void TScheduledJobFrame::SelectVehicle(hvVehicle2& vehicle) {
    ChooseText(make_, vehicle.GetMake() ? vehicle.GetMake()->Make : std::string());
    ChooseText(model_, vehicle.GetModel() ? vehicle.GetModel()->Model : std::string());
    ChooseText(year_, std::to_string(vehicle.Year));
    ChooseText(bodyType_, vehicle.GetBodyType() ? vehicle.GetBodyType()->BodyType : std::string());
    ChooseText(trim_, vehicle.Trim);
    ChooseText(chassis_, ChassisText(vehicle.RightHandDrive));
}

// Asks only for a current entry at every level, so kept entries without a node count as well.
bool TScheduledJobFrame::IsVehicleComplete() const {
    for (const QComboBox* picker : {make_, model_, year_, bodyType_, trim_, chassis_})
        if (picker->currentIndex() < 0)
            return false;
    return true;
}

// Answers -1 both for an incomplete choice and for a chassis kept from a stored job, which has no
// node to give an id.
std::int32_t TScheduledJobFrame::GetVehicleId() const {
    if (!IsVehicleComplete())
        return -1;
    const ThvChassis* chassis = ChosenNode<ThvChassis>(chassis_);
    return chassis ? chassis->VehicleId() : -1;
}

void TScheduledJobFrame::UpdateDisplayAction() { displayAction_->setEnabled(GetVehicleId() >= 0); }

// Built from the texts shown, so it also works for a stored vehicle that has no id.
std::string TScheduledJobFrame::GetVehicleDescription() const {
    return VehicleDescription(S(year_->currentText()), S(make_->currentText()), S(model_->currentText()),
                              S(bodyType_->currentText()), S(trim_->currentText()));
}

void TScheduledJobFrame::LoadFromEvent(TSchedulerEvent* event) {
    // A null event is remembered too, but the controls keep what they show.
    event_ = event;
    if (!event)
        return;
    // An event without an install id starts from the application's current vehicle, if there is
    // one, and from the installers of its bay. One with an id gets its stored vehicle and
    // installers further down.
    if (!HasInstallId(*event)) {
        if (ApplicationData && ApplicationData->CurrentVehicleId() >= 0)
            if (hvVehicle2* current = ApplicationData->GetCurrentVehicle())
                SelectVehicle(*current);
        installers_->AddEventBayInstallers(*event);
    }
    const TJobFields fields = ReadJobFields(*event);
    if (HasInstallId(*event))
        ChooseStoredVehicle(fields);
    color_->setText(Q(fields.Color));
    vin_->setText(Q(fields.VINNumber));
    odometer_->setText(Q(fields.Odometer));
    license_->setText(Q(fields.License));
    notes_->setPlainText(Q(fields.Notes));
    stock_->setText(Q(fields.StockNumber));
    ro_->setText(Q(fields.RONumber));
    if (HasInstallId(*event))
        installers_->LoadFromEvent(*event);
}

void TScheduledJobFrame::SaveToEvent(TSchedulerEvent& event) {
    TJobFields fields;
    fields.Make = S(make_->currentText());
    fields.Model = S(model_->currentText());
    // With no year chosen the field keeps its default; toInt() on the empty text would store 0.
    if (year_->currentIndex() >= 0)
        fields.Year = year_->currentText().toInt();
    fields.BodyType = S(bodyType_->currentText());
    fields.TrimLevel = S(trim_->currentText());
    fields.Chassis = S(chassis_->currentText());
    fields.Color = S(color_->text());
    fields.VINNumber = S(vin_->text());
    fields.Odometer = S(odometer_->text());
    fields.License = S(license_->text());
    fields.StockNumber = S(stock_->text());
    fields.RONumber = S(ro_->text());
    fields.Notes = S(notes_->toPlainText());
    WriteJobFields(event, fields);
    installers_->SaveToAppointment();
}

// Offers the customer's last vehicle as a starting point. Nothing changes without a customer id, a
// scheduling module or a vehicle with a make, or once the user has picked a make.
void TScheduledJobFrame::LoadCustomerVehicle(const std::string& customerId) {
    if (customerId.empty())
        return;
    ISchedulingModule* scheduling = SchedulingModule();
    if (!scheduling)
        return;
    const std::unique_ptr<hvScheduledVehicle3> vehicle = scheduling->GetCustomerVehicle(customerId);
    if (!vehicle || Trim(vehicle->Make).empty() || makeEdited_)
        return;
    TJobFields last;
    last.Make = vehicle->Make;
    last.Model = vehicle->Model;
    last.Year = vehicle->Year;
    last.BodyType = vehicle->BodyType;
    last.TrimLevel = vehicle->TrimLevel;
    // Turned into the same text LoadChassis gives the entries, so that the lookup can match it.
    last.Chassis = ChassisText(vehicle->RightHandDrive);
    ChooseStoredVehicle(last);
    // From here the edits and notes are replaced even where the last vehicle's values are blank;
    // the R.O. number is not among them and stays as entered.
    color_->setText(Q(vehicle->Color));
    vin_->setText(Q(vehicle->VINNumber));
    odometer_->setText(Q(vehicle->Odometer));
    license_->setText(Q(vehicle->License));
    stock_->setText(Q(vehicle->StockNumber));
    notes_->setPlainText(Q(vehicle->Notes));
}

} // namespace torvane
