#pragma once
// The sales module's forms that the sales commands show modally. Every
// operation does nothing until the sales module registers its forms (tests
// register recording ones).
#include <memory>
#include <string>

class QWidget;

namespace torvane {

class ISalesForms {
public:
    virtual ~ISalesForms() = default;
    virtual void ShowReceivePayments(QWidget* /*parent*/) {}
    virtual void ShowPaymentReportSettings(QWidget* /*parent*/) {}
    virtual void ShowTransactionReportSettings(QWidget* /*parent*/) {}
    // The writes QuickBooks cannot tell, to settle several in one visit.
    virtual void ShowUndecidedWrites(QWidget* /*parent*/) {}
};

// Registers the sales module's forms (null restores the neutral ones).
void RegisterSalesForms(std::shared_ptr<ISalesForms> forms);
ISalesForms& SalesForms();

} // namespace torvane
