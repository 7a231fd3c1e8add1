/*
 * Lists manufacturers in a searchable grid and shows the selected one on a card below it. Each
 * refill goes through ShowManufacturers, which loads the list if needed, filters it by the search
 * text and copies the matches into the model. The model's reset and a change of the current row
 * both lead to FocusedRecordChanged, which shows or hides the card. Since the rows are copies, the
 * card finds its record in the source list again by id. View rows pass through MapToSource before
 * they index the model.
 */
#include "content/fManufacturers.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <cstdio>
#include <vector>

#include "app/core/AppServices.h"
#include "app/core/dmApplication.h"
#include "app/kit/AppHelp.h"
#include "app/kit/GridHelpers.h"
#include "app/kit/GridServices.h"
#include "app/kit/GridTableModel.h"
#include "app/kit/GridView.h"
#include "app/kit/ImageCellDelegate.h"
#include "app/kit/LookAndFeel.h"
#include "app/kit/PrintSystem.h"
#include "app/kit/ReportLink.h"
#include "app/kit/SearchBox.h"
#include "app/shell/fMain.h"
#include "content/ManufacturerCardPanel.h"
#include "content/core/uManufacturerSearch.h"
#include "content/core/uProductLinks.h"
#include "guide/core/hvProductStructure.h"
#include "remote/users/hvSessionManager.h"
#include "utils/ExceptionChain.h"
#include "utils/LogText.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/kbxSettings.h"
#include "utils/widgets/QtText.h"

namespace torvane {

namespace {
constexpr int kSearchEditWidth = 193;
constexpr int kHeaderHeight = 24;
constexpr int kHeaderImage = 45;
constexpr int kManufacturerCardLeft = 8;
constexpr int kManufacturerCardTop = 8;
constexpr int kManufacturerCardWidth = 260;
constexpr const char* kLayoutName = "Manufacturers";
// The documents page's revision, kept under this page's own key.
constexpr const char* kLayoutRevision = "{7BC2C9CC-EC54-49C1-8DB5-1ABD9B3A2EB3}";
constexpr const char* kRevisionKey = "ManufacturersViewRevision";

// Addresses that are not handed to the desktop are noted on the error
// stream, escaped: they come from the server.
void LogIgnoredManufacturer(const char* what, const std::string& text) {
    std::fprintf(stderr, "Manufacturers: %s not opened: \"%s\"\n", what, EscapeForLog(text).c_str());
}
} // namespace

// One row per listed manufacturer, its twelve values as filled.
class TManufacturersModel : public TRowListModel<ThvManufacturer> {
public:
    // Captions belong to the page's column constants by position, so both must keep the same
    // order; the two "Address" captions are Address1 and Address2.
    explicit TManufacturersModel(QObject* parent)
        : TRowListModel({"Manufacturer Id", "Manufacturer", "Address", "Address", "City", "Region", "Postal Code",
                         "Country", "Phone Number", "Fax Number", "Website", "Email"},
                        parent) {}

    // The rows are filled between BeginFill and EndFill.
    void BeginFill() {
        // Qt wants views told before the data changes, so the reset begins before the rows are
        // cleared. Each BeginFill needs its EndFill, or the views stay in the middle of a reset.
        beginResetModel();
        RowList().clear();
    }
    // Grows the list on demand: asking for row 5 of a list of 3 makes it 6 long, with rows 3 to 5
    // new. The reference is good only until the next growth, which may move the rows, and the
    // index must not be negative.
    ThvManufacturer& Row(int index) {
        std::vector<ThvManufacturer>& rows = RowList();
        if (index >= static_cast<int>(rows.size()))
            rows.resize(static_cast<std::size_t>(index) + 1);
        return rows[static_cast<std::size_t>(index)];
    }
    void EndFill() { endResetModel(); }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!HasRow(index))
            return {};
        const ThvManufacturer& m = RowAt(index);
        // The image is the same for each row and is given for the manufacturer column alone; other
        // columns fall through to the role test below and return nothing for this role.
        if (role == kImageRole && index.column() == TManufacturersPage::ManufacturerColumn)
            return TManufacturersPage::kManufacturerImage;
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return {};
        switch (index.column()) {
        case TManufacturersPage::ManufacturerIdColumn:
            return m.ManufacturerID;
        case TManufacturersPage::ManufacturerColumn:
            return Q(m.Manufacturer);
        case TManufacturersPage::Address1Column:
            return Q(m.Address1);
        case TManufacturersPage::Address2Column:
            return Q(m.Address2);
        case TManufacturersPage::CityColumn:
            return Q(m.City);
        case TManufacturersPage::RegionColumn:
            return Q(m.Region);
        case TManufacturersPage::PostalCodeColumn:
            return Q(m.PostalCode);
        case TManufacturersPage::CountryColumn:
            return Q(m.Country);
        case TManufacturersPage::PhoneColumn:
            return Q(m.Phone);
        case TManufacturersPage::FaxColumn:
            return Q(m.Fax);
        case TManufacturersPage::WebsiteColumn:
            return Q(m.Website);
        case TManufacturersPage::EmailColumn:
            return Q(m.Email);
        default:
            return {};
        }
    }
    // Rows can be selected but not edited, although data() answers the edit role with the same
    // value as the display role.
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }
};

TManufacturersPage::TManufacturersPage(QWidget* owner) : TBasePage(owner) {
    setObjectName("ManufacturersPage");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    FSearchPanel = new QWidget(this);
    FSearchPanel->setObjectName("SearchPanel");
    auto* panel = new QHBoxLayout(FSearchPanel);
    panel->setContentsMargins(4, 4, 4, 4);
    panel->setSpacing(4);
    const TSearchControls search = MakeSearchControls(FSearchPanel, this, kSearchEditWidth);
    FSearchEdit = search.Edit;
    FSearchAction = search.Action;
    FSearchButton = search.Button;
    panel->addStretch(1);
    panel->addWidget(FSearchEdit);
    panel->addWidget(FSearchButton);
    FSearchBox = new TSearchBox(FSearchEdit, FSearchAction, this);
    FSearchBox->OnSearch = [this] { RunGuarded([this] { DoSearch(); }); };
    FSearchBox->OnCancel = [this] { RunGuarded([this] { RefreshPage(); }); };
    // The page keeps no flag of its own for search mode: a search text that is not empty means
    // results are showing.
    FSearchBox->IsShowingSearchResults = [this] { return !FSearchBox->SearchText().empty(); };

    FManufacturersView = new TManufacturersModel(this);
    FManufacturersGrid = new TGridView(this);
    FManufacturersGrid->setObjectName("ManufacturersGrid");
    FManufacturersGrid->SetSourceModel(FManufacturersView);
    SetupGridView(FManufacturersGrid, false);
    FManufacturersGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    FManufacturerDelegate = new TImageCellDelegate(FManufacturersGrid, ManufacturerColumn);
    FManufacturersGrid->setItemDelegate(FManufacturerDelegate);
    // Leaves the manufacturer, city, phone, website and e-mail columns in view. The hidden values
    // stay in the model, where the card's texts are taken from whole rows.
    for (int column : {ManufacturerIdColumn, Address1Column, Address2Column, RegionColumn, PostalCodeColumn,
                       CountryColumn, FaxColumn})
        FManufacturersGrid->setColumnHidden(column, true);
    FManufacturersGrid->setColumnWidth(ManufacturerColumn, kManufacturerCardWidth);
    // The manufacturer column takes up the spare width; the last column must not stretch as well,
    // or the two would share it.
    FManufacturersGrid->header()->setSectionResizeMode(ManufacturerColumn, QHeaderView::Stretch);
    FManufacturersGrid->header()->setStretchLastSection(false);
    FManufacturersGrid->installEventFilter(this);
    // A Qt view gets a new selection model when its model is set, so this connection has to follow
    // the setup of the grid's model.
    connect(FManufacturersGrid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            Guarded([this](const QModelIndex&, const QModelIndex&) { FocusedRecordChanged(); }));
    // A reset clears the current row without a currentChanged signal. Without this second
    // connection, a refill that finds nothing would leave the previous manufacturer's card on
    // screen.
    connect(FManufacturersView, &QAbstractItemModel::modelReset, this, Guarded([this] { FocusedRecordChanged(); }));

    FHeaderPanel = new QFrame(this);
    FHeaderPanel->setObjectName("HeaderPanel");
    FHeaderPanel->setFixedHeight(kHeaderHeight);
    FHeaderPanel->setBackgroundRole(QPalette::Button);
    FHeaderPanel->setAutoFillBackground(true);
    auto* header = new QHBoxLayout(FHeaderPanel);
    header->setContentsMargins(4, 0, 4, 0);
    header->setSpacing(4);
    auto* headerImage = new QLabel(FHeaderPanel);
    headerImage->setPixmap(MainWindowImage(kHeaderImage, 16));
    auto* headerCaption = new QLabel("Manufacturer Details", FHeaderPanel);
    headerCaption->setObjectName("HeaderCaption");
    QFont bold = headerCaption->font();
    bold.setBold(true);
    headerCaption->setFont(bold);
    FCloseButton = new QToolButton(FHeaderPanel);
    FCloseButton->setObjectName("CloseButton");
    FCloseButton->setToolTip("Close");
    FCloseButton->setAutoRaise(true);
    FCloseButton->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    header->addWidget(headerImage);
    header->addWidget(headerCaption, 1);
    header->addWidget(FCloseButton);
    connect(FCloseButton, &QToolButton::clicked, this, Guarded([this] { CloseButtonClick(); }));

    FDetailsPanel = new QWidget(this);
    FDetailsPanel->setObjectName("DetailsPanel");
    FDetailsPanel->setFixedHeight(kDetailsHeight);
    FDetailsPanel->setBackgroundRole(QPalette::Base);
    FDetailsPanel->setAutoFillBackground(true);
    FCard = new TManufacturerCardPanel(FDetailsPanel);
    // The details panel has no layout, so the card is placed by hand inside the panel's fixed
    // height.
    FCard->move(kManufacturerCardLeft, kManufacturerCardTop);
    connect(FCard, &TManufacturerCardPanel::WebsiteClicked, this, Guarded([this] { WebsiteLabelClick(); }));
    connect(FCard, &TManufacturerCardPanel::EmailClicked, this, Guarded([this] { EmailLabelClick(); }));

    layout->addWidget(FSearchPanel);
    layout->addWidget(FManufacturersGrid, 1);
    layout->addWidget(FHeaderPanel);
    layout->addWidget(FDetailsPanel);
    // Both panels start hidden and appear once ShowDetails has a record for the card.
    FHeaderPanel->hide();
    FDetailsPanel->hide();

    FBrowseLink = std::make_unique<TGridReportLink>("ManufacturerBrowseLink", FManufacturersGrid);
    FSearchBox->ResetSearch();
}

TManufacturersPage::~TManufacturersPage() = default;

const std::string& TManufacturersPage::SearchText() const { return FSearchBox->SearchText(); }

// A list stored by ShowManufacturers comes before the application's own, and without either the
// result is null. RefreshPage passes this result back to ShowManufacturers, so after the first
// refresh the application's list is the stored one too.
ThvManufacturerList* TManufacturersPage::Manufacturers() const {
    if (FManufacturers)
        return FManufacturers;
    return ApplicationData ? AppContentStructures()->GetManufacturers() : nullptr;
}

void TManufacturersPage::ShowManufacturers(ThvManufacturerList* List) {
    // Just the pointer is kept, for later refreshes and for the card's lookup by id, so the list
    // must outlive its use by this page.
    FManufacturers = List;
    const TWaitScope wait;
    if (List && !List->Loaded()) {
        List->LoadAll();
        // The mark follows the load, so an exception from LoadAll skips it here.
        List->SetLoaded(1);
    }
    FManufacturersView->BeginFill();
    const TManufacturerSearch search(SearchText());
    // Counts matches, not list positions, which leaves no gaps in the model: matches at positions
    // 0, 3 and 7 fill rows 0, 1 and 2. With a null list the loop does not run and the grid ends up
    // empty.
    int count = 0;
    for (int i = 0; List && i < List->Count(); ++i) {
        const ThvManufacturer& manufacturer = *List->GetItem(i);
        // The test gets the name and the first address line only, so a term found just in the city
        // or e-mail address does not list a manufacturer.
        if (search.Listed(manufacturer.Manufacturer, manufacturer.Address1))
            FillRow(manufacturer, count++);
    }
    FManufacturersView->EndFill();
    FManufacturerDelegate->SetSearchText(SearchText());
    // Has to follow EndFill, since the reset drops the current row. Making the first row current
    // then brings up its card through FocusedRecordChanged.
    TGridServices::FocusFirstDataRow(FManufacturersGrid);
    UpdateGridBackground();
}

// An index one past the last row adds a row, which is how ShowManufacturers builds the list from 0
// upwards. A new field needs a line here as well as a column in the model, or it stays at its
// default.
void TManufacturersPage::FillRow(const ThvManufacturer& Manufacturer, int RecordIndex) {
    ThvManufacturer& row = FManufacturersView->Row(RecordIndex);
    row.ManufacturerID = Manufacturer.ManufacturerID;
    row.Manufacturer = Manufacturer.Manufacturer;
    row.Address1 = Manufacturer.Address1;
    row.Address2 = Manufacturer.Address2;
    row.City = Manufacturer.City;
    row.Region = Manufacturer.Region;
    row.PostalCode = Manufacturer.PostalCode;
    row.Country = Manufacturer.Country;
    row.Phone = Manufacturer.Phone;
    row.Fax = Manufacturer.Fax;
    row.Website = Manufacturer.Website;
    row.Email = Manufacturer.Email;
}

void TManufacturersPage::FocusedRecordChanged() {
    if (FManufacturersGrid->currentIndex().isValid())
        ShowDetails();
    else
        HideDetails();
}

void TManufacturersPage::ShowDetails() {
    FillDetails();
    // The card's hidden state is how FillDetails reports its outcome. isHidden is the right test,
    // as isVisible would be false for a shown card as long as its parent panel is hidden, and the
    // panels would then never open.
    if (!FCard->isHidden()) {
        FDetailsPanel->show();
        FHeaderPanel->show();
    }
}

void TManufacturersPage::HideDetails() {
    FDetailsPanel->hide();
    FHeaderPanel->hide();
}

void TManufacturersPage::FillDetails() {
    // The card's captions follow the shared card rules from the row's cells.
    const QModelIndex current = FManufacturersGrid->MapToSource(FManufacturersGrid->currentIndex());
    // Without a current row there is nothing to index, so the card is hidden, which in turn tells
    // ShowDetails to leave the panels alone.
    if (!current.isValid()) {
        FCard->hide();
        return;
    }
    const ThvManufacturer& row = FManufacturersView->Rows()[static_cast<std::size_t>(current.row())];
    FCard->Fill(TManufacturerCardPanel::TextsOf(row));
    // Fills the card a second time from the record in the source list, so the list's values win
    // over the row's copy, or hides it when that record is gone.
    ArrangeDetails();
}

// Looks up the current row's id in the source list. No current row, no list or an id that is not
// found all give -1, which closes the card with both panels and returns false; true means the card
// shows the list's record.
bool TManufacturersPage::ArrangeDetails() {
    const QModelIndex current = FManufacturersGrid->MapToSource(FManufacturersGrid->currentIndex());
    ThvManufacturerList* list = Manufacturers();
    const int index =
        current.isValid() && list
            ? list->IndexOfId(FManufacturersView->Rows()[static_cast<std::size_t>(current.row())].ManufacturerID)
            : -1;
    if (index < 0) {
        FCard->hide();
        HideDetails();
        return false;
    }
    FCard->Fill(TManufacturerCardPanel::TextsOf(*list->GetItem(index)));
    FCard->show();
    return true;
}

void TManufacturersPage::WebsiteLabelClick() {
    const std::string text = FCard->WebsiteText();
    // Only text that passes as a web address goes to OpenUrl; everything else, an empty text
    // included if the test rejects it, is just logged.
    if (IsWebAddress(text))
        OpenUrl(text);
    else
        LogIgnoredManufacturer("web address", text);
}

void TManufacturersPage::EmailLabelClick() {
    // An empty result means the text gave no usable mail address. The log line then takes the
    // card's text, as the address itself has nothing to show.
    const std::string address = MailToAddress(FCard->EmailText());
    if (!address.empty())
        OpenUrl(address);
    else
        LogIgnoredManufacturer("e-mail address", FCard->EmailText());
}

void TManufacturersPage::DoSearch() {
    FSearchBox->BeginSearch();
    RefreshPage();
    // EndSearch is told whether any row matched, so it must come after the refill; called earlier,
    // it would judge the rows of the previous search.
    FSearchBox->EndSearch(FManufacturersView->rowCount() > 0);
}

void TManufacturersPage::CancelSearch() { FSearchBox->CancelSearch(); }

void TManufacturersPage::ResetSearchBox() { FSearchBox->ResetSearch(); }

void TManufacturersPage::UpdateGridBackground() {
    // Does nothing while the application data or its grid services do not exist.
    if (TGridServices* grids = ApplicationData ? ApplicationData->GetGridServices() : nullptr)
        grids->PaintGridWatermark(FManufacturersGrid, kManufacturersWatermark);
}

void TManufacturersPage::SetReportTitle(TGridReportLink& Link) {
    Link.ReportTitle = "Manufacturer Browse";
    Link.Creator = "Quillmark, Inc.";
}

void TManufacturersPage::PageActivated() {
    TBasePage::PageActivated();
    // The event filter skips resizes while the page is not active, so the watermark is painted
    // anew here to fit the grid's present size.
    UpdateGridBackground();
}

void TManufacturersPage::ApplySettings() {
    TBasePage::ApplySettings();
    ApplyAdvancedGridsSetting(FManufacturersGrid, Qt::DefaultContextMenu);
}

void TManufacturersPage::LoadLayout() {
    TBasePage::LoadLayout();
    // The name, revision and key must be the same as in SaveLayout, or a saved layout would not be
    // found again.
    LoadGridLayout(FManufacturersGrid, {kLayoutName, "manufacturer", kLayoutRevision, kRevisionKey});
}

void TManufacturersPage::SaveLayout() {
    TBasePage::SaveLayout();
    SaveGridLayout(FManufacturersGrid, {kLayoutName, "manufacturer", kLayoutRevision, kRevisionKey});
}

void TManufacturersPage::ApplyLookAndFeel() {
    TBasePage::ApplyLookAndFeel();
    // The 8 is the search panel's upper and lower margin of 4 each: an edit 22 high gives a panel
    // of 30.
    FSearchPanel->setFixedHeight(FSearchEdit->sizeHint().height() + 8);
    FCard->UpdateFonts(RootLookAndFeel().LinkColor());
}

void TManufacturersPage::Print() {
    TBasePage::Print();
    // Tested again here, so that a direct call to Print also respects the user's rights.
    if (!CanPrint())
        return;
    SetReportTitle(*FBrowseLink);
    if (TPrintSystem* printing = ApplicationData ? ApplicationData->GetPrintSystem() : nullptr)
        printing->PreviewReport(*FBrowseLink, true, true);
}

// Printing is tied to the right to edit, not to whether the grid has rows.
bool TManufacturersPage::CanPrint() { return UserCanEdit(); }

void TManufacturersPage::RefreshPage() { ShowManufacturers(Manufacturers()); }

void TManufacturersPage::DoCopy() {
    // The focus decides what is copied: the grid's selected rows, or whatever the base page
    // offers. CanCopy makes the same test, and the two must stay in step.
    if (FManufacturersGrid->hasFocus())
        FManufacturersGrid->CopySelectedRecords();
    else
        TBasePage::DoCopy();
}

bool TManufacturersPage::CanCopy() { return FManufacturersGrid->hasFocus() || TBasePage::CanCopy(); }

void TManufacturersPage::Search() {
    TBasePage::Search();
    FSearchEdit->setFocus();
}

bool TManufacturersPage::eventFilter(QObject* watched, QEvent* event) {
    // Only the watermark is refreshed here. The base class still decides the return value, so the
    // resize goes on to the grid unless the base stops it.
    if (watched == FManufacturersGrid && event->type() == QEvent::Resize && IsActiveOrStandalone())
        UpdateGridBackground();
    return TBasePage::eventFilter(watched, event);
}

} // namespace torvane
