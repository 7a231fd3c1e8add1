#pragma once
// TLineItemDelegate: the cell editors of the line-item grid. The Item, Tax
// Code and Class cells edit in a drop-down edit whose pop-up hosts the
// frame's picker (lent for the edit, given back when it ends); the other
// cells in a plain edit. An entry the frame refuses is shown as an error and
// the cell stays in edit.
#include "utils/widgets/CellTextDelegate.h"
#include <QStyledItemDelegate>
#include <string>

namespace torvane {

class TTransactionItemsFrame;

class TLineItemDelegate : public TCellTextDelegate {
    Q_OBJECT
public:
    explicit TLineItemDelegate(TTransactionItemsFrame* frame);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;

    // The last refusal shown (for tests); empty when none.
    const std::string& LastError() const { return lastError_; }

    // Ends the edit without writing the editor's text (a pick already did).
    void FinishEdit(QWidget* editor);

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    QWidget* CreatePickerEditor(QWidget* parent, int row, int column) const;
    // Nothing when the editor's text is accepted; shows the refusal.
    bool Refuses(QWidget* editor, bool show);

    TTransactionItemsFrame* frame_;
    mutable std::string lastError_;
    bool showingError_ = false;
};

} // namespace torvane
