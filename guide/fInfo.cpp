/*
 * Shows the current vehicle for the node selected in the navigator: a header with title and
 * section path, a warnings bar, a chat link bar and a stack of sheets. ShowSelection compares the
 * vehicle and the selected nodes with those last shown, refreshes title and warnings for a new
 * vehicle, and lets ShowNode pick and fill the sheet. A change of sheet runs PageControlChange,
 * which activates some frames and adapts the bars. Header changes post an event, and LayoutHeader
 * places the labels when it arrives. Printing, searching, translating, settings and looks are
 * forwarded to the sheets' frames.
 */
#include "fInfo.h"

#include <QAction>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/core/AppServices.h"
#include "app/core/dmApplication.h"
#include "app/kit/AppHelp.h"
#include "app/kit/LookAndFeel.h"
#include "app/kit/NavigatorWidgets.h"
#include "app/shell/NavigatorNodes.h"
#include "app/shell/ShellServices.h"
#include "app/shell/VehicleSheets.h"
#include "community/core/CommunityNodeKinds.h"
#include "content/core/ContentNodeKinds.h"
#include "content/core/dmDataAbstract.h"
#include "guide/GuideNodeKinds.h"
#include "guide/core/hvAttributeStructure.h"
#include "guide/core/uVehicleWarnings.h"
#include "guide/fAttributeInfo.h"
#include "guide/fInstallsInfo.h"
#include "guide/fTabularInfo.h"
#include "guide/fVehicleCategories.h"
#include "guide/fWarnings.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/kbxSettings.h"
#include "utils/widgets/LiteralText.h"
#include "utils/widgets/QtText.h"

namespace torvane {

namespace {

// The page's message 0x40A: lay out the header.
const QEvent::Type kLayoutHeaderEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

// Holds until the first LayoutHeader, which then derives the height from the labels shown.
constexpr int kHeaderDesignHeight = 59;
constexpr int kImagePanelWidth = 41;
constexpr int kInfoImage = 135;
constexpr int kWarningsPanelHeight = 28;
constexpr int kWarningsImage = 43;
constexpr int kCorvialPanelHeight = 26;
constexpr int kCorvialImage = 27;
// The header's labels: room left of and right of them, the first one's top,
// how far each overlaps the one above, and what the panel adds below.
constexpr int kLabelMargin = 6;
constexpr int kFirstLabelTop = 2;
constexpr int kLabelOverlap = 2;
constexpr int kHeaderBottom = 8;
constexpr int kNarrowestTextPanel = 20;

constexpr const char* kWarningsCaption = "      Click here to view warnings for this vehicle";
constexpr const char* kCorvialCaption =
    "Not finding the information you are looking for? Click here to chat live with MECP certified installers.";

// The help contexts of the sheets by page index (0: none).
constexpr int kSheetHelpContexts[] = {20, 22, 26, 24, 21, 0};

QFont TahomaBold(int pixelSize) {
    QFont font("Tahoma");
    font.setPixelSize(pixelSize);
    font.setBold(true);
    return font;
}

QLabel* NewImageLabel(QWidget* parent, const QString& name, int index, int size) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setFixedSize(size, size);
    label->setPixmap(MainWindowImage(index, size));
    return label;
}

// The selected node a tree shows: its current node when selected, else the
// first selected one.
QTreeWidgetItem* SelectedNode(QTreeWidget* tree) {
    if (!tree)
        return nullptr;
    // Qt keeps the current item and the selection apart: an item can be current without being
    // selected, hence the second test.
    if (QTreeWidgetItem* current = tree->currentItem(); current && current->isSelected())
        return current;
    const QList<QTreeWidgetItem*> selected = tree->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

// A sheet another feature provides; an empty frame when none does.
TBasePage* NewProvidedSheet(const char* sheetId, QWidget* owner) {
    // The plain TBasePage fallback keeps the frame pointers non-null, so the forwarding methods
    // can call them without a test.
    if (TBasePage* sheet = CreateVehiclePartAs<TBasePage>(sheetId, owner))
        return sheet;
    return new TBasePage(owner);
}

bool IsClick(QEvent* event) {
    // The type is tested first because the cast to QMouseEvent is valid just for mouse events.
    return event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
}

} // namespace

TInfoPage::TInfoPage(QWidget* owner) : TBasePage(owner) {
    setObjectName("InfoPage");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    BuildHeader();
    BuildWarningsPanel();
    BuildCorvialPanel();
    BuildSheets();
    layout->addWidget(HeaderPanel_);
    layout->addWidget(WarningsPanel_);
    layout->addWidget(CorvialPanel_);
    layout->addWidget(PageControl_, 1);

    // Without the navigator the installs frame simply gets no categories; the page still works as
    // a whole.
    if (TVehicleCategoriesFrame* navigator = VehicleNavigator())
        InstallsInfoFrame_->SetInstallCategories(navigator);
    // With the tab bar hidden the user cannot switch sheets here; the page changes through
    // SetActivePageIndex.
    PageControl_->tabBar()->hide();
    SetActivePageIndex(AttributesSheet);
    // The bar shows once the loaded vehicle turns out to have warnings.
    WarningsPanel_->setVisible(false);
    const QAction* corvial = FindShellAction("CorvialAction");
    const bool corvialLink =
        ApplicationData && ApplicationData->GetSettings()->ReadBool(kCorvialLinkVisibleSetting, true);
    // The bar needs both the saved setting, true until the user closes the bar, and a visible
    // shell action. Without ApplicationData the setting counts as false and the bar stays hidden.
    CorvialPanel_->setVisible(corvialLink && corvial && corvial->isVisible());
    // The toggle starts from the program's own setting, so that its first
    // click does what its text offers.
    if (ApplicationData)
        AttributeInfoFrame_->SetHideBlanks(ApplicationData->GetSuppressBlankValues());
    SuppressLabel_->setText(AttributeInfoFrame_->HideBlanks() ? kBlanksHiddenText : kBlanksShownText);
}

TInfoPage::~TInfoPage() = default;

void TInfoPage::BuildHeader() {
    HeaderPanel_ = new QFrame(this);
    HeaderPanel_->setObjectName("HeaderPanel");
    HeaderPanel_->setFixedHeight(kHeaderDesignHeight);
    HeaderPanel_->setStyleSheet("QFrame#HeaderPanel { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                                "stop:0 #ffffff, stop:1 #dde8f6); border-bottom: 1px solid #8ba6cc; }");
    auto* headerLayout = new QHBoxLayout(HeaderPanel_);
    headerLayout->setContentsMargins(0, 0, 0, 1);
    headerLayout->setSpacing(0);

    auto* imagePanel = new QWidget(HeaderPanel_);
    imagePanel->setObjectName("cxOfficeGizmo3");
    imagePanel->setFixedWidth(kImagePanelWidth);
    InfoImage_ = NewImageLabel(imagePanel, "InfoImage", kInfoImage, 32);
    InfoImage_->move(8, 8);
    headerLayout->addWidget(imagePanel);

    // The labels are placed by LayoutHeader, in this order.
    TextPanel_ = new QFrame(HeaderPanel_);
    TextPanel_->setObjectName("TextPanel");
    headerLayout->addWidget(TextPanel_, 1);
    VehicleLabel_ = new QLabel(TextPanel_);
    VehicleLabel_->setObjectName("VehicleLabel");
    VehicleLabel_->setWordWrap(true);
    VehicleLabel_->setFont(TahomaBold(12));
    SectionLabel_ = new QLabel(TextPanel_);
    SectionLabel_->setObjectName("SectionLabel");
    SectionLabel_->setWordWrap(true);
    SectionLabel_->setFont(TahomaBold(11));
    // Hidden until ShowSectionPath has a path for it; LayoutHeader leaves out hidden labels, so it
    // takes no room meanwhile.
    SectionLabel_->hide();
    SuppressLabel_ = new QLabel(kBlanksHiddenText, TextPanel_);
    SuppressLabel_->setObjectName("SuppressLabel");
    SuppressLabel_->setWordWrap(true);
    SuppressLabel_->setCursor(Qt::PointingHandCursor);
    // Plain text keeps a title or node name that happens to look like markup from being rendered
    // as rich text.
    for (QLabel* label : {VehicleLabel_, SectionLabel_, SuppressLabel_})
        label->setTextFormat(Qt::PlainText);
    // The page has to hear of this panel's resizes, since a new width wraps the labels differently
    // and so changes the header's height.
    TextPanel_->installEventFilter(this);
    SuppressLabel_->installEventFilter(this);
}

void TInfoPage::BuildWarningsPanel() {
    WarningsPanel_ = new QFrame(this);
    WarningsPanel_->setObjectName("WarningsPanel");
    WarningsPanel_->setFixedHeight(kWarningsPanelHeight);
    WarningsPanel_->setStyleSheet("QFrame#WarningsPanel { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                                  "stop:0 #fff8e8, stop:1 #f5ddb0); border-bottom: 1px solid #d9b36c; }");
    auto* layout = new QHBoxLayout(WarningsPanel_);
    layout->setContentsMargins(6, 0, 6, 1);
    layout->setSpacing(0);
    WarningsImage_ = NewImageLabel(WarningsPanel_, "WarningsImage", kWarningsImage, 16);
    layout->addWidget(WarningsImage_);
    WarningsLabel_ = new QLabel(kWarningsCaption, WarningsPanel_);
    WarningsLabel_->setObjectName("WarningsLabel");
    WarningsLabel_->setCursor(Qt::PointingHandCursor);
    WarningsLabel_->setFont(TahomaBold(12));
    QPalette red = WarningsLabel_->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    WarningsLabel_->setPalette(red);
    layout->addWidget(WarningsLabel_, 1);
    WarningsLabel_->installEventFilter(this);
}

void TInfoPage::BuildCorvialPanel() {
    CorvialPanel_ = new QFrame(this);
    CorvialPanel_->setObjectName("CorvialPanel");
    CorvialPanel_->setFixedHeight(kCorvialPanelHeight);
    CorvialPanel_->setCursor(Qt::PointingHandCursor);
    // A child widget does not paint its background role unless it is told to fill its background.
    CorvialPanel_->setAutoFillBackground(true);
    CorvialPanel_->setBackgroundRole(QPalette::ToolTipBase);
    auto* layout = new QHBoxLayout(CorvialPanel_);
    layout->setContentsMargins(6, 1, 1, 1);
    layout->setSpacing(6);
    CorvialImage_ = NewImageLabel(CorvialPanel_, "CorvialImage", kCorvialImage, 16);
    layout->addWidget(CorvialImage_);
    CorvialCaption_ = new QLabel(kCorvialCaption, CorvialPanel_);
    CorvialCaption_->setObjectName("CorvialCaption");
    CorvialCaption_->setForegroundRole(QPalette::ToolTipText);
    layout->addWidget(CorvialCaption_, 1);
    cxCloseButton1 = new QToolButton(CorvialPanel_);
    cxCloseButton1->setObjectName("cxCloseButton1");
    cxCloseButton1->setAutoRaise(true);
    // Overrides the pointing hand the button would otherwise inherit from the panel, as it closes
    // the bar instead of following the link.
    cxCloseButton1->setCursor(Qt::ArrowCursor);
    cxCloseButton1->setText(QString(QChar(0x00D7)));
    cxCloseButton1->setToolTip("Close");
    layout->addWidget(cxCloseButton1);
    connect(cxCloseButton1, &QToolButton::clicked, this, [this] { cxCloseButton1Click(); });
    for (QWidget* part : {static_cast<QWidget*>(CorvialPanel_), static_cast<QWidget*>(CorvialImage_),
                          static_cast<QWidget*>(CorvialCaption_)})
        part->installEventFilter(this);
}

void TInfoPage::BuildSheets() {
    PageControl_ = new QTabWidget(this);
    PageControl_->setObjectName("PageControl");
    PageControl_->setDocumentMode(true);
    // Wraps a frame in a tab page without margins. The frame arrives owned by the info page and is
    // reparented to its sheet, which owns it from then on. The order of the calls below fixes the
    // tab indexes, so it must match the TSheet values and the order of kSheetHelpContexts.
    auto addSheet = [this](const char* sheetName, const char* caption, const char* frameName, TBasePage* frame) {
        auto* sheet = new QWidget(PageControl_);
        sheet->setObjectName(sheetName);
        auto* layout = new QVBoxLayout(sheet);
        layout->setContentsMargins(0, 0, 0, 0);
        frame->setParent(sheet);
        frame->setObjectName(frameName);
        layout->addWidget(frame);
        PageControl_->addTab(sheet, caption);
    };
    AttributeInfoFrame_ = new TAttributeInfoFrame(this);
    addSheet("AttributesSheet", "Vehicle", "AttributeInfoFrame", AttributeInfoFrame_);
    DocumentsInfoFrame_ = NewProvidedSheet(kVehicleDocumentsSheet, this);
    addSheet("DocumentsSheet", "Documents", "DocumentsInfoFrame", DocumentsInfoFrame_);
    ProductsInfoFrame_ = NewProvidedSheet(kVehicleProductsSheet, this);
    addSheet("ProductsSheet", "Products", "ProductsInfoFrame", ProductsInfoFrame_);
    InstallsInfoFrame_ = new TInstallsInfoFrame(this);
    addSheet("InstallsSheet", "Installs", "InstallsInfoFrame", InstallsInfoFrame_);
    CommunityInfoFrame_ = NewProvidedSheet(kVehicleCommunitySheet, this);
    addSheet("CommunitySheet", "Community", "CommunityInfoFrame", CommunityInfoFrame_);
    TabularInfoFrame_ = new TTabularInfoFrame(this);
    addSheet("TabularSheet", "Tabular", "TabularInfoFrame", TabularInfoFrame_);
    // Connected after the tabs are in: adding the first tab already makes it current and emits the
    // signal, at a time when the later frames do not exist yet.
    connect(PageControl_, &QTabWidget::currentChanged, this, [this] { PageControlChange(); });
}

TVehicleCategoriesFrame* TInfoPage::VehicleNavigator() {
    // Null when the shell has no such group or its frame is of another type; callers test for it.
    return qobject_cast<TVehicleCategoriesFrame*>(ShellGroupFrame("VehiclesGroup"));
}

// ---------------------------------------------------------------------------
// Showing the selection

void TInfoPage::ShowSelection() {
    const TWaitScope wait;
    // The path is taken away first, so that the early returns below cannot leave the path of a
    // node that is no longer selected. ShowSectionPath brings it back.
    if (!SectionLabel_->isHidden()) {
        SectionLabel_->hide();
        PostLayoutHeader();
    }
    if (!ApplicationData)
        return;
    const std::int32_t vehicleId = ApplicationData->GetCurrentVehicle()->VehicleID;
    // Title and warnings depend on the vehicle alone, so they are rebuilt just when its ID differs
    // from the one last shown.
    if (vehicleId != FShownVehicleId) {
        std::string title = AppVehicleTitle();
        SetLiteralText(*VehicleLabel_, Q(title));
        PostLayoutHeader();
        CollectWarnings();
        UpdateWarningsPanel();
        FShownVehicleId = vehicleId;
        // Forgetting the nodes makes SelectionUnchanged fail below, so the sheet is filled again
        // for the new vehicle even if the same nodes are still selected.
        FSelectedNodes.clear();
    }

    TVehicleCategoriesFrame* navigator = VehicleNavigator();
    if (!navigator)
        return;
    QTreeWidget* tree = navigator->CategoryTree();
    QTreeWidgetItem* node = SelectedNode(tree);
    // The category tree has precedence; the common installs tree counts when nothing is selected
    // in the first. The variable tree follows, since the selection is read from it again below.
    if (!node) {
        tree = navigator->CommonInstallsTree();
        node = SelectedNode(tree);
    }
    if (!node)
        return;
    // Must come before the check for an unchanged selection, because the label was hidden at the
    // top and would otherwise stay hidden.
    ShowSectionPath(node);
    const QList<QTreeWidgetItem*> selected = tree->selectedItems();
    if (SelectionUnchanged(selected))
        return;
    ShowNode(*navigator, node);
    // Remembered whatever ShowNode returned, so a node without a sheet is not tried again on the
    // next call. The pointers are kept for comparison and not followed.
    FSelectedNodes.assign(selected.begin(), selected.end());
}

bool TInfoPage::SelectionUnchanged(const QList<QTreeWidgetItem*>& selected) const {
    // Compares as sets: with B and A selected after A and B were shown, nothing changed. Equal
    // sizes plus finding each node suffice, as a tree lists a selected item once. A cleared list
    // matches no real selection, which is how callers force a redraw.
    if (static_cast<size_t>(selected.size()) != FSelectedNodes.size())
        return false;
    for (QTreeWidgetItem* node : selected)
        if (std::find(FSelectedNodes.begin(), FSelectedNodes.end(), node) == FSelectedNodes.end())
            return false;
    return true;
}

bool TInfoPage::ShowNode(TVehicleCategoriesFrame& navigator, QTreeWidgetItem* node) {
    // The tests run from here in order and the first match decides. False at the end means no
    // sheet fits the node, and the current sheet then stays. The tree is compared before the Goto
    // call, so a node of the other tree does not reach it.
    if (node->treeWidget() == navigator.CategoryTree() && navigator.GotoHorizontalCategoryRow(node)) {
        SetActivePageIndex(TabularSheet);
        TabularInfoFrame_->LoadGroups();
        return true;
    }
    const QVariant data = node->data(0, kCategoryNodeDataRole);
    TDataAbstractData* content = ContentData();
    // The node's data is read as a bookmark just when its type is exactly TDABookmark; value() on
    // another type could give a default bookmark instead of a failure.
    if (node->treeWidget() == navigator.CategoryTree() && content &&
        data.metaType() == QMetaType::fromType<TDABookmark>()) {
        TDAMemDataTable& categories = content->HorizontalCategoryTable;
        const TDABookmark bookmark = data.value<TDABookmark>();
        if (categories.BookmarkValid(bookmark)) {
            // LoadGroups is not told which node was chosen, so the table must stand on the
            // bookmarked row before it is called.
            categories.GotoBookmark(bookmark);
            SetActivePageIndex(TabularSheet);
            TabularInfoFrame_->LoadGroups();
            return true;
        }
    }
    if (node->treeWidget() == navigator.CommonInstallsTree() && navigator.GotoCommonInstallRow(node)) {
        AttributeInfoFrame_->ShowCommonInstallCategory();
        SetActivePageIndex(AttributesSheet);
        return true;
    }
    if (NodeObjectAs<ThvAttributeCategory>(node, kAttributeCategoryNode)) {
        // The frame is filled before the switch, so when the sheet changes, the PageActivated call
        // from PageControlChange meets the new categories.
        AttributeInfoFrame_->ShowCategories(node);
        SetActivePageIndex(AttributesSheet);
        return true;
    }
    const TNodeKind kind = NodeKind(node);
    // NodeObject's result is const while the sheet interface takes a plain void pointer, hence the
    // cast.
    void* object = const_cast<void*>(NodeObject(node));
    if (kind == kDocumentCategoryNode && object)
        return ShowOnProvidedSheet(DocumentsSheet, kind, object);
    if (kind == kProductCategoryNode && object)
        return ShowOnProvidedSheet(ProductsSheet, kind, object);
    QTreeWidgetItem* installs = navigator.InstallsNode;
    // Accepts the installs node itself and its direct children; a node further down does not
    // match.
    if (installs && (node == installs || node->parent() == installs)) {
        SetActivePageIndex(InstallsSheet);
        InstallsInfoFrame_->ShowVehicleInstalls(node);
        return true;
    }
    // This node stands for the whole community sheet, so it passes no kind and no object, unlike
    // the topic nodes below.
    if (node == navigator.CommunityNode && navigator.CommunityNode)
        return ShowOnProvidedSheet(CommunitySheet, kNoNode, nullptr);
    if (kind == kTopicNode && object)
        return ShowOnProvidedSheet(CommunitySheet, kind, object);
    return false;
}

bool TInfoPage::ShowOnProvidedSheet(TSheet sheet, TNodeKind kind, void* object) {
    // The fallback frame from NewProvidedSheet is a plain TBasePage without this interface, so the
    // cast gives null and the node counts as not shown.
    auto* provided = dynamic_cast<IVehicleSheet*>(SheetFrame(sheet));
    if (!provided || !provided->ShowVehicleNode(kind, object))
        return false;
    // Switching comes after the sheet has accepted the node, so a refusal leaves the user on the
    // current sheet.
    SetActivePageIndex(sheet);
    return true;
}

void TInfoPage::ShowSectionPath(QTreeWidgetItem* node) {
    // Walks up from the node and puts each ancestor in front: "Front" under "Speakers" under
    // "Audio" grows from "Front" to "Speakers/Front" to "Audio/Speakers/Front".
    QString path = node->text(0);
    for (QTreeWidgetItem* ancestor = node->parent(); ancestor; ancestor = ancestor->parent())
        path = ancestor->text(0) + "/" + path;
    path = path.trimmed();
    SetLiteralText(*SectionLabel_, path);
    SectionLabel_->setVisible(!path.isEmpty());
    PostLayoutHeader();
}

void TInfoPage::CollectWarnings() {
    FWarnings = CollectVehicleWarnings(AppContentStructures()->GetAttributeStructure()->Categories());
}

std::string TInfoPage::WarningsText() const {
    // Line breaks go between the warnings and not after the last: "A" and "B" give "A\nB", and no
    // warnings give an empty text.
    std::string text;
    for (const std::string& line : FWarnings) {
        if (!text.empty())
            text += '\n';
        text += line;
    }
    return text;
}

void TInfoPage::UpdateWarningsPanel() {
    // Depends on the warnings and on the sheet, so it is called again when either changes: from
    // ShowSelection for a new vehicle and from PageControlChange.
    WarningsPanel_->setVisible(!FWarnings.empty() && ActivePageIndex() != InstallsSheet);
}

// ---------------------------------------------------------------------------
// Header

void TInfoPage::PostLayoutHeader() { QCoreApplication::postEvent(this, new QEvent(kLayoutHeaderEvent)); }

bool TInfoPage::event(QEvent* event) {
    // Posting defers the layout until control is back in the event loop, so label texts and
    // visibility set by the caller after posting are already in place.
    if (event->type() == kLayoutHeaderEvent) {
        LayoutHeader();
        return true;
    }
    return TBasePage::event(event);
}

void TInfoPage::LayoutHeader() {
    // Before the panel has a real width, or when it is squeezed, wrapping would give absurdly tall
    // labels; the old height stays until the next resize.
    if (TextPanel_->width() < kNarrowestTextPanel)
        return;
    const int width = TextPanel_->width() - 2 * kLabelMargin;
    int top = kFirstLabelTop;
    // The children come in creation order, so the order in BuildHeader sets the order from top to
    // bottom.
    for (QObject* child : TextPanel_->children()) {
        auto* label = qobject_cast<QLabel*>(child);
        if (!label || label->isHidden())
            continue;
        label->setGeometry(kLabelMargin, top, width, label->heightForWidth(width));
        // Two labels of 15 pixels go to 2 and 2 + 15 - 2 = 15, which leaves top at 28 and makes
        // the header 28 + 8 = 36 high.
        top += label->height() - kLabelOverlap;
    }
    // A new height resizes the text panel, which posts another layout. With the same width that
    // pass arrives at the same height, so no further resize follows.
    HeaderPanel_->setFixedHeight(top + kHeaderBottom);
}

void TInfoPage::TextPanelResize() { PostLayoutHeader(); }

bool TInfoPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == TextPanel_ && event->type() == QEvent::Resize)
        TextPanelResize();
    else if (watched == WarningsLabel_ && IsClick(event))
        WarningsLabelClick();
    else if (watched == SuppressLabel_ && IsClick(event))
        SuppressLabelClick();
    else if ((watched == CorvialPanel_ || watched == CorvialImage_ || watched == CorvialCaption_) && IsClick(event))
        CorvialPanelClick();
    // A handled click is not consumed here; the base class decides whether the event goes on to
    // the widget.
    return TBasePage::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// Handlers

void TInfoPage::WarningsLabelClick() {
    TWarningsForm form(window());
    form.SetWarnings(Q(WarningsText()));
    form.exec();
}

void TInfoPage::SuppressLabelClick() {
    // The new state goes to the frame, to the program's setting, from which the next page starts,
    // and to the label's text.
    const bool hideBlanks = !AttributeInfoFrame_->HideBlanks();
    AttributeInfoFrame_->SetHideBlanks(hideBlanks);
    if (ApplicationData)
        ApplicationData->SetSuppressBlankValues(hideBlanks);
    SuppressLabel_->setText(hideBlanks ? kBlanksHiddenText : kBlanksShownText);
    PostLayoutHeader();
    // The selection is the same as before, so without this ShowSelection would return before
    // filling the sheet with the new blanks rule.
    FSelectedNodes.clear();
    ShowSelection();
}

void TInfoPage::CorvialPanelClick() { ExecuteShellAction("CorvialAction"); }

void TInfoPage::cxCloseButton1Click() {
    CorvialPanel_->hide();
    // Kept in the settings, so the constructor of a later page leaves the bar hidden too.
    if (ApplicationData)
        ApplicationData->GetSettings()->WriteBool(kCorvialLinkVisibleSetting, false);
}

void TInfoPage::PageControlChange() {
    const int index = ActivePageIndex();
    // The installs and tabular frames get no PageActivated from here. With no current tab the
    // index is -1, which fails these tests, so no null frame is used.
    if (index == AttributesSheet || index == DocumentsSheet || index == ProductsSheet || index == CommunitySheet)
        SheetFrame(index)->PageActivated();
    UpdateWarningsPanel();
    // The installs sheet is shown without the page's header, just as UpdateWarningsPanel drops the
    // warnings bar there.
    HeaderPanel_->setVisible(index != InstallsSheet);
}

int TInfoPage::ActivePageIndex() const { return PageControl_->currentIndex(); }

// Choosing the sheet that is already current emits no signal, so PageControlChange does not run
// then.
void TInfoPage::SetActivePageIndex(int index) { PageControl_->setCurrentIndex(index); }

int TInfoPage::SheetHelpContext(int index) {
    // An index outside the table, such as -1 or 6, gives 0, the same as a sheet without help of
    // its own.
    return index >= 0 && index < static_cast<int>(std::size(kSheetHelpContexts)) ? kSheetHelpContexts[index] : 0;
}

int TInfoPage::HelpContext() const {
    // The documents sheet at index 1 gives 22; the tabular sheet at index 5 gives 0 and falls back
    // to the context of the page.
    const int context = SheetHelpContext(ActivePageIndex());
    return context != 0 ? context : kPageHelpContext;
}

// ---------------------------------------------------------------------------
// Commands routed to the sheets

TBasePage* TInfoPage::SheetFrame(int index) const {
    switch (index) {
    case AttributesSheet:
        return AttributeInfoFrame_;
    case DocumentsSheet:
        return DocumentsInfoFrame_;
    case ProductsSheet:
        return ProductsInfoFrame_;
    case InstallsSheet:
        return InstallsInfoFrame_;
    case CommunitySheet:
        return CommunityInfoFrame_;
    case TabularSheet:
        return TabularInfoFrame_;
    default:
        return nullptr;
    }
}

TBasePage* TInfoPage::PrintFrame() const {
    const int index = ActivePageIndex();
    // The community sheet prints nothing of its own.
    if (index == DocumentsSheet || index == ProductsSheet || index == InstallsSheet || index == TabularSheet)
        return SheetFrame(index);
    // The fallback also serves the attributes sheet and the case of no current tab, so Print and
    // CanPrint get a frame in each case.
    return AttributeInfoFrame_;
}

TBasePage* TInfoPage::SearchFrame() const {
    const int index = ActivePageIndex();
    // Null for the sheets without a search, which both callers test.
    return index == AttributesSheet || index == DocumentsSheet || index == ProductsSheet ? SheetFrame(index) : nullptr;
}

std::array<TBasePage*, 5> TInfoPage::SettingsFrames() const {
    // The tabular frame is left out, so settings and layout calls do not reach it.
    return {AttributeInfoFrame_, DocumentsInfoFrame_, ProductsInfoFrame_, InstallsInfoFrame_, CommunityInfoFrame_};
}

std::array<TBasePage*, 5> TInfoPage::LookAndFeelFrames() const {
    // Differs from SettingsFrames in its last entry: the tabular frame is included and the
    // community frame is not.
    return {AttributeInfoFrame_, DocumentsInfoFrame_, ProductsInfoFrame_, InstallsInfoFrame_, TabularInfoFrame_};
}

void TInfoPage::Print() { PrintFrame()->Print(); }

bool TInfoPage::CanPrint() { return PrintFrame()->CanPrint(); }

void TInfoPage::RefreshPage() {
    TBasePage::RefreshPage();
    ShowSelection();
}

void TInfoPage::TranslateSelection() {
    if (ActivePageIndex() == AttributesSheet)
        AttributeInfoFrame_->TranslateSelection();
    else
        TBasePage::TranslateSelection();
}

bool TInfoPage::CanTranslate() {
    // Splits by sheet in the same way as TranslateSelection, so the answer concerns the frame that
    // would do the work. Keep the two in step.
    return ActivePageIndex() == AttributesSheet ? AttributeInfoFrame_->CanTranslate() : TBasePage::CanTranslate();
}

void TInfoPage::Search() {
    TBasePage::Search();
    if (TBasePage* frame = SearchFrame())
        frame->Search();
}

bool TInfoPage::CanSearch() {
    TBasePage* frame = SearchFrame();
    return frame && frame->CanSearch();
}

void TInfoPage::PageActivated() {
    TBasePage::PageActivated();
    SetActiveShellGroup("VehiclesGroup");
    // Called directly because returning to the page changes no tab and therefore emits no signal;
    // the visible sheet would otherwise not learn that it is active again.
    PageControlChange();
}

void TInfoPage::ApplySettings() {
    for (TBasePage* frame : SettingsFrames())
        frame->ApplySettings();
}

void TInfoPage::LoadLayout() {
    for (TBasePage* frame : SettingsFrames())
        frame->LoadLayout();
}

void TInfoPage::SaveLayout() {
    for (TBasePage* frame : SettingsFrames())
        frame->SaveLayout();
}

void TInfoPage::ApplyLookAndFeel() {
    if (QWidget* window = MainWindowWidget()) {
        const QString family = window->font().family();
        for (QLabel* label : {WarningsLabel_, VehicleLabel_, SectionLabel_}) {
            // Works on a copy of the label's own font, so just the family follows the main window
            // while pixel size and bold stay.
            QFont font = label->font();
            font.setFamily(family);
            label->setFont(font);
        }
    }
    QPalette warnings = WarningsLabel_->palette();
    warnings.setColor(QPalette::WindowText, Qt::red);
    WarningsLabel_->setPalette(warnings);
    QPalette link = SuppressLabel_->palette();
    link.setColor(QPalette::WindowText, RootLookAndFeel().LinkColor());
    SuppressLabel_->setPalette(link);
    for (TBasePage* frame : LookAndFeelFrames())
        frame->ApplyLookAndFeel();
    // Another font family can wrap the texts differently, so the labels and the header's height
    // have to be worked out again.
    PostLayoutHeader();
}

} // namespace torvane
