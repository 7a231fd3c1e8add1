#pragma once
// TSolverBase: the base of every calculator frame. A help panel on top
// (hidden), below it a scroll box whose fill panel stacks the frame's
// sections top to bottom: a header with an expand button over a content
// panel each. FrameResize sizes the fill panel to the scroll box, but never
// below what its visible panels and controls need, and shows a scroll bar
// only where they do not fit.
//
// A solver builds its sections with AddSection, its controls on the
// content panels' grid (SolverSections.h), binds its inputs' key release
// and value change to its handlers, and ends its constructor with its
// Calculate. The recompute rule: a key release recomputes only when the
// input's text is a positive number (IsPositiveInput); a posted value
// always recomputes.
#include <QString>
#include <functional>
#include <vector>

#include "app/shell/fBase.h"

class QLabel;
class QLineEdit;
class QScrollArea;

namespace torvane {

class TExpandButton;
class TFillPanel;
class TImageEx;
class TSectionHeader;
class TSectionPanel;
class TSolverSpinEdit;

// What a section's collapse handler does besides showing or hiding its
// content panel.
enum class TSectionCollapse {
    Arrange,      // restack the sections (ArrangePanels)
    ShowHideOnly, // nothing: the last sections of a frame
};

struct TSolverSection {
    QString Name; // "First": FirstHeaderPanel, FirstPanel, FirstExpandButton
    TSectionHeader* Header = nullptr;
    TSectionPanel* Panel = nullptr;
    TSectionCollapse Collapse = TSectionCollapse::Arrange;
    // ArrangePanels restacks this section; the others follow in design order.
    bool Restacked = true;
};

class TSolverBase : public TBasePage {
    Q_OBJECT
public:
    // Picture of the help panel in the main window's 32-pixel list.
    static constexpr int kHelpImageIndex = 59;
    static constexpr int kHelpPanelHeight = 48;

    Q_INVOKABLE explicit TSolverBase(QWidget* owner = nullptr);
    ~TSolverBase() override;

    QWidget* HelpPanel() const { return FHelpPanel; }
    QScrollArea* ScrollBox() const { return FScrollBox; }
    TFillPanel* FillPanel() const { return FFillPanel; }
    const std::vector<TSolverSection>& Sections() const { return FSections; }
    // The section of that name (null when none).
    const TSolverSection* FindSection(const QString& name) const;

    // Shows the frame's results from its inputs; each calculator defines it.
    virtual void Calculate() {}

    // True when the sender's displayed text is a positive number.
    bool IsPositiveInput(QObject* sender) const;
    // Sizes the fill panel and switches the scroll bars (the frame's resize
    // handler).
    void FrameResize(QObject* sender = nullptr);
    // Restacks the sections in design order and runs FrameResize, with the
    // main window's redrawing locked.
    void ArrangePanels();

    // A section's collapse handler: its content panel is visible exactly
    // while its button is expanded; then, unless the section only shows or
    // hides, ArrangePanels.
    void ExpandButtonCollapse(const TSolverSection& section);
    // A section's header handler: inverts its button's expanded state,
    // which runs the collapse handler.
    void HeaderPanelDblClick(const TSolverSection& section);

protected:
    // Adds a section below the others: header, then a content panel of the
    // given height.
    TSolverSection& AddSection(const QString& name, const QString& caption, int panelHeight,
                               TSectionCollapse collapse = TSectionCollapse::Arrange, bool bottomBorder = true);
    // Whether ArrangePanels restacks the section of that name (default yes).
    void SetRestacked(const QString& name, bool restacked);
    // The 48 by 48 picture of a solution panel at (8, 8), from the main
    // window's 48-pixel list.
    TImageEx* AddSolutionPicture(QWidget* panel, int imageIndex);

    // The recompute rule behind every calculator's input handlers: a key
    // released over a positive number, or a posted value, recalculates.
    void InputKeyUp(QObject* sender);
    void InputValueChanged(QObject*) { Calculate(); }

    // Runs Handler with the input as sender when a key is released in it.
    void BindKeyUp(QWidget* input, std::function<void(QObject* sender)> handler);
    // Runs Handler with the input as sender when it posts a value.
    void BindValueChanged(TSolverSpinEdit* input, std::function<void(QObject* sender)> handler);
    // Binds the key release and the value change of every input.
    void BindInputHandlers(const std::vector<TSolverSpinEdit*>& inputs, const std::function<void(QObject*)>& keyUp,
                           const std::function<void(QObject*)>& valueChanged);
    // The value in the result format with the output's locale; empty when
    // it is not finite.
    static QString FormatValue(long double value, const QWidget* output);
    // Shows FormatValue in the output box.
    static void ShowResult(QLineEdit* output, long double value);

    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FitLabels();

    bool FLabelsFitted = false;
    QWidget* FHelpPanel = nullptr;
    QScrollArea* FScrollBox = nullptr;
    TFillPanel* FFillPanel = nullptr;
    std::vector<TSolverSection> FSections;
};

} // namespace torvane
