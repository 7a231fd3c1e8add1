#pragma once
// TForumsPage: the "Community Forums" page: the forums of one category in a
// grid, the topics of one forum in a topic frame (TForumTopicsFrame), and a
// topic search over the whole forum (TSearchBox).
//
// The page shows at most one category or one forum (ShownCategory,
// ShownForum) and owns the results of the last search; before it frees them
// the topic frame is emptied when it shows them.
#include <memory>
#include <string>

#include "app/shell/fBase.h"

class QAction;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace torvane {

class TForumCellDelegate;
class TForumTopicsFrame;
class TForumsModel;
class TGridView;
class TSearchBox;
class ThvForum;
class ThvForumCategory;
class ThvTopicSearchResults;

class TForumsPage : public TBasePage {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 16;
    enum TSheet { ForumsSheet = 0, TopicsSheet = 1 };
    static constexpr int kForumsWatermark = 11;

    Q_INVOKABLE explicit TForumsPage(QWidget* owner = nullptr);
    ~TForumsPage() override;

    void ShowForumCategory(ThvForumCategory* Category);
    void ShowForum(ThvForum* Forum);

    void PageActivated() override;
    void ApplySettings() override;
    void LoadLayout() override;
    void SaveLayout() override;
    void ApplyLookAndFeel() override;
    void Search() override;
    bool CanSearch() override { return true; }

    void DoSearch();
    void CancelSearch();
    bool IsShowingSearchResults() const;

    ThvForumCategory* ShownCategory() const { return FShownCategory; }
    ThvForum* ShownForum() const { return FShownForum; }
    ThvTopicSearchResults* SearchResults() const { return FSearchResults.get(); }
    const std::string& SearchText() const;
    int ActiveSheet() const;

    TForumTopicsFrame* ForumTopicsFrame() const { return FForumTopicsFrame; }
    TGridView* ForumsGrid() const { return FForumsGrid; }
    TForumsModel* ForumsView() const { return FForumsView; }
    QLineEdit* SearchEdit() const { return FSearchEdit; }
    QAction* SearchAction() const { return FSearchAction; }
    TSearchBox* SearchBox() const { return FSearchBox; }
    QPushButton* NewTopicButton() const { return FNewTopicButton; }
    QWidget* SearchPanel() const { return FSearchPanel; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetActiveSheet(int Sheet);
    // Frees the search results, emptying the topic frame first when it
    // shows them; answers whether it did.
    bool FreeSearchResults();
    void PageControlChange();
    void UpdateSearchPanel();
    void PaintForumsWatermark();
    void ForumsViewDblClick();

    QWidget* FSearchPanel;
    QPushButton* FNewTopicButton;
    QLineEdit* FSearchEdit;
    QToolButton* FSearchButton;
    QAction* FSearchAction;
    TSearchBox* FSearchBox;
    QStackedWidget* FPageControl;
    TGridView* FForumsGrid;
    TForumsModel* FForumsView;
    TForumCellDelegate* FForumsDelegate;
    TForumTopicsFrame* FForumTopicsFrame;

    ThvForumCategory* FShownCategory = nullptr;
    ThvForum* FShownForum = nullptr;
    std::unique_ptr<ThvTopicSearchResults> FSearchResults;
};

} // namespace torvane
