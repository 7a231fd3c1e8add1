#pragma once
// TCommunityInfoFrame: the forum topics of the current vehicle, on the
// vehicle information page's Community sheet, with a New Topic button that
// posts into the forum for new or older vehicles by the vehicle's year.
//
// It lets go of the vehicle's topics whenever loading a vehicle refills
// their list, and shows the refilled list again. The information page hands
// it the Vehicles navigator's "Community" node (the vehicle's topics) or a
// topic node (IVehicleSheet).
#include <memory>

#include "app/core/dmApplication.h"
#include "app/shell/VehicleSheets.h"
#include "community/core/dmCommunity.h"
#include "community/fForumTopics.h"

class QPushButton;

namespace torvane {

class TCommunityInfoFrame : public TForumTopicsFrame, public IVehicleTopicsView, public IVehicleSheet {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 21;
    static constexpr int kNewVehiclesForumId = 11;
    static constexpr int kOlderCarsForumId = 12;

    Q_INVOKABLE explicit TCommunityInfoFrame(QWidget* owner = nullptr);
    ~TCommunityInfoFrame() override;

    void NewTopicButtonClick();
    ThvForum* VehicleForum() const { return FVehicleForum.get(); }
    QPushButton* NewTopicButton() const { return FNewTopicButton; }

    // The forum of a vehicle's new topics: "New Vehicles" when its year is
    // greater than the current year minus 4, else "Older Cars".
    static int VehicleForumId(int VehicleYear, int CurrentYear);

    void ApplySettings() override;
    void LoadLayout() override;
    void SaveLayout() override;

    // The section node shows the vehicle's topics, a topic node that topic
    // (its posts read first when none are).
    bool ShowVehicleNode(TNodeKind kind, void* object) override;

    void ReleaseVehicleTopics() override;
    void VehicleTopicsRefilled() override;

protected:
    void PageControlChange() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<ThvForum> FVehicleForum;
    QWidget* FSearchPanel;
    QPushButton* FNewTopicButton;
    // The vehicle list was shown when its topics were let go.
    bool FReshowVehicleTopics = false;
};

} // namespace torvane
