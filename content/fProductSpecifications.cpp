/*
 * Fills a list widget with a product's specification texts; each call replaces the whole list, so
 * nothing of the record is kept between calls.
 */
#include "content/fProductSpecifications.h"

#include <QListWidget>
#include <QVBoxLayout>

#include "app/kit/UpdatesOffScope.h"
#include "remote/common/hvCommon_Intf.h"
#include "utils/widgets/LiteralText.h"
#include "utils/widgets/QtText.h"

namespace torvane {

TProductSpecificationsFrame::TProductSpecificationsFrame(QWidget* owner) : QFrame(owner) {
    setObjectName(QStringLiteral("ProductSpecificationsFrame"));
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("SpecificationsListBox"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list_);
}

void TProductSpecificationsFrame::ShowSpecifications(hvProduct10* record) {
    const TUpdatesOffScope update(list_);
    list_->clear();
    // A null record and a record without a spec array both leave specs null, so the loop never
    // runs and the list stays cleared.
    hvProductSpecArray* specs = record ? record->GetSpecs() : nullptr;
    for (int i = 0; specs && i < specs->Count(); ++i)
        if (const hvProductSpec* spec = specs->GetItems(i))
            list_->addItem(CellText(Q(spec->ProductSpec)));
}

} // namespace torvane
