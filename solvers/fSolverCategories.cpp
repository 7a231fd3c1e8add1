/*
 * Builds the navigator's tree of calculator groups from a constant table and maps its nodes to
 * favourites codes, images and the calculators page. RebuildTree stores each row's number and
 * images on its node, and the other methods read them back from there, so the tree must be filled
 * before a favourite can be resolved. A node's favourites code is "PS;" plus its number, and
 * FindFavoriteNode turns such a code back into the node. Opening a node runs the base behaviour
 * and then passes the node to TSolversPage.
 */
#include "fSolverCategories.h"

#include "app/kit/NavigatorWidgets.h"
#include "app/shell/ShellServices.h"
#include "solvers/fSolvers.h"
#include "utils/hvCategoryFavorites.h"
#include "utils/kbxMiscFuncs.h"

namespace torvane {

namespace {

constexpr int kGroupImage = kFolderImage;
constexpr int kGroupSelectedImage = kFolderSelectedImage;
constexpr int kCalculatorImage = 92;

// Rows are read top to bottom, so order matters. A row may be at most one level deeper than the
// row above it; a skipped level would leave a null parent in RebuildTree.
struct TSolverNodeRow {
    const char* Caption;
    // Favourites codes contain this number and SolverClassTable finds the frame by it, so a
    // changed number must change there too.
    int Number;
    int Level; // 0: a root
    // Selects the images only. Whether a node opens a calculator or a list depends on its child
    // count, in ShowTreeNode.
    bool Calculator;
};

// The calculators tree in display order; a row's parent is the nearest row
// above it one level up.
constexpr TSolverNodeRow kSolverTree[] = {
    {"Electricity", 1, 0, false},
    {"Circuits", 29, 1, false},
    {"Parallel Circuit", 9, 2, true},
    {"Series Circuit", 11, 2, true},
    {"Ohm's Law", 4, 1, false},
    {"Current", 5, 2, true},
    {"Power", 6, 2, true},
    {"Resistance", 7, 2, true},
    {"Voltage", 8, 2, true},
    {"Passive Crossovers", 28, 1, false},
    {"Low, High, & Band Pass Filters", 2, 2, true},
    {"Narrow Band Pass Filters", 3, 2, true},
    {"Zobel Filters", 12, 2, true},
    {"Two Way Crossovers", 22, 1, false},
    {"First Order", 23, 2, true},
    {"Second Order", 24, 2, true},
    {"Third Order", 25, 2, true},
    {"Fourth Order", 26, 2, true},
    {"Resistor Color Codes", 10, 1, true},
    {"Measurements", 13, 0, false},
    {"Enclosure Volume", 16, 1, false},
    {"Wedge Enclosures", 21, 2, false},
    {"Quadrangular", 20, 3, true},
    {"Triangular", 19, 3, true},
    {"Cylindrical", 18, 2, true},
    {"Rectangular", 17, 2, true},
    {"Fraction to Decimal", 15, 1, true},
    {"Metric Conversions", 27, 1, true},
    {"Port Length", 14, 1, true},
};

// The images a node was given, kept beside it for its favourites.
constexpr int kImageRole = Qt::UserRole + 20;
constexpr int kSelectedImageRole = Qt::UserRole + 21;

} // namespace

TSolverCategoriesFrame::TSolverCategoriesFrame(QWidget* owner) : TCategoriesBaseFrame(owner) {
    setObjectName("SolverCategoriesFrame");
    // The tree is fixed, so it stands before the favourites load and they
    // show the images of their nodes.
    RebuildTree();
    Initialize();
}

// Called while the object is still of this class, so virtual calls from Finalize can reach the
// overrides here.
TSolverCategoriesFrame::~TSolverCategoriesFrame() { Finalize(); }

int TSolverCategoriesFrame::NodeNumber(const QTreeWidgetItem* node) {
    return node ? node->data(0, kCategoryNodeDataRole).toInt() : 0;
}

void TSolverCategoriesFrame::Activate() {
    TCategoriesBaseFrame::Activate();
    if (CategoryTree()->topLevelItemCount() == 0)
        RebuildTree();
    // Opens the selected node again, so the calculators page follows the tree when the frame is
    // activated.
    if (QTreeWidgetItem* selected = SelectedCategoryNode())
        OpenNode(selected);
}

void TSolverCategoriesFrame::RebuildTree() {
    TNavigatorTree* tree = CategoryTree();
    if (tree->topLevelItemCount() > 0)
        return;
    std::vector<QTreeWidgetItem*> parents;
    for (const TSolverNodeRow& row : kSolverTree) {
        const int image = row.Calculator ? kCalculatorImage : kGroupImage;
        const int selectedImage = row.Calculator ? kCalculatorImage : kGroupSelectedImage;
        QTreeWidgetItem* node = NewCategoryNode(QString::fromUtf8(row.Caption), image, selectedImage);
        node->setData(0, kCategoryNodeDataRole, row.Number);
        node->setData(0, kImageRole, image);
        node->setData(0, kSelectedImageRole, selectedImage);
        // Cutting the stack to Level entries leaves the path down to the parent. Before "Ohm's
        // Law" (level 1) it holds Electricity, Circuits and Series Circuit; cut to one entry, its
        // last is Electricity, which becomes the parent.
        parents.resize(static_cast<std::size_t>(row.Level));
        if (parents.empty())
            tree->addTopLevelItem(node);
        else
            parents.back()->addChild(node);
        parents.push_back(node);
    }
    tree->expandAll();
    // The table starts with a root row, so item 0 exists here.
    QTreeWidgetItem* first = tree->topLevelItem(0);
    tree->scrollToItem(first);
    tree->setCurrentItem(first);
    first->setSelected(true);
}

std::string TSolverCategoriesFrame::GetNodeCode(QTreeWidgetItem* node) {
    const int number = NodeNumber(node);
    return number != 0 ? "PS;" + std::to_string(number) : std::string();
}

QTreeWidgetItem* TSolverCategoriesFrame::FindFavoriteNode(ThvCategoryFavorite* favorite) {
    if (!favorite)
        return nullptr;
    std::string kind, id;
    SplitCode(favorite->Code, kind, id);
    if (!SameTextAscii(kind, "PS"))
        return nullptr;
    // The number's text must match exactly: "07" is no calculator.
    return FindCategoryNode([&id](QTreeWidgetItem* node) {
        // A node without a number reads as 0 and is skipped, so "PS;0" finds nothing.
        const int number = NodeNumber(node);
        return number != 0 && std::to_string(number) == id;
    });
}

int TSolverCategoriesFrame::GetFavoriteImageIndex(ThvCategoryFavorite* favorite) {
    QTreeWidgetItem* node = FindFavoriteNode(favorite);
    return node ? node->data(0, kImageRole).toInt() : kGroupImage;
}

int TSolverCategoriesFrame::GetFavoriteSelectedIndex(ThvCategoryFavorite* favorite) {
    QTreeWidgetItem* node = FindFavoriteNode(favorite);
    return node ? node->data(0, kSelectedImageRole).toInt() : kGroupSelectedImage;
}

void TSolverCategoriesFrame::OpenNode(QTreeWidgetItem* node) {
    TCategoriesBaseFrame::OpenNode(node);
    if (!node)
        return;
    // The page pointer can be null, and then the node is opened in the base class only.
    if (auto* page = OpenShellPage<TSolversPage>())
        page->ShowTreeNode(node);
}

} // namespace torvane
