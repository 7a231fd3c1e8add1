#pragma once
// TRemoteCallTiming: times the remote calls of the messages it hooks for the
// method-call log. A call's name ("<interface>:<operation>") and start tick
// are taken when its message is initialised, the request's bytes when it is
// written, and once the answer is read the call is logged with both sizes
// added and the elapsed milliseconds.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace torvane {

class TROMessage;

class TRemoteCallTiming {
public:
    using TLogCall = std::function<void(const std::string& name, std::int32_t size, std::int32_t milliseconds)>;

    explicit TRemoteCallTiming(TLogCall log);
    // Takes the hooks off every message still there.
    ~TRemoteCallTiming();
    TRemoteCallTiming(const TRemoteCallTiming&) = delete;
    TRemoteCallTiming& operator=(const TRemoteCallTiming&) = delete;

    // Sets the message's hooks (again); a message is remembered once.
    void Install(const std::shared_ptr<TROMessage>& message);
    // Takes the hooks off every hooked message.
    void Remove();

private:
    void CallStarted(const std::string& interfaceName, const std::string& messageName);
    void RequestWritten(std::size_t streamSize);
    void ResponseRead(std::size_t streamSize);

    TLogCall FLog;
    std::string FCallName;
    std::int32_t FCallSize = 0;
    std::uint32_t FCallStart = 0;
    std::vector<std::weak_ptr<TROMessage>> FHookedMessages;
};

} // namespace torvane
