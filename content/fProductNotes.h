#pragma once
// TProductNotesFrame: the "Notes" tab: the vehicles the product is applied
// to, grouped by make, with the focused vehicle's application notes beside
// the grid.
#include <QFrame>

#include "content/ProductDetailsContext.h"

class QPlainTextEdit;

namespace torvane {

class TDAFieldMemoLink;
class TGridView;
class TProductGrid;

class TProductNotesFrame : public QFrame {
    Q_OBJECT
public:
    explicit TProductNotesFrame(TProductDetailsContext* context, QWidget* owner = nullptr);

    void ShowNotes();
    // A data row focused: the memo shows its notes; otherwise it is
    // disabled and shows nothing.
    void VehicleViewFocusedRecordChanged(int sourceRow);
    TGridView* VehicleView() const;
    QPlainTextEdit* NoteMemo() const { return noteMemo_; }

private:
    TProductDetailsContext* context_;
    TProductGrid* grid_;
    QPlainTextEdit* noteMemo_;
    TDAFieldMemoLink* noteLink_;
};

} // namespace torvane
