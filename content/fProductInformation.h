#pragma once
// TProductInformationFrame: the "Details" tab: the product record's fields
// as a read-only two-column tree of category rows ("Standard", "Advanced",
// "History", "Pricing"; "Visibility" stays hidden) and their editor rows.
#include <QFrame>

class QTreeWidget;
class QTreeWidgetItem;

namespace torvane {

class hvProduct10;

class TProductInformationFrame : public QFrame {
    Q_OBJECT
public:
    explicit TProductInformationFrame(QWidget* owner = nullptr);

    // Null empties every value.
    void ShowProduct(const hvProduct10* record);
    QTreeWidget* DetailGrid() const { return detailGrid_; }
    // The value shown in the editor row of that object name ("PartNumberRow").
    QString RowText(const QString& rowName) const;

private:
    QTreeWidgetItem* AddCategory(const QString& caption);
    QTreeWidgetItem* AddRow(QTreeWidgetItem* category, const char* name, const QString& caption, int lines = 1);
    QTreeWidgetItem* Row(const QString& rowName) const;

    QTreeWidget* detailGrid_;
};

} // namespace torvane
