/*
 * Builds a fixed-width dialog whose header and footer are laid out once, in the constructor, while
 * the bulleted lines between them are placed by hand for each text. SetWarnings discards the
 * earlier labels, stacks a bullet and a wrapped text label per line from the top down, and takes
 * the dialog's height from where the stack ends. The two label vectors run in step, so one index
 * gives a bullet and its text. SetWarnings belongs before the dialog is shown, since Qt keeps
 * children added to a visible widget hidden until they are shown themselves.
 */
#include "fWarnings.h"

#include <QFont>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "app/kit/DialogHeader.h"
#include "app/kit/GridHelpers.h"
#include "utils/widgets/LiteralText.h"

namespace torvane {

namespace {

constexpr int kHeaderHeight = 42;
// Fits the button between the footer's margins: 8 + 25 + 8 = 41.
constexpr int kFooterHeight = 41;
constexpr int kWarningImage = 43;
constexpr int kFirstLineTop = 8;
constexpr int kBulletLeft = 16;
constexpr int kBulletRaise = 4;
constexpr int kTextLeft = 28;
constexpr int kLargeFontGap = 8;
// The middle dot of the bullets.
const QChar kBullet(0x00B7);

} // namespace

TWarningsForm::TWarningsForm(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName("WarningsForm");
    setWindowTitle("Warnings");
    setModal(true);
    setFont(QFont("Tahoma", 8));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const TDialogHeader header = CreateDialogHeader(this, "HeaderPanel", kWarningImage, 32, "Vehicle Warnings");
    FHeaderPanel = header.Panel;
    FHeaderPanel->setFixedHeight(kHeaderHeight);
    // The picture 4 pixels in, the caption 16 pixels after it.
    if (auto* headerLayout = qobject_cast<QHBoxLayout*>(FHeaderPanel->layout())) {
        headerLayout->setContentsMargins(4, 4, 8, 4);
        headerLayout->setSpacing(16);
    }
    layout->addWidget(FHeaderPanel);
    layout->addWidget(header.Line);

    FHolderPanel = new QWidget(this);
    FHolderPanel->setObjectName("HolderPanel");
    layout->addWidget(FHolderPanel, 1);

    auto* footer = new QWidget(this);
    footer->setObjectName("FooterPanel");
    footer->setFixedHeight(kFooterHeight);
    auto* footerLayout = new QHBoxLayout(footer);
    footerLayout->setContentsMargins(8, 8, 8, 8);
    footerLayout->addStretch(1);
    PngBitBtn1 = new QPushButton("Close", footer);
    PngBitBtn1->setObjectName("PngBitBtn1");
    PngBitBtn1->setFixedSize(75, 25);
    PngBitBtn1->setDefault(true);
    footerLayout->addWidget(PngBitBtn1, 0, Qt::AlignTop);
    layout->addWidget(footer);
    connect(PngBitBtn1, &QPushButton::clicked, this, [this] { PngBitBtn1Click(); });

    setFixedSize(kFormWidth, kMinimumHeight);
    FormCreate();
}

void TWarningsForm::FormCreate() { SetVistaFont(this); }

void TWarningsForm::PngBitBtn1Click() { close(); }

bool TWarningsForm::UsesLargeSystemFont() const {
    // A font sized in pixels reports a point size of -1 and so does not count as large.
    return font().family() == QLatin1String("Segoe UI") && font().pointSizeF() >= 9;
}

void TWarningsForm::ClearLines() {
    // Deleting a label also takes it out of its parent panel, so it is not deleted twice; the
    // vectors still hold the old pointers until they are cleared below.
    for (QLabel* label : FBulletLabels)
        delete label;
    for (QLabel* label : FTextLabels)
        delete label;
    FBulletLabels.clear();
    FTextLabels.clear();
}

void TWarningsForm::SetWarnings(const QString& Text) {
    ClearLines();
    const bool largeFont = UsesLargeSystemFont();
    QString text = Text;
    text.replace("\r\n", "\n");
    // An empty text splits into one empty string, which is dropped below, so it lays out no line;
    // a blank line between two warnings keeps its bullet.
    QStringList lines = text.split('\n');
    // A closing line break starts no line of its own.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    int y = kFirstLineTop;
    for (const QString& line : lines) {
        auto* bullet = new QLabel(QString(kBullet), FHolderPanel);
        bullet->setObjectName(QString("BulletLabel%1").arg(FBulletLabels.size() + 1));
        QFont bulletFont = font();
        bulletFont.setBold(true);
        bulletFont.setPointSize(16);
        bullet->setFont(bulletFont);
        bullet->adjustSize();
        bullet->move(kBulletLeft, y - kBulletRaise);
        FBulletLabels.push_back(bullet);

        auto* label = new QLabel(FHolderPanel);
        label->setObjectName(QString("TextLabel%1").arg(FTextLabels.size() + 1));
        QFont bold = font();
        bold.setBold(true);
        label->setFont(bold);
        label->setWordWrap(true);
        SetLiteralText(*label, line);
        // The style has to be applied before heightForWidth measures the wrapped text, or the
        // height could be wrong.
        label->ensurePolished();
        label->setGeometry(kTextLeft, y, kTextWidth, label->heightForWidth(kTextWidth));
        FTextLabels.push_back(label);

        y += label->height();
        if (largeFont)
            y += kLargeFontGap;
    }
    // Without the large font gap, labels 30 and 60 pixels high end at y = 98, and 98 + 154 = 252
    // is raised to 254; another 30 gives 282.
    setFixedSize(kFormWidth, std::max(y + kHeightBelowLines, kMinimumHeight));
    // Centred after the resize, because rect() must already have the final size.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

} // namespace torvane
