/*
 * Paints and places the sections with fixed pixel positions instead of Qt layouts. TFillPanel does
 * the vertical arrangement: it keeps an ordered list of panels, watches them through an event
 * filter, and works out their tops again when one is added, shown or hidden, when the order
 * changes, or when its own size changes. The free functions fill a content panel with child
 * widgets at grid coordinates and return the new widget to the caller. FitLabelsBeforeControls
 * corrects positions already given, so it has to run after the controls are placed.
 */
#include "SolverSections.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <algorithm>

#include "solvers/SolverSpinEdit.h"

namespace torvane {

// --- Expand button ------------------------------------------------------------

TExpandButton::TExpandButton(QWidget* parent) : QAbstractButton(parent) {
    setCheckable(true);
    setChecked(true);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(9, 9);
}

void TExpandButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // One pixel less each way, because drawRect puts its right and bottom lines just outside the
    // rectangle's size and they would be clipped.
    const QRect box = rect().adjusted(0, 0, -1, -1);
    painter.fillRect(box, palette().color(QPalette::Base));
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(box);
    painter.setPen(palette().color(QPalette::Text));
    // Pixel 4 is the centre of the 9-pixel box. The horizontal stroke alone is a minus (expanded);
    // the vertical one below turns it into a plus (collapsed).
    painter.drawLine(2, 4, 6, 4);
    if (!Expanded())
        painter.drawLine(4, 2, 4, 6);
}

// --- Header -------------------------------------------------------------------

TSectionHeader::TSectionHeader(const QString& caption, QWidget* parent) : QWidget(parent) {
    setFixedHeight(kHeight);
    button_ = new TExpandButton(this);
    button_->move(8, 8);
    caption_ = new QLabel(caption, this);
    QFont font = caption_->font();
    font.setBold(true);
    caption_->setFont(font);
    // Sized only after the bold font is set, since the bold text is wider and the centring on the
    // next line reads the final height.
    caption_->adjustSize();
    caption_->move(24, (kHeight - caption_->height()) / 2);
}

void TSectionHeader::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, palette().color(QPalette::Light));
    gradient.setColorAt(1, palette().color(QPalette::Button).darker(108));
    painter.fillRect(rect(), gradient);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(0, height() - 1, width(), height() - 1);
}

void TSectionHeader::mouseDoubleClickEvent(QMouseEvent* event) {
    QWidget::mouseDoubleClickEvent(event);
    emit DoubleClicked();
}

// --- Content panel ------------------------------------------------------------

TSectionPanel::TSectionPanel(int height, bool bottomBorder, QWidget* parent)
    : QWidget(parent), bottomBorder_(bottomBorder) {
    // Only the height matters here: TFillPanel::Realign replaces the width but reads the height
    // back, so this is the height the section keeps in the stack.
    resize(width(), height);
}

void TSectionPanel::paintEvent(QPaintEvent*) {
    if (!bottomBorder_)
        return;
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(0, height() - 1, width(), height() - 1);
}

// --- Fill panel ---------------------------------------------------------------

TFillPanel::TFillPanel(QWidget* parent) : QWidget(parent) {}

// The event filter is what lets a later show or hide of the panel reach Realign; a panel made a
// child without this call is neither stacked nor watched.
void TFillPanel::AddAligned(QWidget* panel) {
    panel->setParent(this);
    panel->installEventFilter(this);
    aligned_.push_back(panel);
    Realign();
}

// Panels in the order that were not added through AddAligned are skipped, and aligned panels it
// leaves out keep their relative order at the end. With A, B, C aligned, the order C, X gives C,
// A, B.
void TFillPanel::Restack(const std::vector<QWidget*>& order) {
    std::vector<QWidget*> stacked;
    for (QWidget* panel : order)
        if (std::find(aligned_.begin(), aligned_.end(), panel) != aligned_.end())
            stacked.push_back(panel);
    for (QWidget* panel : aligned_)
        if (std::find(stacked.begin(), stacked.end(), panel) == stacked.end())
            stacked.push_back(panel);
    aligned_ = std::move(stacked);
    Realign();
}

void TFillPanel::Realign() {
    int top = 0;
    for (QWidget* panel : aligned_) {
        // isHidden is true only for a panel hidden itself, not for one whose parent is not shown
        // yet, so the stack can be settled before the window appears. With heights 26, 72 and 26
        // the tops are 0, 26 and 98; hiding the second moves the third to 26.
        if (panel->isHidden())
            continue;
        panel->setGeometry(0, top, width(), panel->height());
        top += panel->height();
    }
}

bool TFillPanel::eventFilter(QObject* watched, QEvent* event) {
    // These two events tell of the panel's own show or hide, even while an ancestor is invisible.
    // The event is only observed: it still goes on to the base class and to the panel.
    if ((event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent) &&
        std::find(aligned_.begin(), aligned_.end(), watched) != aligned_.end())
        Realign();
    return QWidget::eventFilter(watched, event);
}

void TFillPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Realign();
}

// --- Control grid -------------------------------------------------------------

namespace solver_grid {
// Column 1 is the first column and any other number gives the second. A box of 105 pixels at 80
// ends at 185, which leaves 7 pixels before the unit at 192.
int LabelX(int column) { return column == 1 ? 8 : 264; }
int BoxX(int column) { return column == 1 ? 80 : 328; }
int UnitX(int column) { return column == 1 ? 192 : 440; }
// Rows count from 1: row 3 stands at 8 + 32 * 2 = 72.
int RowY(int row) { return 8 + 32 * (row - 1); }
int PanelHeight(int rows) { return 32 * rows + 8; }
} // namespace solver_grid

QLabel* AddSolverLabel(QWidget* panel, const QString& text, int x, int y, const QString& name) {
    auto* label = new QLabel(text, panel);
    if (!name.isEmpty())
        label->setObjectName(name);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->adjustSize();
    // Keeps the width adjustSize found but takes the height of a box, so the vertically centred
    // text lines up with the box beside it.
    label->setGeometry(x, y, label->width(), solver_grid::kBoxHeight);
    return label;
}

TSolverSpinEdit* AddSolverInput(QWidget* panel, const QString& name, int x, int y, double value) {
    auto* edit = new TSolverSpinEdit(panel);
    edit->setObjectName(name);
    // The value is held to the range set in the constructor, so anything below 0.01 becomes 0.01.
    edit->setValue(value);
    edit->setGeometry(x, y, solver_grid::kBoxWidth, solver_grid::kBoxHeight);
    return edit;
}

QLineEdit* AddSolverOutput(QWidget* panel, const QString& name, int x, int y) {
    auto* edit = new QLineEdit(panel);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    edit->setGeometry(x, y, solver_grid::kBoxWidth, solver_grid::kBoxHeight);
    return edit;
}

// Looks for the leftmost control that a label runs into, moves its whole column and everything to
// the right of it, and repeats until nothing overlaps. A label at x 8 that needs 80 pixels reaches
// 8 + 80 + 4 = 92, so boxes at 80 move by 12 to 92 and the units at 192 move to 204.
void FitLabelsBeforeControls(QWidget* panel) {
    constexpr int kGap = 4;
    const QList<QWidget*> controls = panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // Each pass moves one column; the columns are at most a handful.
    for (int pass = 0; pass < controls.size(); ++pass) {
        QWidget* overlapped = nullptr;
        int shift = 0;
        for (QLabel* label : panel->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
            // Uses the size hint, not the current width, because the width was fixed when the
            // label was made and the font may have grown since.
            const int right = label->x() + label->sizeHint().width() + kGap;
            for (QWidget* control : controls) {
                // Two widgets share a row when their vertical extents overlap; equal tops are not
                // required.
                const bool sameRow =
                    control->y() < label->geometry().bottom() && label->y() < control->geometry().bottom();
                if (control == label || !sameRow || control->x() <= label->x() || control->x() >= right)
                    continue;
                // The leftmost column goes first because its move carries all columns to its right
                // along. Among controls at the same x the first one found sets the shift; if
                // another row needs more, the next pass adds the rest.
                if (!overlapped || control->x() < overlapped->x()) {
                    overlapped = control;
                    shift = right - control->x();
                }
            }
        }
        if (!overlapped)
            return;
        // Copied before the loop, since the overlapped control is itself moved there and its x
        // would no longer mark the column.
        const int column = overlapped->x();
        for (QWidget* control : controls)
            if (control->x() >= column)
                control->move(control->x() + shift, control->y());
    }
}

// Row and column count from 1. An empty unit adds no label, and the returned input is a child of
// the panel, which deletes it.
TSolverSpinEdit* AddGridInput(QWidget* panel, int row, int column, const QString& label, const QString& name,
                              const QString& unit, double value) {
    using namespace solver_grid;
    AddSolverLabel(panel, label, LabelX(column), RowY(row));
    TSolverSpinEdit* edit = AddSolverInput(panel, name, BoxX(column), RowY(row), value);
    if (!unit.isEmpty())
        AddSolverLabel(panel, unit, UnitX(column), RowY(row));
    return edit;
}

QLineEdit* AddGridOutput(QWidget* panel, int row, int column, const QString& label, const QString& name,
                         const QString& unit) {
    using namespace solver_grid;
    AddSolverLabel(panel, label, LabelX(column), RowY(row));
    QLineEdit* edit = AddSolverOutput(panel, name, BoxX(column), RowY(row));
    if (!unit.isEmpty())
        AddSolverLabel(panel, unit, UnitX(column), RowY(row));
    return edit;
}

} // namespace torvane
