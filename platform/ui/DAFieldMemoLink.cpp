/*
 * Keeps a read-only memo in step with one text field of a table's current row. Binding a table and
 * the events it sends lead to Refresh, which reads the value anew, so no copy of it is kept here.
 */
#include "DAFieldMemoLink.h"

#include <QPlainTextEdit>

#include "platform/data/DAMemDataTable.h"

namespace torvane {

TDAFieldMemoLink::TDAFieldMemoLink(QPlainTextEdit* memo, TDAMemDataTable* table, const std::string& fieldName,
                                   QObject* parent)
    : QObject(parent), memo_(memo), fieldName_(fieldName) {
    if (memo_)
        memo_->setReadOnly(true);
    SetTable(table);
}

TDAFieldMemoLink::~TDAFieldMemoLink() {
    if (table_)
        table_->RemoveObserver(this);
}

void TDAFieldMemoLink::SetTable(TDAMemDataTable* table) {
    if (table)
        table->FieldDefs().FieldIndex(fieldName_); // an unknown field fails before anything changes
    if (table_ != table) {
        if (table_)
            table_->RemoveObserver(this);
        table_ = table;
        if (table_)
            table_->AddObserver(this);
    }
    Refresh();
}

void TDAFieldMemoLink::Refresh() {
    if (!memo_)
        return;
    QString text;
    // A row being inserted is shown even while the current row is negative.
    if (table_ && table_->Active() && (table_->CurrentRow() >= 0 || table_->State() == dsInsert)) {
        const int field = table_->FieldDefs().IndexOf(fieldName_);
        // A null or non-text value yields no string here, and the memo is emptied.
        if (field >= 0)
            if (const auto* value = std::get_if<std::string>(&table_->GetValue(field)))
                text = QString::fromUtf8(*value);
    }
    // Setting equal text again would still reset the memo's cursor and scroll position.
    if (memo_->toPlainText() != text)
        memo_->setPlainText(text);
}

void TDAFieldMemoLink::DataTableEvent(TDAMemDataTable&, TDADataEvent event) {
    if (event == TDADataEvent::TableDestroyed) {
        table_ = nullptr;
        Refresh();
        return;
    }
    if (event != TDADataEvent::StateChanged)
        Refresh();
}

} // namespace torvane
