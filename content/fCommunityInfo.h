#pragma once
// TCommunityInfoFrame: the forum topics of the current vehicle, on the
// vehicle information page's Community sheet, with a New Topic button that
// posts into the forum for new or older vehicles by the vehicle's year.
//
// It lets go of the vehicle's topics whenever loading a vehicle refills
// their list, and shows the refilled list again.
#include <memory>

#include "app/core/dmApplication.h"
#include "content/fForumTopics.h"

class QPushButton;

namespace torvane {

class TCommunityInfoFrame : public TForumTopicsFrame, public IVehicleTopicsView {
    Q_OBJECT
public:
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
