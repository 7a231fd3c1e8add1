/*
 * Maps id strings to factories in two separate registries, so one id may stand for a table rule
 * and a processor rule at once. Registering stores the factory; finding returns a pointer to the
 * stored one without calling it.
 */
#include "DARulesRegistry.h"

#include <map>

namespace torvane {

namespace {

// Function-local, so that registrations made while other units initialise
// find the registry ready.
std::map<std::string, TDADataTableRulesFactory>& DataTableRules() {
    static std::map<std::string, TDADataTableRulesFactory> registry;
    return registry;
}

std::map<std::string, TDABusinessProcessorRulesFactory>& BusinessProcessorRules() {
    static std::map<std::string, TDABusinessProcessorRulesFactory> registry;
    return registry;
}

template <class Map> const typename Map::mapped_type* Find(const Map& map, const std::string& id) {
    const auto it = map.find(id);
    // The pointer stays valid as other ids are added, because map nodes do not move. Registering
    // the same id again changes the factory it points to.
    return it == map.end() ? nullptr : &it->second;
}

} // namespace

void RegisterDataTableRules(const std::string& id, TDADataTableRulesFactory factory) {
    DataTableRules()[id] = std::move(factory);
}

const TDADataTableRulesFactory* FindDataTableRules(const std::string& id) { return Find(DataTableRules(), id); }

void RegisterBusinessProcessorRules(const std::string& id, TDABusinessProcessorRulesFactory factory) {
    BusinessProcessorRules()[id] = std::move(factory);
}

const TDABusinessProcessorRulesFactory* FindBusinessProcessorRules(const std::string& id) {
    return Find(BusinessProcessorRules(), id);
}

} // namespace torvane
