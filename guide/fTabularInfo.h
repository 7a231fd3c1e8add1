#pragma once
// TTabularInfoFrame: the "Tabular" sheet of the vehicle information page:
// one small grid per group of the current horizontal category, stacked in a
// scroll box in table order, the description of the attribute in the focused
// cell below them, and all groups printed as one report.
//
// A vehicle's groups are filled as they scroll into sight (the first shown
// one at once, for the focused cell); the others stand as high as they will
// be. The printed copy fills every group.
#include <memory>
#include <vector>

#include "app/shell/fBase.h"
#include "app/shell/fMainCommands.h"
#include "guide/TabularGroupContent.h"

namespace torvane {

class TFlowPanel;
class TScrollBoxEx;
class TTabularGroupFrame;
class TTabularReportLink;

class TTabularInfoFrame : public TBasePage, public ITabularInfoFrame {
    Q_OBJECT
public:
    // The width the groups are fitted at for printing (letter paper less its
    // margins).
    static constexpr int kPrintWidth = 712;
    static constexpr int kHelpPanelHeight = 48;
    static constexpr int kHelpImage = 59;
    static constexpr const char* kReportCreator = "Quillmark, Inc.";

    Q_INVOKABLE explicit TTabularInfoFrame(QWidget* owner = nullptr);
    ~TTabularInfoFrame() override;

    // Fills the group frames with the content data module's current
    // horizontal category; the frames of the last call are filled again.
    void LoadGroups();
    // The same for groups already read.
    void LoadGroups(const std::vector<TTabularGroupDef>& groups);
    void RefitGroups() override;
    // Every group in print mode, no scroll bars, a white background.
    void SetPrintMode();

    void ApplyLookAndFeel() override;
    void Print() override;
    bool CanPrint() override;

    const std::vector<TTabularGroupFrame*>& GroupFrames() const { return FGroupFrames; }
    TScrollBoxEx* ScrollBox() const { return FScrollBox; }
    TFlowPanel* HelpPanel() const { return FHelpPanel; }
    TTabularReportLink& TabularReportLink() const { return *FReportLink; }

    // The help panel follows the focused cell of the group.
    void UpdateHelpPanel(TTabularGroupFrame* group);
    // The group whose grid got the focus keeps the only focused cell.
    void GridEnter(TTabularGroupFrame* group);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FreeGroupFrames();
    // Fits every group, then fills those in sight (every one in print mode).
    void FitGroups();
    void FillGroupsInSight();
    // A new frame below the others, its signals connected.
    TTabularGroupFrame* AddGroupFrame();

    TScrollBoxEx* FScrollBox = nullptr;
    QWidget* FGroupHolder = nullptr;
    TFlowPanel* FHelpPanel = nullptr;
    std::unique_ptr<TTabularReportLink> FReportLink;
    std::vector<TTabularGroupFrame*> FGroupFrames;
    std::vector<TTabularGroupDef> FGroups;
    bool FPrintMode = false;
    bool FFillingGroups = false;
};

} // namespace torvane
