// The line-items frame as the transaction header sees it.
#include "TransactionItems.h"

#include <QItemSelectionModel>
#include <QPointer>

#include "app/kit/GridView.h"
#include "sales/LineItemModel.h"
#include "sales/fTransactionItems.h"

namespace torvane {

namespace {

// Adapts the line-items frame to the interface the header knows, passing the calls straight on.
// The frame is made without a parent, so this object owns it until a widget takes it in.
class TTransactionItemsLines final : public ITransactionItems {
public:
    TTransactionItemsLines() : frame_(new TTransactionItemsFrame) {}
    // The frame belongs to the header's widgets once shown there.
    ~TTransactionItemsLines() override {
        // A frame with a parent is left for that parent to delete. If the parent went first, the
        // QPointer has turned null, so the frame is not deleted twice.
        if (frame_ && !frame_->parent())
            delete frame_;
    }

    QWidget* Widget() override { return frame_; }
    Currency GetSubtotal() override { return frame_->GetSubtotal(); }
    Currency GetTaxableSubtotal() override { return frame_->GetTaxableSubtotal(); }
    int GetItemCount() override { return frame_->GetItemCount(); }
    void SetDefaultClassId(const std::string& classId) override { frame_->SetDefaultClassId(classId); }
    void SetCustomerTaxCode(const std::string& taxCodeId) override { frame_->SetCustomerTaxCode(taxCodeId); }
    void SetReadOnly(bool readOnly) override { frame_->SetReadOnly(readOnly); }
    void SetSuppressStockWarning(bool suppress) override { frame_->SetSuppressStockWarning(suppress); }

    void LoadLines(const std::vector<TTransactionLine>& lines, TTransactionKind kind) override {
        frame_->LoadLines(lines, kind);
    }
    std::vector<TTransactionLine> Lines() override { return frame_->Lines(); }

    void SetChangeHandler(std::function<void()> changed) override {
        QAbstractItemModel* model = frame_->Model();
        // Holds its own copy of the handler and nothing of this object, so it still works if the
        // frame outlives the adapter. An empty handler is allowed and does nothing.
        const auto call = [changed] {
            if (changed)
                changed();
        };
        // With the frame as context, the connections end when it is destroyed. Each call adds to
        // the connections already made.
        QObject::connect(model, &QAbstractItemModel::dataChanged, frame_, call);
        QObject::connect(model, &QAbstractItemModel::rowsRemoved, frame_, call);
        QObject::connect(model, &QAbstractItemModel::modelReset, frame_, call);
        if (QItemSelectionModel* selection = frame_->ItemView()->selectionModel())
            QObject::connect(selection, &QItemSelectionModel::currentChanged, frame_, call);
    }

private:
    QPointer<TTransactionItemsFrame> frame_;
};

} // namespace

std::unique_ptr<ITransactionItems> CreateTransactionItems() { return std::make_unique<TTransactionItemsLines>(); }

} // namespace torvane
