// The vehicle navigator's nodes of the horizontal (tabular) categories:
// where a technician looks for a vehicle's information, below "Vehicle
// Information" after its attribute categories. Each node keeps its row's
// bookmark (what the information page reads) and its CategoryId, which
// finds the row again after the table was read anew and names the node's
// favourite ("HC;<id>").
#include <algorithm>

#include "app/kit/NavigatorWidgets.h"
#include "app/shell/NavigatorNodes.h"
#include "content/core/dmDataAbstract.h"
#include "content/tables/uClientBusinessLogic.h"
#include "guide/GuideNodeKinds.h"
#include "guide/fVehicleCategories.h"
#include "utils/widgets/QtText.h"

namespace torvane {

namespace {

constexpr int kHorizontalCategoryIdRole = Qt::UserRole + 4;

TDAMemDataTable* HorizontalCategoryTable() {
    TDataAbstractData* content = ContentData();
    return content ? &content->HorizontalCategoryTable : nullptr;
}

} // namespace

void TVehicleCategoriesFrame::AddHorizontalCategories(QTreeWidgetItem* parent) {
    TDAMemDataTable* table = HorizontalCategoryTable();
    if (!table || !parent)
        return;
    // The table's current row is the information page's: it is put back.
    const TDABookmark before = table->Active() ? table->GetBookmark() : TDABookmark();
    const struct TRestore {
        TDAMemDataTable& Table;
        TDABookmark Bookmark;
        ~TRestore() {
            if (Table.Active() && Table.BookmarkValid(Bookmark))
                Table.GotoBookmark(Bookmark);
        }
    } restore{*table, before};
    if (!table->Active())
        table->Open();

    struct TRow {
        std::int32_t Id;
        std::int32_t Order;
        std::string Caption;
        TDABookmark Bookmark;
    };
    std::vector<TRow> rows;
    auto& categories = InterfaceCast<IhvHorizontalCategories>(*table);
    for (table->First(); !table->Eof() && !table->IsEmpty(); table->Next())
        rows.push_back({categories.GetCategoryIdValue(), categories.GetOrderValue(), categories.GetCaptionValue(),
                        table->GetBookmark()});
    std::stable_sort(rows.begin(), rows.end(), [](const TRow& a, const TRow& b) { return a.Order < b.Order; });
    for (const TRow& row : rows) {
        QTreeWidgetItem* node = NewCategoryNode(Q(row.Caption), kTabularCategoryImage, kTabularCategoryImage);
        node->setData(0, kCategoryNodeDataRole, QVariant::fromValue(row.Bookmark));
        node->setData(0, kNodeKindRole, kHorizontalCategoryNode.Value);
        node->setData(0, kHorizontalCategoryIdRole, row.Id);
        parent->addChild(node);
    }
}

std::int32_t TVehicleCategoriesFrame::HorizontalCategoryId(const QTreeWidgetItem* node) {
    if (NodeKind(node) != kHorizontalCategoryNode)
        return -1;
    return node->data(0, kHorizontalCategoryIdRole).toInt();
}

bool TVehicleCategoriesFrame::GotoHorizontalCategoryRow(QTreeWidgetItem* node) {
    TDAMemDataTable* table = HorizontalCategoryTable();
    const std::int32_t categoryId = HorizontalCategoryId(node);
    if (!table || categoryId < 0)
        return false;
    if (!table->Active())
        table->Open();
    return table->Locate("CategoryId", categoryId);
}

QTreeWidgetItem* TVehicleCategoriesFrame::FindHorizontalCategoryNode(std::int32_t categoryId) {
    QTreeWidgetItem* found = nullptr;
    CategoryTree_->ForEachItem([&](QTreeWidgetItem* node) {
        if (!found && HorizontalCategoryId(node) == categoryId)
            found = node;
    });
    return found;
}

} // namespace torvane
