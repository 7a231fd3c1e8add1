#pragma once
// TSelectPage: the "Vehicle Selection" page: six cascading pickers (Make,
// Model, Year, Body Type, Trim Level, Chassis) over the application's
// vehicle tree, each level loaded the first time it is needed. Choosing an
// entry refills the pickers below it, each set to its first entry, and a
// complete choice is announced as the selected vehicle (message 10); the
// link below displays it. Trim Level and Chassis show only with two or more
// entries. A vehicle chosen elsewhere is followed while the page is active.
#include <QPointer>
#include <array>
#include <cstdint>
#include <memory>

#include "app/shell/fBase.h"
#include "guide/VehicleChoice.h"

class QComboBox;
class QLabel;

namespace torvane {

class TFlowPanel;
class TImageList;
class TScrollBoxEx;
class ThvMessageReceiver;
class hvVehicle2;

class TSelectPage : public TBasePage, public TVehicleChoice {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 11;
    // The rows' pitch and the link's distance below the last picker shown.
    static constexpr int kRowPitch = 32;
    static constexpr int kLinkGap = 36;

    enum TPicker { Make, Model, Year, BodyType, TrimLevel, Chassis, PickerCount };

    Q_INVOKABLE explicit TSelectPage(QWidget* owner = nullptr);
    ~TSelectPage() override;

    void PageActivated() override;
    void ApplyLookAndFeel() override;
    void RefreshPage() override { FillMakes(); }
    bool CanRefreshPage() override { return true; }

    void FillMakes();
    void FillModels();
    void FillYears();
    void FillBodyTypes();
    void FillTrims();
    void FillChassis();
    // Announces the chosen vehicle when all six pickers have a choice.
    void SelectionStep();
    // Chooses the vehicle's entries from the make down, without announcing.
    void ShowVehicle(const hvVehicle2& vehicle);
    void DisplayLabelClick();

    QComboBox* Picker(TPicker picker) const { return Pickers_[picker]; }
    QLabel* PickerLabel(TPicker picker) const { return Labels_[picker]; }
    QLabel* DisplayLabel() const { return DisplayLabel_; }
    ThvMessageReceiver* Receiver() const { return FReceiver.get(); }
    TScrollBoxEx* ScrollBox() const { return ScrollBox_; }

private:
    void* ChosenNode(TVehicleBarList list) const override;
    void AddEntry(TPicker picker, const std::string& text, const void* node);
    // Index -1, then 0, so that the change runs also when 0 was chosen.
    void SelectFirst(TPicker picker);
    void SetRowVisible(TPicker picker, bool visible);
    void PlaceRow(TPicker picker, int top);
    void PlaceLink(TPicker below);
    void PickerChanged(TPicker picker);
    void ChooseText(TPicker picker, const QString& text);
    void MessageReceived(std::int32_t code, void* data, ThvMessageReceiver* sender);

    TFlowPanel* HelpPanel_ = nullptr;
    TScrollBoxEx* ScrollBox_ = nullptr;
    // The scroll box's background picture (its image 0).
    TImageList* BackgroundImages_ = nullptr;
    QWidget* ControlsPanel_ = nullptr;
    std::array<QComboBox*, PickerCount> Pickers_{};
    std::array<QLabel*, PickerCount> Labels_{};
    QLabel* DisplayLabel_ = nullptr;
    QLabel* DisplayImage_ = nullptr;
    std::unique_ptr<ThvMessageReceiver> FReceiver;
    int FFilling = 0;
};

} // namespace torvane
