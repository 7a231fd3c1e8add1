#pragma once
// TSearchBox: the search box of the browse pages, one text box and one
// Search/Cancel action. While empty the box shows the grey prompt "Enter
// Text to Search". The action reads "Search" ("Search for Term", image 74)
// until the results of the box's text are shown, then "Cancel" ("Cancel
// Search", image 64). Enter searches, Escape cancels and empties the box.
// After a search the text turns red when nothing was found, blue otherwise;
// typing turns it back to the normal text colour.
//
// The tag is 1 while the text has been changed to something not empty since
// the last search, else 0: executing the action then searches (tag 1) or
// cancels (tag 0).
//
// The page does the searching: OnSearch runs its search, which calls
// BeginSearch first and EndSearch when the results are shown; OnCancel shows
// again what the page showed before the search.
#include <QObject>
#include <functional>
#include <string>

class QAction;
class QLineEdit;
class QToolButton;
class QWidget;

namespace torvane {

class TSearchBox : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kPrompt = "Enter Text to Search";
    static constexpr int kSearchImage = 74;
    static constexpr int kCancelImage = 64;

    // Neither the box nor the action is owned; both must outlive the helper
    // (make them its parent's children).
    TSearchBox(QLineEdit* edit, QAction* action, QObject* parent);

    // The page's search (it calls BeginSearch and EndSearch).
    std::function<void()> OnSearch;
    // What the page shows again when a search is cancelled.
    std::function<void()> OnCancel;
    // Whether the page shows the results of the last search.
    std::function<bool()> IsShowingSearchResults;

    QLineEdit* Edit() const { return edit_; }
    QAction* Action() const { return action_; }
    // The trimmed text of the last search; empty when none.
    const std::string& SearchText() const { return searchText_; }
    int Tag() const { return tag_; }

    // Takes the box's trimmed text as the search text and answers it.
    std::string BeginSearch();
    // Red text when nothing was found, blue otherwise; tag 0.
    void EndSearch(bool found);
    // No search text; the box empty (showing the prompt); tag 0.
    void ResetSearch();
    // ResetSearch, the box loses the focus, then OnCancel.
    void CancelSearch();
    // The action's caption, hint, image and enabled state.
    void UpdateAction();
    // The action: a search with tag 1, otherwise a cancel.
    void Execute();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void TextChanged();
    void SetTextColor(const QColor& color);

    QLineEdit* edit_;
    QAction* action_;
    std::string searchText_;
    int tag_ = 0;
};

// The controls of a page's search panel: the box ("SearchEdit", editWidth
// pixels wide) and the button ("SearchButton", its caption beside its image)
// of the Search/Cancel action ("SearchAction", a child of owner); the page
// lays them out and makes their TSearchBox.
struct TSearchControls {
    QLineEdit* Edit;
    QAction* Action;
    QToolButton* Button;
};
TSearchControls MakeSearchControls(QWidget* panel, QObject* owner, int editWidth);

} // namespace torvane
