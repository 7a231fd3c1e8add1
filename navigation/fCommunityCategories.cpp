/*
 * Fills a two-level tree with forum categories and their forums and opens the forum page for the
 * node chosen. Activate loads the categories while the tree is empty, has RebuildTree fill it, and
 * then opens the selected node. Nodes are tied to the structure's own category and forum objects
 * by pointer, which OpenNode, GetNodeCode and FindFavoriteNode read back; the last two turn a node
 * into a favorite's code and a code into a node.
 */
#include "fCommunityCategories.h"

#include "app/core/dmApplication.h"
#include "app/shell/fMain.h"
#include "content/fForums.h"
#include "navigation/NavigatorNodes.h"
#include "navigation/NavigatorWidgets.h"
#include "navigation/client/hvCategoryFavorites.h"
#include "navigation/client/hvForumStructure.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/widgets/QtText.h"

namespace torvane {

TCommunityCategoriesFrame::TCommunityCategoriesFrame(QWidget* owner) : TCategoriesBaseFrame(owner) {
    setObjectName("CommunityCategoriesFrame");
    // Called from this constructor, as a virtual call made in a base constructor would not yet
    // reach this class's overrides.
    Initialize();
}

// Runs while this class's overrides still apply; in a base destructor they no longer would.
TCommunityCategoriesFrame::~TCommunityCategoriesFrame() { Finalize(); }

void TCommunityCategoriesFrame::Activate() {
    TCategoriesBaseFrame::Activate();
    if (CategoryTree()->topLevelItemCount() == 0 && ApplicationData) {
        // Asked again on every activation while the service gave nothing.
        {
            // The block ends the wait scope before the tree is rebuilt.
            const TWaitScope wait;
            ApplicationData->GetForumStructure()->Categories().Load();
        }
        RebuildTree();
    }
    if (QTreeWidgetItem* selected = SelectedCategoryNode())
        OpenNode(selected);
}

void TCommunityCategoriesFrame::RebuildTree() {
    RefillCategoryTree([this] {
        if (ApplicationData)
            AddForumCategories(ApplicationData->GetForumStructure()->Categories());
    });
}

void TCommunityCategoriesFrame::AddForumCategories(ThvForumCategoryList& categories) {
    for (int i = 0; i < categories.GetCount(); ++i) {
        ThvForumCategory* category = categories.GetItem(i);
        QTreeWidgetItem* node = NewCategoryNode(Q(category->Name()), 37, 38);
        // The kind must fit the pointer's class: later lookups ask for both together.
        SetNodeObject(node, TNodeKind::ForumCategory, category);
        CategoryTree()->addTopLevelItem(node);
        AddForums(node, category->Forums());
    }
}

void TCommunityCategoriesFrame::AddForums(QTreeWidgetItem* parent, ThvForumList& forums) {
    for (int i = 0; i < forums.GetCount(); ++i) {
        ThvForum* forum = forums.GetItem(i);
        QTreeWidgetItem* node =
            forum->Locked() ? NewCategoryNode(Q(forum->Name()), 69, 69) : NewCategoryNode(Q(forum->Name()), 37, 38);
        SetNodeObject(node, TNodeKind::Forum, forum);
        parent->addChild(node);
    }
}

std::string TCommunityCategoriesFrame::GetNodeCode(QTreeWidgetItem* node) {
    // The prefix keeps equal ids apart: category 12 gives "FC;12", forum 12 gives "F;12". Other
    // nodes give an empty code.
    if (auto* category = NodeObjectAs<ThvForumCategory>(node, TNodeKind::ForumCategory))
        return "FC;" + std::to_string(category->CategoryId());
    if (auto* forum = NodeObjectAs<ThvForum>(node, TNodeKind::Forum))
        return "F;" + std::to_string(forum->ForumId());
    return std::string();
}

QTreeWidgetItem* TCommunityCategoriesFrame::FindFavoriteNode(ThvCategoryFavorite* favorite) {
    if (!favorite)
        return nullptr;
    std::string kind, id;
    SplitCode(favorite->Code, kind, id);
    std::int32_t wanted = 0;
    const bool categoryCode = SameTextAscii(kind, "FC");
    // A code of another navigator, such as "D;5", or an id that is no number ends here, before the
    // tree is walked.
    if ((!categoryCode && !SameTextAscii(kind, "F")) || !ParseNodeId(id, wanted))
        return nullptr;
    QTreeWidgetItem* found = nullptr;
    CategoryTree()->ForEachItem([&](QTreeWidgetItem* node) {
        // This return leaves only the current visit; the check keeps the first match while the
        // walk goes on.
        if (found)
            return;
        if (categoryCode) {
            if (auto* category = NodeObjectAs<ThvForumCategory>(node, TNodeKind::ForumCategory))
                if (category->CategoryId() == wanted)
                    found = node;
        } else if (auto* forum = NodeObjectAs<ThvForum>(node, TNodeKind::Forum)) {
            if (forum->ForumId() == wanted)
                found = node;
        }
    });
    return found;
}

void TCommunityCategoriesFrame::OpenNode(QTreeWidgetItem* node) {
    TCategoriesBaseFrame::OpenNode(node);
    if (!NodeHasData(node) || !MainForm)
        return;
    if (auto* category = NodeObjectAs<ThvForumCategory>(node, TNodeKind::ForumCategory)) {
        if (auto* page = MainForm->OpenPage<TForumsPage>())
            page->ShowForumCategory(category);
    } else if (auto* forum = NodeObjectAs<ThvForum>(node, TNodeKind::Forum)) {
        if (auto* page = MainForm->OpenPage<TForumsPage>())
            page->ShowForum(forum);
    }
}

} // namespace torvane
