#pragma once
// One printed page of an invoice: seventeen lines, their prices only when
// asked, the terms, the balance and the payment taken in the editor.
#include "sales/fBasePrintPage.h"

namespace torvane {

class TInvoicePrintPage : public TBasePrintPage {
public:
    TInvoicePrintPage() : TBasePrintPage("InvoicePage", TPrintPageKind::Invoice) {}
};

} // namespace torvane
