/*
 * Hooks the frame onto TBasePage by handing it the owner; construction adds no child widgets of
 * its own.
 */
#include "fAttributeInfo.h"

namespace torvane {

TAttributeInfoFrame::TAttributeInfoFrame(QWidget* owner) : TBasePage(owner) {}

TAttributeInfoFrame::~TAttributeInfoFrame() = default;

void TAttributeInfoFrame::ShowCategories(QTreeWidgetItem*) {}

void TAttributeInfoFrame::ShowCommonInstallCategory() {}

void TAttributeInfoFrame::HideEdit() {}

} // namespace torvane
