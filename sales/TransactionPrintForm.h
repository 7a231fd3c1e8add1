#pragma once
// What the work order, invoice and estimate print forms share: reading the
// document's printed contents (sales/core/PrintedDocuments.h), one painted
// page per page of lines, and the preview or print of those pages as one
// report. A form lives for one call; its pages go with it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/kit/CompositionReportLink.h"
#include "sales/core/PrintedDocuments.h"
#include "sales/fBasePrintPage.h"

namespace torvane {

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
    // Reads the document by its id with its customer and the company, and
    // the company's logo (ReadSettingsPrintLogo) the pages then draw; kit
    // errors reach the caller.
    TPrintedDocument ReadDocument(TPrintPageKind kind, const std::string& txnId, int linesPerPage,
                                  const TInvoicePrinting& invoice = {});

    // The report named LinkName: one page per page of the document, with
    // the appointment's blocks for a scheduled one (the event may be null).
    // Kept only once every page is filled.
    template <class Page>
    void BuildPages(const std::string& linkName, const TPrintedDocument& document, const TSchedulerEvent* event) {
        report_.reset();
        auto report = std::make_unique<TCompositionReportLink>(linkName);
        for (const TPrintedPage& content : document.Pages) {
            auto page = std::make_unique<Page>();
            page->Fill(content, event, document.SalesRepName);
            page->SetLogo(logo_);
            report->Add(std::move(page));
        }
        report_ = std::move(report);
    }

    // Previews or prints the report; false when it has no page, the user
    // cancelled or nothing printed.
    bool Output(bool preview);

private:
    std::unique_ptr<TCompositionReportLink> report_;
    QImage logo_;
};

} // namespace torvane
