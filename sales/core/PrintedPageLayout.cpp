#include "PrintedPageLayout.h"

namespace torvane {

namespace {

// Kind, width, lines, grid height, title, number caption, customer message,
// vehicle notes, terms, payment lines, check-in, e-mail prefix.
constexpr std::array<TPrintPageLayout, 3> kLayouts = {{
    {TPrintPageKind::WorkOrder, 711, 10, 227, "Work Order", "W.O. No.", true, true, false, false, true, true},
    {TPrintPageKind::Invoice, 708, 17, 363, "Invoice", "Invoice No.", true, true, true, true, false, false},
    {TPrintPageKind::Estimate, 708, 21, 443, "Quote", "Estimate No.", false, false, true, false, false, true},
}};

} // namespace

const TPrintPageLayout& PrintPageLayout(TPrintPageKind kind) { return kLayouts[static_cast<std::size_t>(kind)]; }

int GridBottom(const TPrintPageLayout& layout) { return kGridTop + layout.GridHeight; }

double GridRowHeight(const TPrintPageLayout& layout) {
    return static_cast<double>(layout.GridHeight - kGridHeaderHeight) / layout.LinesPerPage;
}

} // namespace torvane
