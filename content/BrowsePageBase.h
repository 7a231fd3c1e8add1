#pragma once
// TBrowsePageBase: what the product and document browse frames share: the
// search panel (search box right-aligned with its Search/Cancel button, one
// TSearchBox), the grid with its watermark picture, its report link and the
// page operations that only depend on them (print for accounts with the edit
// right, copy of the selected rows, search, advanced grids, layouts).
//
// A descendant builds its model and rows, and implements the search and the
// category view; RefreshPage shows the category again, which also cancels a
// search. The main window's page classes name their navigator group and
// grid layout (SetPageNames).
#include <memory>
#include <optional>
#include <string>

#include "app/kit/UpdatesOffScope.h"
#include "app/shell/fBase.h"
#include "utils/kbxMiscFuncs.h"

class QAction;
class QLineEdit;
class QToolButton;
class QVBoxLayout;

namespace torvane {

class TBrowseCellDelegate;
class TGridReportLink;
class TGridView;
class TSearchBox;

class TBrowsePageBase : public TBasePage {
    Q_OBJECT
public:
    static constexpr int kSearchEditWidth = 193;
    static constexpr const char* kReportCreator = "Quillmark, Inc.";

    ~TBrowsePageBase() override;

    // With page names: also activates the page's navigator group and keeps
    // the grid's layout.
    void PageActivated() override;
    void LoadLayout() override;
    void SaveLayout() override;
    void ApplySettings() override;
    void ApplyLookAndFeel() override;
    void Print() override;
    bool CanPrint() override;
    bool CanRefreshPage() override { return true; }
    void DoCopy() override;
    bool CanCopy() override;
    void Search() override;
    bool CanSearch() override { return true; }

    // The watermark picture in the grid's corner.
    void UpdateGridBackground();
    // The report's title; the printed document's caption and description
    // are the title, its creator kReportCreator.
    void SetReportTitle(TGridReportLink& link);

    // Whether the grid shows the results of the last search (never while
    // the frame is being built).
    virtual bool IsSearchMode() const { return false; }
    virtual void DoSearch() = 0;
    // The search ends and the category view comes back.
    void CancelSearch();
    // No search text; the box shows the prompt; tag 0.
    void ResetSearchBox();

    QWidget* SearchPanel() const { return FSearchPanel; }
    QLineEdit* SearchEdit() const { return FSearchEdit; }
    QToolButton* SearchButton() const { return FSearchButton; }
    QAction* SearchAction() const { return FSearchAction; }
    TSearchBox* SearchBox() const { return FSearchBox; }
    TGridView* Grid() const { return FGrid; }
    // Draws the Name column (the first) and the preview line.
    TBrowseCellDelegate* CellDelegate() const { return FDelegate; }
    TGridReportLink& ReportLink() const { return *FReportLink; }
    // The trimmed text of the search shown; empty when none.
    const std::string& CurrentSearchText() const;

protected:
    // gridName: the grid's object name; linkName: the report link's;
    // watermark: the picture of the grid's corner.
    TBrowsePageBase(QWidget* owner, const QString& gridName, const std::string& linkName, std::string reportTitle,
                    int watermark);

    // The frame's column: search panel on top, grid below; descendants add
    // below it.
    QVBoxLayout* FrameLayout() const { return FLayout; }

    // What a page class of the main window names: the navigator group shown
    // with the page (none for a frame inside another page) and where the
    // grid's layout is kept.
    struct TPageNames {
        std::string Group;
        std::string Layout;
        std::string DisplayName; // of the layout, in the message of a reset
        std::string Revision;
        std::string RevisionKey;
    };
    void SetPageNames(TPageNames names);

    // The search box's search starts (its trimmed text) and ends; the box
    // shows whether the grid has rows.
    std::string BeginBoxSearch();
    void EndBoxSearch();
    // Whether this page is the main window's active page.

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SearchPanelResize();

    QVBoxLayout* FLayout;
    QWidget* FSearchPanel;
    QLineEdit* FSearchEdit;
    QToolButton* FSearchButton;
    QAction* FSearchAction;
    TSearchBox* FSearchBox;
    TGridView* FGrid;
    TBrowseCellDelegate* FDelegate;
    std::optional<TPageNames> FPageNames;
    std::unique_ptr<TGridReportLink> FReportLink;
    std::string FReportTitle;
    int FWatermark;
};

} // namespace torvane
