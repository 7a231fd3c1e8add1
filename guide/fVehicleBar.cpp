#include "fVehicleBar.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <functional>

#include "app/core/ApplicationListener.h"
#include "app/core/VehicleMessages.h"
#include "app/core/dmApplication.h"
#include "app/kit/AppHelp.h"
#include "app/kit/RibbonGroup.h"
#include "app/shell/fMain.h"
#include "platform/SysUtils.h"
#include "remote/common/hvCommon_Intf.h"
#include "remote/vehicles/hvVehicleList.h"
#include "utils/CountScope.h"
#include "utils/ExceptionChain.h"
#include "utils/hvMessageDispatcher.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/widgets/LiteralText.h"
#include "utils/widgets/QtText.h"

namespace torvane {

namespace {

// Characters a list shows at least, whatever its entries (a year, a short
// make).
constexpr int kListMinimumCharacters = 8;

// A list as wide as its longest entry needs in its own font (the style adds
// the frame and the arrow), and at least a few characters: a long body type
// or model name is shown whole.
void SizeToEntries(QComboBox& list) {
    list.setSizeAdjustPolicy(QComboBox::AdjustToContents);
    list.setMinimumContentsLength(kListMinimumCharacters);
    list.setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

struct TListLook {
    const char* Name;
    const char* Caption;
    const char* Hint;
};
constexpr TListLook kListLooks[] = {
    {"MakeEditItem", "Make:", "Vehicle make"},
    {"ModelEditItem", "Model:", "Vehicle model"},
    {"YearEditItem", "Year:", "Vehicle year"},
    {"BodyTypeEditItem", "Body Type:", "Body type"},
    {"TrimLevelEditItem", "Trim Level:", "Vehicle trim level"},
    {"ChassisEditItem", "Chassis:", "Chassis:"},
};

constexpr TVehicleBarList kLevels[] = {TVehicleBarList::Make,     TVehicleBarList::Model,     TVehicleBarList::Year,
                                       TVehicleBarList::BodyType, TVehicleBarList::TrimLevel, TVehicleBarList::Chassis};

void AddEntry(QComboBox* list, const std::string& text, const void* node) {
    list->addItem(CellText(Q(text)), QVariant::fromValue(reinterpret_cast<quintptr>(node)));
}

// What a list of the bar shows for a node of each level.
std::string EntryText(const ThvMake& make) { return make.GetName(); }
std::string EntryText(const ThvModel& model) { return model.GetName(); }
std::string EntryText(const ThvYear& year) { return std::to_string(year.Year()); }
std::string EntryText(const ThvBodyType& bodyType) { return bodyType.GetName(); }
std::string EntryText(const ThvTrim& trim) { return trim.GetTrimLevel(); }
std::string EntryText(const ThvChassis& chassis) { return ChassisText(chassis.RightHandDrive()); }

// Adds the nodes of one level of the vehicle tree to a list of the bar,
// loading the level first while it is empty (where the level can, together
// with the first branch of the levels below). Makes and models without
// vehicles are left out.
template <class TNodes> void AddLevelEntries(QComboBox* list, TNodes& nodes) {
    if (nodes.GetCount() == 0) {
        if constexpr (requires { nodes.LoadDown(); })
            nodes.LoadDown();
        else
            nodes.Load();
    }
    for (int i = 0; i < nodes.GetCount(); ++i) {
        const auto* node = nodes.GetItem(i);
        if constexpr (requires { node->HasVehicles(); }) {
            if (!node->HasVehicles())
                continue;
        }
        AddEntry(list, EntryText(*node), node);
    }
}

// Adds the level below the node chosen in the list above; false when none is
// chosen there.
template <class TParent> bool AddChildEntries(QComboBox* list, TParent* parent) {
    if (!parent)
        return false;
    AddLevelEntries(list, *parent->Children());
    return true;
}

// Parses a whole parameter as a decimal number; -1 when it is none.
std::int32_t ParameterNumber(const std::string& text) {
    const std::string value = Trim(text);
    if (value.empty())
        return -1;
    std::size_t i = value[0] == '-' || value[0] == '+' ? 1 : 0;
    if (i == value.size())
        return -1;
    std::int64_t number = 0;
    for (; i < value.size(); ++i) {
        if (value[i] < '0' || value[i] > '9')
            return -1;
        number = number * 10 + (value[i] - '0');
        if (number > 2147483647LL)
            return -1;
    }
    return value[0] == '-' ? static_cast<std::int32_t>(-number) : static_cast<std::int32_t>(number);
}

} // namespace

TVehicleBar& TVehicleBar::Of(TMainForm& form) {
    if (auto* bar = form.findChild<TVehicleBar*>(QString(), Qt::FindDirectChildrenOnly))
        return *bar;
    return *new TVehicleBar(form);
}

TVehicleBar* TVehicleBar::OfMainWindow() {
    QWidget* window = MainWindowWidget();
    return window ? window->findChild<TVehicleBar*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

TVehicleBar::TVehicleBar(TMainForm& form) : QObject(&form), form_(form) {
    setObjectName(QStringLiteral("VehicleBar"));
    for (std::size_t i = 0; i < lists_.size(); ++i) {
        auto* list = new QComboBox(&form);
        list->setObjectName(kListLooks[i].Name);
        list->setToolTip(kListLooks[i].Hint);
        list->setProperty("Caption", kListLooks[i].Caption);
        SizeToEntries(*list);
        lists_[i] = list;
    }
    for (TVehicleBarList level : kLevels) {
        QComboBox* list = List(level);
        list->setEditable(false);
        connect(list, &QComboBox::currentIndexChanged, this, [this, level](int index) {
            if (setting_ != 0)
                return;
            // The activation that follows a user's choice comes before the
            // event loop runs again; after that the mark is stale.
            handledLevel_ = static_cast<int>(level);
            handledIndex_ = index;
            QTimer::singleShot(0, this, [this] { handledLevel_ = handledIndex_ = -1; });
            UserChose(level);
        });
        // Choosing the entry already shown changes no index, yet must load
        // again (a retry after a failure, a refresh of the levels below).
        connect(list, &QComboBox::activated, this, [this, level](int index) {
            const bool handled = handledLevel_ == static_cast<int>(level) && handledIndex_ == index;
            handledLevel_ = handledIndex_ = -1;
            if (setting_ == 0 && !handled)
                UserChose(level);
        });
    }
    form_.SetActionHandlers(
        "DisplayInfoAction", [this] { DisplayInfoActionExecute(); }, [](QAction& action) { action.setEnabled(true); });
}

TVehicleBar::~TVehicleBar() = default;

QComboBox* TVehicleBar::List(TVehicleBarList list) const {
    const auto index = static_cast<std::size_t>(list);
    return index < lists_.size() ? lists_[index] : nullptr;
}

void TVehicleBar::FillDockedBar(QToolBar& bar) {
    docked_ = &bar;
    // The same entries and one choice: each copy shows the ribbon list's
    // model and follows its index both ways. Each side takes the other's
    // index as it is when the signal arrives: the bar's own handler may have
    // moved it again before this connection (made after it) runs.
    for (QComboBox* ribbonList : lists_) {
        auto* list = new QComboBox(&bar);
        list->setObjectName(ribbonList->objectName() + "Docked");
        list->setModel(ribbonList->model());
        SizeToEntries(*list);
        list->setToolTip(ribbonList->toolTip());
        bar.addWidget(new QLabel(ribbonList->property("Caption").toString(), &bar));
        bar.addWidget(list);
        connect(ribbonList, &QComboBox::currentIndexChanged, list, [list, ribbonList] {
            if (list->currentIndex() != ribbonList->currentIndex())
                list->setCurrentIndex(ribbonList->currentIndex());
        });
        connect(list, &QComboBox::currentIndexChanged, ribbonList, [list, ribbonList] {
            if (ribbonList->currentIndex() != list->currentIndex())
                ribbonList->setCurrentIndex(list->currentIndex());
        });
    }
    bar.addSeparator();
    if (QAction* go = form_.FindAction("DisplayInfoAction"))
        bar.addAction(go);
}

void TVehicleBar::Listen() {
    ListenToApplication(
        receiver_, [this](std::int32_t code, void* argument, ThvMessageReceiver*) { MessageReceived(code, argument); });
}

void TVehicleBar::StopListening() {
    receiver_.OnMessage = nullptr;
    for (ThvMessageDispatcher* dispatcher : std::vector<ThvMessageDispatcher*>(receiver_.Dispatchers()))
        receiver_.RemoveDispatcher(dispatcher);
}

void TVehicleBar::MessageReceived(std::int32_t code, void* argument) {
    if (!argument)
        return;
    if (code == kMsgVehicleSelected)
        ShowVehicleInBar(*static_cast<hvVehicle2*>(argument));
    else if (code == kMsgMakeVehiclesLoaded)
        MakeVehiclesLoaded(static_cast<ThvMake*>(argument));
}

void* TVehicleBar::ChosenNode(TVehicleBarList list) const {
    QComboBox* combo = List(list);
    if (!combo)
        return nullptr;
    const int index = combo->currentIndex();
    if (index < 0 || index >= combo->count())
        return nullptr;
    return reinterpret_cast<void*>(combo->itemData(index).value<quintptr>());
}

// --- filling -------------------------------------------------------------------------------

void TVehicleBar::UserChose(TVehicleBarList list) {
    try {
        Guarded([&] { ListChanged(list); });
    } catch (...) {
        // A slot must not throw into the list's event handling: the error
        // is reported here, with the bar already back where it was.
        HandleException(std::current_exception());
    }
}

template <class F> void TVehicleBar::Guarded(F&& change) {
    try {
        change();
    } catch (...) {
        RestoreState(lastGood_);
        throw;
    }
    lastGood_ = SaveState();
}

TVehicleBar::TBarState TVehicleBar::SaveState() const {
    TBarState state;
    for (std::size_t i = 0; i < state.size(); ++i) {
        QComboBox* list = List(kLevels[i]);
        if (!list)
            continue;
        for (int j = 0; j < list->count(); ++j)
            state[i].Entries.emplace_back(list->itemText(j), list->itemData(j));
        state[i].Current = list->currentIndex();
    }
    return state;
}

void TVehicleBar::RestoreState(const TBarState& state) {
    {
        const TCountScope quiet(setting_);
        for (std::size_t i = 0; i < state.size(); ++i) {
            QComboBox* list = List(kLevels[i]);
            if (!list)
                continue;
            list->clear();
            for (const auto& [text, node] : state[i].Entries)
                list->addItem(CellText(text), node);
            list->setCurrentIndex(state[i].Current);
        }
    }
    UpdateOptionalCombos();
    RepaintVehicleBars();
}

void TVehicleBar::FillMakeCombo() {
    if (!ApplicationData)
        return;
    // The makes are (re)loaded when the tree is new, e.g. after a change of
    // server: the earlier entries may point at nodes that are gone, so a
    // failure leaves the bar empty rather than as it was.
    try {
        FillMakeList();
    } catch (...) {
        lastGood_ = TBarState();
        RestoreState(lastGood_);
        throw;
    }
    lastGood_ = SaveState();
}

void TVehicleBar::FillMakeList() {
    const TWaitScope wait;
    QComboBox* list = List(TVehicleBarList::Make);
    {
        const TLockUpdateScope lock;
        {
            const TCountScope quiet(setting_);
            list->clear();
        }
        AddLevelEntries(list, *ApplicationData->GetVehicleList()->Makes());
        if (list->count() > 0)
            Choose(TVehicleBarList::Make, 0);
        else
            ListChanged(TVehicleBarList::Make);
    }
    RepaintVehicleBars();
}

void TVehicleBar::FillModelCombo() { FillLevel(TVehicleBarList::Model); }
void TVehicleBar::FillYearCombo() { FillLevel(TVehicleBarList::Year); }
void TVehicleBar::FillBodyTypeCombo() { FillLevel(TVehicleBarList::BodyType); }
void TVehicleBar::FillTrimCombo() { FillLevel(TVehicleBarList::TrimLevel); }
void TVehicleBar::FillChassisCombo() { FillLevel(TVehicleBarList::Chassis); }

void TVehicleBar::FillLevel(TVehicleBarList level) {
    QComboBox* list = List(level);
    if (!list)
        return;
    const TWaitScope wait;
    bool parentFound = false;
    {
        const TLockUpdateScope lock;
        // Filling a list moves its current index; the lists' own signals stay
        // quiet, since the choice below is made once, here.
        const TCountScope quiet(setting_);
        list->clear();
        switch (level) {
        case TVehicleBarList::Model:
            parentFound = AddChildEntries(list, ChosenMake());
            break;
        case TVehicleBarList::Year:
            parentFound = AddChildEntries(list, ChosenModel());
            break;
        case TVehicleBarList::BodyType:
            parentFound = AddChildEntries(list, ChosenYear());
            break;
        case TVehicleBarList::TrimLevel:
            parentFound = AddChildEntries(list, ChosenBodyType());
            break;
        case TVehicleBarList::Chassis:
            parentFound = AddChildEntries(list, ChosenTrim());
            break;
        case TVehicleBarList::Make:
            break;
        }
        if (list->count() > 0)
            Choose(level, 0);
        else if (level != TVehicleBarList::Chassis)
            ListChanged(level); // the levels below lose their entries too
        if (level == TVehicleBarList::Chassis && parentFound)
            UpdateOptionalCombos();
    }
    RepaintVehicleBars();
}

void TVehicleBar::ListChanged(TVehicleBarList list) {
    switch (list) {
    case TVehicleBarList::Make:
        FillModelCombo();
        break;
    case TVehicleBarList::Model:
        FillYearCombo();
        break;
    case TVehicleBarList::Year:
        FillBodyTypeCombo();
        break;
    case TVehicleBarList::BodyType:
        FillTrimCombo();
        break;
    case TVehicleBarList::TrimLevel:
        FillChassisCombo();
        break;
    case TVehicleBarList::Chassis:
        BroadcastBarVehicle();
        break;
    }
}

void TVehicleBar::Choose(TVehicleBarList list, int index) {
    {
        const TCountScope quiet(setting_);
        List(list)->setCurrentIndex(index);
    }
    ListChanged(list);
}

void TVehicleBar::ChooseText(TVehicleBarList list, const std::string& text) {
    QComboBox* combo = List(list);
    const QString wanted = Q(Trim(text));
    int found = -1;
    for (int i = 0; i < combo->count() && found < 0; ++i)
        if (combo->itemText(i).trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
            found = i;
    Choose(list, found);
}

// --- the chosen vehicle ----------------------------------------------------------------------

bool TVehicleBar::IsBarVehicleComplete() const {
    for (TVehicleBarList level : kLevels) {
        QComboBox* list = List(level);
        if (!list || list->currentIndex() < 0 || list->currentIndex() >= list->count())
            return false;
        if (list->findText(list->currentText(), Qt::MatchFixedString) < 0)
            return false;
    }
    return true;
}

void TVehicleBar::BroadcastBarVehicle() {
    if (!IsBarVehicleComplete() || Filling() || !ApplicationData)
        return;
    SelectChosenVehicle(&receiver_);
}

void TVehicleBar::ShowVehicleInBar(hvVehicle2& vehicle) {
    Guarded([&] {
        const TCountScope filling(filling_);
        const TLockUpdateScope lock;
        ChooseText(TVehicleBarList::Make, vehicle.GetMake()->Make);
        ChooseText(TVehicleBarList::Model, vehicle.GetModel()->Model);
        ChooseText(TVehicleBarList::Year, std::to_string(vehicle.Year));
        ChooseText(TVehicleBarList::BodyType, vehicle.GetBodyType()->BodyType);
        ChooseText(TVehicleBarList::TrimLevel, vehicle.Trim);
        ChooseText(TVehicleBarList::Chassis, ChassisText(vehicle.RightHandDrive));
    });
    RepaintVehicleBars();
}

void TVehicleBar::MakeVehiclesLoaded(ThvMake* make) {
    if (!make || ChosenMake() != make)
        return;
    // The browse page reloaded the make's models, so the earlier entries
    // below the make point at nodes that are gone: a failure leaves those
    // levels empty rather than as they were.
    try {
        const TCountScope filling(filling_);
        FillModelCombo();
    } catch (...) {
        TBarState state = SaveState();
        for (std::size_t i = 1; i < state.size(); ++i)
            state[i] = TListState();
        lastGood_ = state;
        RestoreState(lastGood_);
        throw;
    }
    lastGood_ = SaveState();
}

// --- the lists on screen -------------------------------------------------------------------

void TVehicleBar::SetOptionalVisible(TVehicleBarList level, bool visible) {
    QComboBox* list = List(level);
    if (!list)
        return;
    // The ribbon's list sits in a cell with its caption.
    if (QWidget* cell = list->parentWidget(); cell && cell->objectName() == list->objectName() + "Cell")
        cell->setVisible(visible);
    // The toolbar's copy and the caption before it.
    if (QToolBar* bar = docked_) {
        const QList<QAction*> actions = bar->actions();
        for (qsizetype i = 0; i < actions.size(); ++i) {
            QWidget* widget = bar->widgetForAction(actions[i]);
            if (widget && widget->objectName() == list->objectName() + "Docked") {
                actions[i]->setVisible(visible);
                if (i > 0)
                    actions[i - 1]->setVisible(visible);
            }
        }
    }
}

void TVehicleBar::UpdateOptionalCombos() {
    SetOptionalVisible(TVehicleBarList::TrimLevel, List(TVehicleBarList::TrimLevel)->count() >= 2);
    SetOptionalVisible(TVehicleBarList::Chassis, List(TVehicleBarList::Chassis)->count() >= 2);
}

void TVehicleBar::RepaintVehicleBars() {
    std::vector<QWidget*> bars;
    if (TRibbonGroup* group = form_.RibbonGroup("Select Vehicle"))
        bars.push_back(group);
    if (QToolBar* bar = docked_)
        bars.push_back(bar);
    for (QWidget* bar : bars)
        if (bar->isVisible())
            bar->update();
}

// --- command line and Go ---------------------------------------------------------------------

void TVehicleBar::HandleShowVehicleSwitch() {
    const std::vector<std::string> parameters = CommandLineParameters();
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (SameTextAscii(parameters[i], "/ShowVehicle"))
            ShowVehicleParameter(static_cast<int>(i));
}

void TVehicleBar::ShowVehicleParameter(int index) {
    if (!ApplicationData || index < 0)
        return;
    const std::vector<std::string> parameters = CommandLineParameters();
    const std::size_t next = static_cast<std::size_t>(index) + 1;
    if (next >= parameters.size())
        return;
    const std::int32_t value = ParameterNumber(parameters[next]);
    if (value < 0)
        return;
    if (next + 1 >= parameters.size()) {
        ApplicationData->SelectVehicle(value);
        return;
    }
    const std::int32_t companyId = ParameterNumber(parameters[next + 1]);
    if (companyId < 0)
        ApplicationData->SelectVehicle(value);
    else
        ApplicationData->SelectVehicleByCorrelatedId(companyId, value);
}

void TVehicleBar::DisplayInfoActionExecute() {
    if (ApplicationData)
        ApplicationData->SelectVehicle(ApplicationData->GetSelectedVehicle()->VehicleID);
}

} // namespace torvane
