/*
 * Builds a two-level tree, categories above their forums, from the forum structure held by
 * CommunityData(), and maps its nodes back to forum objects. Activate loads the structure through
 * the base class's tree activation, and RebuildTree refills the nodes from it. A node carries a
 * kind and a plain pointer to its category or forum; favorites codes and page opening both start
 * from that pair. The pointers belong to the forum structure, so nodes must not be used after the
 * objects they point to are gone.
 */
#include "fCommunityCategories.h"

#include "app/core/dmApplication.h"
#include "app/kit/AppHelp.h"
#include "app/kit/NavigatorWidgets.h"
#include "app/shell/NavigatorNodes.h"
#include "app/shell/ShellServices.h"
#include "community/core/CommunityNodeKinds.h"
#include "community/core/ForumLabels.h"
#include "community/core/dmCommunity.h"
#include "community/core/hvForumStructure.h"
#include "community/fForums.h"
#include "utils/hvCategoryFavorites.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/widgets/QtText.h"

namespace torvane {

TCommunityCategoriesFrame::TCommunityCategoriesFrame(QWidget* owner) : TCategoriesBaseFrame(owner) {
    SetWidgetHelpContext(*this, kHelpContext);
    setObjectName("CommunityCategoriesFrame");
    // Called here and not left to the base constructor, because a virtual call made during base
    // construction would not reach this class's overrides. The destructor calls Finalize for the
    // same reason.
    Initialize();
}

TCommunityCategoriesFrame::~TCommunityCategoriesFrame() { Finalize(); }

void TCommunityCategoriesFrame::Activate() {
    // Asked again on every activation while the service gave nothing.
    ActivateCategoryTree([] {
        // Declared before the load so that it lasts until the load has ended, also when the load
        // raises.
        const TWaitScope wait;
        CommunityData().GetForumStructure()->Categories().Load();
    });
}

void TCommunityCategoriesFrame::RebuildTree() {
    RefillCategoryTree([this] {
        // Without the application data module the tree is refilled with nothing, and
        // CommunityData() is not touched.
        if (ApplicationData)
            AddForumCategories(CommunityData().GetForumStructure()->Categories());
    });
}

void TCommunityCategoriesFrame::AddForumCategories(ThvForumCategoryList& categories) {
    for (int i = 0; i < categories.GetCount(); ++i) {
        ThvForumCategory* category = categories.GetItem(i);
        QTreeWidgetItem* node =
            NewCategoryNode(Q(ForumLabelText(category->Name())), kFolderImage, kFolderSelectedImage);
        // Kind and object type must stay paired: NodeObjectAs is later asked for a
        // ThvForumCategory under this same kind.
        SetNodeObject(node, kForumCategoryNode, category);
        CategoryTree()->addTopLevelItem(node);
        AddForums(node, category->Forums());
    }
}

void TCommunityCategoriesFrame::AddForums(QTreeWidgetItem* parent, ThvForumList& forums) {
    for (int i = 0; i < forums.GetCount(); ++i) {
        ThvForum* forum = forums.GetItem(i);
        const QString name = Q(ForumLabelText(forum->Name()));
        // A locked forum uses image 69 for both the normal and the selected state, so selecting it
        // does not change its icon.
        QTreeWidgetItem* node =
            forum->Locked() ? NewCategoryNode(name, 69, 69) : NewCategoryNode(name, kFolderImage, kFolderSelectedImage);
        SetNodeObject(node, kForumNode, forum);
        parent->addChild(node);
    }
}

// The prefix keeps categories and forums with equal ids apart: category 7 gives "FC;7", forum 7
// gives "F;7". FindFavoriteNode searches with the same two prefixes, so both methods must change
// together. Any other node gives an empty code.
std::string TCommunityCategoriesFrame::GetNodeCode(QTreeWidgetItem* node) {
    if (auto* category = NodeObjectAs<ThvForumCategory>(node, kForumCategoryNode))
        return "FC;" + std::to_string(category->CategoryId());
    if (auto* forum = NodeObjectAs<ThvForum>(node, kForumNode))
        return "F;" + std::to_string(forum->ForumId());
    return std::string();
}

QTreeWidgetItem* TCommunityCategoriesFrame::FindFavoriteNode(ThvCategoryFavorite* favorite) {
    if (QTreeWidgetItem* node =
            FindFavoriteNodeOf<ThvForumCategory>(favorite, "FC", kForumCategoryNode, &ThvForumCategory::CategoryId))
        return node;
    return FindFavoriteNodeOf<ThvForum>(favorite, "F", kForumNode, &ThvForum::ForumId);
}

void TCommunityCategoriesFrame::OpenNode(QTreeWidgetItem* node) {
    TCategoriesBaseFrame::OpenNode(node);
    // The base class has handled the node by now; one without data has no page to open.
    if (!NodeHasData(node))
        return;
    if (auto* category = NodeObjectAs<ThvForumCategory>(node, kForumCategoryNode)) {
        // OpenShellPage can give null, and then nothing is shown.
        if (auto* page = OpenShellPage<TForumsPage>())
            page->ShowForumCategory(category);
    } else if (auto* forum = NodeObjectAs<ThvForum>(node, kForumNode)) {
        if (auto* page = OpenShellPage<TForumsPage>())
            page->ShowForum(forum);
    }
}

} // namespace torvane
