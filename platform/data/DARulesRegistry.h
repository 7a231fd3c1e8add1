#pragma once
// The two process-wide registries of rules classes, keyed by id string:
// data-table rules (created when a table's BusinessRulesID names them) and
// business-processor rules. Registering an id again replaces its class;
// nothing is ever removed. Used from the user-interface thread only.
#include <functional>
#include <memory>
#include <string>

namespace torvane {

class TDAMemDataTable;
class TDADataTableRules;
class TDABusinessProcessor;
class TDABusinessProcessorRules;

using TDADataTableRulesFactory = std::function<std::unique_ptr<TDADataTableRules>(TDAMemDataTable& table)>;
using TDABusinessProcessorRulesFactory =
    std::function<std::unique_ptr<TDABusinessProcessorRules>(TDABusinessProcessor& processor)>;

void RegisterDataTableRules(const std::string& id, TDADataTableRulesFactory factory);
// The factory registered under id (the exact text); null when none.
const TDADataTableRulesFactory* FindDataTableRules(const std::string& id);

void RegisterBusinessProcessorRules(const std::string& id, TDABusinessProcessorRulesFactory factory);
const TDABusinessProcessorRulesFactory* FindBusinessProcessorRules(const std::string& id);

// Registers class T, constructed with the table.
template <class T> void RegisterDataTableRules(const std::string& id) {
    RegisterDataTableRules(id, [](TDAMemDataTable& table) { return std::make_unique<T>(table); });
}

// Registers class T, constructed with the business processor.
template <class T> void RegisterBusinessProcessorRules(const std::string& id) {
    RegisterBusinessProcessorRules(id, [](TDABusinessProcessor& processor) { return std::make_unique<T>(processor); });
}

} // namespace torvane
