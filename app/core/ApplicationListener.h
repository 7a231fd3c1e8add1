#pragma once
// How a window hears the application's dispatcher messages.
#include <cstdint>
#include <functional>

namespace torvane {

class ThvMessageReceiver;

// Hands the application's dispatcher messages to OnMessage through the
// receiver; without the application data module only OnMessage is set.
void ListenToApplication(ThvMessageReceiver& receiver,
                         std::function<void(std::int32_t, void*, ThvMessageReceiver*)> onMessage);

} // namespace torvane
