#pragma once
// What the work order, invoice and estimate print forms share: reading the
// document and its customer through the kit, one painted page per page of
// lines, and the preview or print of those pages as one report. A form
// lives for one call; its pages go with it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/kit/CompositionReportLink.h"
#include "sales/fBasePrintPage.h"

namespace torvane {

class TibqCustomer;
class TibqSalesTxn;
class TSchedulerEvent;

class TTransactionPrintForm {
public:
    virtual ~TTransactionPrintForm();

    // The report of the last call (null before one, or when reading
    // failed) and its pages in order.
    TCompositionReportLink* Report() const { return report_.get(); }
    std::vector<const TBasePrintPage*> Pages() const;
    // Replaces the print system's preview or print of the report (tests);
    // answers what the print system would.
    using TOutputHook = std::function<bool(TCompositionReportLink& report, bool preview)>;
    static void SetOutputHook(TOutputHook hook);

protected:
    // Reads the document by its id (with its linked transactions) and its
    // customer; kit errors reach the caller.
    static void ReadDocument(TibqSalesTxn& txn, const std::string& txnId, TibqCustomer& customer);

    // The report named LinkName: one page per page of lines, each filled
    // by Fill(page, index). Kept only once every page is filled.
    template <class Page, class Fill>
    void BuildPages(const std::string& linkName, int lineCount, int linesPerPage, Fill fill) {
        report_.reset();
        auto report = std::make_unique<TCompositionReportLink>(linkName);
        const int count = PrintPageCount(lineCount, linesPerPage);
        for (int index = 0; index < count; ++index) {
            auto page = std::make_unique<Page>();
            fill(*page, index);
            report->Add(std::move(page));
        }
        report_ = std::move(report);
    }

    // Previews or prints the report; false when it has no page, the user
    // cancelled or nothing printed.
    bool Output(bool preview);

private:
    std::unique_ptr<TCompositionReportLink> report_;
};

} // namespace torvane
