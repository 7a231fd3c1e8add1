/*
 * Shows the document categories that lead to documents and, for the one opened, loads its
 * documents on first use and hands it to the documents page. Activate has the structure loaded
 * only while the tree is empty; RebuildTree then adds nodes recursively, leaving out branches
 * without documents. Nodes carry the structure's category objects, so opening a node changes the
 * category's own document list, and later openings find it loaded.
 */
#include "fDocumentCategories.h"

#include <map>

#include "app/core/dmApplication.h"
#include "app/shell/fMain.h"
#include "content/fDocuments.h"
#include "navigation/NavigatorNodes.h"
#include "navigation/NavigatorWidgets.h"
#include "navigation/client/hvCategoryFavorites.h"
#include "navigation/structures/hvDocumentStructure.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/widgets/QtText.h"

namespace torvane {

TDocumentCategoriesFrame::TDocumentCategoriesFrame(QWidget* owner) : TCategoriesBaseFrame(owner) {
    setObjectName("DocumentCategoriesFrame");
    Initialize();
}

TDocumentCategoriesFrame::~TDocumentCategoriesFrame() { Finalize(); }

void TDocumentCategoriesFrame::Activate() {
    TCategoriesBaseFrame::Activate();
    if (CategoryTree()->topLevelItemCount() == 0 && ApplicationData) {
        ApplicationData->LoadStructure();
        RebuildTree();
    }
    if (QTreeWidgetItem* selected = SelectedCategoryNode())
        OpenNode(selected);
}

void TDocumentCategoriesFrame::RebuildTree() {
    RefillCategoryTree([this] {
        if (!ApplicationData)
            return;
        ThvDocumentCategoryList* roots = ApplicationData->GetDocumentCategories();
        // The root category "Documents" itself is not shown.
        if (roots && roots->GetCount() > 0)
            AddCategories(nullptr, roots->GetItem(0)->Categories());
    });
}

// Looks at the category itself first, then down through its subcategories until one has documents,
// so a category with none of its own stays visible as the way to them.
bool TDocumentCategoriesFrame::HasDocuments(const ThvDocumentCategory& category) {
    if (category.HasDocuments())
        return true;
    for (int i = 0; i < category.Categories().GetCount(); ++i)
        if (HasDocuments(*category.Categories().GetItem(i)))
            return true;
    return false;
}

void TDocumentCategoriesFrame::AddCategories(QTreeWidgetItem* parent, ThvDocumentCategoryList& categories) {
    for (int i = 0; i < categories.GetCount(); ++i) {
        ThvDocumentCategory* category = categories.GetItem(i);
        // Skipping here drops the whole branch, which loses nothing because HasDocuments has
        // already looked at the levels below.
        if (!HasDocuments(*category))
            continue;
        QTreeWidgetItem* node = NewCategoryNode(Q(category->Category()), 37, 38);
        SetNodeObject(node, TNodeKind::DocumentCategory, category);
        // A null parent stands for the top level; only the first call, from RebuildTree, passes
        // one.
        if (parent)
            parent->addChild(node);
        else
            CategoryTree()->addTopLevelItem(node);
        AddCategories(node, category->Categories());
    }
}

std::string TDocumentCategoriesFrame::GetNodeCode(QTreeWidgetItem* node) {
    if (auto* category = NodeObjectAs<ThvDocumentCategory>(node, TNodeKind::DocumentCategory))
        return "D;" + std::to_string(category->CategoryId());
    return std::string();
}

QTreeWidgetItem* TDocumentCategoriesFrame::FindFavoriteNode(ThvCategoryFavorite* favorite) {
    if (!favorite)
        return nullptr;
    std::string kind, id;
    SplitCode(favorite->Code, kind, id);
    std::int32_t wanted = 0;
    // For "D;12", kind is "D" and wanted becomes 12; codes of other navigators give null.
    if (!SameTextAscii(kind, "D") || !ParseNodeId(id, wanted))
        return nullptr;
    QTreeWidgetItem* found = nullptr;
    CategoryTree()->ForEachItem([&](QTreeWidgetItem* node) {
        auto* category = NodeObjectAs<ThvDocumentCategory>(node, TNodeKind::DocumentCategory);
        if (!found && category && category->CategoryId() == wanted)
            found = node;
    });
    return found;
}

void TDocumentCategoriesFrame::OpenNode(QTreeWidgetItem* node) {
    auto* category = NodeObjectAs<ThvDocumentCategory>(node, TNodeKind::DocumentCategory);
    if (!category)
        return;
    ThvDocumentList& documents = category->Documents();
    if (!documents.Loaded()) {
        // Vehicle ids already set on the listed documents are kept aside by document id, as
        // loading may replace the entries. If document 40 carries vehicle 7 before the load, it
        // gets 7 again after it; documents with 0 are not noted and keep what the load gave.
        std::map<std::int32_t, std::int32_t> marks;
        for (int i = 0; i < documents.Count(); ++i)
            if (const ThvDocument* document = documents.GetItem(i); document->VehicleId() != 0)
                marks.emplace(document->DocumentID(), document->VehicleId());
        {
            const TWaitScope wait;
            documents.LoadDocuments(false, false);
        }
        // Set only after the load returns, so one that throws leaves the list unloaded and the
        // next opening tries again.
        documents.SetLoaded(1);
        for (int i = 0; i < documents.Count(); ++i) {
            ThvDocument* document = documents.GetItem(i);
            if (auto mark = marks.find(document->DocumentID()); mark != marks.end())
                document->SetVehicleId(mark->second);
        }
    }
    if (!MainForm)
        return;
    if (auto* page = MainForm->OpenPage<TDocumentsPage>())
        page->ShowCategory(category, -1);
}

} // namespace torvane
