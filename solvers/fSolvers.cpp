/*
 * Hosts the calculators on a tab widget with a hidden tab bar: the first tab holds the category
 * list, and each calculator gets a tab of its own when it is first opened. Tree nodes arrive
 * through ShowTreeNode and double-clicked rows through the list; both lead to OpenSolver for a
 * calculator. OpenSolver finds the frame class by number, reuses or creates its tab and makes it
 * current, and the tab change then activates the frame on it.
 */
#include "fSolvers.h"

#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

#include "app/kit/AppHelp.h"
#include "app/kit/GridView.h"
#include "app/shell/NavigatorFrames.h"
#include "app/shell/ShellServices.h"
#include "solvers/fCircuitSolvers.h"
#include "solvers/fCrossoverSolvers.h"
#include "solvers/fEnclosureSolvers.h"
#include "solvers/fFilterSolvers.h"
#include "solvers/fFractionSolver.h"
#include "solvers/fMetricSolver.h"
#include "solvers/fOhmsLawSolvers.h"
#include "solvers/fResistorSolver.h"
#include "solvers/fSolverBase.h"
#include "solvers/fSolverList.h"
#include "utils/ExceptionChain.h"
#include "utils/kbxMiscFuncs.h"

namespace torvane {

// Built on the first call and kept. It has a row for each calculator number in the tree but none
// for the group numbers, such as 1 or 29, so FindSolverClass returns null for those.
const std::vector<TSolverClassRow>& SolverClassTable() {
    static const std::vector<TSolverClassRow> table = {
        {2, PageClassOf<TCapacitySolver>()},          {3, PageClassOf<TNarrowBandPassSolver>()},
        {5, PageClassOf<TCurrentSolver>()},           {6, PageClassOf<TPowerSolver>()},
        {7, PageClassOf<TResistanceSolver>()},        {8, PageClassOf<TVoltageSolver>()},
        {9, PageClassOf<TParallelSolver>()},          {10, PageClassOf<TResistorSolver>()},
        {11, PageClassOf<TSeriesSolver>()},           {12, PageClassOf<TZobelSolver>()},
        {14, PageClassOf<TPortLengthSolver>()},       {15, PageClassOf<TFractionSolver>()},
        {17, PageClassOf<TRectangleSolver>()},        {18, PageClassOf<TCylinderSolver>()},
        {19, PageClassOf<TWedge1Solver>()},           {20, PageClassOf<TWedge2Solver>()},
        {23, PageClassOf<TTwoWayFirstOrderSolver>()}, {24, PageClassOf<TTwoWaySecondOrderSolver>()},
        {25, PageClassOf<TTwoWayThirdOrderSolver>()}, {26, PageClassOf<TTwoWayFourthOrderSolver>()},
        {27, PageClassOf<TMetricSolver>()},
    };
    return table;
}

TSolversPage::TSolversPage(QWidget* owner) : TBasePage(owner) {
    SetWidgetHelpContext(*this, kHelpContext);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    FPageControl = new QTabWidget(this);
    FPageControl->setObjectName(QStringLiteral("PageControl"));
    FPageControl->setDocumentMode(true);
    FPageControl->tabBar()->hide();
    layout->addWidget(FPageControl);

    FCategorySheet = new QWidget;
    FCategorySheet->setObjectName(QStringLiteral("CategorySheet"));
    auto* sheetLayout = new QVBoxLayout(FCategorySheet);
    sheetLayout->setContentsMargins(0, 0, 0, 0);
    FSolversList = new TSolversList(FCategorySheet);
    FSolversList->setObjectName(QStringLiteral("SolversList"));
    sheetLayout->addWidget(FSolversList);
    // Must stay the first tab: SolversListSolversGridResize recognises the category sheet by index
    // 0.
    FPageControl->addTab(FCategorySheet, QStringLiteral("Categories"));

    FSolversList->SetGridResizeHandler([this] { SolversListSolversGridResize(); });
    connect(FSolversList->SolversGrid(), &QAbstractItemView::doubleClicked, this,
            Guarded([this](const QModelIndex& index) { SolversListSolversViewCellDblClick(index); }));
    // Connected after the first tab is added, because adding it already changes the current tab
    // and would run PageControlChange during construction.
    connect(FPageControl, &QTabWidget::currentChanged, this, Guarded([this] { PageControlChange(); }));
}

TSolversPage::~TSolversPage() = default;

void TSolversPage::ShowTreeNode(QTreeWidgetItem* node) {
    if (!node)
        return;
    if (node->childCount() == 0) {
        OpenSolver(node->data(0, kCategoryNodeDataRole).toInt());
        return;
    }
    // The list is filled before its sheet comes to the front, so the previous category's rows are
    // not shown first.
    FSolversList->ShowCategory(node);
    FPageControl->setCurrentWidget(FCategorySheet);
}

void TSolversPage::OpenSolver(int solverId) {
    const TLockUpdateScope lock;
    // Runs before the class lookup, so it also happens for a group number, which then returns
    // below without opening a tab.
    OpenNavigatorNode(kNavigationGroup, solverId);
    const TPageClass frameClass = FindSolverClass(solverId);
    if (!frameClass)
        return;
    // A calculator opened before keeps its frame, and with it the inputs typed there.
    int index = FindSolverTab(frameClass);
    if (index < 0) {
        auto* sheet = new QWidget;
        sheet->setObjectName(QString::fromStdString(PageClassName(frameClass)) + QStringLiteral("Sheet"));
        auto* sheetLayout = new QVBoxLayout(sheet);
        sheetLayout->setContentsMargins(0, 0, 0, 0);
        index = FPageControl->addTab(sheet, QString());
        // The frame is created with the sheet as its parent, which is how FindSolverTab finds it
        // again and how it is deleted with the sheet.
        TBasePage* frame = CreatePage(frameClass, sheet);
        sheetLayout->addWidget(frame);
        // Fits the fill panel once the frame is in the layout; a frame of another base class is
        // left as it is.
        if (auto* solver = qobject_cast<TSolverBase*>(frame))
            solver->FrameResize(solver);
    }
    FPageControl->setCurrentIndex(index);
}

TPageClass TSolversPage::FindSolverClass(int solverId) {
    for (const TSolverClassRow& row : SolverClassTable())
        if (row.SolverId == solverId)
            return row.FrameClass;
    return nullptr;
}

int TSolversPage::FindSolverTab(TPageClass frameClass) const {
    for (int i = 0; i < FPageControl->count(); ++i) {
        for (QObject* child : FPageControl->widget(i)->children()) {
            // The sheet's children include its layout, which is no widget and is passed over. A
            // frame derived from the class counts as a match too.
            if (child->isWidgetType() && child->metaObject()->inherits(frameClass))
                return i;
        }
    }
    return -1;
}

void TSolversPage::PaintWatermark() { FSolversList->PaintWatermark(); }

void TSolversPage::PageActivated() {
    TBasePage::PageActivated();
    if (ActiveShellGroup() != kNavigationGroup)
        SetActiveShellGroup(kNavigationGroup);
    // Tested after the group switch, so the visible frame is activated only if this page is the
    // active one by then.
    if (ActiveShellPage() == this)
        PageControlChange();
}

void TSolversPage::ApplySettings() {
    TBasePage::ApplySettings();
    FSolversList->ApplySettings();
}

void TSolversPage::LoadLayout() {
    TBasePage::LoadLayout();
    FSolversList->LoadLayout();
}

void TSolversPage::SaveLayout() {
    TBasePage::SaveLayout();
    FSolversList->SaveLayout();
}

// Passes activation to the pages directly on the current sheet. It runs on a tab change and from
// PageActivated, so a frame can be activated repeatedly and must allow for that.
void TSolversPage::PageControlChange() {
    QWidget* sheet = FPageControl->currentWidget();
    if (!sheet)
        return;
    for (QObject* child : sheet->children())
        if (auto* page = qobject_cast<TBasePage*>(child))
            page->PageActivated();
}

void TSolversPage::SolversListSolversGridResize() {
    // Stands in for the list's own check, since the list is only a child here: the watermark is
    // painted only while this page is active and shows the category sheet.
    if (ActiveShellPage() == this && FPageControl->currentIndex() == 0)
        PaintWatermark();
}

void TSolversPage::SolversListSolversViewCellDblClick(const QModelIndex& index) {
    // A category row carries its group's number, so for it OpenSolver only calls the navigator.
    if (const auto* record = FSolversList->RecordAt(index))
        OpenSolver(record->SolverId);
}

} // namespace torvane
