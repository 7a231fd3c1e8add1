/*
 * Fills the simpler accounting lists through the kit's object search. RunSearch holds the steps
 * they share: empty the list, search, read each result into a new entry, mark it fresh. Entity
 * lists pass each result through a generic object to the entry's LoadFromObject, while employees
 * and sales orders hand the text to the kit's own objects. The constructors mostly just describe
 * the search. Sales taxes take a second fill, whose groups are added as entries with the summed
 * rate of their members.
 */
#include "uQBLists.h"

#include <pugixml.hpp>

#include "sales/core/ibqErrors.h"
#include "sales/core/ibqObjSearch.h"
#include "sales/core/ibqQBObject.h"
#include "sales/core/ibqXml.h"
#include "sales/core/uQBConnection.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/kbxStringFuncs.h"

namespace torvane {

namespace {

// Whole numbers and rates of the terms: a text that is none reads as 0.
std::int32_t IntegerOrZero(const std::string& text) {
    try {
        return QBInteger(text);
    } catch (const EConvertError&) {
        // Only a conversion error becomes 0; any other exception passes on.
        return 0;
    }
}
double NumberOrZero(const std::string& text) {
    try {
        return QBNumber(text);
    } catch (const EConvertError&) {
        return 0;
    }
}

// The FullName inside the reference element ref of the source's aggregate,
// read through a second generic object as the kit reads a reference.
std::string ReferenceFullName(const TibqQBObject& Source, const std::string& ref) {
    // The property holds the inside of the reference, so its tags are put round it again to give
    // the second object a whole aggregate with a single root.
    TibqQBObject reference;
    reference.SetQBResponseAggregate("<" + ref + ">" + Source.GetProperty(ref) + "</" + ref + ">");
    return reference.GetProperty("FullName");
}

} // namespace

// Leaves the list fresh when the fill is complete, when the package is too old for a search that
// needs 4.1, and when the search fails with the absorbed error. Any exception that leaves this
// function finds it stale, holding the entries read so far. setFilters may be empty; readResult
// must be callable if there are results.
template <class Entry>
void TQBOwningList<Entry>::RunSearch(const TQBListSearch& search, const std::function<void(TibqObjSearch&)>& setFilters,
                                     const std::function<void(const std::string&, Entry&)>& readResult) {
    Clear();
    // Comes before anything that can raise, and also lets the closing SetFresh(true) start a full
    // new period, since a running one is not extended.
    this->SetFresh(false);
    if (!connection_)
        throw Exception("The accounting list has no accounting connection.");
    if (search.Needs41 && !connection_->SupportsQBXML41()) {
        // An unsupported list counts as a finished fill without entries, so it is fresh for its
        // time-out and no search is made.
        this->SetFresh(true);
        return;
    }
    TibqObjSearch kit;
    kit.QBConnectionString = connection_->ConnectionString();
    // An empty version leaves the kit object's own setting in place.
    if (!search.QBXMLVersion.empty())
        kit.QBXMLVersion = search.QBXMLVersion;
    kit.QueryType = search.QueryType;
    kit.SpecialQueryType = search.SpecialQueryType;
    if (setFilters)
        setFilters(kit);
    try {
        kit.Search();
    } catch (const EibqObjSearch& error) {
        // An AbsorbedError of 0 absorbs nothing, even if the kit's error itself had code 0. The
        // rethrow keeps the original exception.
        if (search.AbsorbedError == 0 || error.Code() != search.AbsorbedError)
            throw;
        this->SetFresh(true);
        return;
    }
    Reserve(kit.ResultCount());
    for (int i = 0; i < kit.ResultCount(); ++i) {
        // An entry that fails to read is not kept.
        auto entry = std::make_unique<Entry>();
        readResult(kit.ResultAggregate(i), *entry);
        items_.push_back(std::move(entry));
    }
    this->SetFresh(true);
}

// One generic object serves all results and is given a new aggregate before each entry is read. An
// entry must therefore copy what it needs and keep no reference to the object.
template <class Entry> void TQBEntityList<Entry>::Populate() {
    const TWaitScope wait;
    TibqQBObject object;
    object.ObjectType = "List";
    object.ObjectName = search_.ObjectName;
    this->RunSearch(search_, nullptr, [&](const std::string& aggregate, Entry& entry) {
        object.SetQBResponseAggregate(aggregate);
        entry.LoadFromObject(object);
    });
}

// ---- the entries -------------------------------------------------------------

void TQBDateDrivenTerm::LoadFromObject(const TibqQBObject& Source) {
    TQBEntity::LoadFromObject(Source);
    Name = Source.GetProperty("Name");
    // The terms are read leniently: a text that is no number gives 0 here and does not end the
    // fill of the whole list.
    DayOfMonthDue = IntegerOrZero(Source.GetProperty("DayOfMonthDue"));
    DueNextMonthDays = IntegerOrZero(Source.GetProperty("DueNextMonthDays"));
    DiscountDayOfMonth = IntegerOrZero(Source.GetProperty("DiscountDayOfMonth"));
    DiscountPercent = NumberOrZero(Source.GetProperty("DiscountPct"));
}

void TQBStandardTerm::LoadFromObject(const TibqQBObject& Source) {
    TQBEntity::LoadFromObject(Source);
    Name = Source.GetProperty("Name");
    DueDays = IntegerOrZero(Source.GetProperty("StdDueDays"));
    DiscountDays = IntegerOrZero(Source.GetProperty("StdDiscountDays"));
    DiscountPercent = NumberOrZero(Source.GetProperty("DiscountPct"));
}

void TQBSalesRep::LoadFromObject(const TibqQBObject& Source) {
    TQBEntity::LoadFromObject(Source);
    Initials = Source.GetProperty("Initial");
    FullName = ReferenceFullName(Source, "SalesRepEntityRef");
}

void TQBSalesTaxCode::LoadFromObject(const TibqQBObject& Source) {
    TQBEntity::LoadFromObject(Source);
    // Strict, unlike the numbers of the terms: an empty or unknown text raises and ends the fill.
    Taxable = QBTextToBool(Source.GetProperty("IsTaxable"));
    Name = Source.GetProperty("Name");
    Description = Source.GetProperty("Desc");
}

void TQBItemSalesTax::LoadFromObject(const TibqQBObject& Source) {
    TQBEntity::LoadFromObject(Source);
    Name = Source.GetProperty("Name");
    Description = Source.GetProperty("ItemDesc");
    // A rate that cannot be read raises instead of becoming 0, so no tax enters the list with a
    // false zero rate.
    TaxRate = QBNumber(Source.GetProperty("TaxRate"));
    TaxVendorFullName = ReferenceFullName(Source, "TaxVendorRef");
}

void TQBItemSalesTaxGroup::LoadFromObject(const TibqQBObject& Source) {
    TQBEntity::LoadFromObject(Source);
    Name = Source.GetProperty("Name");
    Description = Source.GetProperty("ItemDesc");
    pugi::xml_document document;
    // A group has one ItemSalesTaxRef for each member, so the aggregate is parsed here and its
    // children walked instead of asking for a single property by name.
    LoadQBXMLText(document, Source.QBResponseAggregate());
    // Without this, loading the same object twice would list its members twice and double the rate
    // CombinedTaxRate gives.
    MemberIds.clear();
    for (const pugi::xml_node& member : document.document_element().children())
        if (SameTextAscii(member.name(), "ItemSalesTaxRef"))
            MemberIds.push_back(PathText(member, "ListID"));
}

void TQBNamedEntity::LoadFromObject(const TibqQBObject& Source) {
    TQBEntity::LoadFromObject(Source);
    Name = Source.GetProperty("Name");
}

void TQBClass::LoadFromObject(const TibqQBObject& Source) {
    TQBEntity::LoadFromObject(Source);
    Id = Source.GetProperty("ListID");
    Name = Source.GetProperty("Name");
    FullName = Source.GetProperty("FullName");
    // Strict: a text that is no whole number raises and ends the fill.
    Sublevel = QBInteger(Source.GetProperty("Sublevel"));
    pugi::xml_document document;
    LoadQBXMLText(document, Source.QBResponseAggregate());
    // The parent's ListID and FullName have the same element names as the class's own, so they are
    // read below the ParentRef node.
    const pugi::xml_node parent = ChildNoCase(document.document_element(), "ParentRef");
    Parent.SetListID(PathText(parent, "ListID"));
    Parent.SetFullName(PathText(parent, "FullName"));
}

// ---- the lists -----------------------------------------------------------------

namespace {
// The name serves both as the special query and as the object name of the generic object; no
// version is set and no error absorbed.
TQBListSearch Special(const std::string& name) {
    return {TibqObjSearch::kSpecialQuery, name, "", name, false, qb_codes::kNone};
}
// For searches chosen by a numeric query type; the name is used only for the generic object.
TQBListSearch Typed(int queryType, const std::string& objectName) {
    return {queryType, "", "", objectName, false, qb_codes::kNone};
}
} // namespace

TQBDateDrivenTermList::TQBDateDrivenTermList(const IQBClock& clock)
    : TQBEntityList(Special("DateDrivenTerms"), clock) {}
TQBStandardTermList::TQBStandardTermList(const IQBClock& clock) : TQBEntityList(Special("StandardTerms"), clock) {}
TQBSalesRepList::TQBSalesRepList(const IQBClock& clock) : TQBEntityList(Special("SalesRep"), clock) {}
TQBSalesTaxCodeList::TQBSalesTaxCodeList(const IQBClock& clock) : TQBEntityList(Special("SalesTaxCode"), clock) {}
TQBItemSalesTaxList::TQBItemSalesTaxList(const IQBClock& clock) : TQBEntityList(Special("ItemSalesTax"), clock) {}
void TQBItemSalesTaxList::Populate() {
    TQBEntityList::Populate();
    // The base fill has just marked the list fresh, but the groups are still missing. If reading
    // them raises, the list stays stale with the single taxes in it.
    SetFresh(false);
    TQBEntityList<TQBItemSalesTaxGroup> groups(Special("ItemSalesTaxGroup"));
    groups.SetConnection(Connection());
    groups.Populate();
    for (std::int32_t i = 0; i < groups.GetCount(); ++i) {
        const TQBItemSalesTaxGroup& group = *groups.GetItem(i);
        // Computed before Add, while the list holds the single taxes and the groups already
        // handled; the latter are skipped by their IsGroup mark.
        const double rate = CombinedTaxRate(group.MemberIds, *this);
        TQBItemSalesTax& entry = *Add();
        // Copies only the common base: ListID, the two times and IsActive. The fields the two
        // types declare separately follow one by one.
        static_cast<TQBEntity&>(entry) = group;
        entry.Name = group.Name;
        entry.Description = group.Description;
        entry.TaxRate = rate;
        entry.IsGroup = true;
    }
    SetFresh(true);
}

// Adds up the rates of the entries whose ListID matches a member: members at 4.0 and 2.5 give 6.5.
// An id that matches nothing adds 0, and an id given twice counts twice.
double CombinedTaxRate(const std::vector<std::string>& memberIds, const TQBItemSalesTaxList& taxes) {
    double rate = 0;
    for (const std::string& member : memberIds)
        for (std::int32_t at = 0; at < taxes.GetCount(); ++at) {
            const TQBItemSalesTax& item = *taxes.GetItem(at);
            // Leaving groups out keeps a sum that is already combined from being counted again.
            if (!item.IsGroup && SameTextAscii(item.ListID, member))
                rate += item.TaxRate;
        }
    return rate;
}

TQBCustomerMessageList::TQBCustomerMessageList(const IQBClock& clock) : TQBEntityList(Special("CustomerMsg"), clock) {}
TQBPaymentMethodList::TQBPaymentMethodList(const IQBClock& clock) : TQBEntityList(Typed(26, "PaymentMethod"), clock) {}
TQBCustomerTypeList::TQBCustomerTypeList(const IQBClock& clock) : TQBEntityList(Typed(24, "CustomerType"), clock) {}
// With a package that does not accept 4.1, Populate gives an empty, fresh list.
TQBPriceLevelList::TQBPriceLevelList(const IQBClock& clock)
    : TQBEntityList({22, "", "4.1", "PriceLevel", /*Needs41=*/true, qb_codes::kNone}, clock) {}
TQBShipMethodList::TQBShipMethodList(const IQBClock& clock) : TQBEntityList(Typed(29, "ShipMethod"), clock) {}
TQBClassList::TQBClassList(const IQBClock& clock) : TQBEntityList(Special("Class"), clock) {}

void TQBEmployeeList::Populate() {
    const TWaitScope wait;
    // The kit's kNoEmployees error is absorbed here, so it yields an empty, fresh list instead of
    // an exception.
    RunSearch({2, "", "2.1", "", false, qb_codes::kNoEmployees}, nullptr,
              [](const std::string& aggregate, TibqEmployee& employee) { employee.SetQBResponseAggregate(aggregate); });
}

void TQBSalesOrderList::Populate(TDateTime FromDate, TDateTime ToDate) {
    const TWaitScope wait;
    Query(FromDate, ToDate);
}

// Does the work of Populate without the wait scope. The filter captures the dates by reference,
// which holds because RunSearch calls it before it returns.
void TQBSalesOrderList::Query(TDateTime FromDate, TDateTime ToDate) {
    RunSearch(
        {14, "", "2.1", "", false, qb_codes::kNone},
        [&](TibqObjSearch& search) {
            search.TransactionDateStart = QBDateText(FromDate);
            search.TransactionDateEnd = QBDateText(ToDate);
        },
        [](const std::string& aggregate, TibqSalesOrder& order) { order.SetQBResponseAggregate(aggregate); });
}

// The template bodies are in this source file, so each entry type used from elsewhere has to be
// instantiated here; a new list type without its line would fail to link.
template class TQBOwningList<TibqEmployee>;
template class TQBOwningList<TibqSalesOrder>;
template class TQBEntityList<TQBDateDrivenTerm>;
template class TQBEntityList<TQBStandardTerm>;
template class TQBEntityList<TQBSalesRep>;
template class TQBEntityList<TQBSalesTaxCode>;
template class TQBEntityList<TQBItemSalesTax>;
template class TQBEntityList<TQBItemSalesTaxGroup>;
template class TQBEntityList<TQBCustomerMessage>;
template class TQBEntityList<TQBPaymentMethod>;
template class TQBEntityList<TQBCustomerType>;
template class TQBEntityList<TQBPriceLevel>;
template class TQBEntityList<TQBShipMethod>;
template class TQBEntityList<TQBClass>;

} // namespace torvane
