#pragma once
// TManufacturersPage: the "Manufacturers" page: every product manufacturer
// with a postal address in a grid, a search over the names (TSearchBox) and
// the focused manufacturer's contact card in a details panel under the grid.
// The list is the application's manufacturer list, fetched once per run.
#include <memory>
#include <string>

#include "app/shell/fBase.h"
#include "app/shell/fMainCommands.h"

class QAction;
class QLabel;
class QLineEdit;
class QToolButton;

namespace torvane {

class TGridReportLink;
class TGridView;
class TImageCellDelegate;
class TManufacturerCardPanel;
class TManufacturersModel;
class TSearchBox;
class ThvManufacturer;
class ThvManufacturerList;

class TManufacturersPage : public TBasePage {
    Q_OBJECT
public:
    enum TColumn {
        ManufacturerIdColumn,
        ManufacturerColumn,
        Address1Column,
        Address2Column,
        CityColumn,
        RegionColumn,
        PostalCodeColumn,
        CountryColumn,
        PhoneColumn,
        FaxColumn,
        WebsiteColumn,
        EmailColumn,
        ColumnCount
    };
    static constexpr int kManufacturersWatermark = 18;
    static constexpr int kManufacturerImage = 77;
    static constexpr int kDetailsHeight = 162;

    Q_INVOKABLE explicit TManufacturersPage(QWidget* owner = nullptr);
    ~TManufacturersPage() override;

    // Fetches the list once per run (LoadAll, then the loaded flag), then
    // lists every manufacturer with an address that the search text finds.
    void ShowManufacturers(ThvManufacturerList* List);
    void FillRow(const ThvManufacturer& Manufacturer, int RecordIndex);
    void ShowDetails();
    void HideDetails();
    void FillDetails();
    // False (and the details hidden) when the focused row's manufacturer is
    // no longer in the list.
    bool ArrangeDetails();
    void DoSearch();
    void CancelSearch();
    void ResetSearchBox();
    void UpdateGridBackground();
    void SetReportTitle(TGridReportLink& Link);

    void CloseButtonClick() { HideDetails(); }
    void WebsiteLabelClick();
    void EmailLabelClick();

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
    void Search() override;
    bool CanSearch() override { return true; }

    // The manufacturer list shown (the application's unless set).
    void SetManufacturers(ThvManufacturerList* list) { FManufacturers = list; }
    const std::string& SearchText() const;
    TGridView* ManufacturersGrid() const { return FManufacturersGrid; }
    TManufacturersModel* ManufacturersView() const { return FManufacturersView; }
    QLineEdit* SearchEdit() const { return FSearchEdit; }
    QAction* SearchAction() const { return FSearchAction; }
    TSearchBox* SearchBox() const { return FSearchBox; }
    QWidget* HeaderPanel() const { return FHeaderPanel; }
    QWidget* DetailsPanel() const { return FDetailsPanel; }
    TManufacturerCardPanel* Card() const { return FCard; }
    TGridReportLink* ManufacturerBrowseLink() const { return FBrowseLink.get(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FocusedRecordChanged();
    ThvManufacturerList* Manufacturers() const;

    QWidget* FSearchPanel;
    QLineEdit* FSearchEdit;
    QToolButton* FSearchButton;
    QAction* FSearchAction;
    TSearchBox* FSearchBox;
    TGridView* FManufacturersGrid;
    TManufacturersModel* FManufacturersView;
    TImageCellDelegate* FManufacturerDelegate;
    QWidget* FHeaderPanel;
    QToolButton* FCloseButton;
    QWidget* FDetailsPanel;
    TManufacturerCardPanel* FCard;
    std::unique_ptr<TGridReportLink> FBrowseLink;
    ThvManufacturerList* FManufacturers = nullptr;
};

} // namespace torvane
