/*
 * Turns edits, keys and the action's trigger into calls of the page's callbacks. An edit sets tag_
 * and the colour, then refreshes the action; a trigger goes to Execute, which searches or cancels
 * by rule_. searchText_ ties a search to its results: BeginSearch stores it, and comparing it with
 * the box's text decides whether the action offers a cancel. Changes to tag_, rule_ or searchText_
 * need UpdateAction afterwards, except in BeginSearch, whose search ends in EndSearch.
 */
#include "SearchBox.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

#include "app/kit/AppHelp.h"
#include "platform/SysUtils.h"

namespace torvane {

namespace {
std::string TrimmedText(const QLineEdit* edit) { return Trim(edit->text().toStdString()); }
} // namespace

TSearchBox::TSearchBox(QLineEdit* edit, QAction* action, QObject* parent)
    : QObject(parent), edit_(edit), action_(action) {
    edit_->setPlaceholderText(kPrompt);
    edit_->installEventFilter(this);
    connect(edit_, &QLineEdit::textChanged, this, [this] { TextChanged(); });
    connect(action_, &QAction::triggered, this, [this] { Execute(); });
    // No callback is set yet and the tag is 0, so the action starts disabled as "Search".
    UpdateAction();
}

std::string TSearchBox::BeginSearch() {
    searchText_ = TrimmedText(edit_);
    return searchText_;
}

void TSearchBox::SetRule(TSearchRule rule) {
    rule_ = rule;
    UpdateAction();
}

void TSearchBox::SetPrompt(const std::string& prompt) { edit_->setPlaceholderText(QString::fromStdString(prompt)); }

bool TSearchBox::WouldCancel() const {
    return HasLastSearch() && SameTextAscii(edit_->text().toStdString(), searchText_);
}

void TSearchBox::EndSearch(bool found) {
    // Cleared before UpdateAction, so after a fruitless search the tag is 0, no last search exists
    // and the action stays disabled until the text changes.
    if (!found && rule_ == TSearchRule::LastSearch)
        searchText_.clear();
    SetTextColor(found ? QColor(Qt::blue) : QColor(Qt::red));
    tag_ = 0;
    UpdateAction();
}

void TSearchBox::ResetSearch() {
    searchText_.clear();
    {
        // Keeps clear() from running TextChanged or any other slot on the box's signals; colour,
        // tag and action are therefore set by hand below.
        const QSignalBlocker blocker(edit_);
        edit_->clear();
    }
    SetTextColor(edit_->palette().color(QPalette::WindowText));
    tag_ = 0;
    UpdateAction();
}

// The tag stays too, so a text not yet searched successfully (tag 1) can be run again.
void TSearchBox::ForgetSearch() {
    searchText_.clear();
    UpdateAction();
}

void TSearchBox::CancelSearch() {
    ResetSearch();
    // Disabling the box takes the focus away from it.
    edit_->setEnabled(false);
    edit_->setEnabled(true);
    if (OnCancel)
        OnCancel();
    // Repeated after OnCancel, because the page may only now have stopped showing results, which
    // IsShowingSearchResults reports.
    UpdateAction();
}

void TSearchBox::UpdateAction() {
    if (rule_ == TSearchRule::LastSearch) {
        action_->setEnabled(CanSearch());
        // Without the HasLastSearch test, an empty box would match an empty last search and read
        // "Cancel".
        const bool cancel = HasLastSearch() && SameTextAscii(TrimmedText(edit_), searchText_);
        action_->setText(cancel ? "Cancel" : "Search");
        action_->setToolTip(cancel ? "Cancel Search" : "Search for Term");
        action_->setIcon(QIcon(MainWindowImage(cancel ? kCancelImage : kSearchImage, 16)));
        return;
    }
    const bool showing = IsShowingSearchResults && IsShowingSearchResults();
    // Shown results keep the action enabled at tag 0, so that they can be cancelled.
    action_->setEnabled(tag_ == 1 || showing);
    if (showing && SameTextAscii(TrimmedText(edit_), searchText_)) {
        action_->setText("Cancel");
        action_->setToolTip("Cancel Search");
        action_->setIcon(QIcon(MainWindowImage(kCancelImage, 16)));
    } else {
        action_->setText("Search");
        action_->setToolTip("Search for Term");
        action_->setIcon(QIcon(MainWindowImage(kSearchImage, 16)));
    }
}

void TSearchBox::Execute() {
    if (rule_ == TSearchRule::LastSearch) {
        if (WouldCancel())
            CancelSearch();
        else if (OnSearch)
            OnSearch();
        return;
    }
    if (tag_ == 1) {
        if (OnSearch)
            OnSearch();
    } else {
        CancelSearch();
    }
}

void TSearchBox::TextChanged() {
    SetTextColor(edit_->palette().color(QPalette::WindowText));
    tag_ = edit_->text().isEmpty() ? 0 : 1;
    UpdateAction();
}

void TSearchBox::SetTextColor(const QColor& color) {
    QPalette palette = edit_->palette();
    // Only the Text role changes; WindowText keeps the normal colour, which TextChanged and
    // ResetSearch read back.
    palette.setColor(QPalette::Text, color);
    edit_->setPalette(palette);
}

bool TSearchBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched != edit_)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    // Returning true keeps these presses from the line edit, so it does not emit returnPressed for
    // Enter.
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter and Escape act when the key is released.
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape)
            return true;
        break;
    }
    case QEvent::KeyRelease: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (rule_ == TSearchRule::LastSearch &&
            (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter)) {
            if (key == Qt::Key_Escape || CanSearch())
                Execute();
            return true;
        }
        if (key == Qt::Key_Escape) {
            CancelSearch();
            edit_->clear();
            // CancelSearch took the focus away; Escape gives it back for further typing.
            edit_->setFocus();
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Refreshed first, since the page's results may have come or gone since the last
            // update. Enter calls OnSearch directly, so with results shown and tag 0 it searches
            // again where Execute would cancel.
            UpdateAction();
            if (action_->isEnabled() && OnSearch)
                OnSearch();
            return true;
        }
        break;
    }
    // A box holding only blanks is emptied as well, so the prompt can show again.
    case QEvent::FocusOut:
        if (TrimmedText(edit_).empty())
            ResetSearch();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

TSearchControls MakeSearchControls(QWidget* panel, QObject* owner, int editWidth) {
    TSearchControls controls{};
    controls.Edit = new QLineEdit(panel);
    controls.Edit->setObjectName("SearchEdit");
    controls.Edit->setFixedWidth(editWidth);
    controls.Action = new QAction("Search", owner);
    controls.Action->setObjectName("SearchAction");
    controls.Button = new QToolButton(panel);
    controls.Button->setObjectName("SearchButton");
    controls.Button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The button takes its caption, image and enabled state from the action, so UpdateAction need
    // only change the action.
    controls.Button->setDefaultAction(controls.Action);
    return controls;
}

} // namespace torvane
