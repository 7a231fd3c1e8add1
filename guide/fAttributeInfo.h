#pragma once
// TAttributeInfoFrame: the "Vehicle" sheet of the vehicle information page:
// the loaded vehicle's attribute values by category and group, with their
// fitting products, edited in place.
//
// The sheet is a two-column tree (caption, value) built from the rows of
// TAttributeRowBuilder; each tree item carries the index of its row. Values
// are saved through the application data module (for everyone with the edit
// right, for the company with the local right). Collapsed category and group
// rows are remembered under "CollapsedGroups" across runs.
#include <QPointer>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/shell/NavigatorFrames.h"
#include "app/shell/fBase.h"
#include "guide/AttributeRows.h"

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace torvane {

class TAttributeValueDelegate;
class TProductDetailsPanel;
class TSearchBox;
class TTextReportLink;

inline constexpr const char* kCollapsedGroupsKey = "Software\\Brenmoor, Inc.\\Torvane\\CollapsedGroups";

class TAttributeInfoFrame : public TBasePage, public IPendingEditsView {
    Q_OBJECT
public:
    // The frame's own queued message: repaint the watermark.
    static constexpr int kWatermarkMessage = 0x40F;

    Q_INVOKABLE explicit TAttributeInfoFrame(QWidget* owner = nullptr);
    ~TAttributeInfoFrame() override;

    // Shows the attribute categories selected in Node's tree.
    void ShowCategories(QTreeWidgetItem* Node);
    // Shows the content data module's current common-install category.
    void ShowCommonInstallCategory();
    // Shows the rows of all categories that hold the term.
    void ShowSearchResults(const std::string& Term);
    // Shows again what the Vehicles navigator selects.
    void ReloadFromNavigator();
    // Closes the in-place editor; a value still being typed is dropped.
    void HideEdit() override;

    bool HideBlanks() const { return FHideBlanks; }
    void SetHideBlanks(bool value) { FHideBlanks = value; }

    void PageActivated() override;
    void ApplyLookAndFeel() override;
    void Print() override;
    bool CanPrint() override;
    void TranslateSelection() override;
    bool CanTranslate() override;
    void Search() override;
    bool CanSearch() override;

    // The parts of the sheet.
    QTreeWidget* VehicleGrid() const { return FVehicleGrid; }
    QLineEdit* SearchEdit() const { return FSearchEdit; }
    QAction* SearchAction() const { return FSearchAction; }
    QFrame* HelpPanel() const { return FHelpPanel; }
    QLabel* HelpTitle() const { return FHelpTitle; }
    QLabel* HelpText() const { return FHelpText; }
    // Null when no feature provides the panel.
    TProductDetailsPanel* ProductDetailsFrame() const { return FProductDetailsFrame; }
    TTextReportLink& VehicleInfoLink() const { return *FVehicleInfoLink; }
    const std::string& SearchTerm() const { return FSearchTerm; }
    const std::set<std::string>& CollapsedKeys() const { return FCollapsedKeys; }
    // The row a tree item shows; null for none.
    const TAttributeRow* RowOf(const QTreeWidgetItem* item) const;
    // The hint of an attribute row with a company value ("Quillmark Value:
    // '<Value>'"); empty for every other row.
    static std::string CompanyValueHint(const TAttributeRow& row, bool image);

    // Form handlers.
    void VehicleGridEdited(QTreeWidgetItem* item);
    void VehicleGridItemChanged();
    void VehicleGridResize();
    // After the caption/value line was dragged: the captions keep that share
    // of the width.
    void VehicleGridMouseUp();
    double HeaderRatio() const { return FHeaderRatio; }
    void SearchPanelResize();
    // Brings the collapsed keys up to date from the rows on show.
    void UpdateCollapsedKeys();
    // Writes the collapsed keys to the registry.
    void SaveCollapsedKeys();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class TRebuild { Categories, CommonInstall, Search };
    // Replaces the rows: AddRows fills them, Filter (when given) drops some.
    void Rebuild(TRebuild kind, const std::function<void(TAttributeRowBuilder&)>& addRows,
                 const std::function<void(std::vector<TAttributeRow>&)>& filter = {});
    TAttributeRowSource RowSource() const;
    void FillGrid();
    void StyleItem(QTreeWidgetItem* item, const TAttributeRow& row);
    void SetValueCell(QTreeWidgetItem* item, const TAttributeRow& row);
    void FocusFirstRow();
    void ShowHelpAndDetails();
    void PostWatermarkUpdate();
    void PaintWatermark();
    void OpenImage(const TAttributeRow& row);
    void LoadCollapsedKeys();
    void SetItemCollapsed(QTreeWidgetItem* item, bool collapsed);
    std::string BuildReportHtml() const;
    // Dragging the line between captions and values; true when the event
    // was taken.
    bool HeaderDragEvent(QEvent* event);

    QFrame* FSearchPanel;
    QLineEdit* FSearchEdit;
    QToolButton* FSearchButton;
    QAction* FSearchAction;
    TSearchBox* FSearchBox;
    QTreeWidget* FVehicleGrid;
    TAttributeValueDelegate* FValueDelegate;
    QFrame* FHelpPanel;
    QLabel* FHelpImage;
    QLabel* FHelpTitle;
    QLabel* FHelpText;
    TProductDetailsPanel* FProductDetailsFrame;
    std::unique_ptr<TTextReportLink> FVehicleInfoLink;

    std::vector<TAttributeRow> FRows;
    std::vector<QTreeWidgetItem*> FItems;
    std::string FSearchTerm;
    std::set<std::string> FCollapsedKeys;
    bool FHideBlanks = true;
    double FHeaderRatio = 0.5;
    bool FFilling = false;
    bool FWatermarkPosted = false;
    bool FDraggingHeader = false;
};

} // namespace torvane
