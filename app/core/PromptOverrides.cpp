#include "PromptOverrides.h"

#include "app/core/AppServices.h"
#include "utils/ContributionList.h"
#include "utils/kbxSettings.h"
#include "utils/uPromptOverrides.h"

namespace torvane {

namespace {

TContributionList<TPromptDefault>& Defaults() {
    static TContributionList<TPromptDefault> defaults;
    return defaults;
}

} // namespace

void ContributePromptDefault(TPromptDefault prompt) {
    Defaults().Put(std::move(prompt), [](const TPromptDefault& p) { return p.Name; });
}

std::vector<TPromptDefault> ContributedPromptDefaults() { return Defaults().Items(); }

TPromptOverrides::TPromptOverrides() : FList(std::make_unique<TPromptOverrideList>()) {
    FList->SetKeyPath(kApplicationKey);
}

TPromptOverrides::~TPromptOverrides() = default;

void TPromptOverrides::RegisterDefaults() {
    for (const TPromptDefault& prompt : ContributedPromptDefaults())
        FList->FindOrAdd(prompt.Name, prompt.Message)->SetValue(prompt.Value);
}

void TPromptOverrides::Reset() {
    TkbxSettings* settings = AppSettings();
    for (std::int32_t i = 0; i < FList->GetCount(); ++i) {
        TPromptOverride* item = FList->GetItem(i);
        item->Reset();
        settings->WriteInteger(item->Name(), -1);
        // The store writes Booleans after integers: a prompt also read as a
        // Boolean in this run would write its old answer over the -1, so the
        // Boolean gets the value -1 reads as.
        if (settings->Booleans().IndexOf(item->Name()) >= 0)
            settings->WriteBool(item->Name(), true);
    }
}

TPromptOverrides& PromptOverrides() { return ApplicationData->FeatureState<TPromptOverrides>(); }

} // namespace torvane
