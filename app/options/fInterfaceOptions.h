#pragma once
// TInterfaceOptionsFrame: the interface options page. Four panels act on a
// click: the advanced toolbar and advanced data grid features switch on and
// off (title, text and picture follow the pending value), a reset of the
// prompt opt-outs and a restore of the default toolbars, grids, prompts and
// printing at the next start are asked for (their panels then stay disabled
// until the page closes). Nothing is stored before SaveOptions.
#include "app/options/fOptionsBase.h"

namespace torvane {

class TInterfaceOptionsFrame : public TOptionsBaseFrame {
    Q_OBJECT
public:
    // Which panel UpdatePanel updates.
    enum { kBarPanel = 0, kGridPanel = 1, kRecyclePanel = 2 };

    Q_INVOKABLE explicit TInterfaceOptionsFrame(QWidget* owner = nullptr);

    bool SaveOptions() override;
    bool IsModified() override;

    void LoadOptions();
    void UpdatePanel(int which);
    void ResetPromptOverrides();

    void BarPanelClick();
    void GridPanelClick();
    void RecyclePanelClick();
    void PromptPanelClick();

    TOptionsFlowPanel* BarPanel() const { return BarPanel_; }
    TOptionsFlowPanel* GridPanel() const { return GridPanel_; }
    TOptionsFlowPanel* PromptPanel() const { return PromptPanel_; }
    TOptionsFlowPanel* RecyclePanel() const { return RecyclePanel_; }
    // The pending values of "AdvancedBars" and "AdvancedGrids".
    bool PendingAdvancedBars() const { return FAdvancedBars; }
    bool PendingAdvancedGrids() const { return FAdvancedGrids; }

private:
    TOptionsFlowPanel* BarPanel_;
    TOptionsFlowPanel* GridPanel_;
    TOptionsFlowPanel* PromptPanel_;
    TOptionsFlowPanel* RecyclePanel_;
    bool FAdvancedBars = true;
    bool FAdvancedGrids = true;
};

inline constexpr int kInterfaceOptionsHelpContext = 5;

} // namespace torvane
