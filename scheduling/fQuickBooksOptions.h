#pragma once
// TQuickBooksOptions: the accounting page of the scheduling options. Four
// panels: the company file and connection, the advanced behaviour and the
// lists' refresh intervals open a sub-page over the panels (the last two only
// while "QBFileName" is set); the fourth runs the set-up wizard. OK and
// Cancel act on an open sub-page and bring the panels back; with the panels
// shown the page may close.
#include <functional>
#include <string>

#include "app/options/fOptionsBase.h"

class QStackedWidget;

namespace torvane {

class TQuickBooksOptions : public TOptionsBaseFrame {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TQuickBooksOptions(QWidget* owner = nullptr);

    bool SaveOptions() override;
    bool CancelOptions() override;

    using TSubPageFactory = std::function<TOptionsBaseFrame*(QWidget* owner)>;
    // Opens the sub-page the factory makes (an open one is stored first, its
    // answer not looked at). A page that fails to open is reported and the
    // panels stay.
    void ShowSubPage(const TSubPageFactory& create);
    TOptionsBaseFrame* SubPage() const { return subPage_; }

    void GeneralPanelClick();
    void AdvancedPanelClick();
    void TimeOutsPanelClick();
    void WizardPanelClick();
    // The Advanced and Time Out panels follow "QBFileName".
    void UpdatePanels();

    TOptionsFlowPanel* Panel(const std::string& name) const;

private:
    void FreeSubPage();

    QStackedWidget* stack_ = nullptr;
    QWidget* pageHost_ = nullptr;
    TOptionsBaseFrame* subPage_ = nullptr;
};

} // namespace torvane
