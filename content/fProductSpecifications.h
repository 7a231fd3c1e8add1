#pragma once
// TProductSpecificationsFrame: the "Specifications" tab, the product's
// specification texts in a plain list.
#include <QFrame>

class QListWidget;

namespace torvane {

class hvProduct10;

class TProductSpecificationsFrame : public QFrame {
    Q_OBJECT
public:
    explicit TProductSpecificationsFrame(QWidget* owner = nullptr);

    // The ProductSpec text of every element of Specs, in array order; null
    // empties the list.
    void ShowSpecifications(hvProduct10* record);
    QListWidget* SpecificationsListBox() const { return list_; }

private:
    QListWidget* list_;
};

} // namespace torvane
