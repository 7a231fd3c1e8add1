#pragma once
// TListSearchFrame: what the transaction and payment search panels of the
// navigation bar share: the criteria (customer, date span, reference
// number, amount span), the action panel with its Find and Reset links, the
// first activation that opens the list page and searches once, and Enter in
// the reference number searching at once.
#include <QDate>

#include "app/shell/fNavigatorBase.h"
#include "sales/core/ListCriteria.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;
class QVBoxLayout;

namespace torvane {

class TAmountEdit;
class TBasePage;
class THeaderPanel;
class TNullableDateEdit;
class TPopupEdit;

class TListSearchFrame : public TNavigatorBaseFrame {
    Q_OBJECT
public:
    ~TListSearchFrame() override;

    TPopupEdit* CustomerPopupEdit() const { return customerEdit_; }
    TNullableDateEdit* FromDateEdit() const { return fromDateEdit_; }
    TNullableDateEdit* ToDateEdit() const { return toDateEdit_; }
    QLabel* RefNumberLabel() const { return refNumberLabel_; }
    QLineEdit* RefNumberEdit() const { return refNumberEdit_; }
    TAmountEdit* FromBalanceEdit() const { return fromBalanceEdit_; }
    TAmountEdit* ToBalanceEdit() const { return toBalanceEdit_; }
    THeaderPanel* HeaderGizmo() const { return header_; }
    QToolButton* FindLabel() const { return findLabel_; }
    QToolButton* ResetLabel() const { return resetLabel_; }
    bool FirstActivation() const { return firstActivation_; }

    // The criteria as the edits hold them (empty edits: no bound).
    TListCriteria Criteria() const;
    // Opens the list page and fills it with the criteria, under the wait
    // cursor with the active window disabled; while the company file is
    // still opening, the fill waits for the open without holding the window.
    void FindActionExecute();
    // Empties the customer, both dates, the reference number and the lower
    // amount; the upper amount keeps its value.
    virtual void ResetActionExecute();

    void Activate() override;
    void ApplyLookAndFeel() override;

protected:
    explicit TListSearchFrame(QWidget* owner);
    // The layout above the criteria group, for a frame's own choices.
    QVBoxLayout* ChoicesLayout() const { return choices_; }
    // "Browse <noun>" and "       Find <noun>".
    void SetNoun(const QString& noun);
    // Opens (or shows) the list page the frame fills.
    virtual TBasePage* OpenListPage() = 0;
    virtual void Populate(TBasePage& page, const TListCriteria& criteria) = 0;

private:
    QVBoxLayout* choices_;
    TPopupEdit* customerEdit_;
    TNullableDateEdit* fromDateEdit_;
    TNullableDateEdit* toDateEdit_;
    QLabel* refNumberLabel_;
    QLineEdit* refNumberEdit_;
    TAmountEdit* fromBalanceEdit_;
    TAmountEdit* toBalanceEdit_;
    THeaderPanel* header_;
    QToolButton* findLabel_;
    QToolButton* resetLabel_;
    bool firstActivation_ = true;
};

// A calendar day as a TDateTime (no time of day); 0 for none.
TDateTime DateTimeOfDay(const std::optional<QDate>& date);

} // namespace torvane
