/*
 * Registers an ISalesForms whose only override runs the transaction report settings dialog until
 * it closes; the other operations keep the base class's empty bodies.
 */
#include "SalesFormWindows.h"

#include <memory>

#include "sales/SalesForms.h"
#include "sales/fTransactionReportSettings.h"

namespace torvane {

namespace {

class TSalesFormWindows final : public ISalesForms {
public:
    void ShowTransactionReportSettings(QWidget* parent) override {
        TTransactionReportSettingsForm form(parent);
        form.exec();
    }
};

} // namespace

void RegisterSalesFormWindows() { RegisterSalesForms(std::make_shared<TSalesFormWindows>()); }

} // namespace torvane
