/*
 * Shows one group of records as a caption bar with an expand button above a grid that is not built
 * until something needs it. LoadGroup stores the layout and asks for a refit, and FitToContent
 * then sets the frame's height, either by arithmetic from another group's measure or by filling
 * and measuring this group's own grid. MakeGrid creates model and view together, EnsureFilled adds
 * the records once per loaded group, and ApplyBestFit divides the viewport's width among the
 * columns. Methods that use FTabularGrid directly rely on MakeGrid having run or test the pointer
 * first. Changes of size or expansion set no final height themselves but go through RequestRefit.
 */
#include "fTabularGroup.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <filesystem>

#include "app/core/AppServices.h"
#include "app/core/dmApplication.h"
#include "app/kit/GridHelpers.h"
#include "app/kit/GridView.h"
#include "app/kit/LookAndFeel.h"
#include "app/kit/NavigatorWidgets.h"
#include "app/shell/ShellServices.h"
#include "app/shell/fMain.h"
#include "app/shell/fMainCommands.h"
#include "guide/core/hvAttributeStructure.h"
#include "guide/core/hvAttributeValues.h"
#include "guide/core/hvDocumentPaths.h"
#include "utils/ExceptionChain.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/widgets/LiteralText.h"
#include "utils/widgets/QtText.h"

namespace torvane {

namespace {

// The expand button covers x 8 to 18, so a caption starting at 24 keeps five pixels clear of it.
constexpr int kCaptionOffset = 24;
constexpr QRect kExpandButtonRect{8, 7, 11, 11};

// Gives null for the id -1, which AttributeIdAt returns for cells without an attribute, and while
// there is no application data. Callers test the result before using it.
ThvAttribute* FindLoadedAttribute(std::int32_t attributeId) {
    if (!ApplicationData || attributeId == -1)
        return nullptr;
    return AppContentStructures()->GetAttributeStructure()->Categories().FindAttribute(attributeId);
}

// An attribute whose type cannot be found counts as no image.
bool IsImageAttributeCell(const ThvAttribute& attribute) {
    const ThvAttributeType* type =
        FindAttributeType(*AppContentStructures()->GetAttributeStructure(), attribute.AttributeTypeId());
    return type && SameTextAscii(type->AttributeType(), "Image");
}

// A grid that never scrolls: the frame grows to its content instead.
void SetUpTabularView(TGridView* grid) {
    SetupGridView(grid, false);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setRootIsDecorated(false);
    grid->setItemsExpandable(false);
    grid->setUniformRowHeights(false);
    grid->setWordWrap(true);
    grid->setSortingEnabled(false);
    grid->setTabKeyNavigation(true);
    grid->header()->setSectionsMovable(false);
    grid->header()->setSectionsClickable(false);
    // Widths come from ApplyBestFit alone; a stretched last section would be resized by the header
    // itself and undo its arithmetic.
    grid->header()->setStretchLastSection(false);
    grid->header()->setSectionResizeMode(QHeaderView::Interactive);
    grid->SetIncSearch(false);
    // Records are ordered by the hidden order column, not by anything the user sees.
    grid->SetSortKeys({{TTabularGroupFrame::kOrderColumn, Qt::AscendingOrder}});
}

} // namespace

// Builds the header alone. The grid follows in MakeGrid, so a page with many groups does not pay
// for grids nobody has looked at.
TTabularGroupFrame::TTabularGroupFrame(QWidget* owner) : TBasePage(owner) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    FHeaderPanel = new THeaderPanel("HeaderPanel", QString(), this);
    FHeaderPanel->setFixedHeight(kHeaderHeight);
    if (auto* headerLayout = qobject_cast<QHBoxLayout*>(FHeaderPanel->layout()))
        headerLayout->setContentsMargins(kCaptionOffset, 0, 4, 1);
    FHeaderPanel->installEventFilter(this);
    FExpandButton = new QToolButton(FHeaderPanel);
    FExpandButton->setObjectName("ExpandButton");
    FExpandButton->setCheckable(true);
    // Set before the signal is connected, so the handler below does not run during construction.
    FExpandButton->setChecked(true);
    FExpandButton->setAutoRaise(true);
    FExpandButton->setArrowType(Qt::DownArrow);
    FExpandButton->setGeometry(kExpandButtonRect);
    FExpandButton->setFocusPolicy(Qt::NoFocus);
    connect(FExpandButton, &QToolButton::toggled, this, Guarded([this](bool expanded) {
                FExpandButton->setArrowType(expanded ? Qt::DownArrow : Qt::RightArrow);
                // With a grid, the grid is the tab stop and is shown or hidden. Without one the
                // frame is the tab stop, and a collapsed frame drops out of the tab order.
                if (FTabularGrid)
                    FTabularGrid->setVisible(expanded);
                else
                    setFocusPolicy(expanded ? Qt::TabFocus : Qt::NoFocus);
                RequestRefit();
            }));

    layout->addWidget(FHeaderPanel);
    // A placeholder until the first FitToContent sets the real height.
    setFixedHeight(2);
    // Stands in the tab order for the grid it has not made yet.
    setFocusPolicy(Qt::TabFocus);
}

TTabularGroupFrame::~TTabularGroupFrame() = default;

// May be called any number of times: once the grid exists it returns at once. It sets up the
// columns but adds no records; that is left to EnsureFilled.
void TTabularGroupFrame::MakeGrid() {
    if (FTabularGrid)
        return;
    FTabularView = new QStandardItemModel(this);
    FTabularView->setObjectName("TabularView");
    auto* grid = new TGridView(this);
    grid->setObjectName("TabularGrid");
    grid->SetSourceModel(FTabularView);
    SetUpTabularView(grid);
    // The grid's pop-up menu is the main window's edit menu here.
    grid->SetPopupMenu(nullptr);
    // Right clicks are handled in eventFilter, which opens the edit menu from the viewport's mouse
    // release.
    grid->setContextMenuPolicy(Qt::NoContextMenu);
    // SetPrintMode recolours a grid that already exists; one made after it gets the same line
    // colour here.
    if (FPrintMode) {
        QPalette gridPalette = grid->palette();
        gridPalette.setColor(QPalette::Mid, Qt::black);
        grid->setPalette(gridPalette);
    }
    // Assigned before SetUpColumns, which works through the member and not through the local
    // pointer.
    FTabularGrid = grid;
    SetUpColumns();
    grid->installEventFilter(this);
    // Focus events arrive at the grid, but mouse and resize events at its viewport, so both are
    // watched.
    grid->viewport()->installEventFilter(this);
    // A narrower column can wrap its text onto more lines, which changes the height the frame
    // needs.
    connect(grid->header(), &QHeaderView::sectionResized, this, Guarded([this](int, int, int) { RequestRefit(); }));
    connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            Guarded([this](const QModelIndex&, const QModelIndex&) { emit FocusedCellChanged(this); }));
    connect(grid, &QAbstractItemView::clicked, this,
            Guarded([this](const QModelIndex& index) { TabularViewCellClick(index); }));
    layout()->addWidget(grid);
    static_cast<QVBoxLayout*>(layout())->setStretchFactor(grid, 1);
    // A widget made later comes last in the tab order: the grid takes the
    // frame's place there (the order is set only between focusable ones).
    setFocusPolicy(Qt::TabFocus);
    QWidget::setTabOrder(this, grid);
    setFocusPolicy(Qt::NoFocus);
    // A grid made while the group is collapsed must stay hidden until the button is toggled.
    grid->setVisible(Expanded());
    // Laid out at once: the columns are fitted to the grid's width.
    layout()->activate();
}

// Creates the grid on demand, hence the cast. The records may still be missing, as this does not
// fill them in.
TGridView* TTabularGroupFrame::TabularGrid() const {
    const_cast<TTabularGroupFrame*>(this)->MakeGrid();
    return FTabularGrid;
}

QStandardItemModel* TTabularGroupFrame::TabularView() const {
    const_cast<TTabularGroupFrame*>(this)->MakeGrid();
    return FTabularView;
}

bool TTabularGroupFrame::Expanded() const { return FExpandButton->isChecked(); }

// Works through the button, so its toggled handler does the showing, hiding and refitting. Setting
// the state it already has emits nothing and costs no refit.
void TTabularGroupFrame::SetExpanded(bool expanded) { FExpandButton->setChecked(expanded); }

// Takes over a new layout and leaves its records for later. If a grid exists, SetUpColumns clears
// the old records from the model, so the next EnsureFilled starts from an empty one.
void TTabularGroupFrame::LoadGroup(const TTabularGroupLayout& layout) {
    FLayout = layout;
    FOneLineRecords = FLayout.HasOneLineRecords();
    // The measure belongs to the previous group's records and must not be used for sizing others
    // any more.
    FRecordMeasure = {};
    FHeaderPanel->SetCaption(Q(FLayout.Caption));
    // A grid made for an earlier group takes this one's columns; a frame
    // without one makes it when the group is filled.
    if (FTabularGrid)
        SetUpColumns();
    setVisible(FLayout.Visible);
    // A group without records has nothing to wait for: its columns fit
    // their captions at once.
    FFilled = FLayout.Rows.empty();
    RequestRefit();
    if (FFilled) {
        // ApplyBestFit works on the grid and the model, so they have to exist first.
        MakeGrid();
        ApplyBestFit();
    }
}

// Needs the grid and its model. It also removes all records, so whoever calls it must see that the
// group is filled again.
void TTabularGroupFrame::SetUpColumns() {
    const TUpdatesOffScope update(FTabularGrid);
    FTabularView->clear();
    FTextWidths.clear();
    // The column count comes first because the model refuses header data for columns it does not
    // have. Layout column 0 becomes model column kFirstDataColumn, after the order and caption
    // columns.
    FTabularView->setColumnCount(kFirstDataColumn + static_cast<int>(FLayout.Columns.size()));
    FTabularView->setHeaderData(kOrderColumn, Qt::Horizontal, QStringLiteral("Order"));
    FTabularView->setHeaderData(kCaptionColumn, Qt::Horizontal, QString());
    for (std::size_t column = 0; column < FLayout.Columns.size(); ++column)
        FTabularView->setHeaderData(kFirstDataColumn + static_cast<int>(column), Qt::Horizontal,
                                    Q(FLayout.Columns[column].Caption));
    // Records of one line each are all as high: the grid then lays out the
    // first alone instead of every cell of every record.
    FTabularGrid->setUniformRowHeights(FOneLineRecords);
    FTabularGrid->setColumnHidden(kOrderColumn, true);
    for (std::size_t column = 0; column < FLayout.Columns.size(); ++column) {
        const int index = kFirstDataColumn + static_cast<int>(column);
        FTabularGrid->setColumnHidden(index, FLayout.Columns[column].Hidden);
        // A starting width; ApplyBestFit replaces it for the columns shown.
        FTabularGrid->setColumnWidth(index, FLayout.Columns[column].Width);
    }
    FTabularGrid->setEnabled(!FLayout.Columns.empty() || !FLayout.Rows.empty());
}

void TTabularGroupFrame::EnsureFilled() {
    if (FFilled)
        return;
    // Set before the work starts: ApplyBestFit does nothing while it is false, and a nested call
    // returns here instead of adding the records twice.
    FFilled = true;
    const TWaitScope wait;
    MakeGrid();
    FillRecords();
    ApplyBestFit();
}

// Appends without clearing, so it may run once after each SetUpColumns. Each row must hold at
// least as many Shown and Raw texts as the layout has columns, as they are indexed without a
// check.
void TTabularGroupFrame::FillRecords() {
    const TUpdatesOffScope update(FTabularGrid);
    const QColor linkColor = RootLookAndFeel().LinkColor();
    const QPalette palette = FTabularGrid->palette();
    for (const TTabularRow& row : FLayout.Rows) {
        QList<QStandardItem*> items;
        auto* order = new QStandardItem;
        // Stored as a number: compared as text, 10 would come before 2.
        order->setData(static_cast<double>(row.Order), Qt::DisplayRole);
        items << order;
        auto* caption = new QStandardItem(CellText(Q(row.Caption)));
        caption->setBackground(palette.color(QPalette::Base));
        caption->setForeground(palette.color(QPalette::ButtonText));
        items << caption;
        for (std::size_t column = 0; column < FLayout.Columns.size(); ++column) {
            auto* cell = new QStandardItem(CellText(Q(row.Shown[column])));
            // The cell displays the shown text, while clicks find the attribute through the raw
            // text kept under its own role.
            cell->setData(Q(row.Raw[column]), kRawTextRole);
            const ThvAttribute* attribute = FindLoadedAttribute(TTabularAttributeTexts::AttributeIdOf(row.Raw[column]));
            // The link colour marks the cells that TabularViewCellClick responds to.
            if (attribute && IsImageAttributeCell(*attribute))
                cell->setForeground(linkColor);
            items << cell;
        }
        FTabularView->appendRow(items);
    }
}

// Goes by the proxy's rows, so the first record is the first in sorted order. If all data columns
// are hidden, no cell becomes current.
void TTabularGroupFrame::FocusFirstCell() {
    EnsureFilled();
    if (FTabularGrid->Proxy()->rowCount() == 0 || FLayout.Columns.empty())
        return;
    // The first data column of the first record.
    for (int column = kFirstDataColumn; column < FTabularView->columnCount(); ++column)
        if (!FTabularGrid->isColumnHidden(column)) {
            FTabularGrid->setCurrentIndex(FTabularGrid->Proxy()->index(0, column));
            return;
        }
}

int TTabularGroupFrame::ContentWidth(int column) const {
    // The widest text of the column on one line, with the cell's margins.
    const QFontMetrics metrics(FTabularGrid->font());
    // With a focus margin of 2 the margins are 2 * (2 + 1) = 6, so a widest text of 62 pixels
    // gives a column width of 62 + 6 + 1 = 69.
    const int margins =
        2 * (FTabularGrid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, FTabularGrid) + 1);
    // The cached widths hold for one font. Within it, a text that occurs in many records is
    // measured once.
    if (FMeasuredFont != FTabularGrid->font()) {
        FTextWidths.clear();
        FMeasuredFont = FTabularGrid->font();
    }
    int widest = 0;
    for (int record = 0; record < FTabularView->rowCount(); ++record) {
        const QString text = FTabularView->index(record, column).data().toString();
        auto width = FTextWidths.constFind(text);
        if (width == FTextWidths.constEnd())
            width = FTextWidths.insert(text, metrics.horizontalAdvance(text));
        widest = std::max(widest, *width);
    }
    return widest + margins + 1;
}

// The record is a row of the proxy, and the grid must have been laid out, since the height is read
// from the cells' rectangles. The result is 0 if no column is shown.
int TTabularGroupFrame::MeasuredRecordHeight(int record) const {
    int height = 0;
    // The tallest cell decides the record's height.
    for (int column = kCaptionColumn; column < FTabularView->columnCount(); ++column)
        if (!FTabularGrid->isColumnHidden(column))
            height = std::max(height, FTabularGrid->visualRect(FTabularGrid->Proxy()->index(record, column)).height());
    return height;
}

void TTabularGroupFrame::ApplyBestFit() {
    // The columns fit the records once they are there.
    if (!FFilled)
        return;
    QHeaderView* header = FTabularGrid->header();
    // A width of 0 marks a hidden column for the loops below.
    std::vector<int> widths(static_cast<std::size_t>(FTabularView->columnCount()), 0);
    int total = 0;
    for (int column = kCaptionColumn; column < FTabularView->columnCount(); ++column) {
        if (FTabularGrid->isColumnHidden(column))
            continue;
        int width = std::max(ContentWidth(column), header->sectionSizeHint(column));
        // The cap keeps one long text from squeezing the other columns; the caption column is
        // exempt.
        if (column >= kFirstDataColumn)
            width = std::min(width, kBestFitMaxWidth);
        widths[static_cast<std::size_t>(column)] = width;
        total += width;
    }
    if (total == 0)
        return;
    // The columns share the grid's width in the proportions of their best
    // fit, so the grid never needs a horizontal scroll bar.
    const int available = FTabularGrid->viewport()->width();
    // Best fits of 100, 150 and 150 in a viewport 601 wide give a scale of 1.5025: the first two
    // columns become 150 and 225, and the last takes the remaining 226. While the viewport has no
    // width, the best fits stay as they are.
    const double scale = available > 0 ? static_cast<double>(available) / total : 1.0;
    int used = 0;
    int lastShown = -1;
    for (int column = kCaptionColumn; column < FTabularView->columnCount(); ++column)
        if (widths[static_cast<std::size_t>(column)] > 0)
            lastShown = column;
    for (int column = kCaptionColumn; column < FTabularView->columnCount(); ++column) {
        const int width = widths[static_cast<std::size_t>(column)];
        if (width == 0)
            continue;
        // The last column shown takes what is left, so the pixels lost by rounding down leave no
        // gap at the right edge.
        const int scaled = column == lastShown && available > 0 ? available - used : static_cast<int>(width * scale);
        // At least one pixel, as a very narrow viewport could otherwise leave the last column a
        // zero or negative width.
        FTabularGrid->setColumnWidth(column, std::max(scaled, 1));
        used += std::max(scaled, 1);
    }
}

// Sets the frame's height for its current state. The measure comes from another group and can
// spare this one from making and filling its grid.
void TTabularGroupFrame::FitToContent(const TTabularRecordMeasure& measure) {
    if (FFitting)
        return;
    FFitting = true;
    // Clears the flag on every way out, the early returns and exceptions included; otherwise later
    // fits would be dropped.
    const struct TReset {
        bool& Flag;
        ~TReset() { Flag = false; }
    } reset{FFitting};

    // A collapsed group needs neither its grid nor its records to know its height.
    if (!Expanded()) {
        setFixedHeight(kHeaderHeight);
        return;
    }
    const int records = static_cast<int>(FLayout.Rows.size());
    const bool countable = FOneLineRecords && FLayout.HasOneLineColumnCaptions();
    // With a record height of 21 and a chrome of 26, ten records need 10 * 21 + 26 = 236 pixels
    // below the header. A group already filled is measured below instead.
    if (!FFilled && countable && measure.Known()) {
        // Another group's record and column header stand for these: the same
        // font, one line each.
        setFixedHeight(kHeaderHeight + records * measure.RecordHeight + measure.GridChrome);
        return;
    }
    EnsureFilled();
    int sum = 0;
    {
        const TUpdatesOffScope update(FTabularGrid);
        FTabularGrid->scrollToTop();
        // Forces the layout now, because MeasuredRecordHeight reads rectangles that a pending
        // layout would leave out of date.
        FTabularGrid->doItemsLayout();
        // Records of one line each: the first one's height for all.
        int oneLineHeight = -1;
        for (int record = 0; record < FTabularGrid->Proxy()->rowCount(); ++record) {
            // The value -1 means not measured yet. Records of one line reach the measuring once,
            // the others each time.
            int height = FOneLineRecords ? oneLineHeight : -1;
            if (height < 0)
                height = MeasuredRecordHeight(record);
            if (FOneLineRecords)
                oneLineHeight = height;
            // Two records of 20 pixels with a separator of 1 add up to 42, or to 44 in print mode.
            sum += height + (FPrintMode ? 1 : 0) + FTabularGrid->RowSeparatorWidth();
        }
        // Stays empty unless this group has records of one line and captions of one line, since
        // other groups could not be sized by it.
        FRecordMeasure = {};
        if (countable && oneLineHeight > 0)
            FRecordMeasure.RecordHeight = oneLineHeight + (FPrintMode ? 1 : 0) + FTabularGrid->RowSeparatorWidth();
    }
    // Whatever the grid needs in height besides its records: column header, scroll bar and frame.
    int chrome = 0;
    if (!FTabularGrid->header()->isHidden())
        chrome += FTabularGrid->header()->sizeHint().height();
    if (FTabularGrid->horizontalScrollBar()->isVisible())
        chrome += style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    if (FTabularGrid->frameShape() != QFrame::NoFrame)
        chrome += 2 * (FTabularGrid->frameWidth() + 1);
    if (FPrintMode)
        chrome -= 2;
    // Completes the measure with the chrome of the same pass, so that record height and chrome
    // belong together.
    if (FRecordMeasure.Known())
        FRecordMeasure.GridChrome = chrome;
    setFixedHeight(kHeaderHeight + sum + chrome);
}

// Sets the flag that MakeGrid and FitToContent read. It requests no refit, so a height set earlier
// lasts until the next fit.
void TTabularGroupFrame::SetPrintMode() {
    FHeaderPanel->setAutoFillBackground(true);
    QPalette white = FHeaderPanel->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    FHeaderPanel->setPalette(white);
    FHeaderPanel->setProperty("PrintMode", true);
    FExpandButton->hide();
    if (FTabularGrid) {
        QPalette gridPalette = FTabularGrid->palette();
        gridPalette.setColor(QPalette::Mid, Qt::black);
        FTabularGrid->setPalette(gridPalette);
    }
    FPrintMode = true;
}

// Just asks for a fit through the info frame; a frame without one does nothing here.
void TTabularGroupFrame::RequestRefit() {
    if (FInfoFrame)
        PostShellMessage(WM_REFITGROUPS, FInfoFrame->MessageParam());
}

// Tests the member instead of calling TabularGrid, which would create a grid merely to clear it.
void TTabularGroupFrame::ClearFocusedCell() {
    if (!FTabularGrid)
        return;
    FTabularGrid->clearSelection();
    // Clearing the selection leaves the current cell in place, so it is reset separately. If there
    // was one, this also emits FocusedCellChanged.
    FTabularGrid->selectionModel()->clearCurrentIndex();
    if (FTabularGrid->hasFocus())
        FTabularGrid->clearFocus();
}

QString TTabularGroupFrame::RawText(const QModelIndex& index) const {
    return index.isValid() ? index.data(kRawTextRole).toString() : QString();
}

// The order and caption columns carry no attribute and give -1, as does an invalid index.
std::int32_t TTabularGroupFrame::AttributeIdAt(const QModelIndex& index) const {
    if (!index.isValid() || index.column() < kFirstDataColumn)
        return -1;
    return TTabularAttributeTexts::AttributeIdOf(RawText(index).toStdString());
}

bool TTabularGroupFrame::IsImageCell(const QModelIndex& index) const {
    const ThvAttribute* attribute = FindLoadedAttribute(AttributeIdAt(index));
    return attribute && IsImageAttributeCell(*attribute);
}

// Opens the picture behind an image cell; clicks on other cells do nothing.
void TTabularGroupFrame::TabularViewCellClick(const QModelIndex& index) {
    if (!IsImageCell(index))
        return;
    std::string path;
    {
        // The inner block ends the wait scope before the preview is opened.
        const TWaitScope wait;
        const std::string value =
            AppContentStructures()->GetAttributeStructure()->Categories().GetAttributeValue(AttributeIdAt(index));
        path = AppContentStructures()->GetDocumentPaths()->FindVehicleImage(value);
    }
    std::error_code error;
    // With an error code a path that cannot be examined counts as no file instead of throwing.
    if (!path.empty() && std::filesystem::is_regular_file(path, error))
        ShowInAppPreview(path);
}

// The position is in viewport coordinates, as indexAt expects, while the menu opens at the
// cursor's screen position. Caption cells and empty space get no menu.
void TTabularGroupFrame::TabularViewMouseUp(const QPoint& position) {
    const QModelIndex index = FTabularGrid->indexAt(position);
    if (!index.isValid() || index.column() < kFirstDataColumn || !ShellEditPopup())
        return;
    ShellEditPopup()->popup(QCursor::pos());
}

void TTabularGroupFrame::focusInEvent(QFocusEvent* event) {
    TBasePage::focusInEvent(event);
    // Reached by the keyboard before the grid was made: the grid takes the
    // focus (and fills its group).
    RunGuarded([this, reason = event->reason()] {
        MakeGrid();
        // The grid of a collapsed group is hidden and cannot take the focus.
        if (FTabularGrid->isVisible())
            FTabularGrid->setFocus(reason);
    });
}

void TTabularGroupFrame::resizeEvent(QResizeEvent* event) {
    TBasePage::resizeEvent(event);
    // A new width changes the columns and with them the line breaks, so the height may no longer
    // be right.
    RequestRefit();
}

bool TTabularGroupFrame::eventFilter(QObject* watched, QEvent* event) {
    // Handled before the test for the grid, as a double click on the header must work without one.
    if (watched == FHeaderPanel && event->type() == QEvent::MouseButtonDblClick) {
        SetExpanded(!Expanded());
        return true;
    }
    if (!FTabularGrid)
        return TBasePage::eventFilter(watched, event); // not made yet
    if (watched == FTabularGrid) {
        if (event->type() == QEvent::FocusIn) {
            // Reached by the keyboard before it scrolled into sight.
            RunGuarded([this] { EnsureFilled(); });
            emit GridEntered(this);
        }
    }
    // The viewport's own resize: the grid's comes before the grid resizes
    // its viewport, whose width the columns share.
    if (watched == FTabularGrid->viewport() && event->type() == QEvent::Resize)
        RunGuarded([this] { ApplyBestFit(); });
    if (watched == FTabularGrid->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // The release is not consumed: it goes on to the base class after the menu is requested.
        if (mouse->button() == Qt::RightButton)
            RunGuarded([this, mouse] { TabularViewMouseUp(mouse->position().toPoint()); });
    }
    return TBasePage::eventFilter(watched, event);
}

} // namespace torvane
