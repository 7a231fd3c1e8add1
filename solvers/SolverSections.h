#pragma once
// The pieces a calculator frame is built of: the sections (a 26-pixel
// gradient header with its expand button, above a content panel), the fill
// panel that stacks them top to bottom, and the control grid every content
// panel uses.
#include <QAbstractButton>
#include <QFrame>
#include <QWidget>
#include <vector>

class QLabel;
class QLineEdit;

namespace torvane {

class TSolverSpinEdit;

// The 9 by 9 expand button of a section header: checked while the section
// is expanded.
class TExpandButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit TExpandButton(QWidget* parent = nullptr);
    bool Expanded() const { return isChecked(); }
    void SetExpanded(bool expanded) { setChecked(expanded); }
    QSize sizeHint() const override { return {9, 9}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A section's header: vertical gradient, bottom border, the caption 24
// pixels from the left edge and the expand button at (8, 8).
class TSectionHeader : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 26;

    TSectionHeader(const QString& caption, QWidget* parent = nullptr);
    TExpandButton* ExpandButton() const { return button_; }
    QLabel* CaptionLabel() const { return caption_; }

signals:
    void DoubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    TExpandButton* button_;
    QLabel* caption_;
};

// A section's content panel, usually with a one-pixel bottom border.
class TSectionPanel : public QWidget {
    Q_OBJECT
public:
    explicit TSectionPanel(int height, bool bottomBorder = true, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool bottomBorder_;
};

// The panel inside the frame's scroll box. Its top-aligned panels settle
// top to bottom in their order, each as wide as the fill panel and as high
// as it is; hidden ones take no space. They settle again whenever the fill
// panel is resized or one of them is shown or hidden.
class TFillPanel : public QWidget {
    Q_OBJECT
public:
    explicit TFillPanel(QWidget* parent = nullptr);

    // Adds a top-aligned panel (made a child) after the others.
    void AddAligned(QWidget* panel);
    const std::vector<QWidget*>& Aligned() const { return aligned_; }
    // Puts the listed panels first, in the list's order; the others follow
    // in their order.
    void Restack(const std::vector<QWidget*>& order);
    void Realign();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::vector<QWidget*> aligned_;
};

// The control grid of a content panel: column 1 has its label at x 8, its
// box at x 80 and its unit caption at x 192; column 2 at 264, 328 and 440.
// Rows stand at y 8, 40, 72 and 104. Boxes are 105 pixels wide.
namespace solver_grid {
inline constexpr int kBoxWidth = 105;
inline constexpr int kBoxHeight = 21;
int LabelX(int column);
int BoxX(int column);
int UnitX(int column);
int RowY(int row);
// The height of a content panel with Rows rows.
int PanelHeight(int rows);
} // namespace solver_grid

// A label (auto-sized, vertically centred on a box's height) at (X, Y).
QLabel* AddSolverLabel(QWidget* panel, const QString& text, int x, int y, const QString& name = {});
// An input at (X, Y) with the common settings and the given value.
TSolverSpinEdit* AddSolverInput(QWidget* panel, const QString& name, int x, int y, double value);
// A read-only output box at (X, Y).
QLineEdit* AddSolverOutput(QWidget* panel, const QString& name, int x, int y);

// Makes every label of the panel fit before the control that follows it on
// its row (a label wider than the grid leaves in a larger font): that
// control and every one from its column on, in every row, move right.
void FitLabelsBeforeControls(QWidget* panel);

// Label, input and unit caption in a cell of the grid.
TSolverSpinEdit* AddGridInput(QWidget* panel, int row, int column, const QString& label, const QString& name,
                              const QString& unit, double value);
// Label, output and unit caption in a cell of the grid.
QLineEdit* AddGridOutput(QWidget* panel, int row, int column, const QString& label, const QString& name,
                         const QString& unit);

} // namespace torvane
