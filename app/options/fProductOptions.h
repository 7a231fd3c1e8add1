#pragma once
// TProductOptionsFrame: the product options page. It decides which product
// manufacturers the program shows and in which order (the manufacturer
// ranking, guide/core/uManufacturerRanks.h), and whether universally matched
// products are listed (setting "UniversalProducts"). The manufacturers come
// from the data module's list, loaded once (the visible ones) when no page
// loaded it before.
#include "app/options/fOptionsBase.h"

class QAction;
class QCheckBox;
class QListWidget;
class QToolButton;

namespace torvane {

class TProductOptionsFrame : public TOptionsBaseFrame {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TProductOptionsFrame(QWidget* owner = nullptr);

    bool SaveOptions() override;
    bool IsModified() override;

    void LoadOptions();
    void FillManufacturerList();
    void SaveRanks();
    void RefreshProductPages();

    // The handlers.
    void UpActionExecute();
    void UpActionUpdate();
    void DownActionExecute();
    void DownActionUpdate();
    void DefaultsActionExecute();
    void DefaultsActionUpdate();
    void ManufacturerListClickCheck();

    TOptionsFlowPanel* ProductPanel() const { return ProductPanel_; }
    QCheckBox* UniversalCheckBox() const { return UniversalCheckBox_; }
    QListWidget* ManufacturerList() const { return ManufacturerList_; }
    QAction* UpAction() const { return UpAction_; }
    QAction* DownAction() const { return DownAction_; }
    QAction* DefaultsAction() const { return DefaultsAction_; }
    // Whether the list stands in the default (alphabetical) order.
    bool DefaultOrder() const { return FDefaultOrder; }

private:
    void MoveSelected(int offset);
    void UpdateActions();

    bool FModified = false;
    bool FDefaultOrder = true;
    TOptionsFlowPanel* ProductPanel_;
    QCheckBox* UniversalCheckBox_;
    QListWidget* ManufacturerList_;
    QAction* UpAction_;
    QAction* DownAction_;
    QAction* DefaultsAction_;
};

} // namespace torvane
