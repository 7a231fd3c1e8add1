/*
 * Builds and paints the small start-up window and keeps it responsive while the program loads. The
 * constructor makes the child widgets, then FormCreate sets the final layout, chooses between a
 * plain label and glowing text on a dark band for the notice, and shows the first status and
 * progress. After that, start-up code reports through SetStatus and SetProgress. The window has no
 * thread or timer of its own, so it depends on events being let through between the steps of the
 * start-up.
 */
#include "fSplash.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QScreen>

#include "app/kit/GridHelpers.h"
#include "utils/widgets/ImageList.h"
#include "utils/widgets/uImageEx.h"

namespace torvane {

TSplashForm* SplashForm = nullptr;

namespace {

constexpr int kClientWidth = 393;
constexpr int kClientHeight = 182;
constexpr int kColorPanelHeight = 21;

// The four 128-pixel pictures of the splash: a speaker in four colours.
QPixmap SpeakerPicture(const QColor& tint) {
    // A QPixmap needs a running GUI application, so this must not be called during static
    // initialisation. The transparent fill is needed because a new pixmap has undefined pixels,
    // which would show around the rounded box.
    QPixmap picture(128, 128);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient box(0, 0, 0, 128);
    box.setColorAt(0, tint.lighter(150));
    box.setColorAt(1, tint.darker(160));
    painter.setPen(QPen(tint.darker(220), 2));
    painter.setBrush(box);
    painter.drawRoundedRect(QRectF(14, 6, 100, 116), 12, 12);
    QRadialGradient cone(QPointF(64, 78), 36);
    cone.setColorAt(0, QColor(90, 90, 90));
    cone.setColorAt(0.35, QColor(30, 30, 30));
    cone.setColorAt(1, QColor(70, 70, 70));
    painter.setBrush(cone);
    painter.setPen(QPen(QColor(20, 20, 20), 3));
    painter.drawEllipse(QPointF(64, 78), 34, 34);
    painter.setBrush(QColor(200, 200, 200));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(64, 78), 9, 9);
    QRadialGradient tweeter(QPointF(64, 28), 13);
    tweeter.setColorAt(0, QColor(220, 220, 220));
    tweeter.setColorAt(1, QColor(40, 40, 40));
    painter.setBrush(tweeter);
    painter.setPen(QPen(QColor(20, 20, 20), 2));
    painter.drawEllipse(QPointF(64, 28), 12, 12);
    return picture;
}

// The paint box inside the dark band: the notice as glowing text.
class TCopyrightPaintBox : public QWidget {
public:
    explicit TCopyrightPaintBox(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("CopyrightPaintBox"));
    }
    bool Glass = false;

protected:
    void paintEvent(QPaintEvent*) override {
        if (!Glass)
            return;
        QImage image(size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            // This painter has its own block so that it has finished with the image before the
            // image is drawn on the widget.
            QPainter painter(&image);
            painter.setFont(font());
            // The 6 here is taken off again by the -6 in the translated calls, so the text starts
            // at the top edge, 6 pixels from the left.
            const QRect area(0, 6, width(), 200);
            const QString notice = QString::fromUtf8(TSplashForm::GetNoticeText());
            const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;
            // Glow of size 5: the text in light colour spread around, then
            // the text itself in the window-text colour.
            QColor glow(255, 255, 255, 40);
            painter.setPen(glow);
            // The test keeps the offsets inside a flat ellipse: 11 for dy 0, 9 each for dy 1 and
            // -1, 7 each for dy 2 and -2, so 43 faint copies in all. Where copies overlap their
            // alpha builds up, which makes the glow dense near the letters and thin at its edge.
            for (int dx = -5; dx <= 5; dx += 1)
                for (int dy = -2; dy <= 2; dy += 1)
                    if (dx * dx + dy * dy * 4 <= 25)
                        painter.drawText(area.translated(6 + dx, dy - 6), flags, notice);
            painter.setPen(palette().color(QPalette::WindowText));
            painter.drawText(area.translated(6, -6), flags, notice);
        }
        QPainter(this).drawImage(0, 0, image);
    }
};

} // namespace

TSplashForm::TSplashForm(QWidget* parent) : QWidget(parent) {
    // Started before any widget is made, so the measured time includes building the window.
    up_.start();
    setObjectName(QStringLiteral("SplashForm"));
    setWindowTitle(QStringLiteral("Loading..."));
    setFixedSize(kClientWidth, 162);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);

    images_ = new TImageList(128, 128, this);
    // Each lambda copies its tint. The colour list ends with the loop, so a captured reference
    // would dangle when a picture is painted later.
    for (const QColor& tint :
         {QColor(0x3A, 0x6E, 0xA5), QColor(0x2F, 0x55, 0x8C), QColor(0x8C, 0x2F, 0x2F), QColor(0x3C, 0x3C, 0x3C)})
        images_->AddPainted([tint] { return SpeakerPicture(tint); }); // when shown

    splashImage_ = new TImageEx(this);
    splashImage_->setObjectName(QStringLiteral("SplashImage"));
    splashImage_->setGeometry(8, 6, 128, 128);
    splashImage_->SetTransparent(true);
    splashImage_->SetImages(images_);

    nameLabel_ = new QLabel(this);
    nameLabel_->setObjectName(QStringLiteral("NameLabel"));
    nameLabel_->setGeometry(144, 0, 241, 95);
    nameLabel_->setWordWrap(true);
    nameLabel_->setTextFormat(Qt::PlainText);
    nameLabel_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont bold = nameLabel_->font();
    bold.setBold(true);
    nameLabel_->setFont(bold);

    progressLabel_ = new QLabel(this);
    progressLabel_->setObjectName(QStringLiteral("ProgressLabel"));
    progressLabel_->setGeometry(144, 92, 241, 17);
    progressLabel_->setTextFormat(Qt::PlainText);

    progressBar_ = new QProgressBar(this);
    progressBar_->setObjectName(QStringLiteral("ProgressBar"));
    progressBar_->setGeometry(144, 111, 241, 17);
    progressBar_->setRange(0, 100);
    progressBar_->setValue(0);
    progressBar_->setTextVisible(false);

    copyrightLabel_ = new QLabel(this);
    copyrightLabel_->setObjectName(QStringLiteral("CopyrightLabel"));
    copyrightLabel_->move(6, 139);
    copyrightLabel_->setTextFormat(Qt::PlainText);

    colorPanel_ = new QWidget(this);
    colorPanel_->setObjectName(QStringLiteral("ColorPanel"));
    colorPanel_->setAutoFillBackground(true);
    // The member is a plain QWidget pointer that FormCreate casts back to this class without a
    // check, so no other kind of widget may be stored there.
    auto* paintBox = new TCopyrightPaintBox(colorPanel_);
    copyrightPaintBox_ = paintBox;

    // Must stay last: FormCreate uses the children made above and also runs pending events.
    FormCreate();
}

TSplashForm::~TSplashForm() {
    // The test keeps the destruction of another instance from clearing the pointer to the splash
    // that is up.
    if (SplashForm == this)
        SplashForm = nullptr;
}

void TSplashForm::FormCreate() {
    // Adds 20 pixels to the height set in the constructor. The band then takes the bottom 21 rows,
    // 161 to 181.
    setFixedSize(kClientWidth, kClientHeight);
    colorPanel_->setGeometry(0, kClientHeight - kColorPanelHeight, kClientWidth, kColorPanelHeight);
    copyrightPaintBox_->setGeometry(colorPanel_->rect());
    splashImage_->SetImageIndex(1);
    QPalette panel = colorPanel_->palette();
    panel.setColor(QPalette::Window, palette().color(QPalette::Button));
    colorPanel_->setPalette(panel);
    colorPanel_->hide();

    if (IsWindowsVistaOrLater()) {
        if (IsDwmCompositionEnabled()) {
            // The flag, the hidden label, the visible black panel and the paint box's Glass
            // describe one state. Change them together, or the notice shows twice or not at all.
            glass_ = true;
            copyrightLabel_->hide();
            panel.setColor(QPalette::Window, Qt::black);
            colorPanel_->setPalette(panel);
            colorPanel_->show();
            static_cast<TCopyrightPaintBox*>(copyrightPaintBox_)->Glass = true;
        }
        SetVistaFont(this);
        // Read after SetVistaFont, so that only the point size differs from the font the label has
        // by then.
        QFont small = progressLabel_->font();
        small.setPointSize(8);
        progressLabel_->setFont(small);
    }

    copyrightLabel_->setText(QString::fromUtf8(GetNoticeText()));
    copyrightLabel_->adjustSize();

    QFont name = nameLabel_->font();
    name.setPointSize(18);
    name.setBold(true);
    nameLabel_->setFont(name);
    nameLabel_->setText(QStringLiteral("Loading Torvane"));

    SetStatus("Loading application...");
    SetProgress(10);
    FitNameLabel();

    // Subtracting the window's own centre, (196, 90) for 393 by 182, turns the screen's centre
    // into a top-left corner. Without a primary screen the position is left alone.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TSplashForm::SetStatus(const std::string& text) {
    progressLabel_->setText(QString::fromUtf8(text));
    HandlePendingEvents();
}

// Any queued handler may run before this returns, input included, so a caller must not be halfway
// through a change that such a handler could see.
void TSplashForm::HandlePendingEvents() { QCoreApplication::processEvents(); }

// With the bar at 40, a value of 30 changes nothing and 150 ends at 100. The cap is needed because
// QProgressBar ignores a value outside its range instead of clamping it.
void TSplashForm::SetProgress(int value) {
    if (progressBar_->value() < value)
        progressBar_->setValue(std::min(value, progressBar_->maximum()));
}

std::string TSplashForm::Status() const { return progressLabel_->text().toStdString(); }

int TSplashForm::Progress() const { return progressBar_->value(); }

void TSplashForm::FitNameLabel() {
    // The label is 95 high, so the text may take up to 65 pixels.
    const int limit = nameLabel_->height() - 30;
    const QString text = nameLabel_->text();
    // An empty text measures 0 high at every size, and the font cannot go
    // below one point: both end the fitting.
    if (text.isEmpty() || limit <= 0)
        return;
    QFont font = nameLabel_->font();
    // Measures with the label's width and lets the height grow with the wrapped lines, taking off
    // one point per round. The font only ever shrinks, so a later, shorter text does not get its
    // size back.
    for (;;) {
        const QFontMetrics metrics(font);
        const int height = metrics.boundingRect(QRect(0, 0, nameLabel_->width(), 0), Qt::TextWordWrap, text).height();
        // A font sized in pixels reports a point size of -1, so it also stops here and stays
        // unchanged.
        if ((height != 0 && height <= limit) || font.pointSize() <= 1)
            break;
        font.setPointSize(font.pointSize() - 1);
    }
    nameLabel_->setFont(font);
}

// The callers here decode this with fromUtf8, so the literal has to be compiled as UTF-8 for the
// sign to come out right.
std::string TSplashForm::GetNoticeText() { return "Copyright \u00A9 Brenmoor, Inc. All rights reserved."; }

void TSplashForm::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    // The background picture: a soft gradient with a light arc.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, QColor(0xFF, 0xFF, 0xFF));
    gradient.setColorAt(1, QColor(0xD9, 0xE4, 0xF1));
    painter.fillRect(rect(), gradient);
    // The points are fractions of the size: at 182 high the edge starts near 131, is pulled
    // towards 82 in the middle and ends near 113, then closes along the bottom.
    QPainterPath arc;
    arc.moveTo(0, height() * 0.72);
    arc.quadTo(width() * 0.5, height() * 0.45, width(), height() * 0.62);
    arc.lineTo(width(), height());
    arc.lineTo(0, height());
    arc.closeSubpath();
    painter.fillPath(arc, QColor(0xC5, 0xD6, 0xEA, 120));
}

} // namespace torvane
