#pragma once
// TProductSummaryFrame: the "Summary" tab of the product details: the
// manufacturer's contact card, the product picture beside it and the link
// rows under it (installation instructions, further details, application
// notes). The labels sit at fixed places the card layout computes.
#include <QFrame>
#include <functional>
#include <string>

#include "content/ProductDetailsContext.h"

class QLabel;

namespace torvane {

class hvProduct10;
class ThvManufacturer;
class TManufacturerCardPanel;
class TPictureView;

class TProductSummaryFrame : public QFrame {
    Q_OBJECT
public:
    explicit TProductSummaryFrame(TProductDetailsContext* context, QWidget* owner = nullptr);

    // The record shown (not owned; null clears the summary).
    void SetProduct(hvProduct10* record);
    hvProduct10* Product() const { return product_; }
    void UpdateFonts();
    void ShowProduct();
    void ShowManufacturer();
    void FillManufacturer(const ThvManufacturer& manufacturer);
    void ArrangeLinks();

    void InstructionsLabelClick();
    void DetailsLabelClick();
    void NotesLabelClick();
    void WebsiteLabelClick();
    void EmailLabelClick();

    void SetInstructionsVisible(bool visible);
    void SetDetailsVisible(bool visible);
    void SetNotesVisible(bool visible);
    void SetPictureVisible(bool visible);

    // Shows the notes dialog modally (tests replace it).
    std::function<void(QDialog& dialog)> ExecDialog;

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    QLabel* AddLink(const char* name, const char* imageName, int imageIndex, const char* text);
    void OpenLink(const std::string& text);
    void OpenMail(const std::string& text);

    TProductDetailsContext* context_;
    hvProduct10* product_ = nullptr;

    TManufacturerCardPanel* manuBorderPanel_;
    QFrame* borderPanel_;
    TPictureView* image_;
    QLabel *instructionsLabel_, *instructionsImage_;
    QLabel *detailsLabel_, *detailsImage_;
    QLabel *notesLabel_, *notesImage_;
    bool instructionsVisible_ = false, detailsVisible_ = false, notesVisible_ = false;
};

} // namespace torvane
