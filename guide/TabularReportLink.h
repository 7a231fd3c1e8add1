#pragma once
// The report of a tabular sheet: every shown group of a TTabularInfoFrame,
// its caption above a table of its shown columns at the widths they have in
// the frame, as text.
#include "app/kit/ReportLink.h"

namespace torvane {

class TTabularReportLink : public TReportLink {
public:
    explicit TTabularReportLink(std::string name) : TReportLink(std::move(name)) {}
    TReportLinkKind Kind() const override { return TReportLinkKind::Control; }
    // The component is the TTabularInfoFrame printed.
    void BuildDocument(QTextDocument& document) const override;
};

} // namespace torvane
