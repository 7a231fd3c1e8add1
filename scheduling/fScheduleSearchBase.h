#pragma once
// TScheduleSearchBaseFrame: one search kind of the schedule page: its search
// edit with the box's colour states and tag (TSearchBox under the
// last-search rule), the last search and the appointments the scheduling
// service found. The kinds give the edit, the prompt and the search.
#include <QFrame>
#include <memory>
#include <string>

#include "scheduling/core/ScheduleSearch.h"
#include "scheduling/core/ScheduleSearchRun.h"

class QAction;
class QLineEdit;

namespace torvane {

class TSearchBox;

class TScheduleSearchBaseFrame : public QFrame {
    Q_OBJECT
public:
    static constexpr int kEditWidth = 193;
    static constexpr int kHelpContext = 55;

    ~TScheduleSearchBaseFrame() override;

    TScheduleSearchKind Kind() const { return search_.Kind(); }
    // The search box over the edit; the hosting page sets its OnSearch and
    // OnCancel (its action is the page's Search action).
    TSearchBox* SearchBox() const { return box_; }

    // The appointments found by the last service search.
    TScheduleSearch& GetResults() { return search_; }
    virtual std::string GetSearchText() const;
    virtual std::string GetLastSearch() const;
    virtual bool HasLastSearch() const;
    virtual bool CanSearch() const;
    virtual std::string GetPrompt() const;
    virtual QLineEdit* GetSearchEdit() const = 0;
    // The trimmed text becomes the last search, the kind searches, then the
    // text turns red (and the last search is forgotten) when nothing was
    // found, blue otherwise. A failure forgets the last search and reaches
    // the caller with the results empty.
    virtual void Search();
    // The prompt in grey, no last search, tag 0; the edit loses the focus.
    virtual void ResetSearch();
    virtual int GetFrameHeight() const;

protected:
    TScheduleSearchBaseFrame(TScheduleSearchKind kind, QAction* searchAction, QWidget* parent);
    // Binds the kind's edit (made by the kind's constructor); edit is the
    // text part of widget, which the frame shows.
    void BindEdit(QWidget* widget, QLineEdit* edit);
    virtual void DoSearch() = 0;

private:
    TScheduleSearch search_;
    QAction* searchAction_;
    TSearchBox* box_ = nullptr;
    QWidget* editWidget_ = nullptr;
};

// The kinds whose edit is a plain text edit (work order, VIN, text): the
// typed text goes to the kind's search as it stands.
class TScheduleEditSearchFrame : public TScheduleSearchBaseFrame {
    Q_OBJECT
public:
    QLineEdit* GetSearchEdit() const override { return edit_; }

protected:
    TScheduleEditSearchFrame(TScheduleSearchKind kind, QAction* searchAction, QWidget* parent);
    void DoSearch() override;

private:
    QLineEdit* edit_;
};

} // namespace torvane
