/*
 * Shows the accounting classes as an indented tree and reports which one is focused. Populate
 * takes the list from the accounting session, has it read again when it is not fresh, and fills
 * the model by list id and parent id. The view works on a proxy of that model, so an index taken
 * from the view is mapped back to the model before an id or name is read from it.
 */
#include "fClassSelect.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QVBoxLayout>

#include "app/kit/GridView.h"
#include "app/kit/UpdatesOffScope.h"
#include "sales/PickerModel.h"
#include "sales/core/AccountingSession.h"
#include "sales/core/uQBLists.h"
#include "scheduling/DeskAccounting.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/widgets/QtText.h"

namespace torvane {

TClassSelectPage::TClassSelectPage(QWidget* owner)
    : TBasePage(owner), tree_(new TGridView(this)),
      model_(new TPickerModel({QStringLiteral("List Id"), QStringLiteral("Name"), QStringLiteral("Full Name")},
                              ClassIdColumn, this)) {
    setObjectName(QStringLiteral("ClassSelect"));
    tree_->setObjectName(QStringLiteral("ClassTreeList"));
    SetUpPickerTree(tree_, model_);
    // Sorting by header click is off, so the nodes stay in the order FillTree placed them.
    tree_->setSortingEnabled(false);
    tree_->header()->setSectionHidden(ClassIdColumn, true);
    // The first column is the hidden id: sub-classes indent under the name.
    tree_->setTreePosition(ClassNameColumn);
    // Hidden from the user but still filled, because GetSelectedFullName reads the name from this
    // column.
    tree_->header()->setSectionHidden(FullNameColumn, true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tree_);
}

TClassSelectPage::~TClassSelectPage() = default;

void TClassSelectPage::Populate() {
    TAccountingSession* accounting = DeskAccounting();
    // Without an accounting session the tree keeps whatever it showed before.
    if (!accounting)
        return;
    TWaitScope wait;
    TQBClassList* classes = accounting->GetClasses();
    if (!classes->IsFresh())
        accounting->PopulateClasses();
    {
        TUpdatesOffScope updatesOff(tree_);
        // The callbacks give the id, the parent's id and the column values for one list position.
        // The values must follow the order of TColumn.
        model_->FillTree(
            classes->GetCount(), [&](int at) -> const std::string& { return classes->GetItem(at)->Id; },
            [&](int at) -> const std::string& { return classes->GetItem(at)->Parent.ListID; },
            [&](int at) -> QList<QVariant> {
                const TQBClass& entry = *classes->GetItem(at);
                return {Q(entry.Id), Q(entry.Name), Q(entry.FullName)};
            });
        tree_->expandAll();
        tree_->resizeColumnToContents(ClassNameColumn);
    }
    // The first node placed is the focused one.
    const QModelIndex first = tree_->Proxy()->index(0, 0);
    // An empty list has no first row, and then nothing is focused or selected.
    if (first.isValid()) {
        tree_->setCurrentIndex(first);
        tree_->selectionModel()->select(first, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        tree_->scrollToTop();
    }
}

void TClassSelectPage::SelectClass(const std::string& classId) {
    const QModelIndex row = model_->RowOfId(classId);
    if (row.isValid())
        FocusPickerRow(tree_, row);
}

std::string TClassSelectPage::GetSelectedClassId() const {
    // With no current row the answer is an empty string, so callers can tell that nothing is
    // chosen.
    const QModelIndex current = tree_->currentIndex();
    return current.isValid() ? model_->IdOfRow(tree_->MapToSource(current)) : std::string();
}

std::string TClassSelectPage::GetSelectedFullName() const {
    const QModelIndex current = tree_->currentIndex();
    return current.isValid() ? S(tree_->MapToSource(current).siblingAtColumn(FullNameColumn).data().toString())
                             : std::string();
}

} // namespace torvane
