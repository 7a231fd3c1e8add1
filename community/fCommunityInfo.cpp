/*
 * Binds the general topics frame to one list, the topic search results of CommunityData(), and
 * adds a panel for starting a topic. The constructor registers the frame there as a view and the
 * destructor removes it. In between, ReleaseVehicleTopics has to run before the listed topics are
 * replaced and VehicleTopicsRefilled after it, with FReshowVehicleTopics carrying the state from
 * one to the other. New topics go through a ThvForum the frame owns, which gets its id and name at
 * each click.
 */
#include "fCommunityInfo.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>

#include "app/kit/AppHelp.h"
#include "app/kit/GridView.h"
#include "community/ForumPageLook.h"
#include "community/core/CommunityNodeKinds.h"
#include "community/core/dmCommunity.h"
#include "community/core/hvForumStructure.h"
#include "community/fForumPost.h"
#include "remote/common/hvCommon_Intf.h"
#include "utils/ExceptionChain.h"
#include "utils/kbxStringFuncs.h"

namespace torvane {

namespace {
// LoadLayout and SaveLayout pass the same name, revision and revision key, so what one stores the
// other can find.
constexpr const char* kLayoutName = "VehicleTopics";
constexpr const char* kLayoutDisplayName = "topic";
constexpr const char* kLayoutRevision = "{639E774A-0EF9-4749-8F5F-9BE6E2650FC9}";
constexpr const char* kLayoutRevisionKey = "VehicleTopicsViewRevision";
} // namespace

TCommunityInfoFrame::TCommunityInfoFrame(QWidget* owner)
    : TForumTopicsFrame(owner), FVehicleForum(std::make_unique<ThvForum>()) {
    SetWidgetHelpContext(*this, kHelpContext);
    setObjectName("CommunityInfoFrame");
    // This forum is created here and not taken from the forum structure, so its topic list is
    // handed the session manager explicitly.
    if (ApplicationData)
        FVehicleForum->Topics().SetSessionManager(ApplicationData->GetSessionManager());
    FSearchPanel = new QWidget(TopSlot());
    FSearchPanel->setObjectName("SearchPanel");
    FSearchPanel->setFixedHeight(kSearchPanelHeight);
    auto* panel = new QHBoxLayout(FSearchPanel);
    panel->setContentsMargins(4, 2, 4, 2);
    FNewTopicButton = new QPushButton("New Topic", FSearchPanel);
    FNewTopicButton->setObjectName("NewTopicButton");
    FNewTopicButton->setIcon(QIcon(MainWindowImage(kNewTopicImage, 16)));
    panel->addWidget(FNewTopicButton);
    panel->addStretch(1);
    TopSlot()->layout()->addWidget(FSearchPanel);
    TopSlot()->show();
    connect(FNewTopicButton, &QPushButton::clicked, this, Guarded([this] { NewTopicButtonClick(); }));
    ApplyPostingRight(FNewTopicButton);
    TopicsGrid()->installEventFilter(this);
    // Registered last, when the panel and button exist, so a notice from the community state meets
    // a fully built frame.
    if (ApplicationData)
        CommunityData().AddVehicleTopicsView(this);
}

TCommunityInfoFrame::~TCommunityInfoFrame() {
    // The community state goes with the application data module.
    if (ApplicationData && !ApplicationData->Destroying())
        CommunityData().RemoveVehicleTopicsView(this);
}

// With 2024 as the current year the limit is 2020: a 2021 vehicle goes to the new vehicles' forum,
// a 2020 one to the older cars'. A year beyond the current one counts as new.
int TCommunityInfoFrame::VehicleForumId(int VehicleYear, int CurrentYear) {
    return VehicleYear > CurrentYear - 4 ? kNewVehiclesForumId : kOlderCarsForumId;
}

bool TCommunityInfoFrame::ShowVehicleNode(TNodeKind kind, void* object) {
    if (!ApplicationData)
        return false;
    // kNoNode stands for the section node here; the object is ignored.
    if (kind == kNoNode) {
        ShowTopics(CommunityData().GetTopicSearchResults(), std::string());
        return true;
    }
    if (kind != kTopicNode || !object)
        return false;
    // The cast is unchecked: a caller that passes kTopicNode must pass a ThvTopic. Other kinds,
    // and a null object, were answered with false above.
    auto* topic = static_cast<ThvTopic*>(object);
    // A topic that already holds posts is shown as it is, without asking the service again.
    if (topic->Threads().GetCount() == 0)
        topic->Threads().Load();
    ShowSingleTopic(topic);
    return true;
}

void TCommunityInfoFrame::NewTopicButtonClick() {
    hvVehicle2* vehicle = ApplicationData->GetCurrentVehicle();
    const int currentYear = DecodeDateTime(ApplicationData->Ui().Now()).year;
    const int forumId = VehicleForumId(vehicle->Year, currentYear);
    // Set again on each click because the current vehicle, and with it the forum, may have changed
    // since the last one.
    FVehicleForum->SetForumId(forumId);
    FVehicleForum->SetName(forumId == kNewVehiclesForumId ? "New Vehicles" : "Older Cars");
    // Makes the editor put the vehicle's make, model and year before the subject when the new
    // topic is saved.
    ForumPostFrame()->SetVehicleTopic(true);
    // The editor keeps this plain pointer until it posts, while the frame stays the owner.
    NewTopic(FVehicleForum.get());
}

void TCommunityInfoFrame::PageControlChange() {
    DefaultSheetChange();
    // The posting right is applied again on each sheet change, and the panel shows only beside the
    // topic list.
    ApplyPostingRight(FNewTopicButton);
    FSearchPanel->setVisible(ActiveSheet() == ListSheet);
}

void TCommunityInfoFrame::ApplySettings() {
    TForumTopicsFrame::ApplySettings();
    ApplyAdvancedGrids();
}

void TCommunityInfoFrame::LoadLayout() {
    TForumTopicsFrame::LoadLayout();
    LoadTopicsLayout(kLayoutName, kLayoutDisplayName, kLayoutRevision, kLayoutRevisionKey);
}

void TCommunityInfoFrame::SaveLayout() {
    TForumTopicsFrame::SaveLayout();
    SaveTopicsLayout(kLayoutName, kLayoutRevision, kLayoutRevisionKey);
}

// The frame can hold on to the vehicle's topics in two ways: by showing the whole list, or by
// showing one topic out of it. Both must end before the list is refilled, or the frame would keep
// pointers to replaced topics. Only the whole list is marked to come back; a single topic is not
// reopened.
void TCommunityInfoFrame::ReleaseVehicleTopics() {
    ThvTopicSearchResults* vehicleTopics = CommunityData().GetTopicSearchResults();
    const bool showsList = Topics() == vehicleTopics;
    const bool showsOne = CurrentTopic() && vehicleTopics->IndexOf(CurrentTopic()) >= 0;
    // Leaving here does not touch the flag, so a release that finds nothing shown cannot cancel a
    // reshow still waiting for its refill.
    if (!showsList && !showsOne)
        return;
    FReshowVehicleTopics = showsList;
    Empty();
}

void TCommunityInfoFrame::VehicleTopicsRefilled() {
    if (!FReshowVehicleTopics)
        return;
    // Cleared before showing, so one release leads to at most one reshow.
    FReshowVehicleTopics = false;
    ShowTopics(CommunityData().GetTopicSearchResults(), std::string());
}

bool TCommunityInfoFrame::eventFilter(QObject* watched, QEvent* event) {
    // Visible means the information page shows its Community sheet.
    if (watched == TopicsGrid() && event->type() == QEvent::Resize && isVisible() && ActiveSheet() == ListSheet)
        PaintTopicsWatermark();
    // The resize is only observed, not consumed: the grid still gets it unless the base filter
    // takes it.
    return TForumTopicsFrame::eventFilter(watched, event);
}

} // namespace torvane
