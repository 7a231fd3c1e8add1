#pragma once
// The prompts a user may answer once for good ("don't ask again"), which the
// options dialog and restoring the defaults reset so each is asked again.
// The features contribute their prompts with their default answers
// (ContributePromptDefault); the list is state kept with the application
// data module (PromptOverrides()), filled with the contributed defaults once
// the data settings are loaded. Contributing a name again replaces it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/core/dmApplication.h"

namespace torvane {

class TPromptOverrideList;

struct TPromptDefault {
    std::string Name{};
    std::string Message{};
    std::int32_t Value = 0;
};

void ContributePromptDefault(TPromptDefault prompt);
// In contribution order.
std::vector<TPromptDefault> ContributedPromptDefaults();

class TPromptOverrides : public TFeatureState {
public:
    TPromptOverrides();
    ~TPromptOverrides() override;

    // The prompts, below the application key (empty until RegisterDefaults).
    TPromptOverrideList& List() { return *FList; }
    // Adds each contributed prompt not in the list yet and gives every
    // contributed prompt its default answer.
    void RegisterDefaults();
    // Every prompt of the list, in order: reset in the registry, and -1
    // written through the settings store so it does not write the old
    // answer back (also where a prompt was read as a Boolean).
    void Reset();

private:
    std::unique_ptr<TPromptOverrideList> FList;
};

// The prompt list of the application data module (which must exist).
TPromptOverrides& PromptOverrides();

} // namespace torvane
