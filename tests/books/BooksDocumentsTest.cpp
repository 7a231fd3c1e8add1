// Customers, sales documents and payments through the kit against the
// package, in-process and over HTTP: what an add, a change and a refused
// change leave in the company file, and the transaction and payment queries
// over what was saved.
#include <gtest/gtest.h>

#include <string>

#include "platform/SysUtils.h"
#include "sales/core/QBEnvelope.h"
#include "sales/core/TransactionRows.h"
#include "sales/core/ibqAddress.h"
#include "sales/core/ibqCustomer.h"
#include "sales/core/ibqErrors.h"
#include "sales/core/ibqEstimate.h"
#include "sales/core/ibqInvoice.h"
#include "sales/core/ibqQBObject.h"
#include "sales/core/ibqReceivePayment.h"
#include "sales/core/ibqSalesOrder.h"
#include "sales/core/ibqTransport.h"
#include "sales/core/uQBConnection.h"
#include "sales/core/uQBReceivedPayments.h"
#include "sales/core/uQBTransactions.h"
#include "tests/books/BooksSampleListIds.h"
#include "tests/books/BooksTestSupport.h"

namespace torvane::test {
namespace {

// Returns the code of the expected error, or 0 when the work throws nothing, so comparing with a
// code also fails when a call that should be refused goes through. Another type of exception is
// not caught here and fails the test by itself. Error is named by the caller, Work is deduced.
template <class Error, class Work> int CodeOf(Work work) {
    try {
        work();
    } catch (const Error& error) {
        return error.Code();
    }
    return 0;
}

// The helpers take or build connection strings, so a test can write over one connection and read
// over the other. A value that comes back that way was really stored in the company file and is
// not left over in a component.
class BooksDocuments : public BooksTest {
protected:
    // The customer is taxable, so whether a line bears tax is left to the line's own code. The
    // name must be new in the company file, or Add throws.
    std::string NewCustomer(const std::string& name, const std::string& connection) {
        TibqCustomer customer;
        customer.QBConnectionString = connection;
        customer.CustomerName = name;
        customer.TaxCodeId = kTaxable;
        customer.TaxItemId = kSpringfieldTax;
        customer.Add();
        return customer.CustomerId;
    }
    // The line must exist already, so SetItemCount comes first. Rate and amount are in cents,
    // while the quantity is text because it is set through Config, as in Items[1].Quantity=1.5.
    static void SetLine(TibqSalesTxn& txn, int index, const char* item, const char* quantity, std::int32_t rate,
                        const char* taxCode) {
        txn.Item(index).ItemId = item;
        txn.Config("Items[" + std::to_string(index) + "].Quantity=" + quantity);
        txn.Item(index).ItemRate = rate;
        // The cast drops a fraction of a cent instead of rounding it. The tests choose products
        // that come out whole: 8500 times 1.5 is 12750.
        txn.Item(index).ItemAmount = static_cast<std::int32_t>(rate * std::stod(quantity));
        txn.Item(index).ItemTaxCodeId = taxCode;
    }
    // Gives -1 when the package answers no inventory item, which keeps a missing item apart from
    // one with nothing on order. The sample may hold orders of its own, so callers compare with an
    // earlier reading and not with a fixed number.
    double QuantityOnSalesOrder(const std::string& item) {
        TibqQBObject raw;
        raw.QBConnectionString = LocalConnection();
        const std::string response =
            raw.SendRequest(QBXMLRequestText("4.1", "<ItemQueryRq><ListID>" + item +
                                                        "</ListID><IncludeRetElement>QuantityOnSalesOrder"
                                                        "</IncludeRetElement></ItemQueryRq>"));
        const TQBResponseReader reader(response);
        const auto rets = reader.Rets("ItemQueryRq", "ItemInventoryRet");
        return rets.empty() ? -1 : QBNumber(rets[0].child("QuantityOnSalesOrder").text().get());
    }
};

// Two components hold the same customer, added over the local and found over the remote
// connection. The test then changes it through one of them and shows what the other may still do.
TEST_F(BooksDocuments, ACustomerIsAddedFoundChangedOnceAndNamedOnlyOnce) {
    TibqAddress address;
    address.Line1 = "Jill Jones";
    // Angle brackets here and the ampersand and quotes in the name would break the XML if they
    // were not escaped on the way out and restored on the way back.
    address.Line2 = "12 <Main> St";
    TibqCustomer added;
    added.QBConnectionString = LocalConnection();
    added.CustomerName = "Jones & Jones 'J'";
    added.BillingAddress = address.Aggregate();
    added.CreditLimit = 123457;
    added.Config("FirstName=Jill");
    added.Config("OpeningBalance=12.50");
    added.Config("OpeningBalanceDate=2024-03-01");
    // The payment method goes in as a raw element through Config, and is later looked up by path
    // in the raw answer.
    added.Config("AppendAfter:CreditLimit=<PreferredPaymentMethodRef><ListID>" + std::string(kVisa) +
                 "</ListID></PreferredPaymentMethodRef>");
    added.Add();
    ASSERT_FALSE(added.CustomerId.empty());

    TibqCustomer found;
    found.QBConnectionString = RemoteConnection();
    found.GetByListId(added.CustomerId);
    EXPECT_EQ(found.CustomerName, "Jones & Jones 'J'");
    EXPECT_EQ(found.Config("FirstName"), "Jill");
    // The opening balance of 12.50 set as text comes back as 1250 cents.
    EXPECT_EQ(found.Balance, 1250);
    EXPECT_EQ(found.CreditLimit, 123457);
    address.SetAggregate(found.BillingAddress);
    EXPECT_EQ(address.Line2, "12 <Main> St");
    TibqQBObject aggregate;
    aggregate.SetQBResponseAggregate(found.QBResponseAggregate());
    EXPECT_EQ(aggregate.GetXPathValue("/CustomerRet/PreferredPaymentMethodRef/FullName"), "Visa");

    TibqCustomer twin;
    twin.QBConnectionString = RemoteConnection();
    // Differs from the first name only in case, so names are compared without regard to it.
    twin.CustomerName = "jones & jones 'j'";
    try {
        twin.Add();
        FAIL() << "a second customer of the same name";
    } catch (const EibqCustomer& error) {
        EXPECT_EQ(error.Code(), 805);
        // The error quotes the name as it was typed for this add, in small letters, not as the
        // first customer has it.
        EXPECT_NE(std::string(error.what()).find("\"jones & jones 'j'\""), std::string::npos) << error.what();
    }
    EXPECT_EQ(CodeOf<EibqCustomer>([&] { twin.GetByListId("no-such-customer"); }), 702);

    // Taken before the update, this is also the sequence that found goes on holding.
    const std::string before = found.Config("EditSequence");
    added.Phone = "(217) 555-0101";
    // The update renews the EditSequence in the books and in added, which leaves found with an
    // outdated one.
    added.Update();
    EXPECT_NE(added.Config("EditSequence"), before);
    found.Phone = "(217) 555-9999";
    // Code 3200 answers a change sent with an old EditSequence. The refusal keeps the second
    // writer from overwriting a change it has not seen.
    EXPECT_EQ(CodeOf<EibqCustomer>([&] { found.Update(); }), 3200);
    // Reading again shows the first writer's phone and brings found up to date, which the raw
    // change below needs for its sequence.
    found.GetByListId(added.CustomerId);
    EXPECT_EQ(found.Phone, "(217) 555-0101");
    EXPECT_EQ(found.CreditLimit, 123457);

    // The customer editor's raw change of the preferred payment method.
    TibqQBObject raw;
    raw.QBConnectionString = LocalConnection();
    // An empty ListID clears the reference. The request names nothing else to change, and the
    // phone checked at the end shows that elements left out keep their values.
    raw.SendRequest(QBXMLRequestText("3.0", "<CustomerModRq><CustomerMod><ListID>" + found.CustomerId +
                                                "</ListID><EditSequence>" + found.Config("EditSequence") +
                                                "</EditSequence><PreferredPaymentMethodRef><ListID></ListID>"
                                                "</PreferredPaymentMethodRef></CustomerMod></CustomerModRq>"));
    found.GetByListId(added.CustomerId);
    aggregate.SetQBResponseAggregate(found.QBResponseAggregate());
    EXPECT_EQ(aggregate.GetXPathValue("/CustomerRet/PreferredPaymentMethodRef/FullName"), "");
    EXPECT_EQ(found.Phone, "(217) 555-0101");
}

// A new document's number: the one the add names, else the next of its
// kind's counter, drawn once; an empty number names none. What the package
// answers and what the kit reads back carry it.
TEST_F(BooksDocuments, ANewDocumentKeepsTheNumberItDrewUnlessTheAddNamesOne) {
    // The same invoice but for its number, made again on purpose.
    const TEveryAddAnotherSale another;
    const std::string customer = NewCustomer("Numbered & Co", LocalConnection());
    // Gives the number as answered by the add and as read back by the kit, or two empty strings
    // when no invoice was answered.
    const auto addInvoice = [&](const std::string& numberElement) {
        TibqQBObject raw;
        raw.QBConnectionString = LocalConnection();
        const std::string response = raw.SendRequest(QBXMLRequestText(
            "3.0", "<InvoiceAddRq><InvoiceAdd><CustomerRef><ListID>" + customer + "</ListID></CustomerRef>" +
                       numberElement + "<InvoiceLineAdd><ItemRef><ListID>" + kLabor +
                       "</ListID></ItemRef><Quantity>1</Quantity><Rate>85.00</Rate></InvoiceLineAdd>"
                       "</InvoiceAdd></InvoiceAddRq>"));
        const TQBResponseReader reader(response);
        const auto rets = reader.Rets("InvoiceAddRq", "InvoiceRet");
        // An ASSERT cannot be used in a lambda that returns a value, so the failure is recorded
        // here and the early return keeps rets[0] from being read on an empty answer.
        EXPECT_EQ(rets.size(), 1u) << response;
        if (rets.empty())
            return std::pair<std::string, std::string>();
        TibqInvoice read;
        read.QBConnectionString = LocalConnection();
        read.GetByTxnId(rets[0].child("TxnID").text().get());
        EXPECT_EQ(read.RefNumber, rets[0].child("RefNumber").text().get()) << "read back as answered";
        return std::pair<std::string, std::string>(rets[0].child("RefNumber").text().get(), read.RefNumber);
    };
    const std::string absent = addInvoice("").first;
    ASSERT_FALSE(absent.empty());
    // Makes sure that the number is digits only before stoll turns it into the base for the checks
    // below.
    ASSERT_EQ(absent.find_first_not_of("0123456789"), std::string::npos) << absent;
    const long long first = std::stoll(absent);
    // If the first invoice drew 1001, the next two draw 1002 and 1003, the named one draws
    // nothing, and the one after it gets 1004.
    EXPECT_EQ(addInvoice("<RefNumber></RefNumber>").first, std::to_string(first + 1));
    EXPECT_EQ(addInvoice("<RefNumber/>").first, std::to_string(first + 2));
    EXPECT_EQ(addInvoice("<RefNumber>R &amp; 7</RefNumber>").first, "R & 7");
    EXPECT_EQ(addInvoice("").first, std::to_string(first + 3)) << "a named number draws none";

    // The kit's add leaves an empty number out and reads the drawn one back.
    TibqInvoice invoice;
    invoice.QBConnectionString = LocalConnection();
    invoice.CustomerId = customer;
    invoice.SetItemCount(1);
    SetLine(invoice, 0, kLabor, "1", 8500, kNotTaxable);
    invoice.Add();
    // One more than the last raw add: the kit's own add draws a single number too.
    EXPECT_EQ(invoice.RefNumber, std::to_string(first + 4));
}

// Follows one order from its add through a memo change, a refused change and an invoice made from
// it, and checks at the steps that touch it how much of the head unit is on order.
TEST_F(BooksDocuments, SalesOrdersKeepTheirTotalsLinesStockAndLinks) {
    const std::string customer = NewCustomer("Orders & Co", LocalConnection());
    // The reading before the order, against which the later ones are compared.
    const double onOrders = QuantityOnSalesOrder(kHeadUnit);

    TibqSalesOrder order;
    order.QBConnectionString = LocalConnection();
    order.CustomerId = customer;
    order.TaxItemId = kSpringfieldTax;
    order.Memo = "Install <front> & rear";
    order.SetItemCount(2);
    // Two at 549.00 make 1098.00, the taxable part; the labor line below adds 1.5 times 85.00, or
    // 127.50, untaxed.
    SetLine(order, 0, kHeadUnit, "2", 54900, kTaxable);
    SetLine(order, 1, kLabor, "1.5", 8500, kNotTaxable);
    order.Item(1).ItemDescription = "Labor, 1.5 hours";
    order.Add();
    ASSERT_FALSE(order.TxnId().empty());
    EXPECT_EQ(order.Subtotal, 109800 + 12750);
    // The exact tax is 79.605, so the half cent is rounded up to 79.61.
    EXPECT_EQ(order.SalesTaxTotal, 7961); // 7.25 % of 1098.00 on the taxable line only
    // Together 130511 cents, the amount later compared with the invoice and the customer's
    // balance.
    EXPECT_EQ(order.Amount, 109800 + 12750 + 7961);
    EXPECT_EQ(order.Memo, "Install <front> & rear");
    EXPECT_EQ(order.Item(1).ItemDescription, "Labor, 1.5 hours");
    // Only the item's id was set; its full name comes from the answer.
    EXPECT_EQ(order.Item(0).ItemName, "Head Units:DDX-7700");
    EXPECT_EQ(QuantityOnSalesOrder(kHeadUnit), onOrders + 2);

    // The schedule memo: an update without lines keeps the stored ones.
    TibqSalesOrder memo;
    memo.QBConnectionString = RemoteConnection();
    memo.GetByTxnId(order.TxnId());
    // Read before the memo is updated, so that it holds the older EditSequence when its own turn
    // comes.
    TibqSalesOrder stale;
    stale.QBConnectionString = LocalConnection();
    stale.GetByTxnId(order.TxnId());
    memo.Memo = "Installation scheduled for 3/7/2009 at 2:05 pm.";
    memo.SetItemCount(0);
    memo.QBXMLVersion = "3.0";
    memo.Update();
    // The count was set to 0 for the request; the update's answer fills the two stored lines in
    // again.
    EXPECT_EQ(memo.ItemCount(), 2);
    EXPECT_EQ(memo.Amount, order.Amount);

    stale.Memo = "lost";
    // Had this update been taken, it would have cut the order to one line. After the refusal both
    // lines, the memo and the quantity on order are as they were.
    stale.SetItemCount(1);
    EXPECT_EQ(CodeOf<EibqSalesOrder>([&] { stale.Update(); }), 3200);
    stale.GetByTxnId(order.TxnId());
    EXPECT_EQ(stale.Memo, "Installation scheduled for 3/7/2009 at 2:05 pm.");
    EXPECT_EQ(stale.ItemCount(), 2);
    EXPECT_EQ(QuantityOnSalesOrder(kHeadUnit), onOrders + 2);

    // An invoice made from the order takes its lines, and the order is done.
    TibqQBObject link;
    link.QBConnectionString = LocalConnection();
    link.QBXMLVersion = "6.0";
    link.ObjectType = "Txn";
    link.ObjectName = "Invoice";
    // This property takes XML and not plain text, so the ampersand is written escaped.
    link.SetProperty("CustomerRef", "<FullName>Orders &amp; Co</FullName>");
    // The request carries no lines of its own; the order named here supplies them.
    link.SetProperty("LinkToTxnID", order.TxnId());
    link.Add();
    TibqInvoice invoice;
    invoice.QBConnectionString = RemoteConnection();
    // Set before the read, because the linked transactions are asked for together with the
    // invoice.
    invoice.IncludeLinkedTxns = true;
    invoice.GetByTxnId(link.GetProperty("TxnID"));
    EXPECT_EQ(invoice.ItemCount(), 2);
    EXPECT_EQ(invoice.BalanceRemaining, order.Amount);
    ASSERT_EQ(invoice.LinkedTxns.size(), 1u);
    EXPECT_EQ(invoice.LinkedTxns[0].TxnID, order.TxnId());
    // The component still holds the order as it was before the invoice, so it is read again for
    // the new state.
    order.GetByTxnId(order.TxnId());
    EXPECT_TRUE(order.IsFullyInvoiced);
    // Once the order is invoiced, its two head units no longer count as on order.
    EXPECT_EQ(QuantityOnSalesOrder(kHeadUnit), onOrders);
    // The same request once more is refused with 810, as the order has nothing left to invoice.
    EXPECT_EQ(CodeOf<EibqQBObject>([&] { link.Add(); }), 810);

    TibqCustomer owner;
    owner.QBConnectionString = LocalConnection();
    owner.GetByListId(customer);
    // The customer had no opening balance, so the debt is exactly the one invoice; the order has
    // not been counted as well.
    EXPECT_EQ(owner.Balance, order.Amount);

    TibqEstimate estimate;
    estimate.QBConnectionString = RemoteConnection();
    estimate.CustomerId = customer;
    estimate.SetItemCount(1);
    SetLine(estimate, 0, kLabor, "2", 8500, kNotTaxable);
    estimate.Item(0).ItemMarkupRatePercent = 15;
    // The class is set by id through Config and its full name is expected back from the same
    // component.
    estimate.Config("ClassId=800000A2-1250000702");
    estimate.Add();
    EXPECT_EQ(estimate.Item(0).ItemMarkupRatePercent, 15);
    EXPECT_EQ(estimate.Config("ClassName"), "Installation:Audio");
    // Two times 85.00: the markup of 15 percent is kept with the line but does not raise the
    // subtotal.
    EXPECT_EQ(estimate.Subtotal, 17000);
    EXPECT_EQ(estimate.SalesTaxTotal, 0);
}

// Due date, ship method and ship address (and the invoice's to-be-printed
// mark) go to the package with an add, come back with a read over either
// connection, change with an update and reach the transactions list's row.
template <class Document>
void ShippingFieldsRoundTrip(const std::string& customer, const std::string& local, const std::string& remote) {
    // The function runs for two document types, and the type's name in the trace tells which one a
    // failure belongs to.
    SCOPED_TRACE(typeid(Document).name());
    Document added;
    added.QBConnectionString = local;
    added.CustomerId = customer;
    added.DueDate = "2026-05-04";
    added.ShipMethodId = kUpsGround;
    // The address is given as the inner elements of an address aggregate, already in XML, and is
    // taken apart again with TibqAddress after the read.
    added.ShippingAddress = "<Addr1>Dock 4</Addr1><Addr2>12 Quay St</Addr2><City>Springfield</City>"
                            "<State>IL</State><PostalCode>62701</PostalCode>";
    added.IsToBePrinted = true;
    added.SetItemCount(1);
    added.Item(0).ItemId = kLabor;
    added.Item(0).ItemRate = 8500;
    added.Item(0).ItemAmount = 8500;
    added.Add();
    EXPECT_EQ(added.ShipMethodName, "UPS Ground") << "the add answers the stored document";

    // A new component on the other connection, so that these values come from the company file.
    Document read;
    read.QBConnectionString = remote;
    read.GetByTxnId(added.TxnId());
    EXPECT_EQ(read.DueDate, "2026-05-04");
    EXPECT_EQ(read.ShipMethodId, kUpsGround);
    EXPECT_EQ(read.ShipMethodName, "UPS Ground");
    EXPECT_TRUE(read.IsToBePrinted);
    TibqAddress address;
    address.SetAggregate(read.ShippingAddress);
    EXPECT_EQ(address.Line1, "Dock 4");
    EXPECT_EQ(address.Line2, "12 Quay St");
    EXPECT_EQ(address.City, "Springfield");
    EXPECT_EQ(address.PostalCode, "62701");
    // The row is built from the document just read, without another request.
    const TTransactionRow row = TransactionRowOf(read);
    EXPECT_EQ(row.ShipMethodId, kUpsGround);
    EXPECT_EQ(row.ShipMethod, "UPS Ground");
    EXPECT_EQ(row.DueDate, ISOToDateTime("2026-05-04"));
    // So Address1 of the row holds Addr2 of the document, and Dock 4 does not appear there.
    EXPECT_EQ(row.Shipping.Address1, "12 Quay St") << "the list shows the second and third lines";
    EXPECT_EQ(row.Shipping.State, "IL");
    EXPECT_EQ(row.ToBePrinted, std::optional<bool>(true));

    // An update changes them, an empty due date clears it.
    read.DueDate.clear();
    read.ShipMethodId = kCustomerPickup;
    // The new address has one element, and the empty city checked below shows that an address is
    // replaced whole and not merged with the stored one.
    read.ShippingAddress = "<Addr1>Bay 2</Addr1>";
    read.IsToBePrinted = false;
    // No lines are sent, which keeps the stored one: the last check still finds a single line.
    read.SetItemCount(0);
    read.Update();
    Document again;
    again.QBConnectionString = local;
    again.GetByTxnId(added.TxnId());
    EXPECT_EQ(again.DueDate, "");
    EXPECT_EQ(again.ShipMethodName, "Customer pickup");
    EXPECT_FALSE(again.IsToBePrinted);
    address.SetAggregate(again.ShippingAddress);
    EXPECT_EQ(address.Line1, "Bay 2");
    EXPECT_EQ(address.City, "");
    EXPECT_EQ(again.ItemCount(), 1);
}

TEST_F(BooksDocuments, WorkOrdersAndInvoicesKeepTheirDueDateShipMethodAndShipAddress) {
    const std::string customer = NewCustomer("Shipping & Sons", LocalConnection());
    // The second call swaps the connections, so each of them is used once for the add and once for
    // the read that follows it.
    ShippingFieldsRoundTrip<TibqSalesOrder>(customer, LocalConnection(), RemoteConnection());
    ShippingFieldsRoundTrip<TibqInvoice>(customer, RemoteConnection(), LocalConnection());

    // A document without its own ship address shows its customer's; an
    // estimate keeps a due date and has no shipping.
    TibqEstimate estimate;
    estimate.QBConnectionString = LocalConnection();
    estimate.CustomerId = kHollis;
    estimate.DueDate = "2026-06-30";
    estimate.SetItemCount(1);
    estimate.Item(0).ItemId = kLabor;
    estimate.Item(0).ItemRate = 8500;
    estimate.Item(0).ItemAmount = 8500;
    estimate.Add();
    EXPECT_EQ(estimate.DueDate, "2026-06-30");
    // Looks at the raw answer, which must not even hold an empty ShipAddress element.
    EXPECT_EQ(estimate.QBResponseAggregate().find("ShipAddress"), std::string::npos);
    TibqSalesOrder order;
    order.QBConnectionString = LocalConnection();
    order.CustomerId = kHollis;
    // Added without lines and without an address, so an address found on it can only be the
    // customer's.
    order.Add();
    TibqCustomer owner;
    owner.QBConnectionString = LocalConnection();
    owner.GetByListId(kHollis);
    // Holds whether or not the sample customer has an address: both are empty or neither is. Only
    // in the second case are the city and the first line compared.
    EXPECT_EQ(order.ShippingAddress.empty(), owner.ShippingAddress.empty());
    if (!owner.ShippingAddress.empty()) {
        TibqAddress ours, theirs;
        ours.SetAggregate(order.ShippingAddress);
        theirs.SetAggregate(owner.ShippingAddress);
        EXPECT_EQ(ours.City, theirs.City);
        EXPECT_EQ(ours.Line1, theirs.Line1);
    }
}

// The sample's work orders and invoices go by customer pickup.
TEST_F(BooksDocuments, TheSampleWorkOrdersGoByCustomerPickup) {
    TibqQBObject raw;
    raw.QBConnectionString = LocalConnection();
    // Three orders are enough as a sample and keep the answer short.
    const TQBResponseReader reader(raw.SendRequest(QBXMLRequestText("4.1", "<SalesOrderQueryRq><MaxReturned>3"
                                                                           "</MaxReturned></SalesOrderQueryRq>")));
    const auto rets = reader.Rets("SalesOrderQueryRq", "SalesOrderRet");
    // Without this an empty answer would let the loop below pass with nothing checked.
    ASSERT_FALSE(rets.empty());
    for (const auto& ret : rets) {
        TibqSalesOrder order;
        order.QBConnectionString = LocalConnection();
        // The query only supplies the ids; the kit reads each order itself, so the ship method is
        // checked as the kit gives it.
        order.GetByTxnId(ret.child("TxnID").text().get());
        EXPECT_EQ(order.ShipMethodName, "Customer pickup");
    }
}

// The amounts run through the whole test: invoices of 100.00 and 75.00, a payment of 150.00 that
// leaves 25.00 open, and two payments refused for going above a balance.
TEST_F(BooksDocuments, APaymentPaysItsInvoicesAndIsReadBackWithItsApplications) {
    // Quotes and an ampersand in the name are there for the payment and the two list queries,
    // which find the customer by name and not by id.
    const std::string customer = NewCustomer("Payer \"P\" & Sons", RemoteConnection());
    std::string invoices[2];
    const std::int32_t totals[2] = {10000, 7500};
    for (int i = 0; i < 2; ++i) {
        TibqInvoice invoice;
        invoice.QBConnectionString = LocalConnection();
        invoice.CustomerId = customer;
        // PAY-0 and PAY-1 are named by the test, so the lists at the end can be checked against
        // known numbers.
        invoice.RefNumber = "PAY-" + std::to_string(i);
        invoice.SetItemCount(1);
        SetLine(invoice, 0, kLabor, "1", totals[i], kNotTaxable);
        invoice.Add();
        EXPECT_EQ(invoice.BalanceRemaining, totals[i]);
        invoices[i] = invoice.TxnId();
    }
    TibqCustomer owner;
    owner.QBConnectionString = LocalConnection();
    owner.GetByListId(customer);
    EXPECT_EQ(owner.Balance, 17500);

    // Builds one application as raw XML. The amount is text in dollars, unlike the cents used for
    // the component's Amount.
    auto application = [&](int index, const char* amount) {
        return "<AppliedToTxnAdd><TxnID>" + invoices[index] + "</TxnID><PaymentAmount>" + amount +
               "</PaymentAmount></AppliedToTxnAdd>";
    };
    TibqReceivePayment payment;
    payment.QBConnectionString = LocalConnection();
    payment.CustomerName = "Payer \"P\" & Sons";
    payment.Amount = 15000;
    payment.RefNumber = "CHK-1";
    payment.TransactionDate = "2024-03-07";
    payment.PaymentMethodId = kVisa;
    // The 50.00 fits the first invoice, but 80.00 is more than the 75.00 open on the second.
    payment.Config("AppliedToTransactionDetails=" + application(0, "50.00") + application(1, "80.00"));
    EXPECT_EQ(CodeOf<EibqReceivePayment>([&] { payment.Add(); }), 3002) << "above the second invoice's balance";
    // The balance has not moved, so the good application was not booked either: a payment is taken
    // whole or not at all.
    owner.GetByListId(customer);
    EXPECT_EQ(owner.Balance, 17500);

    // Assigning the setting again replaces the refused applications. The two now make 150.00, the
    // payment's Amount.
    payment.Config("AppliedToTransactionDetails=" + application(0, "100.00") + application(1, "50.00"));
    // The card number is given in full here and is expected back masked in the list below.
    payment.CreditCardTxnInfo = "<CreditCardTxnInputInfo><CreditCardNumber>4111111111111111</CreditCardNumber>"
                                "<ExpirationMonth>8</ExpirationMonth><ExpirationYear>2031</ExpirationYear>"
                                "<NameOnCard>P Payer</NameOnCard></CreditCardTxnInputInfo><CreditCardTxnResultInfo>"
                                "<ResultCode>0</ResultCode><ResultMessage>Approved</ResultMessage>"
                                "</CreditCardTxnResultInfo>";
    payment.Add();
    ASSERT_FALSE(payment.TxnId().empty());

    TibqInvoice paid;
    paid.QBConnectionString = RemoteConnection();
    paid.GetByTxnId(invoices[0]);
    EXPECT_EQ(paid.BalanceRemaining, 0);
    // What has been applied to an invoice is shown as a negative amount.
    EXPECT_EQ(paid.AppliedAmount, -10000);
    paid.GetByTxnId(invoices[1]);
    // 75.00 less the 50.00 applied leaves 25.00, which is also what the customer still owes.
    EXPECT_EQ(paid.BalanceRemaining, 2500);
    owner.GetByListId(customer);
    EXPECT_EQ(owner.Balance, 2500);
    // One cent above the open 25.00. The payment's Amount is set to the same 25.01, so the
    // invoice's balance is the only thing exceeded.
    payment.Config("AppliedToTransactionDetails=" + application(1, "25.01"));
    payment.Amount = 2501;
    EXPECT_EQ(CodeOf<EibqReceivePayment>([&] { payment.Add(); }), 3002);

    TQBConnection connection;
    connection.SetConnectionString(RemoteConnection());
    TQBReceivedPaymentList payments;
    payments.SetConnection(&connection);
    payments.Populate("", "CHK-1", 0, 0);
    // The refused attempts carried the same number CHK-1, so a count of one also shows that
    // neither left a payment behind.
    ASSERT_EQ(payments.GetCount(), 1);
    const TQBReceivedPayment& read = *payments.GetItem(0);
    EXPECT_EQ(read.TotalAmount, Currency::FromDouble(150));
    EXPECT_EQ(read.PaymentMethodName, "Visa");
    EXPECT_EQ(read.CustomerFullName, "Payer \"P\" & Sons");
    EXPECT_EQ(read.Card.CardNumber, "xxxxxxxxxxxx1111");
    EXPECT_EQ(read.Card.ExpirationYear(), 2031);
    // The card part repeats the payment's total.
    EXPECT_EQ(read.Card.Amount, read.TotalAmount);
    ASSERT_EQ(read.AppliedTo.GetCount(), 2);
    // The amount due is what the invoice owed before this payment, 100.00 and 75.00, not the 0.00
    // and 25.00 left after it. The payment's own AmountDue below is the sum of the two.
    EXPECT_EQ(read.AppliedTo.GetItem(0)->AmountDue, Currency::FromDouble(100));
    EXPECT_EQ(read.AppliedTo.GetItem(1)->AmountDue, Currency::FromDouble(75));
    EXPECT_EQ(read.AmountDue, Currency::FromDouble(175));
    EXPECT_EQ(read.AppliedTo.GetItem(1)->RefNumber, "PAY-1");

    TQBTransactionList transactions;
    transactions.SetConnection(&connection);
    transactions.Populate(0, "Payer \"P\" & Sons", 0, 0, "");
    // Only the two invoices are listed; the payment itself is not among them.
    ASSERT_EQ(transactions.GetCount(), 2);
    EXPECT_EQ(transactions.GetItem(0)->TxnType, "Invoice");
    EXPECT_EQ(transactions.GetItem(0)->Amount, Currency::FromDouble(100));
    EXPECT_EQ(transactions.GetItem(1)->RefNumber, "PAY-1");
    EXPECT_EQ(transactions.GetItem(1)->Memo, "");
    // The same list is filled again with another type. The customer has no sales orders, so a
    // count of 0 also shows that Populate drops the rows of the call before.
    transactions.Populate(TQBTransactionList::kSalesOrders, "Payer \"P\" & Sons", 0, 0, "");
    EXPECT_EQ(transactions.GetCount(), 0);
}

} // namespace
} // namespace torvane::test
