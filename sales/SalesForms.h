#pragma once
// The sales module's forms that the sales commands show modally. Every
// operation does nothing until the sales module registers its forms (tests
// register recording ones).
#include <memory>
#include <string>

class QWidget;

namespace torvane {

// The image and hint of the weekly report command.
inline constexpr int kNpdReportReadyImage = 129;
inline constexpr int kNpdReportSubmittedImage = 130;
inline constexpr const char* kNpdReportReadyHint = "A report is ready for submission";
inline constexpr const char* kNpdReportSubmittedHint = "The week's report has been submitted";

class ISalesForms {
public:
    virtual ~ISalesForms() = default;
    virtual void ShowReceivePayments(QWidget* /*parent*/) {}
    virtual void ShowPaymentReportSettings(QWidget* /*parent*/) {}
    virtual void ShowTransactionReportSettings(QWidget* /*parent*/) {}
    // The weekly report; its header shows the command's image and hint.
    virtual void ShowNPDReport(QWidget* /*parent*/, int /*imageIndex*/, const std::string& /*hint*/) {}
};

// Registers the sales module's forms (null restores the neutral ones).
void RegisterSalesForms(std::shared_ptr<ISalesForms> forms);
ISalesForms& SalesForms();

} // namespace torvane
