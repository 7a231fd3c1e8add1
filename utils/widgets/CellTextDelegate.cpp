#include "utils/widgets/CellTextDelegate.h"

#include "utils/widgets/LiteralText.h"

namespace torvane {

QString TCellTextDelegate::displayText(const QVariant& value, const QLocale& locale) const {
    // Numbers and dates are formatted by the locale; only texts are fitted,
    // before Qt's own reading of them (which copies the text whole).
    if (value.typeId() == QMetaType::QString)
        return QStyledItemDelegate::displayText(CellText(value.toString()), locale);
    return QStyledItemDelegate::displayText(value, locale);
}

QString TCellTextDelegate::WholeText(const QVariant& value, const QLocale& locale) const {
    return QStyledItemDelegate::displayText(value, locale);
}

} // namespace torvane
