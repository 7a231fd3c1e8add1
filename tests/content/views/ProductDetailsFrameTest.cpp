// The product details frame against the stand-in server: when the frame
// shows and which tab it opens on, which tabs a product shows, the
// manufacturer card, the links, the images tab's downloads (the server's
// request log proves which calls were made) and a failed product fetch.
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>

#include "app/core/AppFolders.h"
#include "app/core/dmApplication.h"
#include "app/kit/BackgroundWork.h"
#include "app/kit/BoundedPicture.h"
#include "app/kit/GridView.h"
#include "app/kit/TaskDialog.h"
#include "content/ContentModule.h"
#include "content/PictureView.h"
#include "content/core/dmDataAbstract.h"
#include "content/fNotes.h"
#include "content/fProductAccessories.h"
#include "content/fProductDetails.h"
#include "content/fProductImages.h"
#include "content/fProductInformation.h"
#include "content/fProductNotes.h"
#include "content/fProductSpecifications.h"
#include "content/fProductSummary.h"
#include "guide/core/hvProductStructure.h"
#include "remote/common/hvCommon_Intf.h"
#include "remote/users/hvSessionManager.h"
#include "server/DocumentsHost.h"
#include "server/SeedFolders.h"
#include "tests/app/core/CoreSelectionFixture.h"
#include "tests/support/HostilePictures.h"
#include "tests/support/WidgetShot.h"
#include "utils/CRC32.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/kbxSettings.h"

namespace torvane::test {
namespace {

constexpr std::int32_t kFullProduct = 2102;     // every tab
constexpr std::int32_t kSummaryOnly = 4003;     // nothing beyond summary and details
constexpr std::int32_t kOnlyAnAccessory = 2201; // an accessory of 2102, nothing else
constexpr std::int32_t kRadioHarness = 2101;    // CW-5520: an installation sheet and a photo

class ProductDetailsFrameTest : public CoreSelectionFixture {
protected:
    void SetUp() override {
        RegisterContentModule();
        CoreSelectionFixture::SetUp();
        ASSERT_FALSE(Data().GetSessionManager()->GetSessionID().empty());
        Data().ContentStructures().GetManufacturers()->LoadAll();
        TProductDetailsContext context = ApplicationProductDetailsContext();
        ASSERT_TRUE(context.Tables.LoadProduct); // the content data module's
        context.OpenUrl = [this](const QUrl& url) {
            opened_.push_back(url.toString().toStdString());
            return true;
        };
        context.ShowInPreview = [this](const std::string& path) { previewed_.push_back(path); };
        host_ = std::make_unique<QWidget>();
        host_->resize(900, 420);
        frame_ = new TProductDetailsFrame(std::move(context), host_.get());
        frame_->setGeometry(0, 0, 900, 420);
        host_->show();
        ClearCalls();
    }
    void AddRoutes(httplib::Server& http) override {
        CoreSelectionFixture::AddRoutes(http);
        server::RegisterSampleDocumentsHost(http, server::StandInSeedFolder());
    }
    void TearDown() override {
        host_.reset();
        CoreSelectionFixture::TearDown();
    }

    ThvProduct* Product(std::int32_t id) {
        auto product = std::make_unique<ThvProduct>();
        product->SetProductID(id);
        products_.push_back(std::move(product));
        return products_.back().get();
    }
    QTabWidget* Tabs() { return frame_->ProductPageControl(); }
    std::vector<bool> ShownTabs() {
        std::vector<bool> shown;
        for (int tab = 0; tab < Tabs()->count(); ++tab)
            shown.push_back(Tabs()->isTabVisible(tab));
        return shown;
    }
    TProductImagesFrame* Images() { return frame_->ImagesFrame(); }
    int ImageRow(std::int32_t documentId) {
        for (int row = 0; row < Images()->Rows()->rowCount(); ++row)
            if (Images()->Cell(row, TProductImagesFrame::DocumentIdColumn).toInt() == documentId)
                return row;
        return -1;
    }
    void FocusImageRow(std::int32_t documentId) {
        TGridView* view = Images()->DocumentsView();
        const QModelIndex index = view->MapFromSource(Images()->Rows()->index(ImageRow(documentId), 1));
        view->setCurrentIndex(index);
    }
    std::string LocalCopy(std::int32_t documentId, const char* extension) {
        return AppDataFolder() + "Product Images/" + std::to_string(documentId) + extension;
    }

    std::unique_ptr<QWidget> host_;
    TProductDetailsFrame* frame_ = nullptr;
    std::vector<std::unique_ptr<ThvProduct>> products_;
    std::vector<std::string> opened_;
    std::vector<std::string> previewed_;
};

TEST_F(ProductDetailsFrameTest, TheFrameShowsWhileItHasAProductAndOpensOnSummary) {
    EXPECT_TRUE(frame_->isHidden());
    frame_->SetProduct(Product(kFullProduct));
    EXPECT_FALSE(frame_->isHidden());
    EXPECT_EQ(Tabs()->currentIndex(), TProductDetailsFrame::SummarySheet);
    EXPECT_EQ(Calls("GetProduct2"), 1);

    // A visible frame keeps its tab from product to product.
    Tabs()->setCurrentIndex(TProductDetailsFrame::DetailsSheet);
    frame_->SetProduct(Product(kSummaryOnly));
    EXPECT_EQ(Tabs()->currentIndex(), TProductDetailsFrame::DetailsSheet);
    EXPECT_EQ(frame_->InformationFrame()->RowText("PartNumberRow"), "BL-LB20");

    // Close hides it; the next product shows it again on "Summary".
    frame_->findChild<QToolButton*>("CloseButton")->click();
    EXPECT_TRUE(frame_->isHidden());
    EXPECT_EQ(frame_->Product()->ProductID(), kSummaryOnly);
    frame_->SetProduct(Product(kFullProduct));
    EXPECT_FALSE(frame_->isHidden());
    EXPECT_EQ(Tabs()->currentIndex(), TProductDetailsFrame::SummarySheet);

    // While hidden a product opens on "Summary" too; nil hides.
    Tabs()->setCurrentIndex(TProductDetailsFrame::FeaturesSheet);
    frame_->SetProduct(nullptr);
    EXPECT_TRUE(frame_->isHidden());
    frame_->SetProduct(Product(kFullProduct));
    EXPECT_EQ(Tabs()->currentIndex(), TProductDetailsFrame::SummarySheet);
}

TEST_F(ProductDetailsFrameTest, EachTabShowsExactlyWhenItHasData) {
    // Summary, Details, Specifications, Features, Accessories, Images, Notes.
    const struct {
        std::int32_t Product;
        std::vector<bool> Tabs;
        bool AccessoriesSheet, AccessoryToSheet;
    } cases[] = {
        {kFullProduct, {true, true, true, true, true, true, true}, true, true},
        {kSummaryOnly, {true, true, false, false, false, false, false}, false, false},
        {kOnlyAnAccessory, {true, true, false, false, true, false, false}, false, true},
        {1001, {true, true, true, true, true, true, true}, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Product);
        frame_->SetProduct(Product(c.Product));
        EXPECT_EQ(ShownTabs(), c.Tabs);
        QTabWidget* inner = frame_->AccessoriesFrame()->PageControl();
        EXPECT_EQ(inner->isTabVisible(0), c.AccessoriesSheet);
        EXPECT_EQ(inner->isTabVisible(1), c.AccessoryToSheet);
    }
    frame_->SetProduct(Product(kFullProduct));
    EXPECT_EQ(frame_->SpecificationsFrame()->SpecificationsListBox()->count(), 4);
    EXPECT_EQ(frame_->SpecificationsFrame()->SpecificationsListBox()->item(0)->text(),
              "Data bus interface with 16-pin and 10-pin radio plugs");
    EXPECT_EQ(frame_->InformationFrame()->RowText("StartYearRow"), "2014");
    EXPECT_EQ(frame_->InformationFrame()->RowText("MSRPPriceRow"), "$89.99");
    EXPECT_EQ(frame_->InformationFrame()->RowText("CreateDateRow"), "9/9/2014");
}

TEST_F(ProductDetailsFrameTest, TheCardFollowsTheManufacturerAndAMissingOneMovesThePicture) {
    frame_->SetProduct(Product(kFullProduct)); // Corvane Wiring: every row
    auto* card = frame_->findChild<QFrame*>("ManuBorderPanel");
    auto* picture = frame_->findChild<QFrame*>("BorderPanel");
    ASSERT_TRUE(card && picture);
    EXPECT_FALSE(card->isHidden());
    EXPECT_EQ(card->height(), 145);
    EXPECT_EQ(frame_->findChild<QLabel*>("FaxLabel")->text(), "f: 775-555-0134");
    EXPECT_FALSE(picture->isHidden()); // CW-2105.JPG from the documents host
    // Read on a worker, it arrives and the panel stays.
    WaitForBackgroundWork();
    EXPECT_TRUE(frame_->findChild<TPictureView*>("Image")->HasPicture());
    EXPECT_FALSE(picture->isHidden());
    // 272 pixels unless a text needs more; the picture follows the card.
    EXPECT_GE(card->width(), 272);
    EXPECT_EQ(picture->x(), 8 + card->width() + 8);
    for (const char* row : {"Address1Label", "RegionLabel", "FaxLabel", "WebsiteLabel", "EmailLabel"}) {
        const QLabel* label = frame_->findChild<QLabel*>(row);
        EXPECT_LE(label->x() + label->fontMetrics().horizontalAdvance(label->text()), card->width() - 2) << row;
    }
    EXPECT_EQ(frame_->findChild<QLabel*>("InstructionsLabel")->y(), 8 + 145 + 8);

    // Brightline: no Address2, phone or fax: 113, raised to the minimum.
    frame_->SetProduct(Product(kSummaryOnly));
    EXPECT_EQ(card->height(), 25 + 48 + 48);
    EXPECT_TRUE(frame_->findChild<QLabel*>("PhoneLabel")->isHidden());

    Data().ContentStructures().GetManufacturers()->Clear();
    frame_->SetProduct(Product(kFullProduct));
    EXPECT_TRUE(card->isHidden());
    EXPECT_EQ(picture->geometry(), QRect(8, 8, picture->width(), 129));
    EXPECT_EQ(frame_->findChild<QLabel*>("InstructionsLabel")->y(), 8 + 129 + 8);
}

TEST_F(ProductDetailsFrameTest, LinksOpenOnlySafeAddressesAndTheNotesDialog) {
    frame_->SetProduct(Product(kFullProduct));
    TProductSummaryFrame* summary = frame_->SummaryFrame();
    summary->DetailsLabelClick();
    summary->WebsiteLabelClick();
    summary->EmailLabelClick();
    EXPECT_EQ(opened_, (std::vector<std::string>{"http://www.corvane.example/products/cw-2105",
                                                 "http://www.corvane.example", "mailto:orders@corvane.example"}));
    summary->InstructionsLabelClick();
    ASSERT_EQ(previewed_.size(), 1u);
    EXPECT_TRUE(previewed_[0].ends_with("CW-2105.PDF"));

    // Addresses that are not plain web or mail addresses are not opened.
    ExecuteSql("UPDATE products SET link = 'file:///etc/passwd' WHERE product_id = 2102");
    frame_->SetProduct(Product(kFullProduct));
    opened_.clear();
    summary->DetailsLabelClick();
    EXPECT_TRUE(opened_.empty());

    QString shownNotes;
    summary->ExecDialog = [&](QDialog& dialog) {
        auto& notes = static_cast<TNotesForm&>(dialog);
        shownNotes = notes.NotesMemo()->toPlainText();
        EXPECT_EQ(notes.windowTitle(), "Notes");
        EXPECT_EQ(notes.size(), QSize(346, 244));
        notes.show();
        SaveWidgetShot(notes, "product-notes-form");
        notes.PngBitBtn1Click();
        EXPECT_EQ(notes.result(), QDialog::Rejected);
    };
    summary->NotesLabelClick();
    EXPECT_EQ(shownNotes, "Keeps the chimes.");
}

// A product's picture comes from the content server: read on a worker (the
// window's thread never decodes it) within the bounds of every picture from
// outside; what is refused, a FIFO too, leaves the view empty.
TEST(ProductPicture, IsReadOnAWorkerWithinTheBoundsOfPicturesFromOutside) {
    TestHome home;
    const std::string large = home.Path() + "large.jpg";
    StringToFile(large, HugeJpeg(3000, 2000));
    const std::string fifo = home.Path() + "fifo.jpg";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    TPictureView view;
    std::optional<bool> loaded;
    QObject::connect(&view, &TPictureView::Loaded, [&loaded](bool shown) { loaded = shown; });
    const auto load = [&](const std::string& path) {
        loaded.reset();
        view.LoadFromFile(QString::fromStdString(path));
        EXPECT_TRUE(view.Loading()) << path;
        EXPECT_FALSE(view.HasPicture()) << path;
        WaitForBackgroundWork();
        EXPECT_FALSE(view.Loading()) << path;
        EXPECT_EQ(loaded, view.HasPicture()) << path;
        return view.HasPicture();
    };
    ASSERT_TRUE(load(large));
    const TPictureLimits limits;
    EXPECT_LE(qint64(view.Picture().width()) * view.Picture().height(), limits.MaxPixels);
    EXPECT_GT(view.Picture().width(), 2000);
    const struct {
        const char* Name;
        std::string Bytes;
    } refused[] = {
        // 216 MB of coefficients in 400 KB.
        {"progressive.jpg", CraftedJpeg(6000, 6000, 3, TJpegLayout::Progressive)},
        // 3 s of decoding in 150 KB.
        {"scans.jpg", ManyScanJpeg(2000, 2000, 10000)},
    };
    for (const auto& c : refused) {
        StringToFile(home.Path() + c.Name, c.Bytes);
        EXPECT_FALSE(load(home.Path() + c.Name)) << c.Name;
    }
    EXPECT_FALSE(load(home.Path()));
    EXPECT_FALSE(load(fifo));
    // A newer load drops the one on its way.
    view.LoadFromFile(QString::fromStdString(fifo));
    view.LoadFromFile(QString::fromStdString(large));
    WaitForBackgroundWork();
    EXPECT_TRUE(view.HasPicture());
}

TEST_F(ProductDetailsFrameTest, ImagesDownloadOnlyForAKnownChangedChecksum) {
    // 9007 (first by order): no extension; 9006: a PDF; 9008: checksum 0.
    frame_->SetProduct(Product(kFullProduct));
    ASSERT_EQ(Images()->Rows()->rowCount(), 3);
    EXPECT_EQ(Images()->DocumentsView()->MapToSource(Images()->DocumentsView()->currentIndex()).row(), ImageRow(9007));
    EXPECT_EQ(Images()->Cell(ImageRow(9007), TProductImagesFrame::LocalFilePathColumn).toString().toStdString(),
              LocalCopy(9007, ""));
    EXPECT_EQ(Calls("GetDocumentById"), 1); // the focused first row had no copy
    EXPECT_EQ(Images()->Cell(ImageRow(9007), TProductImagesFrame::LocalChecksumColumn).toLongLong(), 1310859237);
    EXPECT_TRUE(std::filesystem::exists(LocalCopy(9007, "")));

    // A checksum of 0 fetches nothing.
    FocusImageRow(9008);
    EXPECT_EQ(Calls("GetDocumentById"), 1);
    EXPECT_FALSE(std::filesystem::exists(LocalCopy(9008, ".JPG")));

    // A different checksum fetches once and updates the row.
    FocusImageRow(9006);
    EXPECT_EQ(Calls("GetDocumentById"), 2);
    EXPECT_EQ(Images()->Cell(ImageRow(9006), TProductImagesFrame::LocalChecksumColumn).toLongLong(), 4201271770);
    FocusImageRow(9007);
    FocusImageRow(9006);
    EXPECT_EQ(Calls("GetDocumentById"), 2);

    // Copies with the server's checksum are shown again without a call.
    frame_->SetProduct(Product(kFullProduct));
    FocusImageRow(9006);
    EXPECT_EQ(Calls("GetDocumentById"), 2);
}

TEST_F(ProductDetailsFrameTest, TheImagesTabShowsTheProductsPhotoFromTheServerAndOpensADocumentOnADoubleClick) {
    TTaskDialogRecorder dialogs;
    frame_->SetProduct(Product(kRadioHarness)); // its sheet (a PDF) first, then its harness photo
    Tabs()->setCurrentIndex(TProductDetailsFrame::ImagesSheet);
    ASSERT_EQ(Images()->Rows()->rowCount(), 2);
    WaitForBackgroundWork();
    // A document that is no picture says so instead of vanishing.
    EXPECT_TRUE(Images()->PreviewImage32()->isHidden());
    EXPECT_EQ(Images()->Note(), TProductImageNote::NotAPicture);
    EXPECT_FALSE(Images()->PreviewNote()->isHidden());
    EXPECT_TRUE(Images()->PreviewNote()->text().contains("CW-5520_SHEET.PDF"));
    SaveWidgetShot(*host_, "product-images-not-a-picture");

    FocusImageRow(9102);
    WaitForBackgroundWork();
    EXPECT_FALSE(Images()->PreviewImage32()->isHidden());
    ASSERT_TRUE(Images()->PreviewImage32()->HasPicture());
    EXPECT_EQ(Images()->PreviewImage32()->Picture().size(), QSize(320, 240)); // the server's photo
    EXPECT_TRUE(Images()->PreviewNote()->isHidden());
    SaveWidgetShot(*host_, "product-images-photo");
    // The copy's CRC-32 is the server's checksum: it is fetched once.
    EXPECT_EQ(Images()->Cell(ImageRow(9102), TProductImagesFrame::LocalChecksumColumn).toLongLong(),
              Images()->Cell(ImageRow(9102), TProductImagesFrame::RemoteChecksumColumn).toLongLong());
    EXPECT_EQ(Calls("GetDocumentById"), 2);
    frame_->SetProduct(Product(kRadioHarness));
    FocusImageRow(9102);
    EXPECT_EQ(Calls("GetDocumentById"), 2);

    // A double-click opens the copy in the preview page.
    TGridView* view = Images()->DocumentsView();
    emit view->doubleClicked(view->currentIndex());
    EXPECT_EQ(previewed_, std::vector<std::string>{LocalCopy(9102, ".JPG")});
    EXPECT_TRUE(dialogs.Shown().empty());
}

TEST_F(ProductDetailsFrameTest, ADocumentWithoutACopySaysWhyInTheTabAndOnADoubleClick) {
    TTaskDialogRecorder dialogs;
    // 9008: the server knows no checksum, so nothing is fetched; 9006: the
    // server answers False.
    ExecuteSql("UPDATE documents SET publish = 0 WHERE document_id = 9006");
    frame_->SetProduct(Product(kFullProduct));
    const struct {
        std::int32_t Document;
        TProductImageNote Note;
        const char* Says;
    } cases[] = {
        {9008, TProductImageNote::NoFile, "keeps no file"},
        {9006, TProductImageNote::NotFetched, "could not be fetched"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Document);
        dialogs.Clear();
        FocusImageRow(c.Document);
        EXPECT_EQ(Images()->Note(), c.Note);
        EXPECT_TRUE(Images()->PreviewNote()->text().contains(c.Says)) << Images()->PreviewNote()->text().toStdString();
        TGridView* view = Images()->DocumentsView();
        emit view->doubleClicked(view->currentIndex());
        ASSERT_EQ(dialogs.Shown().size(), 1u);
        std::string said;
        for (const std::string& text : dialogs.Contents())
            said += text + "\n";
        EXPECT_NE(said.find(c.Says), std::string::npos) << said;
    }
    EXPECT_TRUE(previewed_.empty());
}

TEST_F(ProductDetailsFrameTest, AFalseAnswerKeepsTheOldCopyAndItsChecksum) {
    std::filesystem::create_directories(AppDataFolder() + "Product Images");
    StringToFile(LocalCopy(9006, ".PDF"), "an older copy");
    const std::int64_t oldChecksum = GetFileCRC32(LocalCopy(9006, ".PDF"));
    // The stand-in answers False for a document it does not list.
    ExecuteSql("UPDATE documents SET publish = 0 WHERE document_id = 9006");
    frame_->SetProduct(Product(kFullProduct));
    FocusImageRow(9006);
    EXPECT_EQ(Calls("GetDocumentById"), 2); // 9007 on the first focus, then 9006
    EXPECT_EQ(FileToString(LocalCopy(9006, ".PDF")), "an older copy");
    EXPECT_EQ(Images()->Cell(ImageRow(9006), TProductImagesFrame::LocalChecksumColumn).toLongLong(), oldChecksum);
    EXPECT_FALSE(std::filesystem::exists(LocalCopy(9006, ".PDF.download")));
}

TEST_F(ProductDetailsFrameTest, AFailedFetchLeavesNoStaleRecordAndReachesTheCaller) {
    frame_->SetProduct(Product(kFullProduct));
    ASSERT_NE(frame_->ProductRecord(), nullptr);
    Dispatcher().InjectFault("EROServerException", "The product could not be read.");
    EXPECT_ANY_THROW(frame_->SetProduct(Product(kSummaryOnly)));
    EXPECT_EQ(frame_->ProductRecord(), nullptr);
    EXPECT_EQ(frame_->SummaryFrame()->Product(), nullptr);
    EXPECT_TRUE(frame_->findChild<QFrame*>("ManuBorderPanel")->isHidden());
    EXPECT_EQ(frame_->InformationFrame()->RowText("PartNumberRow"), "");
    // Everything the frame draws or clicks now reads no freed record.
    frame_->SummaryFrame()->DetailsLabelClick();
    frame_->SummaryFrame()->NotesLabelClick();
    frame_->grab();
    EXPECT_EQ(WaitCount(), 0);

    frame_->SetProduct(Product(kSummaryOnly));
    EXPECT_EQ(frame_->InformationFrame()->RowText("PartNumberRow"), "BL-LB20");
}

// Every tab of a full product is on the tab bar at the default height, with
// no scroll arrows.
TEST_F(ProductDetailsFrameTest, EveryTabIsReachableAtTheDefaultHeight) {
    frame_->SetProduct(Product(kFullProduct));
    QApplication::processEvents();
    EXPECT_EQ(frame_->height(), TProductDetailsFrame::kDefaultHeight);
    QTabBar* bar = Tabs()->tabBar();
    const QRect inside = QRect(bar->mapTo(Tabs(), QPoint(0, 0)), bar->size()).intersected(Tabs()->rect());
    for (int tab = 0; tab < Tabs()->count(); ++tab) {
        ASSERT_TRUE(Tabs()->isTabVisible(tab));
        const QRect rect = bar->tabRect(tab).translated(bar->mapTo(Tabs(), QPoint(0, 0)));
        EXPECT_TRUE(inside.contains(rect)) << Tabs()->tabText(tab).toStdString();
        // The whole caption fits its tab.
        EXPECT_GE(rect.width(), bar->fontMetrics().horizontalAdvance(Tabs()->tabText(tab)))
            << Tabs()->tabText(tab).toStdString();
    }
    for (QToolButton* arrow : bar->findChildren<QToolButton*>())
        EXPECT_FALSE(arrow->isVisible());
}

// Only the chosen sheet is on show: the Notes tab's help and its first make
// group row are not covered by another sheet.
TEST_F(ProductDetailsFrameTest, TheNotesTabShowsItsHelpAndTheFirstMakeAlone) {
    frame_->SetProduct(Product(kFullProduct));
    Tabs()->setCurrentIndex(TProductDetailsFrame::NotesSheet);
    QApplication::processEvents();
    for (int tab = 0; tab < Tabs()->count(); ++tab)
        EXPECT_EQ(Tabs()->widget(tab)->isVisible(), tab == TProductDetailsFrame::NotesSheet) << tab;
    TGridView* view = frame_->NotesFrame()->VehicleView();
    const QModelIndex first = view->model()->index(0, 0);
    ASSERT_TRUE(view->model()->hasChildren(first)); // the first make's group row
    EXPECT_TRUE(view->viewport()->rect().contains(view->visualRect(first).topLeft()));
}

// Dragging the pane's top edge changes its height within its page; the
// height is kept for the next pane.
TEST_F(ProductDetailsFrameTest, TheTopEdgeResizesThePaneAndTheHeightIsKept) {
    frame_->SetProduct(Product(kFullProduct));
    QApplication::processEvents();
    QWidget* grip = frame_->findChild<QWidget*>("SizeGrip");
    ASSERT_NE(grip, nullptr);
    const auto drag = [grip](int dy) {
        const QPointF start(grip->width() / 2, grip->height() / 2);
        const QPointF global = grip->mapToGlobal(start.toPoint());
        QMouseEvent press(QEvent::MouseButtonPress, start, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grip, &press);
        QMouseEvent move(QEvent::MouseMove, start + QPointF(0, dy), global + QPointF(0, dy), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grip, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, start + QPointF(0, dy), global + QPointF(0, dy), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(grip, &release);
    };
    drag(-60);
    EXPECT_EQ(frame_->height(), TProductDetailsFrame::kDefaultHeight + 60);
    EXPECT_EQ(Data().GetSettings()->ReadInteger(TProductDetailsFrame::kHeightSetting, 0),
              TProductDetailsFrame::kDefaultHeight + 60);
    // Never taller than its page allows, never shorter than its minimum.
    drag(-1000);
    EXPECT_LE(frame_->height(), host_->height());
    EXPECT_GT(frame_->height(), TProductDetailsFrame::kDefaultHeight + 60);
    drag(2000);
    EXPECT_EQ(frame_->height(), TProductDetailsFrame::kMinimumHeight);
    drag(-40);
    TProductDetailsFrame next(ApplicationProductDetailsContext(), host_.get());
    EXPECT_EQ(next.height(), TProductDetailsFrame::kMinimumHeight + 40);
}

// Description, Large Description and Application Notes scroll, so a long
// text is whole; the website row is a link that opens only web addresses.
TEST_F(ProductDetailsFrameTest, LongTextsAreWholeInScrollingMemosAndTheWebsiteIsALink) {
    frame_->SetProduct(Product(kFullProduct));
    Tabs()->setCurrentIndex(TProductDetailsFrame::DetailsSheet);
    QApplication::processEvents();
    TProductInformationFrame* details = frame_->InformationFrame();
    hvProduct10 record;
    std::string large;
    for (int i = 0; large.size() < 2000; ++i)
        large += "Line " + std::to_string(i) + " of the large description. ";
    large.resize(2000);
    record.LargeDescription = large + "cut";
    record.ApplicationNotes = std::string(600, 'n');
    record.Description = std::string(300, 'd');
    record.Link = "http://www.corvane.example/products/cw-2105";
    details->ShowProduct(&record);
    QApplication::processEvents();
    EXPECT_EQ(details->RowText("LargeDescriptionRow").toStdString(), large);
    for (const char* row : {"DescriptionRow", "LargeDescriptionRow", "NotesRow"}) {
        QPlainTextEdit* memo = details->Memo(row);
        ASSERT_NE(memo, nullptr) << row;
        EXPECT_TRUE(memo->isReadOnly());
        // More text than the row shows: the memo scrolls to the rest.
        EXPECT_GT(memo->verticalScrollBar()->maximum(), 0) << row;
    }
    EXPECT_EQ(details->RowText("NotesRow").size(), 600);

    EXPECT_TRUE(details->WebsiteLink()->text().contains("<a href")) << details->WebsiteLink()->text().toStdString();
    opened_.clear();
    emit details->WebsiteLink()->linkActivated("#");
    EXPECT_EQ(opened_, std::vector<std::string>{"http://www.corvane.example/products/cw-2105"});
    record.Link = "javascript:alert(1)";
    details->ShowProduct(&record);
    EXPECT_FALSE(details->WebsiteLink()->text().contains("<a href"));
    emit details->WebsiteLink()->linkActivated("#");
    EXPECT_EQ(opened_.size(), 1u);
}

// The second full sample product fits the 2004 F150 and fills every tab.
TEST_F(ProductDetailsFrameTest, TheF150SampleProductsFillEveryTab) {
    for (std::int32_t id : {2101, 2002}) {
        SCOPED_TRACE(id);
        frame_->SetProduct(Product(id));
        EXPECT_EQ(ShownTabs(), std::vector<bool>(7, true));
        EXPECT_FALSE(frame_->ProductRecord()->Universal);
    }
}

TEST_F(ProductDetailsFrameTest, Screenshots) {
    host_->resize(900, 600);
    frame_->setGeometry(0, 0, 900, 600);
    frame_->SetProduct(Product(kFullProduct));
    // The pictures read on workers are in.
    WaitForBackgroundWork();
    const char* names[] = {"summary", "details", "specifications", "features", "accessories", "images", "notes"};
    for (int tab = 0; tab < Tabs()->count(); ++tab) {
        Tabs()->setCurrentIndex(tab);
        WaitForBackgroundWork();
        QApplication::processEvents();
        EXPECT_FALSE(SaveWidgetShot(*frame_, std::string("product-") + names[tab]).empty());
    }
    frame_->AccessoriesFrame()->PageControl()->setCurrentIndex(1);
    Tabs()->setCurrentIndex(TProductDetailsFrame::AccessoriesSheet);
    QApplication::processEvents();
    SaveWidgetShot(*frame_, "product-accessory-to");
}

} // namespace
} // namespace torvane::test
