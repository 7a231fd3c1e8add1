#pragma once
// The one registration of every content table's rules classes with the data
// layer's registries. The program and the stand-in server call it once at
// start, before any table sets its BusinessRulesID; registering again only
// replaces each class by itself. Nothing is ever unregistered.
namespace torvane {

// In this order: the thirteen typed table units, the client rules of
// uClientBusinessLogic, then ProductFeatures' typed rules and the seven
// business-processor rules classes.
void RegisterContentTableRules();

} // namespace torvane
