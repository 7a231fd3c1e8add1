/*
 * Gives the schedule page's search kinds their common edit handling and their search sequence. A
 * derived frame makes its edit and passes it to BindEdit, which creates the box that the
 * searching, resetting and state methods rely on, so BindEdit has to come first. Search then runs
 * the box's start, the kind's DoSearch and the box's end in that order, and the number of results
 * decides how the box finishes.
 */
#include "fScheduleSearchBase.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLineEdit>

#include "app/kit/AppHelp.h"
#include "app/kit/SearchBox.h"
#include "app/shell/ShellServices.h"
#include "platform/SysUtils.h"
#include "sales/core/AccountingSession.h"
#include "scheduling/dmScheduling.h"
#include "utils/kbxMiscFuncs.h"

namespace torvane {

namespace {

// Asked once per frame, at construction, so a frame made without the scheduling module hands its
// search a null manager.
ThvSessionManager* Sessions() { return SchedulingData ? SchedulingData->GetSessionManager() : nullptr; }

// Handed to the search as a function, not as a finished string, so constructing a frame does not
// throw when the module is absent; the exception comes from the call itself.
std::string ConnectionString() {
    if (!SchedulingData)
        throw Exception("The scheduling module is not available.");
    return AccountingSession().GetConnectionString();
}

} // namespace

TScheduleSearchBaseFrame::TScheduleSearchBaseFrame(TScheduleSearchKind kind, QAction* searchAction, QWidget* parent)
    : QFrame(parent), search_(kind, Sessions(), ConnectionString), searchAction_(searchAction) {
    if (QWidget* window = MainWindowWidget())
        setFont(window->font());
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

TScheduleSearchBaseFrame::~TScheduleSearchBaseFrame() = default;

void TScheduleSearchBaseFrame::BindEdit(QWidget* widget, QLineEdit* edit) {
    editWidget_ = widget;
    widget->setFixedWidth(kEditWidth);
    layout()->addWidget(widget);
    box_ = new TSearchBox(edit, searchAction_, this);
    box_->SetRule(TSearchRule::LastSearch);
    box_->SetPrompt(ScheduleSearchStartText(Kind()));
    SetWidgetHelpContext(*edit, kHelpContext);
}

std::string TScheduleSearchBaseFrame::GetSearchText() const { return GetSearchEdit()->text().toStdString(); }

std::string TScheduleSearchBaseFrame::GetLastSearch() const { return box_->SearchText(); }

bool TScheduleSearchBaseFrame::HasLastSearch() const { return box_->HasLastSearch(); }

bool TScheduleSearchBaseFrame::CanSearch() const { return box_->CanSearch(); }

std::string TScheduleSearchBaseFrame::GetPrompt() const { return ScheduleSearchPrompt(Kind()); }

void TScheduleSearchBaseFrame::Search() {
    box_->BeginSearch();
    try {
        DoSearch();
    } catch (...) {
        // A failed search must not read as one whose results are shown.
        box_->ForgetSearch();
        // The caller still gets the failure, and EndSearch is skipped.
        throw;
    }
    box_->EndSearch(search_.ResultCount() > 0);
}

void TScheduleSearchBaseFrame::ResetSearch() {
    box_->ResetSearch();
    // Replaces the start text that BindEdit had set.
    box_->SetPrompt(GetPrompt());
    // Disabling the edit takes the focus away, so the prompt stays visible.
    QLineEdit* edit = GetSearchEdit();
    edit->setEnabled(false);
    edit->setEnabled(true);
}

TScheduleEditSearchFrame::TScheduleEditSearchFrame(TScheduleSearchKind kind, QAction* searchAction, QWidget* parent)
    : TScheduleSearchBaseFrame(kind, searchAction, parent), edit_(new QLineEdit(this)) {
    edit_->setObjectName("SearchEdit");
    // The plain edit is both the widget shown and its text part.
    BindEdit(edit_, edit_);
}

void TScheduleEditSearchFrame::DoSearch() {
    const TWaitScope wait;
    GetResults().Search(GetSearchText());
}

// Zero until BindEdit has run.
int TScheduleSearchBaseFrame::GetFrameHeight() const { return editWidget_ ? editWidget_->sizeHint().height() : 0; }

} // namespace torvane
