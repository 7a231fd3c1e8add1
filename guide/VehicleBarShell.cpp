// What the vehicle bar adds to the shell: its commands, the Select Vehicle
// ribbon group and the docked "Vehicle Selection" bar that show its lists,
// Quick Search's message, its steps of the window's start-up and shut-down,
// and a new connection filling an empty Make list.
#include "GuideViews.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <vector>

#include "app/core/VehicleSelectionListeners.h"
#include "app/kit/RibbonGroup.h"
#include "app/shell/Modules.h"
#include "app/shell/fMain.h"
#include "app/shell/fMainCommands.h"
#include "app/shell/fSplash.h"
#include "guide/fVehicleBar.h"

namespace torvane {

namespace {

constexpr const char* kSelectVehicleGroup = "Select Vehicle";

// The captions of the group's lists share one width, the widest caption's
// in the font they have now (the window's font arrives after the group is
// built, and the user may change it), so the lists of a column start at one
// place and no caption is cut.
class TCaptionWidths : public QObject {
public:
    TCaptionWidths(std::vector<QLabel*> captions, QObject* parent) : QObject(parent), captions_(std::move(captions)) {
        for (QLabel* caption : captions_)
            caption->installEventFilter(this);
        Apply();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // After the label itself has taken the new font.
        if ((event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) && !pending_) {
            pending_ = true;
            QTimer::singleShot(0, this, [this] { Apply(); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void Apply() {
        pending_ = false;
        int width = 0;
        for (QLabel* caption : captions_)
            width = std::max(width, caption->sizeHint().width());
        for (QLabel* caption : captions_)
            caption->setFixedWidth(width);
    }

    std::vector<QLabel*> captions_;
    bool pending_ = false;
};

// Each list with its caption in a cell of the group, then Go.
void BuildSelectVehicleGroup(TMainForm& form, TRibbonGroup& group) {
    TVehicleBar& bar = TVehicleBar::Of(form);
    std::vector<QLabel*> captions;
    int index = 0;
    for (TVehicleBarList level : {TVehicleBarList::Make, TVehicleBarList::Model, TVehicleBarList::Year,
                                  TVehicleBarList::BodyType, TVehicleBarList::TrimLevel, TVehicleBarList::Chassis}) {
        if (index++ == 3)
            group.AddGroupSeparator();
        QComboBox* list = bar.List(level);
        auto* cell = new QWidget;
        auto* row = new QHBoxLayout(cell);
        row->setContentsMargins(0, 1, 2, 1);
        row->setSpacing(3);
        auto* caption = new QLabel(list->property("Caption").toString(), cell);
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        captions.push_back(caption);
        row->addWidget(caption);
        list->setParent(cell);
        row->addWidget(list);
        cell->setObjectName(list->objectName() + "Cell");
        group.AddControl(cell);
    }
    new TCaptionWidths(std::move(captions), &group);
    group.AddGroupSeparator();
    group.AddLarge(form.FindAction("DisplayInfoAction"));
}

// Quick Search: the ribbon's tab of the group, or the docked bar, comes to
// the front with the focus in the Make list.
void ShowVehicleBar(TMainForm& form) {
    TVehicleBar& bar = TVehicleBar::Of(form);
    QComboBox* make = nullptr;
    if (form.RibbonVisible()) {
        if (TRibbonGroup* group = form.RibbonGroup(kSelectVehicleGroup)) {
            for (QWidget* tab = group->parentWidget(); tab; tab = tab->parentWidget()) {
                const int index = form.RibbonTabs()->indexOf(tab);
                if (index >= 0) {
                    form.RibbonTabs()->setCurrentIndex(index);
                    break;
                }
            }
        }
        make = bar.List(TVehicleBarList::Make);
    } else if (QToolBar* docked = bar.DockedBar()) {
        docked->show();
        make = docked->findChild<QComboBox*>("MakeEditItemDocked");
    }
    if (make && make->isEnabled())
        make->setFocus(Qt::ShortcutFocusReason);
}

void ContributeCommandsAndPlaces() {
    ContributeCommand(WebPageCommand({"QuickSearchAction", "Quick Search", "", -1, "Vehicle Select", false, false, 400,
                                      "", [](TMainForm& form) { form.PostMessage(WM_SHOWVEHICLEBAR); },
                                      [](TMainForm&, QAction& action) { action.setEnabled(true); }}));
    // Go's effect is attached by the bar.
    ContributeCommand(WebPageCommand({"DisplayInfoAction", "Go", "", 42, "Vehicle Select", false, false, 410}));
    ContributeRibbonGroup({"InstallationTab", kSelectVehicleGroup, 10, BuildSelectVehicleGroup});
    ContributeToolBar({"VehicleSelectBar", "Vehicle Selection", 5,
                       [](TMainForm& form, QToolBar& bar) { TVehicleBar::Of(form).FillDockedBar(bar); }});
}

void ContributeSteps() {
    ContributeShellHook({"VehicleBarMessages", TShellStep::WindowBuilt, 0, [](TMainForm& form) {
                             TMainForm* window = &form;
                             window->SetMessageHandler(WM_SHOWVEHICLEBAR, [window](std::intptr_t, std::intptr_t) {
                                 ShowVehicleBar(*window);
                             });
                         }});
    ContributeShellHook({"VehicleLookup", TShellStep::BeforeHomePage, 10, [](TMainForm& form) {
                             if (SplashForm)
                                 SplashForm->SetStatus("Preparing vehicle lookup...");
                             TVehicleBar& bar = TVehicleBar::Of(form);
                             bar.Listen();
                             bar.FillMakeCombo();
                         }});
    // Before the requests of other programs are served (order 10).
    ContributeShellHook({"ShowVehicleSwitch", TShellStep::StartedUp, 0,
                         [](TMainForm& form) { TVehicleBar::Of(form).HandleShowVehicleSwitch(); }});
    ContributeShellHook({"VehicleBarShutDown", TShellStep::ShuttingDown, 0, [](TMainForm& form) {
                             if (auto* bar = form.findChild<TVehicleBar*>(QString(), Qt::FindDirectChildrenOnly))
                                 bar->StopListening();
                         }});
}

} // namespace

void ContributeVehicleBar() {
    ContributeCommandsAndPlaces();
    ContributeSteps();
    TVehicleSelectionListener listener;
    listener.Name = "VehicleBar";
    listener.Reconnected = [] {
        TVehicleBar* bar = TVehicleBar::OfMainWindow();
        if (!bar)
            return;
        if (QComboBox* makes = bar->List(TVehicleBarList::Make); makes && makes->count() == 0)
            bar->FillMakeCombo();
    };
    ContributeVehicleSelectionListener(std::move(listener));
}

} // namespace torvane
