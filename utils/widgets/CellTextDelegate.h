#pragma once
// TCellTextDelegate: the item delegate every view of the program draws its
// cells with (directly or as the base of its own). A model keeps its texts
// whole, for sorting, searching, copying and export; what a cell shows and
// measures is the text as CellText fits it (LiteralText.h), so a name of
// a megabyte costs a cell what a line costs.
#include <QStyledItemDelegate>

namespace torvane {

class TCellTextDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The text of a cell, fitted: what paint and sizeHint lay out.
    QString displayText(const QVariant& value, const QLocale& locale) const override;
    // The text of a cell whole, formatted as shown: what export, copy and
    // search read.
    QString WholeText(const QVariant& value, const QLocale& locale) const;
};

} // namespace torvane
