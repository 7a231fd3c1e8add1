#pragma once
// TTransactionSelectFrame: the transaction search of the "Transactions"
// navigation group: the criteria of the shared search panel and the
// transaction type, whose choice names the reference number and the links
// and is remembered in "SelectTransactionType".
#include "sales/ListSearchFrame.h"

class QComboBox;

namespace torvane {

class TTransactionSelectFrame : public TListSearchFrame {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TTransactionSelectFrame(QWidget* owner = nullptr);
    ~TTransactionSelectFrame() override;

    QComboBox* TransactionTypeCombo() const { return typeCombo_; }
    // Type "Any" as well.
    void ResetActionExecute() override;
    void ApplySettings() override;

protected:
    TBasePage* OpenListPage() override;
    void Populate(TBasePage& page, const TListCriteria& criteria) override;

private:
    void UpdateCaptions();
    QComboBox* typeCombo_;
};

} // namespace torvane
