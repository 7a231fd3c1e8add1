#pragma once
// TDAFieldMemoLink: shows one text field of a table's current row in a memo and
// follows the table (moves, master moves, edits, refills); empty when the
// table is closed or has no current row. The memo is made read-only: the
// link only shows the field.
#include <QObject>
#include <QPointer>
#include <string>

#include "platform/data/DADataTableObserver.h"

class QPlainTextEdit;

namespace torvane {

class TDAMemDataTable;

class TDAFieldMemoLink : public QObject, private IDADataTableObserver {
    Q_OBJECT
public:
    // The field is found by name without case; EDAException when the table
    // has no such field. A null table shows nothing.
    TDAFieldMemoLink(QPlainTextEdit* memo, TDAMemDataTable* table, const std::string& fieldName,
                     QObject* parent = nullptr);
    ~TDAFieldMemoLink() override;

    TDAMemDataTable* Table() const { return table_; }
    // Binds another table (null: unbound, the memo emptied).
    void SetTable(TDAMemDataTable* table);
    const std::string& FieldName() const { return fieldName_; }

    // Shows the current value again.
    void Refresh();

private:
    void DataTableEvent(TDAMemDataTable& table, TDADataEvent event) override;

    QPointer<QPlainTextEdit> memo_;
    TDAMemDataTable* table_ = nullptr;
    std::string fieldName_;
};

} // namespace torvane
