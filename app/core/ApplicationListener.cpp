/*
 * Connects a receiver to the application's dispatcher; OnMessage is set before the receiver is
 * added, so the first message to arrive already finds its handler.
 */
#include "ApplicationListener.h"

#include <utility>

#include "app/core/AppServices.h"
#include "app/core/dmApplication.h"
#include "utils/hvMessageDispatcher.h"

namespace torvane {

void ListenToApplication(ThvMessageReceiver& receiver,
                         std::function<void(std::int32_t, void*, ThvMessageReceiver*)> onMessage) {
    receiver.OnMessage = std::move(onMessage);
    if (ThvMessageDispatcher* dispatcher = AppMessageDispatcher())
        receiver.AddDispatcher(dispatcher);
}

} // namespace torvane
