/*
 * Shows one product across seven tabs and keeps the full record behind them. SetProduct is the way
 * in: it calls LoadProduct, which fetches the record, has the context's tables loaded and then
 * fills the child frames, hiding tabs that have no data. Most child frames hold a pointer to this
 * frame's context, and the summary and information frames are also given the owned record, so both
 * must be released before it is replaced. Tab positions, the TSheet values and the order of the
 * child frames all have to agree.
 */
#include "content/fProductDetails.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/core/AppServices.h"
#include "app/core/dmApplication.h"
#include "app/kit/AppHelp.h"
#include "app/kit/PanelSizeGrip.h"
#include "app/kit/SideTabWidget.h"
#include "content/core/uProductLinks.h"
#include "content/fProductAccessories.h"
#include "content/fProductFeatures.h"
#include "content/fProductImages.h"
#include "content/fProductInformation.h"
#include "content/fProductNotes.h"
#include "content/fProductSpecifications.h"
#include "content/fProductSummary.h"
#include "navigation/core/hvCatalogueServiceLoaders.h"
#include "navigation/core/hvProductStructure.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/kbxSettings.h"
#include "utils/widgets/QtText.h"

namespace torvane {

namespace {

// Describes one tab. The entries of kSheets must stay in TSheet order, because the enum values are
// used directly as tab indexes.
struct TSheetSpec {
    const char* Name;
    const char* Caption;
    int Image;
};
// Tab order, captions and the glyphs of the tabs.
const TSheetSpec kSheets[] = {
    {"SummarySheet", "Summary", 0},
    {"DetailsSheet", "Details", 1},
    {"SpecificationsSheet", "Specifications", 4},
    {"FeaturesSheet", "Features", 3},
    {"AccessoriesSheet", "Accessories", 2},
    {"ImagesSheet", "Images", 5},
    {"NotesSheet", "Notes", 6},
};

} // namespace

TProductDetailsFrame::TProductDetailsFrame(QWidget* owner)
    : TProductDetailsFrame(ApplicationProductDetailsContext(), owner) {}

// The context is taken by value and kept as a member, since the child frames store its address for
// as long as they live.
TProductDetailsFrame::TProductDetailsFrame(TProductDetailsContext context, QWidget* owner)
    : TProductDetailsPanel(owner), context_(std::move(context)) {
    setObjectName(QStringLiteral("ProductDetailsFrame"));
    // Lets the frame itself take the focus by click or Tab key, which focusInEvent relies on.
    setFocusPolicy(Qt::StrongFocus);

    headerPanel_ = new QWidget(this);
    headerPanel_->setObjectName(QStringLiteral("HeaderPanel"));
    headerPanel_->setAutoFillBackground(true);
    auto* header = new QHBoxLayout(headerPanel_);
    header->setContentsMargins(4, 2, 4, 2);
    auto* headerImage = new QLabel(headerPanel_);
    headerImage->setPixmap(MainWindowImage(45, 16));
    headerLabel_ = new QLabel(QStringLiteral("Product Details"), headerPanel_);
    headerLabel_->setObjectName(QStringLiteral("HeaderLabel"));
    QFont bold = headerLabel_->font();
    bold.setBold(true);
    headerLabel_->setFont(bold);
    closeButton_ = new QToolButton(headerPanel_);
    closeButton_->setObjectName(QStringLiteral("CloseButton"));
    closeButton_->setToolTip(QStringLiteral("Close"));
    closeButton_->setAutoRaise(true);
    closeButton_->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    connect(closeButton_, &QToolButton::clicked, this, &TProductDetailsFrame::CloseButtonClick);
    header->addWidget(headerImage);
    header->addWidget(headerLabel_, 1);
    header->addWidget(closeButton_);

    // Captions across the tabs: all seven fit beside the pages at the
    // default height, none behind scroll arrows.
    pageControl_ = new TSideTabWidget(this);
    pageControl_->setObjectName(QStringLiteral("ProductPageControl"));
    for (const TSheetSpec& sheet : kSheets) {
        auto* page = new QWidget(pageControl_);
        page->setObjectName(QString::fromLatin1(sheet.Name));
        // CreateTabFrames adds each child frame to this layout, so every page needs one.
        auto* pageLayout = new QVBoxLayout(page);
        pageLayout->setContentsMargins(0, 0, 0, 0);
        pageControl_->addTab(page, QIcon(MainWindowImage(sheet.Image, 16)), QString::fromLatin1(sheet.Caption));
    }

    sizeGrip_ = new TPanelSizeGrip(this, kMinimumHeight);
    sizeGrip_->OnHeightChosen = [](int height) {
        if (TkbxSettings* settings = AppSettings())
            settings->WriteInteger(kHeightSetting, height);
    };
    TkbxSettings* settings = AppSettings();
    const int height = settings ? settings->ReadInteger(kHeightSetting, kDefaultHeight) : kDefaultHeight;
    // A stored height of 150 becomes 200, while no stored height gives 260. The height is fixed so
    // that the surrounding layout cannot change it.
    setFixedHeight(std::max(kMinimumHeight, height));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(sizeGrip_);
    layout->addWidget(headerPanel_);
    layout->addWidget(pageControl_, 1);

    // Needs the pages made above, and must come before UpdateFonts and SetProduct, which use the
    // child frames and the tabs.
    CreateTabFrames();
    // The header shows whether the focus is inside the frame.
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { PaintHeader(now && (now == this || isAncestorOf(now))); });
    PaintHeader(false);
    pageControl_->setCurrentIndex(0);
    UpdateFonts();
    // Starts without a product, which leaves the frame hidden.
    SetProduct(nullptr);
}

TProductDetailsFrame::~TProductDetailsFrame() = default;

// The frames are created without a parent; adding them to the page layouts gives them one, and
// with it an owner.
void TProductDetailsFrame::CreateTabFrames() {
    summary_ = new TProductSummaryFrame(&context_);
    information_ = new TProductInformationFrame;
    // Addresses that fail IsWebAddress are ignored. Strict parsing makes a malformed address an
    // invalid URL instead of having Qt correct it.
    information_->OnOpenLink = [this](const std::string& address) {
        if (IsWebAddress(address))
            OpenDesktopUrl(context_, QUrl(Q(address), QUrl::StrictMode));
    };
    specifications_ = new TProductSpecificationsFrame;
    features_ = new TProductFeaturesFrame(&context_);
    accessories_ = new TProductAccessoriesFrame(&context_);
    images_ = new TProductImagesFrame(&context_);
    notes_ = new TProductNotesFrame(&context_);
    // Listed in tab order: entry 0 goes on the Summary page and entry 6 on the Notes page. A new
    // tab needs an entry here as well as in kSheets and TSheet.
    QWidget* frames[] = {summary_, information_, specifications_, features_, accessories_, images_, notes_};
    for (int sheet = 0; sheet < pageControl_->count(); ++sheet)
        pageControl_->widget(sheet)->layout()->addWidget(frames[sheet]);
}

void TProductDetailsFrame::SetProduct(ThvProduct* product) {
    product_ = product;
    if (product)
        LoadProduct(product->ProductID());
    // Must come before setVisible, while the old state can still be seen. isHidden is true only if
    // the frame itself is hidden, so a frame inside a hidden parent keeps its current tab. A
    // visible frame also keeps its tab from one product to the next.
    if (isHidden())
        pageControl_->setCurrentIndex(SummarySheet);
    setVisible(product != nullptr);
}

void TProductDetailsFrame::SetSheetShown(TSheet sheet, bool shown) {
    // The tab widget shows and hides the sheet with its tab; showing the
    // page itself would lay it over the current one.
    pageControl_->setTabVisible(sheet, shown);
}

// Replaces the record and refills every tab. An exception leaves at once, so the steps after the
// one that failed do not run.
void TProductDetailsFrame::LoadProduct(std::int32_t productId) {
    TWaitScope wait;
    // The child frames let go of the old record before it is freed, so a
    // failed fetch leaves nothing pointing at it.
    summary_->SetProduct(nullptr);
    information_->ShowProduct(nullptr);
    record_.reset();
    // Held in a local until it is known to exist, so record_ stays null when the fetch raises or
    // returns nothing.
    auto record = ThvProductServiceLoader::GetProduct2(context_.SessionManager, productId);
    if (!record)
        throw Exception(Format("The product service sent no record for product %d.", productId));
    record_ = std::move(record);
    // The features, notes, accessories and images frames read these tables, so they must be loaded
    // before the calls below. The loader is optional; without one the tables are used as they are.
    if (context_.Tables.LoadProduct)
        context_.Tables.LoadProduct(record_->ProductID);

    summary_->SetProduct(record_.get());
    information_->ShowProduct(record_.get());

    // Each optional sheet is filled first and then shown or hidden by whether its source has rows.
    // Summary and Details have no such test and stay visible.
    specifications_->ShowSpecifications(record_.get());
    SetSheetShown(SpecificationsSheet, record_->GetSpecs()->Count() > 0);

    features_->ShowFeatures();
    SetSheetShown(FeaturesSheet, !TableIsEmpty(context_.Tables.ProductFeatureValues));

    notes_->ShowNotes();
    SetSheetShown(NotesSheet, !TableIsEmpty(context_.Tables.ProductVehicleNotes));

    // The tab stays if either table has rows; the accessories frame hides its own empty inner tab.
    accessories_->ShowAccessories();
    SetSheetShown(AccessoriesSheet, !TableIsEmpty(context_.Tables.ProductAccessories) ||
                                        !TableIsEmpty(context_.Tables.AccessoryProducts));

    images_->ShowImages();
    SetSheetShown(ImagesSheet, !TableIsEmpty(context_.Tables.Documents2));
}

// Takes only the font family from the main window, so the header keeps its bold weight and its
// size.
void TProductDetailsFrame::UpdateFonts() {
    if (QWidget* main = MainWindowWidget()) {
        QFont font = headerLabel_->font();
        font.setFamily(main->font().family());
        headerLabel_->setFont(font);
    }
    summary_->UpdateFonts();
}

// Only hides the frame; the product and its record are kept. The next SetProduct finds the frame
// hidden and so returns to the Summary tab.
void TProductDetailsFrame::CloseButtonClick() { hide(); }

// Handles focus landing on the frame itself. The focusChanged connection covers the child widgets
// and the loss of focus.
void TProductDetailsFrame::focusInEvent(QFocusEvent* event) {
    QFrame::focusInEvent(event);
    PaintHeader(true);
}

// Colours are read from the application palette on every call, so a changed theme is picked up at
// the next focus change. The panel fills itself with the Window colour, and the label inherits
// WindowText from it.
void TProductDetailsFrame::PaintHeader(bool focused) {
    QPalette palette = headerPanel_->palette();
    const QPalette base = QApplication::palette();
    palette.setColor(QPalette::Window, focused ? base.color(QPalette::Highlight) : base.color(QPalette::Button));
    palette.setColor(QPalette::WindowText,
                     focused ? base.color(QPalette::HighlightedText) : base.color(QPalette::ButtonText));
    headerPanel_->setPalette(palette);
}

} // namespace torvane
