#pragma once
// TProductDetailsFrame: everything known about one product in a tabbed
// panel under a "Product Details" header with a Close button: Summary,
// Details, Specifications, Features, Accessories, Images and Notes, each
// tab shown only when it has something to show. The frame fetches the full
// product record and has the product tables loaded for each product it is
// given; it is hidden while it has no product.
#include <cstdint>
#include <memory>

#include "app/shell/VehicleSheets.h"
#include "content/ProductDetailsContext.h"

class QLabel;
class QTabWidget;
class QToolButton;

namespace torvane {
class TPanelSizeGrip;
}

namespace torvane {

class ThvProduct;
class hvProduct10;
class TProductSummaryFrame;
class TProductInformationFrame;
class TProductSpecificationsFrame;
class TProductFeaturesFrame;
class TProductAccessoriesFrame;
class TProductImagesFrame;
class TProductNotesFrame;

class TProductDetailsFrame : public TProductDetailsPanel {
    Q_OBJECT
public:
    // The panel's height: the user drags its top edge; kept in the settings.
    static constexpr int kDefaultHeight = 260;
    static constexpr int kMinimumHeight = 200;
    static constexpr const char* kHeightSetting = "ProductDetailsHeight";

    enum TSheet {
        SummarySheet,
        DetailsSheet,
        SpecificationsSheet,
        FeaturesSheet,
        AccessoriesSheet,
        ImagesSheet,
        NotesSheet
    };

    // Without a context the application's is used.
    explicit TProductDetailsFrame(QWidget* owner = nullptr);
    TProductDetailsFrame(TProductDetailsContext context, QWidget* owner);
    ~TProductDetailsFrame() override;

    void CreateTabFrames();
    // Keeps the product (not owned; null: none) and loads it; a frame that
    // was hidden opens on "Summary"; the frame is shown exactly when there
    // is a product. A failed load raises, with nothing left of the
    // previous record.
    void SetProduct(ThvProduct* product) override;
    ThvProduct* Product() const override { return product_; }
    void LoadProduct(std::int32_t productId);
    void UpdateFonts() override;
    void CloseButtonClick();

    // The record last loaded (owned); null before a load or after a failed one.
    hvProduct10* ProductRecord() const { return record_.get(); }
    TProductDetailsContext& Context() { return context_; }
    QTabWidget* ProductPageControl() const { return pageControl_; }
    TProductSummaryFrame* SummaryFrame() const { return summary_; }
    TProductInformationFrame* InformationFrame() const { return information_; }
    TProductSpecificationsFrame* SpecificationsFrame() const { return specifications_; }
    TProductFeaturesFrame* FeaturesFrame() const { return features_; }
    TProductAccessoriesFrame* AccessoriesFrame() const { return accessories_; }
    TProductImagesFrame* ImagesFrame() const { return images_; }
    TProductNotesFrame* NotesFrame() const { return notes_; }

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    void SetSheetShown(TSheet sheet, bool shown);
    void PaintHeader(bool focused);

    TProductDetailsContext context_;
    ThvProduct* product_ = nullptr;
    std::unique_ptr<hvProduct10> record_;
    QWidget* headerPanel_ = nullptr;
    QLabel* headerLabel_ = nullptr;
    QToolButton* closeButton_ = nullptr;
    QTabWidget* pageControl_ = nullptr;
    TPanelSizeGrip* sizeGrip_ = nullptr;
    TProductSummaryFrame* summary_ = nullptr;
    TProductInformationFrame* information_ = nullptr;
    TProductSpecificationsFrame* specifications_ = nullptr;
    TProductFeaturesFrame* features_ = nullptr;
    TProductAccessoriesFrame* accessories_ = nullptr;
    TProductImagesFrame* images_ = nullptr;
    TProductNotesFrame* notes_ = nullptr;
};

} // namespace torvane
