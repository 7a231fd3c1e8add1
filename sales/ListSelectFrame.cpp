/*
 * Shows one cached accounting list in a grid and answers which entry the user picked. The base
 * class builds the grid and does the filling, refreshing and selecting, while each frame supplies
 * the count, the cells, the id lookup and the refresh for its own list. The grid holds only copies
 * of cell values, so a pick travels from the focused row to its list id, and from that id back to
 * the entry in the session's list. An id asked for before there are rows waits in pendingId_ until
 * a fill brings some.
 */
#include "ListSelectFrame.h"

#include <QHeaderView>
#include <QVBoxLayout>

#include "app/kit/GridHelpers.h"
#include "app/kit/GridView.h"
#include "app/kit/UpdatesOffScope.h"
#include "platform/SysUtils.h"
#include "sales/PickerModel.h"
#include "sales/SalesWindowSupport.h"
#include "sales/core/AccountingSession.h"
#include "sales/core/uQBLists.h"
#include "utils/widgets/QtText.h"

namespace torvane {

// Builds an empty grid; no list is read here, as the virtual list methods of the derived frame
// cannot be reached from a base constructor.
TListSelectFrame::TListSelectFrame(QWidget* owner, const char* name, std::vector<TColumn> columns)
    : TBasePage(owner), view_(new TGridView(this)) {
    setObjectName(QString::fromLatin1(name));
    // The id heading goes in front, so columns[n] becomes grid column n + 1. ListCells must return
    // its values in this same order, id first.
    QStringList captions{QStringLiteral("List Id")};
    for (const TColumn& column : columns)
        captions << QString::fromUtf8(column.Caption);
    model_ = new TPickerModel(captions, 0, this);
    view_->setObjectName(QString::fromLatin1(name) + QStringLiteral("View"));
    view_->setFrameShape(QFrame::NoFrame);
    // The model is set before the sections are hidden below, because the header has no sections to
    // hide until it has a model.
    view_->SetSourceModel(model_);
    SetupGridView(view_, false);
    // Comes after SetupGridView so that this setting is the last one made; rows then stay in the
    // order of the list.
    view_->setSortingEnabled(false);
    view_->header()->setSectionHidden(0, true);
    // The + 1 steps over the id column: the sales tax frame's hidden Vendor is columns[2], so
    // section 3 is hidden.
    for (std::size_t at = 0; at < columns.size(); ++at)
        view_->header()->setSectionHidden(static_cast<int>(at) + 1, columns[at].Hidden);
    view_->header()->setSectionResizeMode(QHeaderView::Stretch);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
}

TListSelectFrame::~TListSelectFrame() = default;

void TListSelectFrame::Fill() {
    {
        // Lasts only for the inner block, so the view paints again before the focus is moved
        // below.
        TUpdatesOffScope updatesOff(view_);
        model_->Clear();
        const int count = ListCount();
        for (int at = 0; at < count; ++at)
            model_->AppendRow({}, ListCells(at));
    }
    view_->FocusFirstDataRow();
    // The id is moved out and the member cleared before the call, since SelectById may store it
    // again: when the list had no entries the model is still empty, and the id goes on waiting for
    // a later fill. When there are rows but none matches, the id is dropped and the first row
    // stays focused.
    if (!pendingId_.empty()) {
        const std::string id = std::move(pendingId_);
        pendingId_.clear();
        SelectById(id);
    }
}

void TListSelectFrame::FillOnDropDown() {
    // RefreshList must stand first: the other way round, an empty grid would skip the refresh and
    // be filled from a stale list.
    if (RefreshList() || model_->IsEmpty())
        Fill();
}

void TListSelectFrame::SelectById(const std::string& listId) {
    if (model_->IsEmpty()) {
        pendingId_ = listId;
        return;
    }
    const QModelIndex row = model_->RowOfId(listId);
    if (row.isValid())
        FocusPickerRow(view_, row);
}

std::string TListSelectFrame::FocusedId() const {
    const QModelIndex current = view_->currentIndex();
    // The view's index is mapped to the source model first, because IdOfRow expects a row of the
    // model and not of the view.
    return current.isValid() ? model_->IdOfRow(view_->MapToSource(current)) : std::string();
}

// Goes by id and not by row number, so the answer is right even if the list was read again and its
// order changed since the grid was filled.
int TListSelectFrame::FocusedListIndex() {
    const std::string id = FocusedId();
    return id.empty() ? -1 : IndexOfListId(id);
}

namespace {

// The first entry of the list with that id, without case; -1 when none.
template <class List> int IndexOfEntry(List& list, const std::string& id) {
    // The wanted id is lowered once, outside the loop; each entry's id is lowered as it is
    // compared.
    const std::string key = LowerCaseAscii(id);
    for (std::int32_t at = 0; at < list.GetCount(); ++at)
        if (LowerCaseAscii(list.GetItem(at)->ListID) == key)
            return at;
    return -1;
}

// Answers false without any call while the list is fresh. Otherwise it runs the populate method
// the caller names and answers true, which makes FillOnDropDown rebuild the grid.
template <class List> bool Refresh(List* list, void (TAccountingSession::*populate)()) {
    if (list->IsFresh())
        return false;
    (RequiredAccounting().*populate)();
    return true;
}

// Turns the -1 of FocusedListIndex into null, so GetItem is not called with a negative position.
template <class List> auto* EntryAt(List& list, int at) { return at < 0 ? nullptr : list.GetItem(at); }

} // namespace

// --- sales tax codes -----------------------------------------------------------------

TTaxCodeSelectFrame::TTaxCodeSelectFrame(QWidget* owner)
    : TListSelectFrame(owner, "TaxCodeSelect", {{"Name"}, {"Description"}, {"Is Taxable"}}) {}

int TTaxCodeSelectFrame::ListCount() { return RequiredAccounting().GetSalesTaxCodes()->GetCount(); }

QList<QVariant> TTaxCodeSelectFrame::ListCells(int at) {
    const TQBSalesTaxCode& code = *RequiredAccounting().GetSalesTaxCodes()->GetItem(at);
    return {Q(code.ListID), Q(code.Name), Q(code.Description), code.Taxable};
}

int TTaxCodeSelectFrame::IndexOfListId(const std::string& listId) {
    return IndexOfEntry(*RequiredAccounting().GetSalesTaxCodes(), listId);
}

bool TTaxCodeSelectFrame::RefreshList() {
    return Refresh(RequiredAccounting().GetSalesTaxCodes(), &TAccountingSession::PopulateSalesTaxCodes);
}

// Null when no row is focused or when the focused id is not in the list. The pointer is to the
// list's own entry, not to a copy.
TQBSalesTaxCode* TTaxCodeSelectFrame::GetSelected() {
    return EntryAt(*RequiredAccounting().GetSalesTaxCodes(), FocusedListIndex());
}

std::string TTaxCodeSelectFrame::GetSelectedName() {
    const TQBSalesTaxCode* code = GetSelected();
    return code ? code->Name : std::string();
}

// --- item sales taxes ----------------------------------------------------------------

TSalesTaxSelectFrame::TSalesTaxSelectFrame(QWidget* owner)
    : TListSelectFrame(owner, "SalesTaxSelect", {{"Name"}, {"Description"}, {"Vendor", true}, {"Tax Rate"}}) {}

int TSalesTaxSelectFrame::ListCount() { return RequiredAccounting().GetItemSalesTaxes()->GetCount(); }

QList<QVariant> TSalesTaxSelectFrame::ListCells(int at) {
    const TQBItemSalesTax& tax = *RequiredAccounting().GetItemSalesTaxes()->GetItem(at);
    // The vendor is filled in although its column is hidden; leaving it out would shift the rate
    // into the wrong column.
    return {Q(tax.ListID), Q(tax.Name), Q(tax.Description), Q(tax.TaxVendorFullName), tax.TaxRate};
}

int TSalesTaxSelectFrame::IndexOfListId(const std::string& listId) {
    return IndexOfEntry(*RequiredAccounting().GetItemSalesTaxes(), listId);
}

bool TSalesTaxSelectFrame::RefreshList() {
    return Refresh(RequiredAccounting().GetItemSalesTaxes(), &TAccountingSession::PopulateItemSalesTaxes);
}

TQBItemSalesTax* TSalesTaxSelectFrame::GetSelected() {
    return EntryAt(*RequiredAccounting().GetItemSalesTaxes(), FocusedListIndex());
}

std::string TSalesTaxSelectFrame::GetSelectedName() {
    const TQBItemSalesTax* tax = GetSelected();
    return tax ? tax->Name : std::string();
}

// Before the first fill nothing can be focused, so the id given to SelectById is answered and a
// caller gets back what it set.
std::string TSalesTaxSelectFrame::GetSelectedListId() {
    if (const TQBItemSalesTax* tax = GetSelected())
        return tax->ListID;
    return PendingId();
}

// --- sales reps ----------------------------------------------------------------------

TSalesRepSelectFrame::TSalesRepSelectFrame(QWidget* owner)
    : TListSelectFrame(owner, "SalesRepSelect", {{"Initials"}, {"Name"}}) {}

int TSalesRepSelectFrame::ListCount() { return RequiredAccounting().GetSalesReps()->GetCount(); }

QList<QVariant> TSalesRepSelectFrame::ListCells(int at) {
    const TQBSalesRep& rep = *RequiredAccounting().GetSalesReps()->GetItem(at);
    return {Q(rep.ListID), Q(rep.Initials), Q(rep.FullName)};
}

int TSalesRepSelectFrame::IndexOfListId(const std::string& listId) {
    return IndexOfEntry(*RequiredAccounting().GetSalesReps(), listId);
}

bool TSalesRepSelectFrame::RefreshList() {
    return Refresh(RequiredAccounting().GetSalesReps(), &TAccountingSession::PopulateSalesReps);
}

TQBSalesRep* TSalesRepSelectFrame::GetSelected() {
    return EntryAt(*RequiredAccounting().GetSalesReps(), FocusedListIndex());
}

// The empty string stands for no selection, so callers need no null check of their own.
std::string TSalesRepSelectFrame::GetSelectedName() {
    const TQBSalesRep* rep = GetSelected();
    return rep ? rep->Initials : std::string();
}

} // namespace torvane
