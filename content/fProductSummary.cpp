/*
 * Shows one product as a manufacturer card, a picture and up to three clickable rows beneath.
 * Setting a product stores the pointer and redraws everything: the card is filled first, its
 * height then places the rows, and each change of a row's visibility places them again. Clicks
 * arrive through an event filter on the row labels or through the card's signals, and end in the
 * preview, the notes dialog or the desktop. The record is read again when a row is clicked, so it
 * has to stay alive for as long as it is set.
 */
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
#include "content/ManufacturerCardPanel.h"
#include "content/PictureView.h"
#include "content/core/uProductLinks.h"
#include "content/fNotes.h"
#include "guide/core/hvDocumentPaths.h"
#include "guide/core/hvProductStructure.h"
#include "platform/net/NetError.h"
#include "utils/LogText.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/widgets/QtText.h"

namespace torvane {

namespace {

constexpr int kSummaryCardLeft = 8;
constexpr int kSummaryCardTop = 8;
constexpr int kCardWidth = TManufacturerCardPanel::kWidth;
constexpr int kPictureWidth = 200;
// Height of the picture frame and of the hidden card when the manufacturer is unknown. With the
// card's top at 8, the link rows are then arranged from 8 + 129 = 137.
constexpr int kCardWithoutManufacturer = 129;

// Addresses that are not handed to the desktop are noted on the error
// stream, escaped: they come from the server.
void LogIgnoredSummary(const char* what, const std::string& text) {
    std::fprintf(stderr, "Product summary: %s not opened: \"%s\"\n", what, EscapeForLog(text).c_str());
}

} // namespace

TProductSummaryFrame::TProductSummaryFrame(TProductDetailsContext* context, QWidget* owner)
    : QFrame(owner), context_(context) {
    setObjectName(QStringLiteral("ProductSummaryFrame"));
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);

    manuBorderPanel_ = new TManufacturerCardPanel(this);
    manuBorderPanel_->move(kSummaryCardLeft, kSummaryCardTop);
    connect(manuBorderPanel_, &TManufacturerCardPanel::WebsiteClicked, this, [this] { WebsiteLabelClick(); });
    connect(manuBorderPanel_, &TManufacturerCardPanel::EmailClicked, this, [this] { EmailLabelClick(); });

    borderPanel_ = new QFrame(this);
    borderPanel_->setObjectName(QStringLiteral("BorderPanel"));
    borderPanel_->setFrameShape(QFrame::Box);
    auto* pictureLayout = new QVBoxLayout(borderPanel_);
    pictureLayout->setContentsMargins(5, 5, 5, 5);
    image_ = new TPictureView(borderPanel_);
    image_->setObjectName(QStringLiteral("Image"));
    image_->SetSmooth(true);
    // A failed read is known only here, after ShowProduct has already made the panel visible for
    // an existing file.
    connect(image_, &TPictureView::Loaded, this, [this](bool shown) {
        if (!shown)
            SetPictureVisible(false);
    });
    pictureLayout->addWidget(image_);
    borderPanel_->setGeometry(kSummaryCardLeft + kCardWidth + 8, kSummaryCardTop, kPictureWidth, 145);

    instructionsLabel_ = AddLink("InstructionsLabel", "InstructionsImage", 28,
                                 "      Click here to display installation instructions for this product");
    // AddLink returns only the label. The icon it made is found again by object name, so the name
    // here must match the one in the call.
    instructionsImage_ = findChild<QLabel*>(QStringLiteral("InstructionsImage"));
    detailsLabel_ =
        AddLink("DetailsLabel", "DetailsImage", 68, "      Click to view additional details for this product");
    detailsImage_ = findChild<QLabel*>(QStringLiteral("DetailsImage"));
    notesLabel_ = AddLink("NotesLabel", "NotesImage", 68, "      Click to view application notes for this product");
    notesImage_ = findChild<QLabel*>(QStringLiteral("NotesImage"));

    ExecDialog = [](QDialog& dialog) { dialog.exec(); };
    // Needs all the labels and icons above, because hiding a row also moves every one of them.
    // With no product the context is not touched.
    SetProduct(nullptr);
    UpdateFonts();
}

QLabel* TProductSummaryFrame::AddLink(const char* name, const char* imageName, int imageIndex, const char* text) {
    // The top of 0 is provisional; ArrangeLinks sets the real one. The icon gets the same left
    // edge as the label and lies over the leading blanks of its text, which is why it is raised.
    auto* label = AddCardLabel(this, name, kSummaryCardLeft, 0, 460);
    label->setText(QString::fromLatin1(text));
    label->setCursor(Qt::PointingHandCursor);
    label->installEventFilter(this);
    auto* image = new QLabel(this);
    image->setObjectName(QString::fromLatin1(imageName));
    image->setGeometry(kSummaryCardLeft, 0, 16, 16);
    image->setPixmap(MainWindowImage(imageIndex, 16));
    image->raise();
    return label;
}

bool TProductSummaryFrame::eventFilter(QObject* watched, QEvent* event) {
    // Only a left-button release on one of the three row labels is consumed; other events go on to
    // the base class.
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == instructionsLabel_)
            InstructionsLabelClick();
        else if (watched == detailsLabel_)
            DetailsLabelClick();
        else if (watched == notesLabel_)
            NotesLabelClick();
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
    const QColor link = RootLookAndFeel().LinkColor();
    manuBorderPanel_->UpdateFonts(link);
    for (QLabel* label : {instructionsLabel_, detailsLabel_, notesLabel_})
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
    // Comes first, since the card's height decides where the rows go. After that an empty text in
    // the record hides its row, or the picture.
    ShowManufacturer();
    SetDetailsVisible(!product_->Link.empty());
    SetNotesVisible(!product_->ApplicationNotes.empty());
    SetInstructionsVisible(!product_->Instructions.empty());
    SetPictureVisible(!product_->Image.empty());
    // isHidden() reports the panel's own flag. isVisible() would also be false while this frame or
    // a parent is not shown, and the picture would then not be loaded.
    if (!borderPanel_->isHidden()) {
        std::string path;
        try {
            if (context_->DocumentPaths)
                path = context_->DocumentPaths->FindProductImage(product_->Image);
        } catch (const ENetError&) {
            // A picture that cannot be fetched is simply not shown.
        }
        // The panel waits for the picture, read on a worker; one that is
        // none hides it again.
        const bool exists = !path.empty() && QFile::exists(Q(path));
        // An empty path, from a failed fetch or absent DocumentPaths, takes the same branch as a
        // file that does not exist.
        if (exists)
            image_->LoadFromFile(Q(path));
        else
            image_->Clear();
        SetPictureVisible(exists);
    }
}

void TProductSummaryFrame::ShowManufacturer() {
    // A missing manufacturer list or product gives -1 and so shares the branch for a manufacturer
    // that was not found.
    const int index =
        context_->Manufacturers && product_ ? context_->Manufacturers->IndexOfId(product_->ManufacturerID) : -1;
    if (index < 0) {
        manuBorderPanel_->hide();
        borderPanel_->setGeometry(kSummaryCardLeft, kSummaryCardTop, kPictureWidth, kCardWithoutManufacturer);
        // The card is resized although it is hidden, because ArrangeLinks measures its geometry
        // whether or not it is shown.
        manuBorderPanel_->resize(kCardWidth, kCardWithoutManufacturer);
    } else {
        FillManufacturer(*context_->Manufacturers->GetItem(index));
    }
    ArrangeLinks();
}

void TProductSummaryFrame::FillManufacturer(const ThvManufacturer& manufacturer) {
    // Filling has to come before width() is read below. The picture frame takes the height that
    // the layout returns.
    const TManufacturerCardLayout layout = manuBorderPanel_->Fill(TManufacturerCardPanel::TextsOf(manufacturer));
    manuBorderPanel_->move(kSummaryCardLeft, kSummaryCardTop);
    manuBorderPanel_->show();
    borderPanel_->setGeometry(kSummaryCardLeft + manuBorderPanel_->width() + 8, kSummaryCardTop, kPictureWidth,
                              layout.Height);
}

void TProductSummaryFrame::ArrangeLinks() {
    // top() + height() is the first pixel row below the card; QRect::bottom() would be one less.
    // The visibility of the notes row is not passed on, so showing or hiding it moves no other
    // row.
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
    // The flag is set before ArrangeLinks, which works from the flags and not from the widgets:
    // their isVisible() would be false while a parent is hidden.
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
        // When the fetch fails, path stays empty and the test below ends the click without a
        // message. Exceptions other than ENetError pass on to the caller.
        path = context_->DocumentPaths->FindProductDocument(product_->Instructions);
    } catch (const ENetError&) {
        // Instructions that cannot be fetched are not shown.
    }
    if (!path.empty() && QFile::exists(Q(path)) && context_->ShowInPreview)
        context_->ShowInPreview(path);
}

void TProductSummaryFrame::OpenLink(const std::string& text) {
    // Only text that IsWebAddress accepts is handed on. StrictMode makes QUrl treat malformed text
    // as invalid instead of repairing it into a different address.
    if (IsWebAddress(text))
        OpenDesktopUrl(*context_, QUrl(Q(text), QUrl::StrictMode));
    else
        LogIgnoredSummary("web address", text);
}

void TProductSummaryFrame::OpenMail(const std::string& text) {
    // An empty result means the text gave no usable mail address; the original text is then
    // logged.
    const std::string address = MailToAddress(text);
    if (!address.empty())
        OpenDesktopUrl(*context_, QUrl(Q(address), QUrl::StrictMode));
    else
        LogIgnoredSummary("e-mail address", text);
}

void TProductSummaryFrame::DetailsLabelClick() {
    if (product_)
        OpenLink(product_->Link);
}

void TProductSummaryFrame::NotesLabelClick() {
    if (!product_)
        return;
    // The form lives on the stack, so ExecDialog has to block until the dialog is finished, and a
    // replacement must not keep the reference.
    TNotesForm form(this);
    form.NotesMemo()->setPlainText(Q(product_->ApplicationNotes));
    // The overload with flags is needed: setParent(main) alone resets the window flags, and the
    // form would become a child widget inside the main window instead of a dialog.
    if (QWidget* main = MainWindowWidget())
        form.setParent(main, form.windowFlags());
    ExecDialog(form);
}

// The address is taken from the card and not from the record, so a click opens what the card
// holds.
void TProductSummaryFrame::WebsiteLabelClick() { OpenLink(manuBorderPanel_->WebsiteText()); }

void TProductSummaryFrame::EmailLabelClick() { OpenMail(manuBorderPanel_->EmailText()); }

} // namespace torvane
