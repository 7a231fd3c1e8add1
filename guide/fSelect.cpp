/*
 * Lets the user narrow a vehicle down through a chain of pickers, each filled from the entry
 * chosen in the one above. A change in a picker refills the next one and selects its first entry,
 * which raises the next change, until the last picker asks for the chosen vehicle to be selected.
 * The same chain runs when the page fills itself or follows a vehicle selected elsewhere, but
 * FFilling is then above zero and holds back that last step. The pickers keep only the addresses
 * of the vehicle list's nodes, so they must be refilled when those nodes are rebuilt.
 */
#include "fSelect.h"

#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "app/core/ApplicationListener.h"
#include "app/core/VehicleMessages.h"
#include "app/core/dmApplication.h"
#include "app/kit/AppHelp.h"
#include "app/kit/LookAndFeel.h"
#include "app/kit/NavigatorWidgets.h"
#include "app/kit/WatermarkPictures.h"
#include "app/shell/ShellServices.h"
#include "app/shell/fMain.h"
#include "remote/common/hvCommon_Intf.h"
#include "remote/vehicles/hvVehicleList.h"
#include "utils/CountScope.h"
#include "utils/hvMessageDispatcher.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/widgets/ImageList.h"
#include "utils/widgets/LiteralText.h"
#include "utils/widgets/QtText.h"
#include "utils/widgets/ScrollBoxEx.h"

namespace torvane {

namespace {

// A caption has 108 pixels, from 16 to 124, before it would run under its picker; a picker ends at
// 124 + 280 = 404.
constexpr int kFirstRowTop = 16;
constexpr int kLabelLeft = 16;
constexpr int kPickerLeft = 124;
constexpr int kPickerWidth = 280;
// The glyph of the scroll box's background: the vehicle selection's own.
constexpr int kBackgroundGlyph = 21;

constexpr const char* kHelpText =
    "Use the controls below to select your vehicle.  If available, use the trim level to further refine your "
    "vehicle selection.  The trim level helps to differentiate vehicles by such features as engine size and OEM "
    "audio systems.";

// A link label that reports its clicks.
class TLinkLabel : public QLabel {
public:
    using QLabel::QLabel;
    std::function<void()> OnClick;

protected:
    // QLabel handles the release first. Other buttons are not reported, and an unset OnClick is
    // passed over.
    void mouseReleaseEvent(QMouseEvent* event) override {
        QLabel::mouseReleaseEvent(event);
        if (event->button() == Qt::LeftButton && OnClick)
            OnClick();
    }
};

} // namespace

TSelectPage::TSelectPage(QWidget* owner) : TBasePage(owner), FReceiver(std::make_unique<ThvMessageReceiver>()) {
    setObjectName("SelectPage");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    HelpPanel_ = new TFlowPanel("HelpPanel", this);
    HelpPanel_->SetTitle("Select a Vehicle");
    if (ShellServices())
        HelpPanel_->SetImage(ShellImages(16), 59);
    // Looked up once, while the page is built: without a visible help action the caption loses its
    // last sentence and the panel is no link.
    QAction* help = FindShellAction("HelpAction");
    const bool helpVisible = help && help->isVisible();
    HelpPanel_->SetCaption(QString::fromLatin1(kHelpText) + (helpVisible ? "  Click here for more help." : ""));
    HelpPanel_->SetLink(helpVisible);
    if (helpVisible)
        connect(HelpPanel_, &TFlowPanel::Clicked, this, [] { ShowHelpContext(kHelpContext); });
    layout->addWidget(HelpPanel_);

    ScrollBox_ = new TScrollBoxEx(this);
    ScrollBox_->setObjectName("ScrollBox");
    ScrollBox_->setFrameShape(QFrame::NoFrame);
    ScrollBox_->setWidgetResizable(true);
    // A faint vehicle in the box's corner, behind the pickers.
    const QPixmap background = WatermarkPicture(kBackgroundGlyph);
    BackgroundImages_ = new TImageList(background.width(), background.height(), this);
    BackgroundImages_->Add(background);
    ScrollBox_->SetImages(BackgroundImages_);
    ScrollBox_->SetImageIndex(0);
    ControlsPanel_ = new QWidget;
    ControlsPanel_->setObjectName("ControlsPanel");
    ScrollBox_->setWidget(ControlsPanel_);
    layout->addWidget(ScrollBox_, 1);

    static const char* const captions[PickerCount] = {
        "Vehicle Make:", "Model:", "Year:", "Body Type:", "Trim Level:", "Chassis:"};
    static const char* const names[PickerCount] = {"Make", "Model", "Year", "BodyType", "TrimLevel", "Chassis"};
    // Nothing is added to a picker in this loop, so no change is signalled before all of them
    // exist; the handlers reach for the pickers further down. The picker is captured by value
    // because the loop variable is gone when the signal comes.
    for (int i = 0; i < PickerCount; ++i) {
        const auto picker = static_cast<TPicker>(i);
        Labels_[i] = new QLabel(captions[i], ControlsPanel_);
        Labels_[i]->setObjectName(QString::fromLatin1(names[i]) + "Label");
        Pickers_[i] = new QComboBox(ControlsPanel_);
        Pickers_[i]->setObjectName(QString::fromLatin1(names[i]) + "ComboBox");
        Pickers_[i]->setEditable(false);
        Pickers_[i]->setFixedWidth(kPickerWidth);
        PlaceRow(picker, kFirstRowTop + i * kRowPitch);
        connect(Pickers_[i], &QComboBox::currentIndexChanged, this, [this, picker](int) { PickerChanged(picker); });
        if (ShellEditPopup()) {
            QComboBox* combo = Pickers_[i];
            combo->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(combo, &QWidget::customContextMenuRequested, this,
                    [combo](const QPoint& point) { ShellEditPopup()->popup(combo->mapToGlobal(point)); });
        }
    }
    // The leading spaces keep the text clear of the 16 pixel picture, which PlaceLink puts at the
    // same left edge.
    auto* link = new TLinkLabel("       Display Vehicle Information", ControlsPanel_);
    link->setObjectName("DisplayLabel");
    link->setCursor(Qt::PointingHandCursor);
    link->OnClick = [this] { DisplayLabelClick(); };
    DisplayLabel_ = link;
    DisplayImage_ = new QLabel(ControlsPanel_);
    DisplayImage_->setObjectName("DisplayImage");
    if (ShellServices())
        DisplayImage_->setPixmap(ShellImages(16)->Image(42));
    DisplayImage_->resize(16, 16);
    PlaceLink(Chassis);

    ListenToApplication(*FReceiver, [this](std::int32_t code, void* data, ThvMessageReceiver* sender) {
        MessageReceived(code, data, sender);
    });
    // Must come last: filling the makes runs the whole chain, which moves rows and the link and so
    // needs every picker, label and the link's picture in place.
    FillMakes();
}

TSelectPage::~TSelectPage() = default;

// ---------------------------------------------------------------------------
// Layout

void TSelectPage::PlaceRow(TPicker picker, int top) {
    Pickers_[picker]->move(kPickerLeft, top);
    Labels_[picker]->move(kLabelLeft,
                          top + (Pickers_[picker]->sizeHint().height() - Labels_[picker]->sizeHint().height()) / 2);
}

void TSelectPage::SetRowVisible(TPicker picker, bool visible) {
    Pickers_[picker]->setVisible(visible);
    Labels_[picker]->setVisible(visible);
}

// The link hangs below the given row, so that row must already be in its final place. The panel's
// minimum height follows the link, with 16 pixels to spare, so that the scroll box can reach it.
void TSelectPage::PlaceLink(TPicker below) {
    const int top = Pickers_[below]->y() + kLinkGap;
    DisplayLabel_->adjustSize();
    DisplayLabel_->move(kLabelLeft, top);
    DisplayImage_->move(kLabelLeft, top + (DisplayLabel_->height() - 16) / 2);
    ControlsPanel_->setMinimumHeight(top + DisplayLabel_->height() + 16);
}

void TSelectPage::ApplyLookAndFeel() {
    TBasePage::ApplyLookAndFeel();
    if (!DisplayLabel_)
        return;
    QPalette colours = DisplayLabel_->palette();
    colours.setColor(QPalette::WindowText, RootLookAndFeel().LinkColor());
    DisplayLabel_->setPalette(colours);
}

// ---------------------------------------------------------------------------
// Entries

// The pickers stand in the vehicle bar's order.
static_assert(static_cast<int>(TVehicleBarList::Chassis) == TSelectPage::Chassis);

// Gives back the address AddEntry stored with the current entry, or null when nothing is chosen.
// The node still belongs to its list, and the caller must read it as the type this picker was
// filled with.
void* TSelectPage::ChosenNode(TVehicleBarList list) const {
    QComboBox* picker = Pickers_[static_cast<int>(list)];
    const int index = picker->currentIndex();
    return index < 0 ? nullptr : reinterpret_cast<void*>(picker->itemData(index).value<quintptr>());
}

void TSelectPage::AddEntry(TPicker picker, const std::string& text, const void* node) {
    Pickers_[picker]->addItem(CellText(Q(text)), QVariant::fromValue(reinterpret_cast<quintptr>(node)));
}

// Goes through -1 because a combo box makes its first added entry current by itself: setting 0
// again would then be no change, and the pickers below would not be filled anew. On an empty
// picker this does nothing.
void TSelectPage::SelectFirst(TPicker picker) {
    Pickers_[picker]->setCurrentIndex(-1);
    Pickers_[picker]->setCurrentIndex(0);
}

// Also runs when a picker is cleared and its index falls to -1. The next Fill method then finds no
// chosen node and leaves its own picker empty, so the emptiness passes down the chain.
void TSelectPage::PickerChanged(TPicker picker) {
    switch (picker) {
    case Make:
        FillModels();
        break;
    case Model:
        FillYears();
        break;
    case Year:
        FillBodyTypes();
        break;
    case BodyType:
        FillTrims();
        break;
    case TrimLevel:
        FillChassis();
        break;
    case Chassis:
        SelectionStep();
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// The cascade

void TSelectPage::FillMakes() {
    if (!ApplicationData)
        return;
    // Held until the method returns, and so over the whole chain that SelectFirst starts: opening
    // the page selects no vehicle.
    const TCountScope filling(FFilling);
    const TWaitScope wait;
    Pickers_[Make]->clear();
    ThvMakeList& makes = *ApplicationData->GetVehicleList()->Makes();
    // A list is loaded when it is first needed and used as it stands afterwards; one that stays
    // empty is asked for again at the next fill. The other Fill methods do the same.
    if (makes.GetCount() == 0)
        makes.LoadDown();
    for (int i = 0; i < makes.GetCount(); ++i)
        if (ThvMake* make = makes.GetItem(i); make->HasVehicles())
            AddEntry(Make, make->GetName(), make);
    SelectFirst(Make);
}

void TSelectPage::FillModels() {
    const TWaitScope wait;
    Pickers_[Model]->clear();
    ThvMake* make = ChosenMake();
    if (!make)
        return;
    ThvModelList& models = *make->Models();
    if (models.GetCount() == 0)
        models.LoadDown();
    for (int i = 0; i < models.GetCount(); ++i)
        if (ThvModel* model = models.GetItem(i); model->HasVehicles())
            AddEntry(Model, model->GetName(), model);
    SelectFirst(Model);
}

void TSelectPage::FillYears() {
    const TWaitScope wait;
    Pickers_[Year]->clear();
    ThvModel* model = ChosenModel();
    if (!model)
        return;
    ThvYearList& years = *model->Years();
    if (years.GetCount() == 0)
        years.LoadDown();
    // Unlike makes and models, years are listed without asking whether they have vehicles.
    for (int i = 0; i < years.GetCount(); ++i)
        AddEntry(Year, std::to_string(years.GetItem(i)->Year()), years.GetItem(i));
    SelectFirst(Year);
}

void TSelectPage::FillBodyTypes() {
    const TWaitScope wait;
    Pickers_[BodyType]->clear();
    ThvYear* year = ChosenYear();
    if (!year)
        return;
    ThvBodyTypeList& bodyTypes = *year->BodyTypes();
    if (bodyTypes.GetCount() == 0)
        bodyTypes.LoadDown();
    for (int i = 0; i < bodyTypes.GetCount(); ++i)
        AddEntry(BodyType, bodyTypes.GetItem(i)->GetName(), bodyTypes.GetItem(i));
    SelectFirst(BodyType);
}

void TSelectPage::FillTrims() {
    const TWaitScope wait;
    Pickers_[TrimLevel]->clear();
    ThvBodyType* bodyType = ChosenBodyType();
    if (!bodyType)
        return;
    ThvTrimList& trims = *bodyType->Trims();
    if (trims.GetCount() == 0)
        trims.Load();
    // Adding the first trim already runs FillChassis, before the rows below are arranged.
    // SelectFirst at the end runs it again, and the link then gets its final place.
    for (int i = 0; i < trims.GetCount(); ++i)
        AddEntry(TrimLevel, trims.GetItem(i)->GetTrimLevel(), trims.GetItem(i));
    // One trim level needs no row of its own: Chassis takes its place.
    const bool trimShown = Pickers_[TrimLevel]->count() > 1;
    SetRowVisible(TrimLevel, trimShown);
    // Counted from the trim row and not from where Chassis stands now, so repeated fills do not
    // add up: one trim puts Chassis on the trim row, two put it one pitch lower.
    PlaceRow(Chassis, Pickers_[TrimLevel]->y() + (trimShown ? kRowPitch : 0));
    if (Pickers_[TrimLevel]->count() > 0)
        SelectFirst(TrimLevel);
}

void TSelectPage::FillChassis() {
    const TWaitScope wait;
    Pickers_[Chassis]->clear();
    ThvTrim* trim = ChosenTrim();
    if (!trim)
        return;
    ThvChassisList& chassis = *trim->Chassis();
    if (chassis.GetCount() == 0)
        chassis.Load();
    for (int i = 0; i < chassis.GetCount(); ++i)
        AddEntry(Chassis, ChassisText(chassis.GetItem(i)->RightHandDrive()), chassis.GetItem(i));
    // A single chassis is still chosen below, though its row is hidden; the chain has to reach
    // SelectionStep either way.
    const bool chassisShown = Pickers_[Chassis]->count() > 1;
    SetRowVisible(Chassis, chassisShown);
    // The link goes under the lowest row in use. Visibility is asked relative to the panel, since
    // isVisible would be false for every row while the page itself is hidden. With one trim and
    // one chassis it ends up under Body Type.
    PlaceLink(chassisShown ? Chassis : Pickers_[TrimLevel]->isVisibleTo(ControlsPanel_) ? TrimLevel : BodyType);
    if (Pickers_[Chassis]->count() > 0)
        SelectFirst(Chassis);
}

void TSelectPage::SelectionStep() {
    // Above zero while the page fills itself or follows a vehicle, so that the steps in between
    // are not taken for the user's choice.
    if (FFilling > 0 || !ApplicationData)
        return;
    // The page's own receiver goes along; MessageReceived ignores messages that name it as their
    // sender, which would otherwise set the pickers again.
    SelectChosenVehicle(FReceiver.get());
}

// ---------------------------------------------------------------------------
// Following a vehicle

void TSelectPage::ChooseText(TPicker picker, const QString& text) {
    // The match ignores case. Text that is not listed gives -1, which leaves this picker without a
    // choice and empties those below it.
    Pickers_[picker]->setCurrentIndex(Pickers_[picker]->findText(text, Qt::MatchFixedString));
}

// The order matters: each choice fills the picker the next line searches. A choice that is already
// current signals nothing, and the lists below it, which belong to it, stay.
void TSelectPage::ShowVehicle(const hvVehicle2& shown) {
    const TCountScope filling(FFilling);
    auto& vehicle = const_cast<hvVehicle2&>(shown);
    ChooseText(Make, Q(vehicle.GetMake()->Make));
    ChooseText(Model, Q(vehicle.GetModel()->Model));
    ChooseText(Year, QString::number(vehicle.Year));
    ChooseText(BodyType, Q(vehicle.GetBodyType()->BodyType));
    ChooseText(TrimLevel, Q(vehicle.Trim));
    ChooseText(Chassis, QString::fromLatin1(ChassisText(vehicle.RightHandDrive)));
}

void TSelectPage::MessageReceived(std::int32_t code, void* data, ThvMessageReceiver* sender) {
    if (sender == FReceiver.get() || !data)
        return;
    // A hidden page skips the message and catches up in PageActivated.
    if (code == kMsgVehicleSelected && IsActivePage()) {
        ShowVehicle(*static_cast<const hvVehicle2*>(data));
    } else if (code == kMsgMakeVehiclesLoaded && ChosenMake() == data) {
        // The browse page rebuilt the make's models.
        const TCountScope filling(FFilling);
        FillModels();
    }
}

void TSelectPage::PageActivated() {
    TBasePage::PageActivated();
    // With no vehicle selected yet (an ID of 0) the pickers keep what they show.
    if (ApplicationData && ApplicationData->GetSelectedVehicle()->VehicleID > 0)
        ShowVehicle(*ApplicationData->GetSelectedVehicle());
    Pickers_[Make]->setFocus();
}

void TSelectPage::DisplayLabelClick() { ExecuteShellAction("DisplayInfoAction"); }

} // namespace torvane
