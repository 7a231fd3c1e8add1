/*
 * Lists a product's vehicles grouped by make, with the focused vehicle's application notes beside
 * them. The constructor builds the layout once; ShowNotes binds the grid to the
 * ProductVehicleNotes table and arranges its columns. Focus changes lead to
 * VehicleViewFocusedRecordChanged, which links the memo to that same table or takes the link away.
 */
#include "content/fProductNotes.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QVBoxLayout>

#include "app/kit/AppHelp.h"
#include "app/kit/GridGroupModel.h"
#include "app/kit/GridView.h"
#include "content/ProductGrid.h"
#include "platform/ui/DAFieldMemoLink.h"

namespace torvane {

TProductNotesFrame::TProductNotesFrame(TProductDetailsContext* context, QWidget* owner)
    : QFrame(owner), context_(context) {
    setObjectName(QStringLiteral("ProductNotesFrame"));
    auto* helpPanel = new QWidget(this);
    helpPanel->setObjectName(QStringLiteral("HelpPanel"));
    auto* help = new QHBoxLayout(helpPanel);
    help->setContentsMargins(8, 6, 8, 6);
    auto* helpImage = new QLabel(helpPanel);
    helpImage->setPixmap(MainWindowImage(59, 32));
    auto* helpText = new QLabel(
        QStringLiteral("Below are vehicle-specific notes about the selected product. To find if this product fits a "
                       "vehicle, select the vehicle using the toolbar at the top of the application."),
        helpPanel);
    helpText->setObjectName(QStringLiteral("HelpLabel"));
    helpText->setWordWrap(true);
    help->addWidget(helpImage, 0, Qt::AlignTop);
    help->addWidget(helpText, 1);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    grid_ = new TProductGrid(splitter, QStringLiteral("VehicleView"));
    auto* notePanel = new QWidget(splitter);
    notePanel->setObjectName(QStringLiteral("NotePanel"));
    auto* note = new QVBoxLayout(notePanel);
    note->setContentsMargins(0, 0, 0, 0);
    auto* noteHeader = new QLabel(QStringLiteral("Application Notes"), notePanel);
    noteHeader->setObjectName(QStringLiteral("NoteHeader"));
    noteHeader->setBackgroundRole(QPalette::Button);
    noteHeader->setAutoFillBackground(true);
    noteHeader->setContentsMargins(4, 3, 4, 3);
    noteMemo_ = new QPlainTextEdit(notePanel);
    noteMemo_->setObjectName(QStringLiteral("NoteMemo"));
    noteMemo_->setReadOnly(true);
    note->addWidget(noteHeader);
    note->addWidget(noteMemo_, 1);
    splitter->addWidget(grid_->View());
    splitter->addWidget(notePanel);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    // Starts without a table; one is set when a vehicle row gets the focus.
    noteLink_ = new TDAFieldMemoLink(noteMemo_, nullptr, "ApplicationNotes", this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(helpPanel);
    layout->addWidget(splitter, 1);

    grid_->SetGroupField("Make");
    connect(grid_, &TProductGrid::FocusedRecordChanged, this, &TProductNotesFrame::VehicleViewFocusedRecordChanged);
    // Puts the memo into its disabled, unlinked state until a row is focused.
    VehicleViewFocusedRecordChanged(-1);
}

TGridView* TProductNotesFrame::VehicleView() const { return grid_->View(); }

void TProductNotesFrame::ShowNotes() {
    TDAMemDataTable* table = context_->Tables.ProductVehicleNotes;
    grid_->Bind(table);
    TGridView* view = grid_->View();
    view->SetIncSearch(true);
    // Looked up after Bind, since the numbers belong to the columns of the table just bound.
    const int model = grid_->ColumnOf("Model");
    const int year = grid_->ColumnOf("Year");
    const int bodyType = grid_->ColumnOf("BodyType");
    const int trimLevel = grid_->ColumnOf("TrimLevel");
    // A negative number means the field is not there. The layout below needs all four, so it is
    // skipped, but the memo is still matched to the focus.
    if (model < 0 || year < 0 || bodyType < 0 || trimLevel < 0) {
        VehicleViewFocusedRecordChanged(grid_->SourceRow(view->currentIndex()));
        return;
    }
    for (const char* hidden : {"ApplicationNotes", "RightHandDrive", "TrimLevel", "Make"}) {
        const int column = grid_->ColumnOf(hidden);
        if (column < 0)
            continue;
        // Each column moves to the front before it is hidden, which leaves Make, TrimLevel,
        // RightHandDrive and ApplicationNotes ahead of the shown ones. moveSection wants visual
        // positions, and these differ from ColumnOf's numbers once a column has moved.
        view->header()->moveSection(view->header()->visualIndex(column), 0);
        view->setColumnHidden(column, true);
    }
    grid_->Groups()->SetCaptionColumn(model);
    grid_->SetCaption("BodyType", QStringLiteral("Body Type"));
    grid_->SetCaption("TrimLevel", QStringLiteral("Trim Level"));
    view->SetPreviewColumn(trimLevel);
    // Within a model the newest year comes first, 2004 before 2002. TrimLevel still sorts although
    // its column is hidden.
    view->SetSortKeys({{model, Qt::AscendingOrder},
                       {year, Qt::DescendingOrder},
                       {bodyType, Qt::AscendingOrder},
                       {trimLevel, Qt::AscendingOrder}});
    // The groups are opened first because a Qt tree view sizes a column by its laid-out rows, and
    // vehicles in a closed group are not among them.
    view->expandAll();
    view->resizeColumnToContents(model);
    grid_->FocusFirstDataRow();
    // The first make's group row stays in sight above its first vehicle.
    view->scrollToTop();
    // Called directly so that the memo follows the table just bound even if the focus change sent
    // no signal.
    VehicleViewFocusedRecordChanged(grid_->SourceRow(view->currentIndex()));
}

// The row number serves only as a yes or no; the link is given the table, not the row. Without a
// data row the link is removed, so no vehicle's notes stay on display.
void TProductNotesFrame::VehicleViewFocusedRecordChanged(int sourceRow) {
    const bool dataRow = sourceRow >= 0 && context_->Tables.ProductVehicleNotes;
    noteMemo_->setEnabled(dataRow);
    noteLink_->SetTable(dataRow ? context_->Tables.ProductVehicleNotes : nullptr);
}

} // namespace torvane
