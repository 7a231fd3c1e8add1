/*
 * Shows a vehicle's attributes and products as a two-column tree of captions and values that can
 * be searched, edited, printed and translated. Categories, common installs and search results all
 * go through Rebuild, where a builder makes the flat list FRows, an optional filter thins it and
 * FillGrid turns it into tree items. FItems runs parallel to FRows, and each item stores its row
 * index, by which RowOf gets back from item to row. An edit travels from itemChanged through
 * VehicleGridEdited to SaveAttributeValue, after which the cell is styled from the stored value.
 */
#include "fAttributeInfo.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "app/core/AppServices.h"
#include "app/core/dmApplication.h"
#include "app/kit/AppHelp.h"
#include "app/kit/ErrorReport.h"
#include "app/kit/GridServices.h"
#include "app/kit/NavigatorWidgets.h"
#include "app/kit/PrintSystem.h"
#include "app/kit/ReportLink.h"
#include "app/kit/SearchBox.h"
#include "app/shell/NavigatorNodes.h"
#include "app/shell/ShellServices.h"
#include "app/shell/VehicleSheets.h"
#include "content/core/dmDataAbstract.h"
#include "guide/AttributeEditors.h"
#include "guide/GuideNodeKinds.h"
#include "guide/core/hvAttributeStructure.h"
#include "guide/core/hvAttributeValues.h"
#include "guide/core/hvDocumentPaths.h"
#include "guide/core/hvProductStructure.h"
#include "guide/fVehicleCategories.h"
#include "platform/Registry.h"
#include "platform/SysUtils.h"
#include "remote/users/hvSessionManager.h"
#include "remote/users/hvUsers_Intf.h"
#include "utils/ExceptionChain.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/kbxRegFuncs.h"
#include "utils/kbxSettings.h"
#include "utils/widgets/ImageList.h"
#include "utils/widgets/LiteralText.h"
#include "utils/widgets/QtText.h"

namespace torvane {

namespace {

// Column 0 of an item keeps the index of its row in FRows under this role; FillGrid writes it,
// RowOf and VehicleGridEdited read it.
constexpr int kRowRole = Qt::UserRole + 20;
constexpr int kSearchPanelHeight = 29;
constexpr int kSearchEditWidth = 193;
constexpr int kPanelGap = 4;
constexpr int kHelpPanelHeight = 48;
constexpr int kHelpImage = 59;
constexpr int kProductDetailsHelpContext = 25;
constexpr int kWatermarkPicture = 15;
constexpr int kPrintHeaderWidth = 360;
// How near the caption/value line a press starts dragging it, and the
// narrowest either column gets.
constexpr int kHeaderGrip = 3;
constexpr int kMinimumColumn = 20;
constexpr const char* kCheckedValue = "YES";
constexpr const char* kUncheckedValue = "NO";
const QColor kLocalDataColor(Qt::blue);

const QEvent::Type kWatermarkEvent = static_cast<QEvent::Type>(QEvent::User + TAttributeInfoFrame::kWatermarkMessage);

struct TRights {
    bool CanEdit = false;
    bool CanLocal = false;
};

// Both rights stay false without application data or a login result. SetValueCell asks again for
// each cell, so a cell styled after a new login follows the new rights.
TRights UserRights() {
    TRights rights;
    if (!ApplicationData)
        return rights;
    if (hvLoginResult17* login = ApplicationData->GetSessionManager()->LoginResult()) {
        rights.CanEdit = login->CanEdit;
        rights.CanLocal = login->CanLocal;
    }
    return rights;
}

ThvAttributeType* TypeOf(const ThvAttribute& attribute) {
    return ApplicationData
               ? FindAttributeType(*AppContentStructures()->GetAttributeStructure(), attribute.AttributeTypeId())
               : nullptr;
}

bool IsImageAttributeRow(const ThvAttribute& attribute) {
    const ThvAttributeType* type = TypeOf(attribute);
    return type && SameTextAscii(type->AttributeType(), "Image");
}

// Falls back to the attribute's own shown text without application data. The builder gets this
// function through RowSource, and VehicleGridEdited compares an edit with the same text to see
// whether anything changed.
std::string DisplayText(const ThvAttribute& attribute) {
    std::string text;
    if (ApplicationData)
        GetAttributeDisplayText(*AppContentStructures()->GetAttributeStructure(), attribute, text);
    else
        text = attribute.ShownText();
    return text;
}

// "BMR" in a description names the maker by its old initials.
std::string HelpDescription(const std::string& description) {
    std::string text = description;
    // The search resumes nine characters on, the length of the inserted word, so replaced text is
    // not scanned again: after a match at 4 it continues at 13.
    for (std::size_t at = text.find("BMR"); at != std::string::npos; at = text.find("BMR", at + 9))
        text.replace(at, 3, "Quillmark");
    return Trim(text);
}

// Doubles the quotes inside the text so that its end stays recognisable: 5' bar becomes '5'' bar'.
std::string QuotedText(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        quoted += c;
        if (c == '\'')
            quoted += '\'';
    }
    return quoted + "'";
}

} // namespace

TAttributeInfoFrame::TAttributeInfoFrame(QWidget* owner) : TBasePage(owner) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    FSearchPanel = new QFrame(this);
    FSearchPanel->setObjectName("SearchPanel");
    FSearchPanel->setFrameShape(QFrame::NoFrame);
    FSearchPanel->setFixedHeight(kSearchPanelHeight);
    FSearchEdit = new QLineEdit(FSearchPanel);
    FSearchEdit->setObjectName("SearchEdit");
    FSearchEdit->setFixedWidth(kSearchEditWidth);
    FSearchAction = new QAction("Search", this);
    FSearchAction->setObjectName("SearchAction");
    FSearchButton = new QToolButton(FSearchPanel);
    FSearchButton->setObjectName("SearchButton");
    FSearchButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    FSearchButton->setIconSize(QSize(16, 16));
    FSearchButton->setFixedSize(73, 21);
    FSearchButton->setDefaultAction(FSearchAction);
    // The panel has no layout; its resize events reach SearchPanelResize through this filter, and
    // that method places the edit and the button.
    FSearchPanel->installEventFilter(this);
    FSearchBox = new TSearchBox(FSearchEdit, FSearchAction, this);
    FSearchBox->OnSearch = [this] {
        RunGuarded([this] {
            const std::string term = FSearchBox->BeginSearch();
            ShowSearchResults(term);
            FSearchBox->EndSearch(FVehicleGrid->topLevelItemCount() > 0);
        });
    };
    FSearchBox->OnCancel = [this] {
        RunGuarded([this] {
            // Cleared here as well as in Rebuild, because ReloadFromNavigator does not rebuild
            // when the navigator has nothing selected, and IsShowingSearchResults reads this term.
            FSearchTerm.clear();
            ReloadFromNavigator();
        });
    };
    FSearchBox->IsShowingSearchResults = [this] { return !FSearchTerm.empty(); };

    FVehicleGrid = new QTreeWidget(this);
    FVehicleGrid->setObjectName("VehicleGrid");
    FVehicleGrid->setColumnCount(2);
    FVehicleGrid->setHeaderHidden(true);
    FVehicleGrid->setFrameShape(QFrame::NoFrame);
    FVehicleGrid->setUniformRowHeights(false);
    // Long values (notes) wrap and the row grows with them.
    FVehicleGrid->setWordWrap(true);
    FVehicleGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    FVehicleGrid->setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::SelectedClicked |
                                  QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    FVehicleGrid->header()->setStretchLastSection(true);
    FVehicleGrid->installEventFilter(this);
    // The line between captions and values is dragged in the rows.
    FVehicleGrid->viewport()->setMouseTracking(true);
    FVehicleGrid->viewport()->installEventFilter(this);
    FValueDelegate = new TAttributeValueDelegate(FVehicleGrid);
    FVehicleGrid->setItemDelegateForColumn(1, FValueDelegate);
    // itemChanged also fires for changes made by code. FFilling shuts out those of a rebuild, the
    // column test those of the caption, and VehicleGridEdited blocks the signals itself when it
    // restyles a cell.
    connect(FVehicleGrid, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        if (!FFilling && column == 1)
            RunGuarded([this, item] { VehicleGridEdited(item); });
    });
    connect(FVehicleGrid, &QTreeWidget::currentItemChanged, this,
            [this] { RunGuarded([this] { VehicleGridItemChanged(); }); });
    connect(FVehicleGrid, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int column) {
        if (const TAttributeRow* row = RowOf(item);
            row && column == 1 && row->Attribute && IsImageAttributeRow(*row->Attribute))
            RunGuarded([this, row] { OpenImage(*row); });
    });

    FHelpPanel = new QFrame(this);
    FHelpPanel->setObjectName("HelpPanel");
    FHelpPanel->setFrameShape(QFrame::StyledPanel);
    FHelpPanel->setFixedHeight(kHelpPanelHeight);
    auto* helpLayout = new QHBoxLayout(FHelpPanel);
    helpLayout->setContentsMargins(6, 4, 6, 4);
    FHelpImage = new QLabel(FHelpPanel);
    FHelpImage->setFixedSize(32, 32);
    helpLayout->addWidget(FHelpImage, 0, Qt::AlignTop);
    auto* helpTexts = new QVBoxLayout();
    helpTexts->setSpacing(0);
    FHelpTitle = new QLabel(FHelpPanel);
    FHelpTitle->setObjectName("HelpTitle");
    QFont bold = FHelpTitle->font();
    bold.setBold(true);
    FHelpTitle->setFont(bold);
    FHelpText = new QLabel(FHelpPanel);
    FHelpText->setObjectName("HelpText");
    FHelpText->setWordWrap(true);
    helpTexts->addWidget(FHelpTitle);
    helpTexts->addWidget(FHelpText, 1);
    helpLayout->addLayout(helpTexts, 1);
    FHelpPanel->hide();

    // The panel is optional: with a null result the page works without product details, and later
    // uses test the pointer first.
    FProductDetailsFrame = CreateVehiclePartAs<TProductDetailsPanel>(kProductDetailsPanel, this);
    if (FProductDetailsFrame) {
        FProductDetailsFrame->setObjectName("ProductDetailsFrame");
        SetWidgetHelpContext(*FProductDetailsFrame, kProductDetailsHelpContext);
        FProductDetailsFrame->hide();
    }

    layout->addWidget(FSearchPanel);
    layout->addWidget(FVehicleGrid, 1);
    layout->addWidget(FHelpPanel);
    if (FProductDetailsFrame)
        layout->addWidget(FProductDetailsFrame);

    FVehicleInfoLink = std::make_unique<TTextReportLink>("VehicleInfoLink", TReportLinkKind::VerticalGrid);
    FVehicleInfoLink->Html = true;
    FVehicleInfoLink->AutoWidth = true;
    FVehicleInfoLink->SetComponent(FVehicleGrid);

    if (ShellServices()) {
        FSearchButton->setIcon(QIcon(ShellImages(16)->Image(TSearchBox::kSearchImage)));
        FHelpImage->setPixmap(ShellImages(32)->Image(kHelpImage));
        const TRights rights = UserRights();
        // The action may be missing, hence the null test below. The edit menu is attached when the
        // user has at least one use for it: editing, local values or translation. The cell editor
        // and the grid share the one menu.
        QAction* translation = FindShellAction("TranslationAction");
        if (ShellEditPopup() && (rights.CanEdit || rights.CanLocal || (translation && translation->isVisible()))) {
            QMenu* popup = ShellEditPopup();
            FValueDelegate->SetEditorMenu(popup);
            FVehicleGrid->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(FVehicleGrid, &QWidget::customContextMenuRequested, this,
                    [this, popup](const QPoint& at) { popup->exec(FVehicleGrid->viewport()->mapToGlobal(at)); });
        }
    }
    FVehicleGrid->setColumnWidth(0, qRound(FVehicleGrid->width() * FHeaderRatio));
    LoadCollapsedKeys();
}

TAttributeInfoFrame::~TAttributeInfoFrame() {
    // The base class deletes the child widgets after this body, so the grid is still there for
    // SaveCollapsedKeys to read. The save is guarded because an exception leaving a destructor
    // would end the program.
    RunGuarded([this] { SaveCollapsedKeys(); });
}

// --- collapsed rows ------------------------------------------------------------------------

void TAttributeInfoFrame::LoadCollapsedKeys() {
    TRegistry registry;
    registry.SetRootKey(HKEY_CURRENT_USER);
    if (!registry.OpenKeyReadOnly(kCollapsedGroupsKey))
        return;
    // The value names are the row keys; the data stored with them is not read. Without the
    // registry key the set stays empty.
    for (const std::string& name : registry.GetValueNames())
        FCollapsedKeys.insert(name);
}

void TAttributeInfoFrame::UpdateCollapsedKeys() {
    // Merges the tree's present state into the set. Keys of rows not shown now keep their entry,
    // and a closed row without children is left alone: a filter may have taken its children, so
    // its state says nothing.
    for (std::size_t i = 0; i < FRows.size() && i < FItems.size(); ++i) {
        const std::string& key = FRows[i].Key;
        if (key.empty())
            continue;
        if (FItems[i]->isExpanded())
            FCollapsedKeys.erase(key);
        else if (FItems[i]->childCount() > 0)
            FCollapsedKeys.insert(key);
    }
}

void TAttributeInfoFrame::SaveCollapsedKeys() {
    UpdateCollapsedKeys();
    TRegistry registry;
    registry.SetRootKey(HKEY_CURRENT_USER);
    if (!registry.OpenKey(kCollapsedGroupsKey, true))
        return;
    // Old values go first; otherwise a row opened since the last save would be read as collapsed
    // next time.
    DeleteAllValues(registry);
    for (const std::string& key : FCollapsedKeys)
        registry.WriteInteger(key, 0);
}

void TAttributeInfoFrame::SetItemCollapsed(QTreeWidgetItem* item, bool collapsed) { item->setExpanded(!collapsed); }

// --- rebuilding -------------------------------------------------------------------------

TAttributeRowSource TAttributeInfoFrame::RowSource() const {
    // Gathers what the builder needs for one run. CollapsedKeys points at the live set, so Rebuild
    // brings that set up to date before it calls this. Without application data the product fields
    // keep their defaults.
    TAttributeRowSource source;
    source.DisplayText = [](const ThvAttribute& attribute) { return DisplayText(attribute); };
    source.HideBlanks = FHideBlanks;
    source.CollapsedKeys = &FCollapsedKeys;
    if (ApplicationData) {
        source.Products = &AppContentStructures()->VehicleProducts();
        source.Manufacturers = AppContentStructures()->GetManufacturers();
        source.Ranks = ApplicationData->GetRankSettings();
        source.ShowUniversalProducts = ApplicationData->GetShowUniversalProducts();
    }
    return source;
}

// Replaces the shown rows as a whole: addRows fills the builder, filter (which may be empty) thins
// the result, and FillGrid makes the items. Both functions run before Rebuild returns, so callers
// may capture locals by reference.
void TAttributeInfoFrame::Rebuild(TRebuild kind, const std::function<void(TAttributeRowBuilder&)>& addRows,
                                  const std::function<void(std::vector<TAttributeRow>&)>& filter) {
    const TWaitScope wait;
    // Any other view ends the search. A search rebuild has to keep FSearchTerm, since its filter
    // reads the term later in this call.
    if (kind != TRebuild::Search) {
        FSearchTerm.clear();
        FSearchBox->ResetSearch();
    }
    // Both steps need the old items: an open editor belongs to a cell about to be deleted, and the
    // collapsed state is read from FItems and FRows before they are emptied.
    HideEdit();
    UpdateCollapsedKeys();
    // The rows refer to the structure and the product list; they are
    // replaced as a whole, and the tree with them.
    FVehicleGrid->setUpdatesEnabled(false);
    FFilling = true;
    FVehicleGrid->clear();
    FItems.clear();
    FRows.clear();
    try {
        const TAttributeRowSource source = RowSource();
        TAttributeRowBuilder builder(source);
        addRows(builder);
        FRows = builder.TakeRows();
        if (filter)
            filter(FRows);
        FillGrid();
    } catch (...) {
        // Without this reset the grid would stay frozen and later edits would be ignored as if it
        // were still filling. The exception then goes on to the caller.
        FFilling = false;
        FVehicleGrid->setUpdatesEnabled(true);
        FocusFirstRow();
        PostWatermarkUpdate();
        throw;
    }
    FFilling = false;
    FVehicleGrid->setUpdatesEnabled(true);
    FocusFirstRow();
    PostWatermarkUpdate();
}

// Relies on parents standing before their children in FRows. With parents -1, 0, 0 the first row
// becomes a top-level item and the next two are created below it. The items are built outside the
// tree and added in one call.
void TAttributeInfoFrame::FillGrid() {
    FItems.assign(FRows.size(), nullptr);
    QList<QTreeWidgetItem*> topLevel;
    for (std::size_t i = 0; i < FRows.size(); ++i) {
        const TAttributeRow& row = FRows[i];
        auto* item =
            row.Parent >= 0 ? new QTreeWidgetItem(FItems[static_cast<std::size_t>(row.Parent)]) : new QTreeWidgetItem();
        item->setData(0, kRowRole, static_cast<int>(i));
        StyleItem(item, row);
        FItems[i] = item;
        if (row.Parent < 0)
            topLevel.append(item);
    }
    FVehicleGrid->addTopLevelItems(topLevel);
    // Expansion and spanning work through the tree, so they are set in a second pass, once the
    // items belong to it. Headings have no value and span both columns.
    for (std::size_t i = 0; i < FRows.size(); ++i) {
        QTreeWidgetItem* item = FItems[i];
        if (item->childCount() > 0)
            SetItemCollapsed(item, FRows[i].Collapsed);
        if (!FRows[i].IsEditorRow())
            item->setFirstColumnSpanned(true);
    }
}

// Runs for new items and again after an edit, so it also has to undo earlier styling: an empty
// hint clears the tool tip and a null QVariant removes the colour. Headings return early with a
// bold caption and no value cell.
void TAttributeInfoFrame::StyleItem(QTreeWidgetItem* item, const TAttributeRow& row) {
    item->setText(0, CellText(Q(row.Caption)));
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!row.IsEditorRow()) {
        QFont font = item->font(0);
        font.setBold(true);
        item->setFont(0, font);
        // Top-level category rows on the window colour, nested ones shaded.
        if (row.Parent >= 0)
            item->setBackground(0, QApplication::palette().alternateBase());
        if (row.CaptionMatch)
            item->setForeground(0, kLocalDataColor);
        item->setFlags(flags);
        return;
    }
    if (row.Product) {
        item->setText(1, CellText(Q(row.Value)));
        item->setFlags(flags);
    } else {
        SetValueCell(item, row);
    }
    // The blue of a company value, the hint with the vehicle's own value.
    const std::string hint = row.Attribute ? CompanyValueHint(row, IsImageAttributeRow(*row.Attribute)) : std::string();
    // A non-empty hint marks a company value and colours both cells. A caption or value match uses
    // the same blue, but just in its own cell.
    const bool blueHeader = !hint.empty() || row.CaptionMatch;
    const bool blueValue = !hint.empty() || row.ValueMatch;
    // Other rows keep the view's own colours (also when selected).
    item->setData(0, Qt::ForegroundRole, blueHeader ? QVariant(QBrush(kLocalDataColor)) : QVariant());
    item->setData(1, Qt::ForegroundRole, blueValue ? QVariant(QBrush(kLocalDataColor)) : QVariant());
    item->setToolTip(0, LiteralToolTip(Q(hint)));
    item->setToolTip(1, LiteralToolTip(Q(hint)));
}

// Expects row.Attribute to be set; StyleItem deals with headings and product rows before calling
// it. The attribute type and the user's rights decide the editor kind, which is kept with the cell
// so that VehicleGridEdited knows how to read the result.
void TAttributeInfoFrame::SetValueCell(QTreeWidgetItem* item, const TAttributeRow& row) {
    const ThvAttributeType* type = TypeOf(*row.Attribute);
    const TRights rights = UserRights();
    const TAttributeEditorKind kind = AttributeEditorKind(type, rights.CanLocal);
    const bool editable = AttributeEditorEditable(kind, rights.CanEdit, rights.CanLocal);
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    item->setData(1, kEditorKindRole, static_cast<int>(kind));
    if (kind == TAttributeEditorKind::CheckBox) {
        // The cell shows only the box: ticked for "YES".
        item->setCheckState(1, SameTextAscii(Trim(row.Value), kCheckedValue) ? Qt::Checked : Qt::Unchecked);
        if (editable)
            flags |= Qt::ItemIsUserCheckable;
    } else {
        item->setText(1, CellText(Q(row.Value)));
        if (editable)
            flags |= Qt::ItemIsEditable;
    }
    if (kind == TAttributeEditorKind::PickList && type) {
        QStringList items;
        for (int i = 0; i < type->PickList().GetCount(); ++i)
            items.append(Q(type->PickList().GetItem(i)->PickItem()));
        item->setData(1, kPickItemsRole, items);
    }
    if (kind == TAttributeEditorKind::ImageLink && !row.Value.empty()) {
        QFont font = item->font(1);
        font.setUnderline(true);
        item->setFont(1, font);
    }
    item->setFlags(flags);
}

// Empty unless a company value covers the vehicle's own; images give none. With an own value of 12
// V and a company value of 14 V, the hint quotes '12 V'.
std::string TAttributeInfoFrame::CompanyValueHint(const TAttributeRow& row, bool image) {
    if (!row.Attribute || image || row.Attribute->LocalValue().empty())
        return {};
    return "Quillmark Value: " + QuotedText(row.Attribute->Value());
}

// Answers null for a missing item, a missing index or one outside FRows. The pointer refers into
// the vector, so it must not be kept across a Rebuild.
const TAttributeRow* TAttributeInfoFrame::RowOf(const QTreeWidgetItem* item) const {
    if (!item)
        return nullptr;
    const QVariant index = item->data(0, kRowRole);
    if (!index.isValid() || index.toInt() < 0 || static_cast<std::size_t>(index.toInt()) >= FRows.size())
        return nullptr;
    return &FRows[static_cast<std::size_t>(index.toInt())];
}

void TAttributeInfoFrame::FocusFirstRow() {
    QTreeWidgetItem* focused = nullptr;
    // The first attribute or product row that is not inside a collapsed
    // row, so focusing it leaves the remembered collapsed rows closed.
    for (std::size_t i = 0; i < FRows.size() && !focused; ++i) {
        if (!FRows[i].IsEditorRow())
            continue;
        // The ancestors are checked up to the top, not just the parent: an open group inside a
        // closed category is hidden too.
        bool hidden = false;
        for (int parent = FRows[i].Parent; parent >= 0 && !hidden;
             parent = FRows[static_cast<std::size_t>(parent)].Parent)
            hidden = !FItems[static_cast<std::size_t>(parent)]->isExpanded();
        if (!hidden)
            focused = FItems[i];
    }
    if (!focused && !FItems.empty())
        focused = FItems.front();
    {
        // Signals are blocked so that the help panel is not updated twice; ShowHelpAndDetails is
        // called once at the end.
        const QSignalBlocker block(FVehicleGrid);
        FVehicleGrid->setCurrentItem(focused, 0, QItemSelectionModel::ClearAndSelect);
    }
    // Scrolling to the top first keeps the headings above the focused row in view when they fit;
    // the second scroll moves on just as far as the row needs.
    FVehicleGrid->scrollToTop();
    if (focused)
        FVehicleGrid->scrollToItem(focused);
    ShowHelpAndDetails();
}

void TAttributeInfoFrame::ShowCategories(QTreeWidgetItem* Node) {
    if (!Node)
        return;
    // Takes the selected categories of Node's tree, or Node itself when nothing is selected there.
    // Nodes of other kinds are skipped, so a node that is no category can leave the grid empty.
    std::vector<ThvAttributeCategory*> categories;
    if (QTreeWidget* tree = Node->treeWidget(); tree && !tree->selectedItems().isEmpty()) {
        for (QTreeWidgetItemIterator it(tree, QTreeWidgetItemIterator::Selected); *it; ++it)
            if (auto* category = NodeObjectAs<ThvAttributeCategory>(*it, kAttributeCategoryNode))
                categories.push_back(category);
    } else if (auto* category = NodeObjectAs<ThvAttributeCategory>(Node, kAttributeCategoryNode)) {
        categories.push_back(category);
    }
    Rebuild(TRebuild::Categories, [&](TAttributeRowBuilder& builder) {
        // A single category is shown without its own heading, its content at top level (parent
        // -1). With several, each gets a heading row whose index becomes the parent of its
        // content.
        if (categories.size() == 1) {
            builder.AddCategoryContent(*categories.front(), -1);
            return;
        }
        for (ThvAttributeCategory* category : categories) {
            const int row = builder.AddCategoryRow(*category, -1);
            builder.AddCategoryContent(*category, row);
        }
    });
}

namespace {

// The first top-level category serves as the root that search and common installs read from; null
// when the structure is empty or there is no application data.
ThvAttributeCategory* RootCategory() {
    if (!ApplicationData)
        return nullptr;
    ThvAttributeCategoryList& top = AppContentStructures()->GetAttributeStructure()->Categories();
    return top.GetCount() > 0 ? top.GetItem(0) : nullptr;
}

// An empty set stands for any lack: no content data, an inactive table or no such field. Records
// whose id gives no integer are skipped.
std::unordered_set<std::int32_t> CommonInstallAttributeIds() {
    std::unordered_set<std::int32_t> ids;
    TDataAbstractData* content = ContentData();
    if (!content)
        return ids;
    TDAMemDataTable& table = content->CommonInstallAttributeTable;
    if (!table.Active())
        return ids;
    const int field = table.FieldDefs().FieldIndex("AttributeId");
    if (field < 0)
        return ids;
    for (int row = 0; row < table.RecordCount(); ++row)
        if (const auto id = IntegerKey(table.ValueAt(row, field)))
            ids.insert(static_cast<std::int32_t>(*id));
    return ids;
}

} // namespace

void TAttributeInfoFrame::ShowCommonInstallCategory() {
    const std::unordered_set<std::int32_t> ids = CommonInstallAttributeIds();
    Rebuild(
        TRebuild::CommonInstall,
        [](TAttributeRowBuilder& builder) {
            if (ThvAttributeCategory* root = RootCategory())
                builder.AddCategoryContent(*root, -1);
        },
        [&ids](std::vector<TAttributeRow>& rows) { FilterRowsByAttributeIds(rows, ids); });
}

void TAttributeInfoFrame::ShowSearchResults(const std::string& Term) {
    // Stored before Rebuild, because the filter reads the member and IsShowingSearchResults goes
    // by it.
    FSearchTerm = Term;
    Rebuild(
        TRebuild::Search,
        [](TAttributeRowBuilder& builder) {
            if (ThvAttributeCategory* root = RootCategory())
                builder.AddCategoryContent(*root, -1);
        },
        [this](std::vector<TAttributeRow>& rows) { FilterRowsBySearch(rows, FSearchTerm); });
}

void TAttributeInfoFrame::ReloadFromNavigator() {
    // Shows again what the navigator has selected, asking the common installs first, then the
    // category tree, then the favourites. With no selection the present rows stay.
    auto* frame = dynamic_cast<TVehicleCategoriesFrame*>(ShellGroupFrame("VehiclesGroup"));
    if (!frame)
        return;
    QTreeWidget* commonInstalls = frame->CommonInstallsTree();
    // The common-installs tree keeps a selection on its action rows too;
    // only a selected common-install category is shown from it.
    const QList<QTreeWidgetItem*> installs = commonInstalls->selectedItems();
    if (!installs.isEmpty() && NodeKind(installs.front()) == kCommonInstallRowNode) {
        ShowCommonInstallCategory();
    } else if (const QList<QTreeWidgetItem*> selected = frame->CategoryTree()->selectedItems(); !selected.isEmpty()) {
        ShowCategories(selected.front());
    } else if (!frame->FavoritesTree()->selectedItems().isEmpty()) {
        if (QTreeWidgetItem* node = frame->GetSelectedFavoriteNode()) {
            if (node->treeWidget() == commonInstalls)
                ShowCommonInstallCategory();
            else
                ShowCategories(node);
        }
    }
}

void TAttributeInfoFrame::HideEdit() { FValueDelegate->DropEditor(); }

// --- editing ------------------------------------------------------------------------------

void TAttributeInfoFrame::VehicleGridEdited(QTreeWidgetItem* item) {
    const TAttributeRow* found = RowOf(item);
    if (!found || !found->Attribute || !ApplicationData)
        return;
    TAttributeRow& row = FRows[static_cast<std::size_t>(item->data(0, kRowRole).toInt())];
    ThvAttribute& attribute = *row.Attribute;
    const auto kind = static_cast<TAttributeEditorKind>(item->data(1, kEditorKindRole).toInt());
    const std::string newText = kind == TAttributeEditorKind::CheckBox
                                    ? std::string(item->checkState(1) == Qt::Checked ? kCheckedValue : kUncheckedValue)
                                    : S(item->text(1));
    const std::string oldText = DisplayText(attribute);
    // Unchanged text is not saved. The signals are blocked because restyling the cell would raise
    // itemChanged and come back here.
    if (SameTextAscii(newText, oldText)) {
        // The cell shows the stored text again (an unticked "NO" stays empty).
        const QSignalBlocker block(FVehicleGrid);
        StyleItem(item, row);
        return;
    }
    // Its destructor runs after the save, also when the save throws, and puts the stored value
    // back into row and cell. It holds the item and a reference into FRows, so the grid must not
    // be rebuilt during the save.
    struct TShowStored {
        TAttributeInfoFrame* Frame;
        QTreeWidgetItem* Item;
        TAttributeRow& Row;
        ~TShowStored() {
            Row.Value = DisplayText(*Row.Attribute);
            const QSignalBlocker block(Frame->FVehicleGrid);
            Frame->StyleItem(Item, Row);
        }
    } showStored{this, item, row};
    // A failed save is reported; the cell shows the stored value again.
    SaveAttributeValue(*AppContentStructures()->GetAttributeStructure(), ApplicationData->CurrentVehicleId(), attribute,
                       newText);
}

void TAttributeInfoFrame::OpenImage(const TAttributeRow& row) {
    const TWaitScope wait;
    const std::string name = Trim(row.Attribute->Value());
    if (name.empty() || !ApplicationData)
        return;
    const std::string file = AppContentStructures()->GetDocumentPaths()->FindVehicleImage(name);
    if (!file.empty() && QFile::exists(Q(file)))
        ShowInAppPreview(file);
}

// --- help, details and watermark -----------------------------------------------------

void TAttributeInfoFrame::VehicleGridItemChanged() { ShowHelpAndDetails(); }

void TAttributeInfoFrame::ShowHelpAndDetails() {
    const TLockUpdateScope lock;
    // An attribute row fills the help panel, a product row the details panel, and a heading or no
    // row clears both. The panels exclude each other because product stays null for attribute
    // rows.
    const TAttributeRow* row = RowOf(FVehicleGrid->currentItem());
    ThvProduct* product = nullptr;
    if (row && row->Attribute) {
        const std::string description = Trim(row->Attribute->Description());
        SetLiteralText(*FHelpTitle, Q(Trim(row->Attribute->Caption())));
        SetLiteralText(*FHelpText, Q(HelpDescription(row->Attribute->Description())));
        FHelpPanel->setVisible(!description.empty());
    } else {
        FHelpPanel->hide();
        if (row)
            product = row->Product;
    }
    // SetProduct is called when the product changes, or when no product is left but the panel is
    // still visible.
    if (FProductDetailsFrame &&
        (product != FProductDetailsFrame->Product() || (!product && FProductDetailsFrame->isVisible())))
        FProductDetailsFrame->SetProduct(product);
    // The panels take their height from the grid, so the current row may have moved out of view.
    if (QTreeWidgetItem* current = FVehicleGrid->currentItem())
        FVehicleGrid->scrollToItem(current);
}

void TAttributeInfoFrame::PostWatermarkUpdate() {
    // Several requests made before the event is handled lead to one painting.
    if (FWatermarkPosted)
        return;
    FWatermarkPosted = true;
    QApplication::postEvent(this, new QEvent(kWatermarkEvent));
}

// Draws the picture into an image the size of the viewport and makes that image the grid's base
// brush. A resize therefore needs a new one; an empty viewport gives a null image and ends the
// work early.
void TAttributeInfoFrame::PaintWatermark() {
    TGridServices* grids = ApplicationData ? ApplicationData->GetGridServices() : nullptr;
    if (!grids)
        return;
    const QPixmap picture = grids->ImageCollection().Image(kWatermarkPicture);
    if (picture.isNull())
        return;
    QWidget* viewport = FVehicleGrid->viewport();
    QImage bitmap(viewport->size(), QImage::Format_ARGB32_Premultiplied);
    if (bitmap.isNull())
        return;
    // The bitmap covers the viewport, so the picture stands 4 pixels clear
    // of the scroll bars.
    DrawWatermark(picture, bitmap, 4, 4, QApplication::palette().color(QPalette::Base));
    QPalette palette = FVehicleGrid->palette();
    palette.setBrush(QPalette::Base, QBrush(bitmap));
    FVehicleGrid->setPalette(palette);
}

bool TAttributeInfoFrame::event(QEvent* event) {
    if (event->type() == kWatermarkEvent) {
        // Reset before painting, so a request made meanwhile posts a new event instead of being
        // dropped.
        FWatermarkPosted = false;
        RunGuarded([this] { PaintWatermark(); });
        return true;
    }
    return TBasePage::event(event);
}

// Answers true when the event belongs to dragging the column line and must not reach the grid. The
// cast holds because eventFilter passes only mouse presses, moves and releases.
bool TAttributeInfoFrame::HeaderDragEvent(QEvent* event) {
    QWidget* viewport = FVehicleGrid->viewport();
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const int x = qRound(mouse->position().x());
    // With a caption column of 120 pixels, presses from 117 to 123 take hold of the line.
    const bool onLine = std::abs(x - FVehicleGrid->columnWidth(0)) <= kHeaderGrip;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (mouse->button() != Qt::LeftButton || !onLine)
            return false;
        FDraggingHeader = true;
        return true;
    case QEvent::MouseMove:
        if (FDraggingHeader) {
            // Both columns keep 20 pixels: a viewport of 300 allows 20 to 280. In one of 30 the
            // inner maximum lifts the upper bound from 10 to 20, since std::clamp needs it not
            // below the lower one.
            FVehicleGrid->setColumnWidth(
                0, std::clamp(x, kMinimumColumn, std::max(kMinimumColumn, viewport->width() - kMinimumColumn)));
            return true;
        }
        if (onLine)
            viewport->setCursor(Qt::SplitHCursor);
        else
            viewport->unsetCursor();
        return false;
    case QEvent::MouseButtonRelease:
        if (!FDraggingHeader)
            return false;
        FDraggingHeader = false;
        VehicleGridMouseUp();
        return true;
    default:
        return false;
    }
}

void TAttributeInfoFrame::VehicleGridMouseUp() {
    // Dragging sets the ratio that later resizes apply: 120 of 300 pixels is 0.4, so a grid
    // widened to 500 gets a caption column of 200. The test avoids a division by zero.
    if (FVehicleGrid->width() > 0)
        FHeaderRatio = static_cast<double>(FVehicleGrid->columnWidth(0)) / FVehicleGrid->width();
    FVehicleGrid->doItemsLayout();
}

bool TAttributeInfoFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == FVehicleGrid->viewport() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove ||
         event->type() == QEvent::MouseButtonRelease)) {
        bool handled = false;
        RunGuarded([&] { handled = HeaderDragEvent(event); });
        if (handled)
            return true;
    }
    if (event->type() == QEvent::Resize) {
        if (watched == FSearchPanel)
            SearchPanelResize();
        else if (watched == FVehicleGrid)
            VehicleGridResize();
    }
    return TBasePage::eventFilter(watched, event);
}

void TAttributeInfoFrame::VehicleGridResize() {
    FVehicleGrid->setColumnWidth(0, qRound(FVehicleGrid->width() * FHeaderRatio));
    // Wrapped values take their heights from the new column width.
    FVehicleGrid->doItemsLayout();
    // A hidden page needs no picture yet; PageActivated asks for one when the page is shown.
    if (isVisible())
        PostWatermarkUpdate();
}

void TAttributeInfoFrame::SearchPanelResize() {
    const int width = FSearchPanel->width();
    const int height = FSearchPanel->height();
    // Both widgets are placed from the right edge. In a panel 400 wide the button of 73 starts at
    // 323 and the edit of 193 at 126, with gaps of 4.
    FSearchButton->move(width - FSearchButton->width() - kPanelGap, (height - FSearchButton->height()) / 2);
    FSearchEdit->setGeometry(FSearchButton->x() - kPanelGap - FSearchEdit->width(),
                             (height - FSearchEdit->sizeHint().height()) / 2, FSearchEdit->width(),
                             FSearchEdit->sizeHint().height());
}

// --- page operations ------------------------------------------------------------------

void TAttributeInfoFrame::PageActivated() {
    TBasePage::PageActivated();
    PostWatermarkUpdate();
}

void TAttributeInfoFrame::ApplyLookAndFeel() {
    if (FProductDetailsFrame)
        FProductDetailsFrame->UpdateFonts();
    FSearchPanel->setFixedHeight(FSearchEdit->sizeHint().height() + 8);
}

bool TAttributeInfoFrame::CanPrint() { return FVehicleGrid->topLevelItemCount() > 0; }

std::string TAttributeInfoFrame::BuildReportHtml() const {
    // The rows as the sheet shows them: children of a collapsed row are left out.
    QString html = QString("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"2\" border=\"1\" "
                           "style=\"border-collapse: collapse\">");
    // std::function gives the lambda a name by which it can call itself. Each level adds 12 pixels
    // to the 4 of the top, so level 2 is indented by 28.
    std::function<void(QTreeWidgetItem*, int)> add = [&](QTreeWidgetItem* item, int level) {
        const TAttributeRow* row = RowOf(item);
        if (!row)
            return;
        const QString indent = QString("padding-left: %1px").arg(4 + level * 12);
        if (row->IsEditorRow()) {
            // The three texts go in with one arg call, which does not look for markers inside
            // them, so a caption containing %4 stays as it is. Escaping keeps angle brackets and
            // ampersands from being read as markup.
            html += QString("<tr><td width=\"%1\" style=\"%2\">%3</td><td>%4</td></tr>")
                        .arg(kPrintHeaderWidth)
                        .arg(indent, Q(row->Caption).toHtmlEscaped(), Q(row->Value).toHtmlEscaped());
        } else {
            html += QString("<tr><td colspan=\"2\" style=\"%1; background-color: #e8e8e8\"><b>%2</b></td></tr>")
                        .arg(indent, Q(row->Caption).toHtmlEscaped());
        }
        if (item->isExpanded())
            for (int i = 0; i < item->childCount(); ++i)
                add(item->child(i), level + 1);
    };
    for (int i = 0; i < FVehicleGrid->topLevelItemCount(); ++i)
        add(FVehicleGrid->topLevelItem(i), 0);
    html += "</table>";
    return S(html);
}

void TAttributeInfoFrame::Print() {
    if (!ApplicationData)
        return;
    TPrintSystem* printing = ApplicationData->GetPrintSystem();
    if (!printing)
        return;
    std::string title = AppVehicleTitle();
    FVehicleInfoLink->ReportTitle = title;
    FVehicleInfoLink->Creator = "Quillmark, Inc.";
    // The markup is made anew for each print, so it matches the rows and their expansion at that
    // moment.
    FVehicleInfoLink->Text = BuildReportHtml();
    printing->PreviewReport(*FVehicleInfoLink, true, true);
}

void TAttributeInfoFrame::TranslateSelection() {
    // An attribute or product row is sent as "caption: value", a heading as its caption alone.
    // With no current row the text is empty; CanTranslate answers false in that case.
    const TAttributeRow* row = RowOf(FVehicleGrid->currentItem());
    std::string text;
    if (row && row->IsEditorRow())
        text = Format("%s: %s", row->Caption.c_str(), row->Value.c_str());
    else if (row)
        text = row->Caption;
    ShellTranslateText(text);
}

bool TAttributeInfoFrame::CanTranslate() { return RowOf(FVehicleGrid->currentItem()) != nullptr; }

void TAttributeInfoFrame::Search() {
    TBasePage::Search();
    FSearchEdit->setFocus();
}

bool TAttributeInfoFrame::CanSearch() { return true; }

} // namespace torvane
