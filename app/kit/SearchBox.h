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
//
// Pages that keep a last search (SetRule(TSearchRule::LastSearch)) work by
// it instead: the last search is the trimmed text of the last search that
// found something (one that finds nothing forgets it). The action is enabled
// while the tag is 1 or a last search exists, and reads "Cancel" while the
// trimmed text equals the last search (without regard to case); executing
// it cancels when the text equals the last search and searches otherwise.
// Enter runs the action when the box can search; Escape always runs it, so
// Escape over a new text searches again. The prompt may be set per box, and
// the box may be the text part of a drop-down edit.
#include <QObject>
#include <functional>
#include <string>

class QAction;
class QLineEdit;
class QToolButton;
class QWidget;

namespace torvane {

enum class TSearchRule { Browse, LastSearch };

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
    bool HasLastSearch() const { return !searchText_.empty(); }
    int Tag() const { return tag_; }

    void SetRule(TSearchRule rule);
    TSearchRule Rule() const { return rule_; }
    // The grey text the empty box shows (kPrompt until set).
    void SetPrompt(const std::string& prompt);
    // Whether the action may search: the tag is 1 or a last search exists.
    bool CanSearch() const { return tag_ == 1 || HasLastSearch(); }
    // The last-search rule: whether executing the action would cancel (the
    // untrimmed text equals the last search without regard to case).
    bool WouldCancel() const;

    // Takes the box's trimmed text as the search text and answers it.
    std::string BeginSearch();
    // Red text when nothing was found, blue otherwise; tag 0. Under the
    // last-search rule nothing found also forgets the last search.
    void EndSearch(bool found);
    // No search text; the box empty (showing the prompt); tag 0.
    void ResetSearch();
    // Forgets the last search, the text and its colour as they are (a
    // search that failed).
    void ForgetSearch();
    // ResetSearch, the box loses the focus, then OnCancel.
    void CancelSearch();
    // The action's caption, hint, image and enabled state.
    void UpdateAction();
    // The action: a search with tag 1, otherwise a cancel (the last-search
    // rule: a cancel when WouldCancel, otherwise a search).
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
    TSearchRule rule_ = TSearchRule::Browse;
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
