#pragma once
// A test echo service: its server table (generated from TestEcho.svcdef)
// registered with a dispatcher, and a client that calls it the way generated
// proxies do (attribute, request, named parameters, finalise, dispatch, named
// results, and finally unset attributes and free the stream).
#include <memory>
#include <string>

#include "platform/remoting/transport/ROChannel.h"
#include "platform/remoting/transport/ROMessage.h"
#include "server/ServerDispatcher.h"
#include "tests/server/TestEcho_Intf.h"
#include "tests/server/TestEcho_Server.h"

namespace torvane::test {

inline constexpr const char* kEchoLibrary = "TestEcho";
inline constexpr const char* kEchoInterface = "TestEchoService";

// Operations: Ping (nothing in or out), EchoRecord (Value -> Result),
// EchoArrays (Items, Numbers, Texts -> out the same), EchoBinary (Data ->
// Result, out Size), EchoScalars (every scalar kind -> the same back), Raise
// (Code, Text -> tsEchoFault with Code and Details), RaiseSessionNotFound,
// Fail (Text -> a plain std::runtime_error on the server).
void RegisterEchoService(server::TServerDispatcher& dispatcher);

struct TEchoScalars {
    int32_t Integer = 0;
    int64_t Int64 = 0;
    bool Boolean = false;
    tsKind Kind = tkOne;
    std::string String;
    TDateTime DateTime = 0;
    double Double = 0;
    Currency Money;
    bool operator==(const TEchoScalars&) const = default;
};

class TEchoClient {
public:
    TEchoClient(IROMessage message, IROTransportChannel channel)
        : message_(std::move(message)), channel_(std::move(channel)) {}

    void Ping();
    std::unique_ptr<tsEchoRecord> EchoRecord(tsEchoRecord* value);
    void EchoArrays(tsEchoItemArray* items, tsIntegerArray* numbers, tsStringArray* texts,
                    std::unique_ptr<tsEchoItemArray>& itemsOut, std::unique_ptr<tsIntegerArray>& numbersOut,
                    std::unique_ptr<tsStringArray>& textsOut);
    std::unique_ptr<TROBinaryMemoryStream> EchoBinary(const TROBinaryMemoryStream* data, int32_t& size);
    TEchoScalars EchoScalars(const TEchoScalars& in);
    void Raise(int32_t code, const std::string& text);
    void RaiseSessionNotFound();
    void Fail(const std::string& text);

    TROMessage& Message() { return *message_; }
    TROTransportChannel& Channel() { return *channel_; }

private:
    template <class Write, class Read> void Call(const char* operation, Write write, Read read);

    IROMessage message_;
    IROTransportChannel channel_;
};

// A record with every kind filled from seed; texts hold bytes above 127,
// Items holds a null element, Data holds dataSize bytes.
std::unique_ptr<tsEchoRecord> MakeEchoRecord(int seed, std::size_t dataSize = 64, bool derived = false);
// "" when equal, otherwise the first difference.
std::string CompareEcho(tsEchoRecord* a, tsEchoRecord* b);

} // namespace torvane::test
