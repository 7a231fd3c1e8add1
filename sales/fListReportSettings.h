#pragma once
// TListReportSettingsForm: the common settings dialog of the list reports:
// a customer, an amount span and a date choice (today, this month or a span
// of the user's own), its texts made from the pair of nouns that name what
// the report lists. The derived dialogs add their own choices and run the
// report on "Report".
#include <QDialog>
#include <string>

#include "app/kit/ReportDateGroup.h"
#include "sales/core/ListCriteria.h"
#include "sales/core/ListReportTexts.h"

class QGroupBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace torvane {

class TAmountEdit;
class TNullableDateEdit;
class TPopupEdit;

class TListReportSettingsForm : public QDialog {
    Q_OBJECT
public:
    explicit TListReportSettingsForm(QWidget* parent = nullptr);
    ~TListReportSettingsForm() override;

    const std::string& ItemNoun() const { return itemNoun_; }
    const std::string& ItemsNoun() const { return itemsNoun_; }
    void SetItemNoun(const std::string& noun);
    void SetItemsNoun(const std::string& noun);

    TPopupEdit* CustomerPopupEdit() const { return customerEdit_; }
    TAmountEdit* FromBalanceEdit() const { return fromBalanceEdit_; }
    TAmountEdit* ToBalanceEdit() const { return toBalanceEdit_; }
    QRadioButton* TodayRadioButton() const { return dates_.Choices[0]; }
    QRadioButton* ThisMonthRadioButton() const { return dates_.Choices[1]; }
    QRadioButton* CustomRadioButton() const { return dates_.Choices[2]; }
    QLabel* TodayLabel() const { return dates_.Explanations[0]; }
    QLabel* ThisMonthLabel() const { return dates_.Explanations[1]; }
    QLabel* CustomLabel() const { return dates_.Explanations[2]; }
    QLabel* TitlePanel() const { return titleLabel_; }
    QLabel* DescLabel() const { return descLabel_; }
    TNullableDateEdit* FromEdit() const;
    TNullableDateEdit* ToEdit() const;
    QPushButton* ReportButton() const { return reportButton_; }
    QPushButton* CancelButton() const { return cancelButton_; }
    QPushButton* HelpButton() const { return helpButton_; }
    QPushButton* ChartButton() const { return chartButton_; }

    // The criteria the dialog holds: no reference number; a custom span
    // with an emptied date has no bound on that side.
    TListCriteria Criteria() const;
    void ChooseDates(TReportDateChoice choice);

protected:
    // Room for a derived dialog's own choices, above the customer.
    QVBoxLayout* ChoicesLayout() const { return choices_; }
    // The row of buttons, for a derived dialog's own.
    QHBoxLayout* ButtonsLayout() const { return buttons_; }
    // "Report" pressed.
    virtual void Report() {}
    void SetHelpContext(int context) { helpContext_ = context; }

private:
    void SetTexts();

    std::string itemNoun_ = "list";
    std::string itemsNoun_ = "list items";
    int helpContext_ = 0;
    QLabel* titleLabel_;
    QLabel* descLabel_;
    QVBoxLayout* choices_;
    TPopupEdit* customerEdit_;
    TAmountEdit* fromBalanceEdit_;
    TAmountEdit* toBalanceEdit_;
    TReportDateGroup dates_;
    QHBoxLayout* buttons_;
    QPushButton* reportButton_;
    QPushButton* cancelButton_;
    QPushButton* helpButton_;
    QPushButton* chartButton_;
};

} // namespace torvane
