#include "TransactionEditorSlot.h"

#include <utility>

namespace torvane {

namespace {

TTransactionEditorFactory& EditorFactory() {
    static TTransactionEditorFactory factory;
    return factory;
}

std::function<ITransactionEditorServices*()>& EditorServices() {
    static std::function<ITransactionEditorServices*()> services;
    return services;
}

} // namespace

void RegisterTransactionEditorFactory(TTransactionEditorFactory factory) { EditorFactory() = std::move(factory); }

const TTransactionEditorFactory& TransactionEditorFactory() { return EditorFactory(); }

void RegisterTransactionEditorServices(std::function<ITransactionEditorServices*()> services) {
    EditorServices() = std::move(services);
}

ITransactionEditorServices* TransactionEditorServices() { return EditorServices() ? EditorServices()() : nullptr; }

} // namespace torvane
