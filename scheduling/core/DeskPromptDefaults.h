#pragma once
// The sales and scheduling desk's prompts that a user may answer once for
// good, with their default answers (app/core/PromptOverrides.h).
namespace torvane {

// The scheduling module's registration calls it at start.
void ContributeDeskPromptDefaults();

} // namespace torvane
