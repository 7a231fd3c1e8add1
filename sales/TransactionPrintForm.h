#pragma once
// What the work order, invoice and estimate print forms share: reading the
// document and its customer through the kit, one painted page per page of
// lines, and the preview or print of those pages as one report. A form
// lives for one call; its pages go with it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sales/fBasePrintPage.h"

namespace torvane {

class TibqCustomer;
class TibqSalesTxn;
class TSchedulerEvent;

class TTransactionPrintForm {
public:
    virtual ~TTransactionPrintForm();

    // The pages of the last call, in order.
    const std::vector<std::unique_ptr<TBasePrintPage>>& Pages() const { return pages_; }
    // Replaces the preview or print of the composed report (tests): gets
    // the pages and whether a preview was asked; answers what the print
    // system would.
    using TOutputHook = std::function<bool(const std::vector<TBasePrintPage*>& pages, bool preview)>;
    static void SetOutputHook(TOutputHook hook);

protected:
    // Reads the document by its id (with its linked transactions) and its
    // customer; kit errors reach the caller.
    static void ReadDocument(TibqSalesTxn& txn, const std::string& txnId, TibqCustomer& customer);

    // One filled page per page of lines; Fill(page, index) fills each.
    template <class Page, class Fill> void BuildPages(int lineCount, int linesPerPage, Fill fill) {
        pages_.clear();
        const int count = PrintPageCount(lineCount, linesPerPage);
        for (int index = 0; index < count; ++index) {
            auto page = std::make_unique<Page>();
            fill(*page, index);
            pages_.push_back(std::move(page));
        }
    }

    // Previews or prints the pages as one report; false when there is no
    // page, the user cancelled or nothing printed.
    bool Output(bool preview);

    std::vector<std::unique_ptr<TBasePrintPage>> pages_;
};

} // namespace torvane
