/*
 * Keeps one editor factory for the whole process in a function-local static, created at first use;
 * a later registration replaces the earlier one.
 */
#include "TransactionEditorSlot.h"

#include <utility>

namespace torvane {

namespace {

TTransactionEditorFactory& EditorFactory() {
    static TTransactionEditorFactory factory;
    return factory;
}

} // namespace

void RegisterTransactionEditorFactory(TTransactionEditorFactory factory) { EditorFactory() = std::move(factory); }

const TTransactionEditorFactory& TransactionEditorFactory() { return EditorFactory(); }

} // namespace torvane
