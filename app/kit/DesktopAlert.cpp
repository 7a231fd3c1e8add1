/*
 * Shows small pop-up windows stacked upwards from the bottom right corner of the primary screen.
 * The owner keeps the items and settings; each window copies what it needs when it is built, so
 * later changes reach only windows shown afterwards. A window closes by its timer, its close
 * button or a click, and then deletes itself, so the owner's list has to cope with entries that
 * are hidden or already null. A click is reported through the owner's signal first, then through
 * the item's own action.
 */
#include "DesktopAlert.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "utils/ExceptionChain.h"
#include "utils/widgets/ImageList.h"
#include "utils/widgets/LiteralText.h"
#include "utils/widgets/QtText.h"

namespace torvane {

namespace {

constexpr int kAlertWidth = 330;
constexpr int kAlertHeight = 104;
constexpr int kScreenMargin = 8;

} // namespace

TDesktopAlertWindow::TDesktopAlertWindow(TDesktopAlert& owner, int index, const TDesktopAlertItem& item)
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), owner_(owner), index_(index),
      onClick_(item.OnClick) {
    setObjectName(QStringLiteral("DesktopAlert%1").arg(index));
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(kAlertWidth, kAlertHeight);
    // Transparency runs opposite to opacity: 0 gives 1.0, 51 gives 0.8, and 255 makes the window
    // invisible.
    setWindowOpacity((255 - owner.Transparency()) / 255.0);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 8, 6, 8);
    layout->setSpacing(10);
    auto* image = new QLabel(this);
    image->setObjectName(QStringLiteral("AlertImage"));
    image->setFixedSize(32, 32);
    if (TImageList* images = owner.Images())
        image->setPixmap(images->Image(item.ImageIndex));
    else
        image->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    layout->addWidget(image, 0, Qt::AlignTop);

    auto* column = new QVBoxLayout();
    column->setSpacing(4);
    caption_ = new QLabel(this);
    caption_->setObjectName(QStringLiteral("AlertCaption"));
    SetLiteralText(*caption_, Q(item.Caption));
    QFont bold = caption_->font();
    bold.setBold(true);
    caption_->setFont(bold);
    column->addWidget(caption_);
    text_ = new QLabel(this);
    text_->setObjectName(QStringLiteral("AlertText"));
    SetLiteralText(*text_, Q(item.Text));
    text_->setWordWrap(true);
    text_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    column->addWidget(text_, 1);
    layout->addLayout(column, 1);

    auto* close = new QToolButton(this);
    close->setObjectName(QStringLiteral("AlertCloseButton"));
    close->setAutoRaise(true);
    close->setCursor(Qt::ArrowCursor);
    close->setToolTip(QStringLiteral("Close"));
    // The button image list carries the program's command glyphs, none of which
    // is a close mark, so the close button keeps the style's own.
    close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    connect(close, &QToolButton::clicked, this, &QWidget::close);
    layout->addWidget(close, 0, Qt::AlignTop);

    timer_ = new QTimer(this);
    timer_->setSingleShot(true);
    timer_->setTimerType(Qt::PreciseTimer);
    // Seconds to milliseconds, with at least one second, so that an alert cannot vanish as it
    // appears.
    timer_->setInterval(std::max(1, owner.Duration()) * 1000);
    connect(timer_, &QTimer::timeout, this, &QWidget::close);
    timer_->start();
}

QString TDesktopAlertWindow::Caption() const { return caption_->text(); }

QString TDesktopAlertWindow::Text() const { return text_->text(); }

// Rounds to the nearest second: 4,400 ms left gives 4, 4,500 gives 5. The result is -1 while the
// timer is stopped, as it is under the mouse pointer.
int TDesktopAlertWindow::RemainingSeconds() const {
    return timer_->isActive() ? (timer_->remainingTime() + 500) / 1000 : -1;
}

void TDesktopAlertWindow::Click() {
    // Copied before close(), which schedules this window's deletion: a handler that runs an event
    // loop may see the window destroyed, so nothing after that reads a member.
    const int index = index_;
    TDesktopAlert& owner = owner_;
    const auto action = onClick_;
    close();
    emit owner.Clicked(index);
    if (action)
        RunGuarded(action);
}

void TDesktopAlertWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, palette().color(QPalette::Base));
    gradient.setColorAt(1, palette().color(QPalette::AlternateBase));
    painter.fillRect(rect(), gradient);
    painter.setPen(palette().color(QPalette::Highlight));
    // A one-pixel outline reaches one pixel past its rectangle's width and height, so the
    // rectangle is shrunk to keep the right and bottom edges visible.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TDesktopAlertWindow::mouseReleaseEvent(QMouseEvent* event) {
    // A button released after being dragged off the window does not count as a click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Click();
}

void TDesktopAlertWindow::enterEvent(QEnterEvent*) { timer_->stop(); }

// Starts the whole duration again, not what was left when the pointer entered.
void TDesktopAlertWindow::leaveEvent(QEvent*) { timer_->start(); }

TDesktopAlert::TDesktopAlert(QObject* parent) : QObject(parent) { setObjectName(QStringLiteral("DesktopAlert")); }

// The windows have no parent and hold a reference to this object, so they are closed here.
TDesktopAlert::~TDesktopAlert() { CloseAll(); }

void TDesktopAlert::SetDuration(int seconds) { duration_ = std::max(1, seconds); }

void TDesktopAlert::SetTransparency(int value) { transparency_ = std::clamp(value, 0, 255); }

void TDesktopAlert::SetImages(TImageList* images) { images_ = images; }

void TDesktopAlert::SetButtonImages(TImageList* images) { buttonImages_ = images; }

TDesktopAlertItem& TDesktopAlert::Item(int index) { return items_[index]; }

TDesktopAlertWindow* TDesktopAlert::Show(int index, const std::string& caption, const std::string& text) {
    TDesktopAlertItem& item = Item(index);
    item.Caption = caption;
    item.Text = text;
    return Show(index);
}

// The window returned deletes itself on closing, so a caller should not keep the plain pointer
// beyond that.
TDesktopAlertWindow* TDesktopAlert::Show(int index) {
    windows_.erase(std::remove_if(windows_.begin(), windows_.end(), [](const auto& w) { return w.isNull(); }),
                   windows_.end());
    auto* window = new TDesktopAlertWindow(*this, index, Item(index));
    const QPoint target = PlaceFor(window->size());
    // The resting place is stored because pos() is still changing while the window slides; an
    // alert shown meanwhile must stack above the final position.
    window->setProperty("AlertTop", target.y());
    windows_.emplace_back(window);
    window->move(target.x(), target.y() + window->height() / 2);
    window->show();
    // With no start value the slide begins at the current position, half a height (52 pixels)
    // below the target. As the window's child, the animation ends with it if the window closes
    // early.
    auto* slide = new QPropertyAnimation(window, "pos", window);
    slide->setDuration(200);
    slide->setEndValue(target);
    slide->start(QAbstractAnimation::DeleteWhenStopped);
    emit Shown(index);
    return window;
}

// Finds the top left corner for a window above the highest visible one; a gap left lower down is
// not filled while a higher alert is open. On the fallback 1024 x 768 area the first alert goes to
// (686, 656). The next has its bottom row at 656 - 8 - 1 = 647 and its top at 544, leaving 8 free
// rows between them.
QPoint TDesktopAlert::PlaceFor(const QSize& size) const {
    QRect area(0, 0, 1024, 768);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    int bottom = area.bottom() - kScreenMargin;
    for (const auto& window : windows_)
        if (window && window->isVisible())
            bottom = std::min(bottom, window->property("AlertTop").toInt() - kScreenMargin - 1);
    return {area.right() - kScreenMargin - size.width() + 1, bottom - size.height() + 1};
}

std::vector<TDesktopAlertWindow*> TDesktopAlert::Windows() const {
    std::vector<TDesktopAlertWindow*> open;
    // A closed window may still await deletion, so a non-null entry alone does not mean it is
    // open.
    for (const auto& window : windows_)
        if (window && window->isVisible())
            open.push_back(window);
    return open;
}

void TDesktopAlert::CloseAll() {
    for (const auto& window : windows_)
        if (window)
            window->close();
    windows_.clear();
}

} // namespace torvane
