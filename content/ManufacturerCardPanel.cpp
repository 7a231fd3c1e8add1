/*
 * Shows one manufacturer's contact details as a card with a title strip, a picture and rows of
 * labels. TextsOf takes the fields from the manufacturer; Fill turns them into captions, places
 * the rows where the computed layout says, widens the card to fit and returns that layout. The
 * website and e-mail labels act as links: the event filter turns clicks on them into signals, and
 * the owner can read their texts back from the panel.
 */
#include "content/ManufacturerCardPanel.h"

#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <algorithm>

#include "app/kit/AppHelp.h"
#include "guide/core/hvProductStructure.h"
#include "utils/widgets/LiteralText.h"
#include "utils/widgets/QtText.h"

namespace torvane {

namespace {
// The picture spans 8 to 56, which leaves 8 pixels before the text column.
constexpr int kLabelLeft = 64;
constexpr int kFaxLeft = 160;
constexpr int kStripHeight = 25;
constexpr int kManufacturerImage = 45;
} // namespace

QLabel* AddCardLabel(QWidget* parent, const char* name, int left, int top, int width) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(left, top, width, 16);
    // Plain text keeps markup characters in catalogue data from being rendered as rich text.
    label->setTextFormat(Qt::PlainText);
    return label;
}

TManufacturerCardPanel::TManufacturerCardPanel(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("ManuBorderPanel"));
    setFrameShape(QFrame::Box);
    resize(kWidth, 145);
    auto* cardLayout = new QVBoxLayout(this);
    // The one-pixel margin keeps the inner panel off the frame's border, which is why inner widths
    // are taken from kWidth - 2.
    cardLayout->setContentsMargins(1, 1, 1, 1);
    manuInnerPanel_ = new QWidget(this);
    manuInnerPanel_->setObjectName(QStringLiteral("ManuInnerPanel"));
    manuInnerPanel_->setBackgroundRole(QPalette::Base);
    manuInnerPanel_->setAutoFillBackground(true);
    cardLayout->addWidget(manuInnerPanel_);

    manufacturerPanel_ = new QWidget(manuInnerPanel_);
    manufacturerPanel_->setObjectName(QStringLiteral("ManufacturerPanel"));
    manufacturerPanel_->setBackgroundRole(QPalette::Button);
    manufacturerPanel_->setAutoFillBackground(true);
    manufacturerPanel_->setGeometry(0, 0, kWidth - 2, kStripHeight);
    manufacturerLabel_ = new QLabel(manufacturerPanel_);
    manufacturerLabel_->setObjectName(QStringLiteral("ManufacturerLabel"));
    // With a kWidth of 272 the label is 254 wide and ends at 262, 8 pixels short of the strip's
    // 270.
    manufacturerLabel_->setGeometry(8, 0, kWidth - 18, kStripHeight);
    manufacturerLabel_->setTextFormat(Qt::PlainText);
    QFont bold = manufacturerLabel_->font();
    bold.setBold(true);
    manufacturerLabel_->setFont(bold);

    manuImage_ = new QLabel(manuInnerPanel_);
    manuImage_->setObjectName(QStringLiteral("ManuImage"));
    manuImage_->setGeometry(8, 40 - 1, 48, 48);
    manuImage_->setPixmap(MainWindowImage(kManufacturerImage, 48));

    const int wide = kWidth - kLabelLeft - 4;
    address1Label_ = AddCardLabel(manuInnerPanel_, "Address1Label", kLabelLeft, 39, wide);
    address2Label_ = AddCardLabel(manuInnerPanel_, "Address2Label", kLabelLeft, 55, wide);
    regionLabel_ = AddCardLabel(manuInnerPanel_, "RegionLabel", kLabelLeft, 71, wide);
    // The phone takes 160 - 64 - 2 = 94 pixels and ends 2 before the fax, which shares its line.
    // Fill recomputes both widths.
    phoneLabel_ = AddCardLabel(manuInnerPanel_, "PhoneLabel", kLabelLeft, 87, kFaxLeft - kLabelLeft - 2);
    faxLabel_ = AddCardLabel(manuInnerPanel_, "FaxLabel", kFaxLeft, 87, kWidth - kFaxLeft - 4);
    websiteLabel_ = AddCardLabel(manuInnerPanel_, "WebsiteLabel", kLabelLeft, 103, wide);
    emailLabel_ = AddCardLabel(manuInnerPanel_, "EmailLabel", kLabelLeft, 119, wide);
    for (QLabel* link : {websiteLabel_, emailLabel_}) {
        link->setCursor(Qt::PointingHandCursor);
        // QLabel has no signal for a plain click, so the mouse events are caught in eventFilter.
        link->installEventFilter(this);
    }
}

TManufacturerCardTexts TManufacturerCardPanel::TextsOf(const ThvManufacturer& m) {
    TManufacturerCardTexts t;
    t.Manufacturer = m.Manufacturer;
    t.Address1 = m.Address1;
    t.Address2 = m.Address2;
    t.City = m.City;
    t.Region = m.Region;
    t.PostalCode = m.PostalCode;
    t.Phone = m.Phone;
    t.Fax = m.Fax;
    t.Website = m.Website;
    t.Email = m.Email;
    return t;
}

// Can be called again for another manufacturer: the width starts over from kWidth, so a card
// widened by long texts shrinks back. The captions must be set before anything is measured,
// because the widths are read from the labels' own texts.
TManufacturerCardLayout TManufacturerCardPanel::Fill(const TManufacturerCardTexts& texts) {
    const TManufacturerCardCaptions captions = ManufacturerCardCaptions(texts);
    SetLiteralText(*manufacturerLabel_, Q(captions.Manufacturer));
    SetLiteralText(*address1Label_, Q(captions.Address1));
    SetLiteralText(*address2Label_, Q(captions.Address2));
    SetLiteralText(*regionLabel_, Q(captions.Region));
    SetLiteralText(*phoneLabel_, Q(captions.Phone));
    SetLiteralText(*faxLabel_, Q(captions.Fax));
    SetLiteralText(*websiteLabel_, Q(captions.Website));
    SetLiteralText(*emailLabel_, Q(captions.Email));

    // The inner panel starts one pixel in from the border.
    const TManufacturerCardLayout layout = LayoutManufacturerCard(texts);
    const auto place = [](QLabel* label, int top, bool visible) {
        // Only the vertical position changes here; the fax's left edge depends on the phone's
        // width and is set at the end.
        label->move(label->x(), top - 1);
        label->setVisible(visible);
    };
    place(address1Label_, layout.Address1Top, true);
    place(address2Label_, layout.Address2Top, layout.Address2Visible);
    place(regionLabel_, layout.RegionTop, layout.RegionVisible);
    place(phoneLabel_, layout.PhoneTop, layout.PhoneVisible);
    place(faxLabel_, layout.PhoneTop, layout.FaxVisible);
    // The fax stands at 160 unless the phone number reaches further.
    const int phoneRight = kLabelLeft + phoneLabel_->fontMetrics().horizontalAdvance(phoneLabel_->text()) + 8;
    // A phone number 70 pixels wide reaches 64 + 70 + 8 = 142, so the fax stays at 160; one of 120
    // reaches 192 and pushes the fax there. A hidden phone does not count.
    const int faxLeft = layout.PhoneVisible ? std::max(kFaxLeft, phoneRight) : kFaxLeft;
    place(websiteLabel_, layout.WebsiteTop, layout.WebsiteVisible);
    place(emailLabel_, layout.EmailTop, layout.EmailVisible);

    // The card is 272 pixels wide unless a text needs more: then it grows,
    // so no address, number or e-mail is cut off (larger fonts included).
    const auto advance = [](const QLabel* label) { return label->fontMetrics().horizontalAdvance(label->text()); };
    int width = kWidth;
    // isVisibleTo asks whether the row would show along with the card. isVisible would be false
    // for every row while the card itself is not yet on screen, and no long text would widen it.
    // An address 230 pixels wide asks for 64 + 230 + 8 = 302.
    for (QLabel* row : {address1Label_, address2Label_, regionLabel_, websiteLabel_, emailLabel_})
        if (row->isVisibleTo(this))
            width = std::max(width, kLabelLeft + advance(row) + 8);
    if (layout.FaxVisible)
        width = std::max(width, faxLeft + advance(faxLabel_) + 8);
    // The title label gets the card's width less 18, so a title of 260 pixels makes the card at
    // least 286 wide and its label 268.
    width = std::max(width, 8 + advance(manufacturerLabel_) + 18);
    manufacturerPanel_->resize(width - 2, kStripHeight);
    manufacturerLabel_->resize(width - 18, kStripHeight);
    // The rows were created 16 pixels high; a larger font raises that, and the height never drops
    // again.
    for (QLabel* row : {address1Label_, address2Label_, regionLabel_, websiteLabel_, emailLabel_})
        row->resize(width - kLabelLeft - 4, std::max(row->height(), row->fontMetrics().height()));
    // Ends 2 pixels before the fax wherever that was put: with the fax at 192, the phone has 126
    // pixels for its 120 of text.
    phoneLabel_->resize(faxLeft - kLabelLeft - 2, phoneLabel_->height());
    faxLabel_->setGeometry(faxLeft, faxLabel_->y(), width - faxLeft - 4, faxLabel_->height());
    resize(width, layout.Height);
    return layout;
}

void TManufacturerCardPanel::UpdateFonts(const QColor& linkColor) {
    if (QWidget* main = MainWindowWidget()) {
        QFont font = manufacturerLabel_->font();
        // Only the family is taken from the main window, so the title keeps its size and bold
        // weight. The card is not measured again here; its width stands until the next Fill.
        font.setFamily(main->font().family());
        manufacturerLabel_->setFont(font);
    }
    for (QLabel* label : {websiteLabel_, emailLabel_})
        label->setStyleSheet(QStringLiteral("color: %1").arg(linkColor.name()));
}

// Reads the label, so it returns what the card shows since the last Fill, not the manufacturer's
// current field.
std::string TManufacturerCardPanel::WebsiteText() const { return S(websiteLabel_->text()); }

std::string TManufacturerCardPanel::EmailText() const { return S(emailLabel_->text()); }

bool TManufacturerCardPanel::eventFilter(QObject* watched, QEvent* event) {
    // The event type is tested first, which makes the cast to QMouseEvent valid. A left release on
    // a link is consumed; other events go on to the base class.
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == websiteLabel_) {
            emit WebsiteClicked();
            return true;
        }
        if (watched == emailLabel_) {
            emit EmailClicked();
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace torvane
