#pragma once
// TBrowsePage: the "Vehicle Browse" page: a make picker and a grid of every
// vehicle of the chosen make, grouped by model, loaded from the vehicle
// service in one call the first time a make is chosen in a run (the make's
// Tag then says so). The focused row is announced as the selected vehicle
// (message 10); double-click or Enter displays it. A vehicle chosen
// elsewhere is followed while the page is active. The grid prints as the
// "Vehicle Browse" report.
#include <QStringList>
#include <cstdint>
#include <memory>

#include "app/shell/fBase.h"

class QComboBox;
class QLabel;
class QModelIndex;
class QToolButton;

namespace torvane {

class TGridGroupModel;
class TGridReportLink;
class TGridView;
class TVehicleBrowseModel;
class ThvMake;
class ThvMessageReceiver;
class hvVehicle2;

class TBrowsePage : public TBasePage {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 12;
    static constexpr int kWatermark = 10;
    static constexpr const char* kReportTitle = "Vehicle Browse";
    static constexpr const char* kReportCreator = "Quillmark, Inc.";

    Q_INVOKABLE explicit TBrowsePage(QWidget* owner = nullptr);
    ~TBrowsePage() override;

    void PageActivated() override;
    void ApplySettings() override;
    void LoadLayout() override;
    void SaveLayout() override;
    void ApplyLookAndFeel() override;
    void Print() override;
    bool CanPrint() override;
    void RefreshPage() override;
    bool CanRefreshPage() override { return true; }
    void DoCopy() override;
    bool CanCopy() override;

    void FillMakes();
    void FillGrid(ThvMake* make);
    // Announces the focused row's vehicle (nothing while filling).
    void BrowseViewFocusedRecordChanged();
    // Shows a vehicle: its make, then its row focused.
    void ShowVehicle(const hvVehicle2& vehicle);
    void DisplayVehicle();

    ThvMake* ChosenMake() const;
    QComboBox* MakeComboBox() const { return MakeComboBox_; }
    TGridView* BrowseView() const { return BrowseView_; }
    TVehicleBrowseModel* BrowseModel() const { return FModel; }
    ThvMessageReceiver* Receiver() const { return FReceiver.get(); }
    bool ChassisColumnShown() const;
    TGridReportLink& ReportLink() const { return *FReportLink; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void MessageReceived(std::int32_t code, void* data, ThvMessageReceiver* sender);
    void PaintWatermark();
    // Scrolls the focused row's model heading to the top of the view.
    void ShowUnderItsHeading(const QModelIndex& row);
    // Model groups in the order of their names, whichever column is sorted.
    int CompareModelGroups(const QModelIndex& left, const QModelIndex& right) const;
    // Years newest first, the reverse of the column's own order.
    static void YearColumnGetFilterValues(QStringList& values);

    QWidget* HeaderPanel_ = nullptr;
    QLabel* MakeLabel_ = nullptr;
    QComboBox* MakeComboBox_ = nullptr;
    QToolButton* HelpButton_ = nullptr;
    TGridView* BrowseView_ = nullptr;
    TVehicleBrowseModel* FModel = nullptr;
    TGridGroupModel* FGroups = nullptr;
    std::unique_ptr<ThvMessageReceiver> FReceiver;
    std::unique_ptr<TGridReportLink> FReportLink;
    int FFilling = 0;
};

} // namespace torvane
