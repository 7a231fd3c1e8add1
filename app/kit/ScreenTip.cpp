#include "ScreenTip.h"

#include <QApplication>
#include <QFrame>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QStyleOption>
#include <QStylePainter>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

namespace torvane {
namespace {

// Where a tool tip shows below and right of the mouse, and the room kept
// above it when it must show over the mouse instead.
constexpr QPoint kOffsetFromMouse(2, 16);
constexpr int kRoomAboveMouse = 4;

// The tip's window: the style's tool-tip panel under plain labels.
class TScreenTipWindow : public QWidget {
public:
    TScreenTipWindow(const QString& header, const QString& text, const QString& footer)
        : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::BypassGraphicsProxyWidget) {
        setObjectName(QStringLiteral("ScreenTip"));
        setAttribute(Qt::WA_ShowWithoutActivating);
        setPalette(QToolTip::palette());
        setFont(QToolTip::font());
        setForegroundRole(QPalette::ToolTipText);
        setBackgroundRole(QPalette::ToolTipBase);

        const int frame = style()->pixelMetric(QStyle::PM_ToolTipLabelFrameWidth, nullptr, this);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(frame + 5, frame + 4, frame + 5, frame + 4);
        layout->setSpacing(4);
        layout->setSizeConstraint(QLayout::SetFixedSize);

        AddLabel(*layout, QStringLiteral("ScreenTipHeader"), header, 0, true);
        AddLabel(*layout, QStringLiteral("ScreenTipText"), text, kScreenTipTextIndent, false);
        if (!footer.isEmpty()) {
            auto* rule = new QFrame(this);
            rule->setObjectName(QStringLiteral("ScreenTipRule"));
            rule->setFrameShape(QFrame::HLine);
            rule->setFrameShadow(QFrame::Sunken);
            layout->addWidget(rule);
            AddLabel(*layout, QStringLiteral("ScreenTipFooter"), footer, 0, false);
        }
    }

    // Shows the tip for the mouse at Global, within the screen there.
    void ShowFor(const QPoint& global, const QWidget& target) {
        ensurePolished();
        adjustSize();
        const QScreen* screen = QGuiApplication::screenAt(global);
        if (screen == nullptr)
            screen = target.screen();
        const QRect room = screen->availableGeometry();
        QPoint at = global + kOffsetFromMouse;
        if (at.x() + width() > room.right() + 1)
            at.setX(room.right() + 1 - width());
        if (at.y() + height() > room.bottom() + 1)
            at.setY(global.y() - kRoomAboveMouse - height());
        at.setX(std::max(at.x(), room.left()));
        at.setY(std::max(at.y(), room.top()));
        move(at);
        show();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QStylePainter painter(this);
        QStyleOptionFrame panel;
        panel.initFrom(this);
        painter.drawPrimitive(QStyle::PE_PanelTipLabel, panel);
    }

private:
    // A plain label (bold by its font), wrapped at the tip's width once its
    // words need more.
    void AddLabel(QVBoxLayout& layout, const QString& name, const QString& text, int indent, bool bold) {
        auto* label = new QLabel(this);
        label->setObjectName(name);
        if (bold) {
            QFont font = label->font();
            font.setBold(true);
            label->setFont(font);
        }
        label->setTextFormat(Qt::PlainText);
        label->setText(text);
        label->setForegroundRole(QPalette::ToolTipText);
        label->setContentsMargins(indent, 0, 0, 0);
        label->ensurePolished();
        const int oneLine = label->fontMetrics().horizontalAdvance(text) + indent + 1;
        if (oneLine > kScreenTipWrapWidth) {
            label->setWordWrap(true);
            label->setFixedWidth(kScreenTipWrapWidth);
        }
        layout.addWidget(label);
    }
};

// Shows Target's screen tip for its tool-tip events and hides it as Qt hides
// a tool tip: while it shows, it watches the whole application.
class TScreenTip : public QObject {
public:
    TScreenTip(QWidget& target, const QString& header, const QString& text, const QString& footer)
        : QObject(&target), target_(target), header_(header), text_(text), footer_(footer) {
        setObjectName(QStringLiteral("ScreenTipOwner"));
        target.installEventFilter(this);
    }
    ~TScreenTip() override { Hide(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &target_ && event->type() == QEvent::ToolTip) {
            Show(static_cast<QHelpEvent*>(event)->globalPos());
            return true;
        }
        if (window_ != nullptr && window_->isVisible() && HidesTip(watched, *event))
            Hide();
        return false;
    }

private:
    bool HidesTip(QObject* watched, const QEvent& event) const {
        switch (event.type()) {
        case QEvent::Leave:
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate:
        case QEvent::FocusIn:
        case QEvent::FocusOut:
        case QEvent::Close:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            return true;
        case QEvent::KeyPress: {
            // Holding a modifier (as for a shortcut with the mouse) keeps it.
            const int key = static_cast<const QKeyEvent&>(event).key();
            return key != Qt::Key_Shift && key != Qt::Key_Control && key != Qt::Key_Alt && key != Qt::Key_Meta;
        }
        case QEvent::Hide:
            return watched == &target_;
        default:
            return false;
        }
    }

    // A tip already shown stays where it is, as Qt's does for the same text.
    void Show(const QPoint& global) {
        if (window_ != nullptr && window_->isVisible())
            return;
        QToolTip::hideText();
        if (window_ == nullptr)
            window_ = std::make_unique<TScreenTipWindow>(header_, text_, footer_);
        qApp->installEventFilter(this);
        window_->ShowFor(global, target_);
    }

    void Hide() {
        if (qApp != nullptr)
            qApp->removeEventFilter(this);
        if (window_ != nullptr)
            window_->hide();
    }

    QWidget& target_;
    const QString header_;
    const QString text_;
    const QString footer_;
    std::unique_ptr<TScreenTipWindow> window_;
};

} // namespace

void SetScreenTip(QWidget& target, const QString& header, const QString& text, const QString& footer) {
    // Copied before any goes: deleting a child changes the target's list.
    const QList<QObject*> former =
        target.findChildren<QObject*>(QStringLiteral("ScreenTipOwner"), Qt::FindDirectChildrenOnly);
    qDeleteAll(former);
    new TScreenTip(target, header, text, footer);
    target.setToolTip(footer.isEmpty() ? header + '\n' + text : header + '\n' + text + "\n\n" + footer);
}

} // namespace torvane
