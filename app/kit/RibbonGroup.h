#pragma once
// TRibbonGroup: one group of a ribbon tab, a tool bar with its caption
// below: large buttons (image above the caption) and columns of up to three
// small buttons or list boxes (image beside the caption), with vertical
// separators between sections.
//
// TPanelHeader: the header bar of a side or bottom panel: image, caption
// and a close button kept 4 pixels from the right edge; it is painted
// focused while the keyboard focus is inside the panel it heads.
#include <QFrame>
#include <QPointer>
#include <QToolBar>
#include <vector>

class QAction;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QMenu;
class QToolButton;

namespace torvane {

class TImageList;

class TRibbonGroup : public QToolBar {
    Q_OBJECT
public:
    TRibbonGroup(const QString& objectName, const QString& caption, QWidget* parent = nullptr);

    // A large button for the action (caption under a 24-pixel image); with
    // a menu, the button drops it down.
    QToolButton* AddLarge(QAction* action, QMenu* menu = nullptr);
    // A small button in the current column (a new column after three rows).
    QToolButton* AddSmall(QAction* action, QMenu* menu = nullptr);
    // Several small buttons side by side in one row of the current column.
    void AddButtonRow(const std::vector<QAction*>& actions);
    // A control (a list box with its caption) as one row of the column.
    void AddControl(QWidget* control);
    // A vertical line before the next entry, which starts a new column.
    void AddGroupSeparator();

    QString Caption() const;
    // The buttons made so far, in order.
    const std::vector<QToolButton*>& Buttons() const { return buttons_; }

private:
    QWidget* NextCell();
    QToolButton* MakeButton(QAction* action, bool large, QMenu* menu);

    QWidget* body_;
    QHBoxLayout* columns_;
    QGridLayout* column_ = nullptr;
    int row_ = 3;
    QLabel* caption_;
    std::vector<QToolButton*> buttons_;
};

class TPanelHeader : public QFrame {
    Q_OBJECT
public:
    TPanelHeader(const QString& objectName, const QString& caption, QWidget* parent = nullptr);

    void SetImage(TImageList* images, int index);
    QToolButton* CloseButton() const { return closeButton_; }
    QString Caption() const;

    // Painted as focused (the panel holds the focus).
    bool Focused() const { return focused_; }
    void SetFocused(bool focused);

signals:
    void CloseClicked();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlaceCloseButton();

    QLabel* image_;
    QLabel* caption_;
    QToolButton* closeButton_;
    bool focused_ = false;
};

} // namespace torvane
