#pragma once
// TRibbonTabs: the ribbon's tabs. A tab widget lays itself out and repaints
// itself whole whenever anything inside it asks for a layout, and a tool
// button asks whenever its command changes (it sets its picture again), so
// every command enabled or disabled repainted the whole ribbon. This one lays
// out only when what its layout depends on changed: its size, the tab bar's
// and the corners' sizes, its own size hints (which its parent lays out by).
// A button's new state repaints that button alone.
#include <QSize>
#include <QTabWidget>
#include <optional>

namespace torvane {

class TRibbonTabs : public QTabWidget {
    Q_OBJECT
public:
    using QTabWidget::QTabWidget;

protected:
    bool event(QEvent* event) override;

private:
    struct TLayoutInputs {
        QSize Size;
        QSize TabBar;
        bool TabBarShown = false;
        QSize LeftCorner;
        QSize RightCorner;
        QSize Hint;
        QSize MinimumHint;
        bool operator==(const TLayoutInputs&) const = default;
    };
    TLayoutInputs LayoutInputs() const;

    std::optional<TLayoutInputs> laidOutFor_;
};

} // namespace torvane
