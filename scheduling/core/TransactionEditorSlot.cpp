#include "TransactionEditorSlot.h"

#include <utility>

namespace torvane {

namespace {

TTransactionEditorFactory& Factory() {
    static TTransactionEditorFactory factory;
    return factory;
}

std::function<ITransactionEditorServices*()>& Services() {
    static std::function<ITransactionEditorServices*()> services;
    return services;
}

} // namespace

void RegisterTransactionEditorFactory(TTransactionEditorFactory factory) { Factory() = std::move(factory); }

const TTransactionEditorFactory& TransactionEditorFactory() { return Factory(); }

void RegisterTransactionEditorServices(std::function<ITransactionEditorServices*()> services) {
    Services() = std::move(services);
}

ITransactionEditorServices* TransactionEditorServices() { return Services() ? Services()() : nullptr; }

} // namespace torvane
