#pragma once
// TInfoPage: the "Vehicle Information" page. It shows, for the vehicle the
// application data module has loaded, what the selected node of the Vehicles
// navigator stands for: attribute categories, a document or product
// category, the vehicle's custom-install projects, its forum topics or one
// topic, a common-install category or a tabular category, each on a sheet of
// a page control without tabs. Above the sheets stand the vehicle's title,
// the path of the selected node, the switch that hides blank values, the
// warnings bar (TWarningsForm) and the invitation to the live chat.
//
// The document, product and community sheets are the catalogue's and the
// forum's frames: the page creates them by their ids (app/shell/VehicleSheets.h)
// and hands them the navigator's node; a sheet no feature provides stays
// empty.
//
// Everything shown is already in memory; only a forum topic whose posts have
// not been read yet is loaded from the forum service. The sheet is rebuilt
// only when the navigator's selection or the vehicle changed.
//
// The header's labels wrap to the page's width; their layout is deferred to
// the page's own message 0x40A, so a burst of changes lays it out after the
// current event.
#include <QEvent>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/shell/NavigatorNodes.h"
#include "app/shell/fBase.h"

class QFrame;
class QLabel;
class QTabWidget;
class QToolButton;
class QTreeWidgetItem;

namespace torvane {

class TAttributeInfoFrame;
class TInstallsInfoFrame;
class TTabularInfoFrame;
class TVehicleCategoriesFrame;

class TInfoPage : public TBasePage {
    Q_OBJECT
public:
    // The sheets by page index.
    enum TSheet { AttributesSheet, DocumentsSheet, ProductsSheet, InstallsSheet, CommunitySheet, TabularSheet };

    static constexpr int kPageHelpContext = 20;
    // The setting that keeps the live-chat bar closed.
    static constexpr const char* kCorvialLinkVisibleSetting = "CorvialLinkVisible";
    static constexpr const char* kBlanksHiddenText =
        "Blank values in this vehicle were removed. To restore, click here.";
    static constexpr const char* kBlanksShownText = "This vehicle has blank values. To remove, click here.";

    Q_INVOKABLE explicit TInfoPage(QWidget* owner = nullptr);
    ~TInfoPage() override;

    // Shows what is selected in the vehicle navigator's trees; the title and
    // warnings follow the loaded vehicle.
    void ShowSelection();

    void PageActivated() override;
    void ApplySettings() override;
    void LoadLayout() override;
    void SaveLayout() override;
    void ApplyLookAndFeel() override;
    void Print() override;
    bool CanPrint() override;
    void RefreshPage() override;
    bool CanRefreshPage() override { return true; }
    void TranslateSelection() override;
    bool CanTranslate() override;
    void Search() override;
    bool CanSearch() override;

    // The handlers of the page's controls.
    void PageControlChange();
    void WarningsLabelClick();
    void SuppressLabelClick();
    void CorvialPanelClick();
    void cxCloseButton1Click();
    void TextPanelResize();
    // Lays out the header's labels (message 0x40A).
    void LayoutHeader();

    int ActivePageIndex() const;
    void SetActivePageIndex(int index);
    // The help context of the active sheet; the page's own where the sheet
    // has none.
    int HelpContext() const override;
    static int SheetHelpContext(int index);

    // The frame that prints on the active sheet.
    TBasePage* PrintFrame() const;
    // The frame that searches on the active sheet; null where none does.
    TBasePage* SearchFrame() const;

    const std::vector<std::string>& Warnings() const { return FWarnings; }
    // The lines the warnings dialog is given.
    std::string WarningsText() const;

    TAttributeInfoFrame* AttributeInfoFrame() const { return AttributeInfoFrame_; }
    TBasePage* DocumentsInfoFrame() const { return DocumentsInfoFrame_; }
    TBasePage* ProductsInfoFrame() const { return ProductsInfoFrame_; }
    TInstallsInfoFrame* InstallsInfoFrame() const { return InstallsInfoFrame_; }
    TBasePage* CommunityInfoFrame() const { return CommunityInfoFrame_; }
    TTabularInfoFrame* TabularInfoFrame() const { return TabularInfoFrame_; }
    QTabWidget* PageControl() const { return PageControl_; }
    QFrame* HeaderPanel() const { return HeaderPanel_; }
    QFrame* TextPanel() const { return TextPanel_; }
    QLabel* VehicleLabel() const { return VehicleLabel_; }
    QLabel* SectionLabel() const { return SectionLabel_; }
    QLabel* SuppressLabel() const { return SuppressLabel_; }
    QFrame* WarningsPanel() const { return WarningsPanel_; }
    QLabel* WarningsLabel() const { return WarningsLabel_; }
    QFrame* CorvialPanel() const { return CorvialPanel_; }
    QToolButton* CloseButton() const { return cxCloseButton1; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildHeader();
    void BuildWarningsPanel();
    void BuildCorvialPanel();
    void BuildSheets();
    void PostLayoutHeader();
    void CollectWarnings();
    void ShowSectionPath(QTreeWidgetItem* node);
    // Shows the node's content on its sheet; false when it stands for
    // nothing the page shows.
    bool ShowNode(TVehicleCategoriesFrame& navigator, QTreeWidgetItem* node);
    // Hands the node's object to a sheet another feature provides and shows
    // that sheet; false when it shows no such node.
    bool ShowOnProvidedSheet(TSheet sheet, TNodeKind kind, void* object);
    bool SelectionUnchanged(const QList<QTreeWidgetItem*>& selected) const;
    void UpdateWarningsPanel();
    TBasePage* SheetFrame(int index) const;
    // The frames that keep settings and layouts (all but the tabular one),
    // and those that take the look and feel (all but the community one).
    std::array<TBasePage*, 5> SettingsFrames() const;
    std::array<TBasePage*, 5> LookAndFeelFrames() const;
    static TVehicleCategoriesFrame* VehicleNavigator();

    std::vector<std::string> FWarnings;
    // The navigator nodes whose content is on show; only compared, never
    // followed (the navigator may have freed them).
    std::vector<QTreeWidgetItem*> FSelectedNodes;
    std::int32_t FShownVehicleId = 0;

    QFrame* HeaderPanel_ = nullptr;
    QLabel* InfoImage_ = nullptr;
    QFrame* TextPanel_ = nullptr;
    QLabel* VehicleLabel_ = nullptr;
    QLabel* SectionLabel_ = nullptr;
    QLabel* SuppressLabel_ = nullptr;
    QFrame* WarningsPanel_ = nullptr;
    QLabel* WarningsImage_ = nullptr;
    QLabel* WarningsLabel_ = nullptr;
    QFrame* CorvialPanel_ = nullptr;
    QLabel* CorvialImage_ = nullptr;
    QLabel* CorvialCaption_ = nullptr;
    QToolButton* cxCloseButton1 = nullptr;
    QTabWidget* PageControl_ = nullptr;
    TAttributeInfoFrame* AttributeInfoFrame_ = nullptr;
    TBasePage* DocumentsInfoFrame_ = nullptr;
    TBasePage* ProductsInfoFrame_ = nullptr;
    TInstallsInfoFrame* InstallsInfoFrame_ = nullptr;
    TBasePage* CommunityInfoFrame_ = nullptr;
    TTabularInfoFrame* TabularInfoFrame_ = nullptr;
};

} // namespace torvane
