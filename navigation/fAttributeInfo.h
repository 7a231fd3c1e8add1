#pragma once
// TAttributeInfoFrame: the "Vehicle" sheet of the vehicle information page:
// the loaded vehicle's attribute values by category and group, with their
// fitting products, edited in place.
#include "app/shell/fBase.h"

class QTreeWidgetItem;

namespace torvane {

class TAttributeInfoFrame : public TBasePage {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TAttributeInfoFrame(QWidget* owner = nullptr);
    ~TAttributeInfoFrame() override;

    // Shows the attribute categories selected in Node's tree.
    void ShowCategories(QTreeWidgetItem* Node);
    // Shows the content data module's current common-install category.
    void ShowCommonInstallCategory();
    // Closes the in-place editor; a value still being typed is dropped.
    void HideEdit();

    bool HideBlanks() const { return FHideBlanks; }
    void SetHideBlanks(bool value) { FHideBlanks = value; }

private:
    bool FHideBlanks = false;
};

} // namespace torvane
