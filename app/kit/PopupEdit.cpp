/*
 * Runs a line edit whose drop-down button, Alt+Down or F4 opens a pop-up frame under it. One event
 * filter watches the edit for the opening keys and, once SetPickGrid has set a grid, that grid for
 * Enter and Escape and its viewport for clicks. A choice goes through Pick, which asks the host's
 * function for the text, writes it to the edit, closes the pop-up and then emits the signals.
 * Typing and picks set the modified flag; SetText leaves it alone.
 */
#include "PopupEdit.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QSizeGrip>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/kit/GridView.h"
#include "utils/widgets/EnterInFields.h"

namespace torvane {

TPopupEdit::TPopupEdit(QWidget* parent)
    : QWidget(parent), edit_(new QLineEdit(this)), button_(new QToolButton(this)), popup_(new QFrame(this, Qt::Popup)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(edit_, 1);
    layout->addWidget(button_);
    button_->setArrowType(Qt::DownArrow);
    // A click on the button must not take the focus from the edit.
    button_->setFocusPolicy(Qt::NoFocus);
    button_->setObjectName(QStringLiteral("DropDownButton"));
    setFocusProxy(edit_);
    KeepEnterWithin(*this);
    popup_->setObjectName(QStringLiteral("PopupWindow"));
    popup_->setFrameShape(QFrame::Box);
    auto* popupLayout = new QVBoxLayout(popup_);
    popupLayout->setContentsMargins(1, 1, 1, 1);
    popupLayout->setSpacing(0);
    connect(button_, &QToolButton::clicked, this, [this] { IsPoppedUp() ? ClosePopup() : DropDown(); });
    // textEdited comes from the user's typing only, not from setText, which is what keeps SetText
    // from marking the value modified.
    connect(edit_, &QLineEdit::textEdited, this, [this] {
        modified_ = true;
        emit EditValueChanged();
    });
    edit_->installEventFilter(this);
}

TPopupEdit::~TPopupEdit() = default;

QString TPopupEdit::Text() const { return edit_->text(); }

void TPopupEdit::SetText(const QString& text) { edit_->setText(text); }

void TPopupEdit::SetPopupControl(QWidget* control) {
    if (control_)
        popup_->layout()->removeWidget(control_);
    control_ = control;
    if (!control)
        return;
    control->setParent(popup_);
    popup_->layout()->addWidget(control);
    control->show();
}

// Forgetting that the pop-up was shown makes the next DropDown start from this size again instead
// of the one the user dragged it to.
void TPopupEdit::SetPopupSize(QSize size) {
    popupSize_ = size;
    shownBefore_ = false;
    popup_->resize(size);
}

void TPopupEdit::SetPopupSizeable(bool sizeable) {
    sizeable_ = sizeable;
    if (sizeable && !grip_) {
        grip_ = new QSizeGrip(popup_);
        grip_->setObjectName(QStringLiteral("PopupSizeGrip"));
    }
    if (grip_)
        grip_->setVisible(sizeable);
}

// The old grid's filters go first, so it can no longer trigger a pick. The grid and its viewport
// are both watched because keys arrive at the view and mouse events at its viewport.
void TPopupEdit::SetPickGrid(TGridView* grid, TPickFunction pick) {
    if (grid_) {
        grid_->removeEventFilter(this);
        grid_->viewport()->removeEventFilter(this);
    }
    grid_ = grid;
    pick_ = std::move(pick);
    if (grid) {
        grid->installEventFilter(this);
        grid->viewport()->installEventFilter(this);
    }
}

void TPopupEdit::DropDown() {
    emit AboutToPopup();
    if (!sizeable_) {
        popup_->setFixedSize(popupSize_);
    } else {
        // A sizeable pop-up opens again as the user last sized it, never
        // narrower than the edit it drops from nor smaller than its picker
        // needs (known before it is placed, so it is placed whole).
        popup_->layout()->activate();
        // With an edit 300 wide, a set size of 200 x 100 and a minimum of 250 x 120, the first
        // opening is 300 x 120.
        popup_->resize((shownBefore_ ? popup_->size() : popupSize_)
                           .expandedTo(QSize(width(), 0))
                           .expandedTo(popup_->minimumSizeHint()));
        shownBefore_ = true;
    }
    QPoint at = mapToGlobal(QPoint(0, height()));
    if (const QScreen* screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        if (at.y() + popup_->height() > area.bottom())
            at.setY(mapToGlobal(QPoint(0, 0)).y() - popup_->height());
        // Too tall for either side: it covers the edit rather than leave the
        // screen, its top in sight first.
        at.setY(std::max(area.top(), std::min(at.y(), area.bottom() + 1 - popup_->height())));
        at.setX(std::max(area.left(), std::min(at.x(), area.right() - popup_->width())));
    }
    popup_->move(at);
    if (grip_) {
        // The grip is in no layout, so it is put into the bottom-right corner by hand at each
        // opening.
        grip_->move(popup_->width() - grip_->sizeHint().width(), popup_->height() - grip_->sizeHint().height());
        grip_->raise(); // above the picker
    }
    popup_->show();
    // The grid needs the focus itself, since eventFilter handles Enter and Escape only when they
    // are sent to the grid.
    if (grid_)
        grid_->setFocus(Qt::PopupFocusReason);
    else if (control_)
        control_->setFocus(Qt::PopupFocusReason);
}

void TPopupEdit::ClosePopup() {
    popup_->hide();
    edit_->setFocus(Qt::PopupFocusReason);
}

bool TPopupEdit::IsPoppedUp() const { return popup_->isVisible(); }

void TPopupEdit::Pick() {
    if (!pick_)
        return;
    const std::optional<QString> text = pick_();
    if (!text)
        return;
    // setText emits no textEdited, so the flag and the signal are raised here. The signals come
    // last: their receivers find the new text in the edit and the pop-up closed.
    edit_->setText(*text);
    modified_ = true;
    ClosePopup();
    emit Picked(*text);
    emit EditValueChanged();
}

// Returning true keeps a key from the watched widget; the mouse release is passed on, so the grid
// still sees it.
bool TPopupEdit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edit_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Alt+Down and F4 drop the list down as a combo's do.
        if ((key->key() == Qt::Key_Down && key->modifiers() & Qt::AltModifier) || key->key() == Qt::Key_F4) {
            DropDown();
            return true;
        }
        return false;
    }
    if (!grid_)
        return QWidget::eventFilter(watched, event);
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Pick();
            return true;
        }
        if (key == Qt::Key_Escape) {
            ClosePopup();
            return true;
        }
    }
    if (watched == grid_->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QModelIndex index = grid_->indexAt(mouse->position().toPoint());
        // A click on the empty area picks nothing; the pick function decides
        // whether the row is an entry.
        if (mouse->button() == Qt::LeftButton && index.isValid()) {
            // The row becomes current first, because the pick function reads the grid's current
            // entry.
            grid_->setCurrentIndex(index);
            Pick();
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace torvane
