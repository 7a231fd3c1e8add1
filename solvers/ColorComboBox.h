#pragma once
// TColorComboBox: a pick-only list of colours, each item a swatch and its
// name.
#include <QColor>
#include <QComboBox>

namespace torvane {

class TColorComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TColorComboBox(QWidget* parent = nullptr);
    void AddColor(const QString& name, const QColor& color);
    // The colour of an item (invalid outside the list).
    QColor ItemColor(int index) const;
};

} // namespace torvane
