#include "content/fProductSummary.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>

#include "app/kit/AppHelp.h"
#include "app/kit/LookAndFeel.h"
#include "content/PictureView.h"
#include "content/core/uManufacturerCard.h"
#include "content/core/uProductLinks.h"
#include "content/fNotes.h"
#include "navigation/client/hvDocumentPaths.h"
#include "navigation/structures/hvProductStructure.h"
#include "platform/net/NetError.h"
#include "utils/LogText.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/widgets/QtText.h"

namespace torvane {

namespace {

constexpr int kCardLeft = 8;
constexpr int kCardTop = 8;
constexpr int kCardWidth = 272;
constexpr int kPictureWidth = 200;
constexpr int kCardWithoutManufacturer = 129;
constexpr int kLabelLeft = 64;
constexpr int kFaxLeft = 160;

// Addresses that are not handed to the desktop are noted on the error
// stream, escaped: they come from the server.
void LogIgnored(const char* what, const std::string& text) {
    std::fprintf(stderr, "Product summary: %s not opened: \"%s\"\n", what, EscapeForLog(text).c_str());
}

TManufacturerCardTexts CardTexts(const ThvManufacturer& m) {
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

} // namespace

TProductSummaryFrame::TProductSummaryFrame(TProductDetailsContext* context, QWidget* owner)
    : QFrame(owner), context_(context) {
    setObjectName(QStringLiteral("ProductSummaryFrame"));
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);

    manuBorderPanel_ = new QFrame(this);
    manuBorderPanel_->setObjectName(QStringLiteral("ManuBorderPanel"));
    manuBorderPanel_->setFrameShape(QFrame::Box);
    manuBorderPanel_->setGeometry(kCardLeft, kCardTop, kCardWidth, 145);
    auto* cardLayout = new QVBoxLayout(manuBorderPanel_);
    cardLayout->setContentsMargins(1, 1, 1, 1);
    manuInnerPanel_ = new QWidget(manuBorderPanel_);
    manuInnerPanel_->setObjectName(QStringLiteral("ManuInnerPanel"));
    manuInnerPanel_->setBackgroundRole(QPalette::Base);
    manuInnerPanel_->setAutoFillBackground(true);
    cardLayout->addWidget(manuInnerPanel_);

    manufacturerPanel_ = new QWidget(manuInnerPanel_);
    manufacturerPanel_->setObjectName(QStringLiteral("ManufacturerPanel"));
    manufacturerPanel_->setBackgroundRole(QPalette::Button);
    manufacturerPanel_->setAutoFillBackground(true);
    manufacturerPanel_->setGeometry(0, 0, kCardWidth - 2, 25);
    manufacturerLabel_ = new QLabel(manufacturerPanel_);
    manufacturerLabel_->setObjectName(QStringLiteral("ManufacturerLabel"));
    manufacturerLabel_->setGeometry(8, 0, kCardWidth - 18, 25);
    QFont bold = manufacturerLabel_->font();
    bold.setBold(true);
    manufacturerLabel_->setFont(bold);

    manuImage_ = new QLabel(manuInnerPanel_);
    manuImage_->setObjectName(QStringLiteral("ManuImage"));
    manuImage_->setGeometry(8, 40 - 1, 48, 48);
    manuImage_->setPixmap(MainWindowImage(45, 48));

    address1Label_ = AddLabel(manuInnerPanel_, "Address1Label", kLabelLeft, 39, kCardWidth - kLabelLeft - 4);
    address2Label_ = AddLabel(manuInnerPanel_, "Address2Label", kLabelLeft, 55, kCardWidth - kLabelLeft - 4);
    regionLabel_ = AddLabel(manuInnerPanel_, "RegionLabel", kLabelLeft, 71, kCardWidth - kLabelLeft - 4);
    phoneLabel_ = AddLabel(manuInnerPanel_, "PhoneLabel", kLabelLeft, 87, kFaxLeft - kLabelLeft - 2);
    faxLabel_ = AddLabel(manuInnerPanel_, "FaxLabel", kFaxLeft, 87, kCardWidth - kFaxLeft - 4);
    websiteLabel_ = AddLabel(manuInnerPanel_, "WebsiteLabel", kLabelLeft, 103, kCardWidth - kLabelLeft - 4);
    emailLabel_ = AddLabel(manuInnerPanel_, "EmailLabel", kLabelLeft, 119, kCardWidth - kLabelLeft - 4);
    for (QLabel* link : {websiteLabel_, emailLabel_}) {
        link->setCursor(Qt::PointingHandCursor);
        link->installEventFilter(this);
    }

    borderPanel_ = new QFrame(this);
    borderPanel_->setObjectName(QStringLiteral("BorderPanel"));
    borderPanel_->setFrameShape(QFrame::Box);
    auto* pictureLayout = new QVBoxLayout(borderPanel_);
    pictureLayout->setContentsMargins(5, 5, 5, 5);
    image_ = new TPictureView(borderPanel_);
    image_->setObjectName(QStringLiteral("Image"));
    image_->SetSmooth(true);
    pictureLayout->addWidget(image_);
    borderPanel_->setGeometry(kCardLeft + kCardWidth + 8, kCardTop, kPictureWidth, 145);

    instructionsLabel_ = AddLink("InstructionsLabel", "InstructionsImage", 28,
                                 "      Click here to display installation instructions for this product");
    instructionsImage_ = findChild<QLabel*>(QStringLiteral("InstructionsImage"));
    detailsLabel_ =
        AddLink("DetailsLabel", "DetailsImage", 68, "      Click to view additional details for this product");
    detailsImage_ = findChild<QLabel*>(QStringLiteral("DetailsImage"));
    notesLabel_ = AddLink("NotesLabel", "NotesImage", 68, "      Click to view application notes for this product");
    notesImage_ = findChild<QLabel*>(QStringLiteral("NotesImage"));

    ExecDialog = [](QDialog& dialog) { dialog.exec(); };
    SetProduct(nullptr);
    UpdateFonts();
}

QLabel* TProductSummaryFrame::AddLabel(QWidget* parent, const char* name, int left, int top, int width) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(left, top, width, 16);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLabel* TProductSummaryFrame::AddLink(const char* name, const char* imageName, int imageIndex, const char* text) {
    auto* label = AddLabel(this, name, kCardLeft, 0, 460);
    label->setText(QString::fromLatin1(text));
    label->setCursor(Qt::PointingHandCursor);
    label->installEventFilter(this);
    auto* image = new QLabel(this);
    image->setObjectName(QString::fromLatin1(imageName));
    image->setGeometry(kCardLeft, 0, 16, 16);
    image->setPixmap(MainWindowImage(imageIndex, 16));
    image->raise();
    return label;
}

bool TProductSummaryFrame::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == instructionsLabel_)
            InstructionsLabelClick();
        else if (watched == detailsLabel_)
            DetailsLabelClick();
        else if (watched == notesLabel_)
            NotesLabelClick();
        else if (watched == websiteLabel_)
            WebsiteLabelClick();
        else if (watched == emailLabel_)
            EmailLabelClick();
        else
            return QFrame::eventFilter(watched, event);
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

void TProductSummaryFrame::SetProduct(hvProduct10* record) {
    product_ = record;
    ShowProduct();
}

void TProductSummaryFrame::UpdateFonts() {
    if (QWidget* main = MainWindowWidget()) {
        QFont font = manufacturerLabel_->font();
        font.setFamily(main->font().family());
        manufacturerLabel_->setFont(font);
    }
    const QColor link = RootLookAndFeel().LinkColor();
    for (QLabel* label : {instructionsLabel_, detailsLabel_, websiteLabel_, emailLabel_, notesLabel_})
        label->setStyleSheet(QStringLiteral("color: %1").arg(link.name()));
}

void TProductSummaryFrame::ShowProduct() {
    TLockUpdateScope lock;
    if (!product_) {
        // Nothing refers to a record that is gone: the card and every row
        // are hidden and the picture dropped.
        manuBorderPanel_->hide();
        image_->Clear();
        SetPictureVisible(false);
        SetInstructionsVisible(false);
        SetDetailsVisible(false);
        SetNotesVisible(false);
        return;
    }
    ShowManufacturer();
    SetDetailsVisible(!product_->Link.empty());
    SetNotesVisible(!product_->ApplicationNotes.empty());
    SetInstructionsVisible(!product_->Instructions.empty());
    SetPictureVisible(!product_->Image.empty());
    if (!borderPanel_->isHidden()) {
        std::string path;
        try {
            if (context_->DocumentPaths)
                path = context_->DocumentPaths->FindProductImage(product_->Image);
        } catch (const ENetError&) {
            // A picture that cannot be fetched is simply not shown.
        }
        const bool shown = !path.empty() && QFile::exists(Q(path)) && image_->LoadFromFile(Q(path));
        if (!shown)
            image_->Clear();
        SetPictureVisible(shown);
    }
}

void TProductSummaryFrame::ShowManufacturer() {
    const int index =
        context_->Manufacturers && product_ ? context_->Manufacturers->IndexOfId(product_->ManufacturerID) : -1;
    if (index < 0) {
        manuBorderPanel_->hide();
        borderPanel_->setGeometry(kCardLeft, kCardTop, kPictureWidth, kCardWithoutManufacturer);
        manuBorderPanel_->resize(kCardWidth, kCardWithoutManufacturer);
    } else {
        FillManufacturer(*context_->Manufacturers->GetItem(index));
    }
    ArrangeLinks();
}

void TProductSummaryFrame::FillManufacturer(const ThvManufacturer& manufacturer) {
    const TManufacturerCardTexts texts = CardTexts(manufacturer);
    const TManufacturerCardCaptions captions = ManufacturerCardCaptions(texts);
    manufacturerLabel_->setText(Q(captions.Manufacturer));
    address1Label_->setText(Q(captions.Address1));
    address2Label_->setText(Q(captions.Address2));
    regionLabel_->setText(Q(captions.Region));
    phoneLabel_->setText(Q(captions.Phone));
    faxLabel_->setText(Q(captions.Fax));
    websiteLabel_->setText(Q(captions.Website));
    emailLabel_->setText(Q(captions.Email));

    // The inner panel starts one pixel in from the border.
    const TManufacturerCardLayout layout = LayoutManufacturerCard(texts);
    const auto place = [](QLabel* label, int top, bool visible) {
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
    const int faxLeft = layout.PhoneVisible ? std::max(kFaxLeft, phoneRight) : kFaxLeft;
    phoneLabel_->resize(faxLeft - kLabelLeft - 2, phoneLabel_->height());
    faxLabel_->setGeometry(faxLeft, faxLabel_->y(), kCardWidth - faxLeft - 4, faxLabel_->height());
    place(websiteLabel_, layout.WebsiteTop, layout.WebsiteVisible);
    place(emailLabel_, layout.EmailTop, layout.EmailVisible);
    manuBorderPanel_->setGeometry(kCardLeft, kCardTop, kCardWidth, layout.Height);
    manuBorderPanel_->show();
    borderPanel_->setGeometry(kCardLeft + kCardWidth + 8, kCardTop, kPictureWidth, layout.Height);
}

void TProductSummaryFrame::ArrangeLinks() {
    const QRect card = manuBorderPanel_->geometry();
    const TProductLinkTops tops =
        ArrangeProductLinks(card.top() + card.height(), instructionsVisible_, detailsVisible_);
    instructionsLabel_->move(instructionsLabel_->x(), tops.Instructions);
    detailsLabel_->move(detailsLabel_->x(), tops.Details);
    notesLabel_->move(notesLabel_->x(), tops.Notes);
    instructionsImage_->move(instructionsImage_->x(), tops.Instructions);
    detailsImage_->move(detailsImage_->x(), tops.Details);
    notesImage_->move(notesImage_->x(), tops.Notes);
}

void TProductSummaryFrame::SetInstructionsVisible(bool visible) {
    instructionsVisible_ = visible;
    instructionsLabel_->setVisible(visible);
    instructionsImage_->setVisible(visible);
    ArrangeLinks();
}

void TProductSummaryFrame::SetDetailsVisible(bool visible) {
    detailsVisible_ = visible;
    detailsLabel_->setVisible(visible);
    detailsImage_->setVisible(visible);
    ArrangeLinks();
}

void TProductSummaryFrame::SetNotesVisible(bool visible) {
    notesVisible_ = visible;
    notesLabel_->setVisible(visible);
    notesImage_->setVisible(visible);
    ArrangeLinks();
}

void TProductSummaryFrame::SetPictureVisible(bool visible) { borderPanel_->setVisible(visible); }

void TProductSummaryFrame::InstructionsLabelClick() {
    if (!product_ || !context_->DocumentPaths)
        return;
    TWaitScope wait;
    std::string path;
    try {
        path = context_->DocumentPaths->FindProductDocument(product_->Instructions);
    } catch (const ENetError&) {
        // Instructions that cannot be fetched are not shown.
    }
    if (!path.empty() && QFile::exists(Q(path)) && context_->ShowInPreview)
        context_->ShowInPreview(path);
}

void TProductSummaryFrame::OpenLink(const std::string& text) {
    if (IsWebAddress(text))
        OpenDesktopUrl(*context_, QUrl(Q(text), QUrl::StrictMode));
    else
        LogIgnored("web address", text);
}

void TProductSummaryFrame::OpenMail(const std::string& text) {
    const std::string address = MailToAddress(text);
    if (!address.empty())
        OpenDesktopUrl(*context_, QUrl(Q(address), QUrl::StrictMode));
    else
        LogIgnored("e-mail address", text);
}

void TProductSummaryFrame::DetailsLabelClick() {
    if (product_)
        OpenLink(product_->Link);
}

void TProductSummaryFrame::NotesLabelClick() {
    if (!product_)
        return;
    TNotesForm form(this);
    form.NotesMemo()->setPlainText(Q(product_->ApplicationNotes));
    if (QWidget* main = MainWindowWidget())
        form.setParent(main, form.windowFlags());
    ExecDialog(form);
}

void TProductSummaryFrame::WebsiteLabelClick() { OpenLink(S(websiteLabel_->text())); }

void TProductSummaryFrame::EmailLabelClick() { OpenMail(S(emailLabel_->text())); }

} // namespace torvane
