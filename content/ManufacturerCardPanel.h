#pragma once
// TManufacturerCardPanel: a manufacturer's contact card (name strip, icon,
// address, region, phone and fax, web site and e-mail) with its labels
// placed by the shared card layout (content/core/uManufacturerCard.h). The
// product summary and the manufacturers page show it; clicks on the web site
// and e-mail rows are signalled, the owner decides what may be opened.
#include <QFrame>
#include <string>

#include "content/core/uManufacturerCard.h"

class QLabel;

namespace torvane {

class ThvManufacturer;

// A one-line (16 pixels high) plain-text label of the card or the product
// summary, named name, at (left, top) in parent.
QLabel* AddCardLabel(QWidget* parent, const char* name, int left, int top, int width);

class TManufacturerCardPanel : public QFrame {
    Q_OBJECT
public:
    static constexpr int kWidth = 272;

    explicit TManufacturerCardPanel(QWidget* parent = nullptr);

    static TManufacturerCardTexts TextsOf(const ThvManufacturer& manufacturer);
    // Sets the captions, places the rows and takes the card's height.
    TManufacturerCardLayout Fill(const TManufacturerCardTexts& texts);
    // The name strip in the main window's font family; the links in the
    // link colour.
    void UpdateFonts(const QColor& linkColor);

    std::string WebsiteText() const;
    std::string EmailText() const;

signals:
    void WebsiteClicked();
    void EmailClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* manuInnerPanel_;
    QWidget* manufacturerPanel_;
    QLabel* manufacturerLabel_;
    QLabel* manuImage_;
    QLabel *address1Label_, *address2Label_, *regionLabel_, *phoneLabel_, *faxLabel_, *websiteLabel_, *emailLabel_;
};

} // namespace torvane
