#pragma once
// Helpers for tests of generated service proxies: calls go through a message
// whose serializer records what is written and read, and a channel that
// answers without a server. A table of the service's operations (what each
// one writes and reads, by name and type) is then checked call by call.
#include "platform/remoting/transport/ROChannel.h"
#include "platform/remoting/transport/ROMessage.h"
#include "platform/remoting/transport/ROMessageFrame.h"
#include "platform/remoting/transport/ROProxy.h"

#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

namespace torvane::test {

// Records each value as "Name:Type" (Type: the value kind, or the declared
// class or enumeration) and, when reading, hands back a value: 7, True,
// "read", a new empty object of the declared class.
class TCallRecorder : public TROSerializer {
public:
    bool Reading = false;
    std::vector<std::string> Writes;
    std::vector<std::string> Reads;

    bool IsStrictOrder() const override { return false; }
    void AnnounceClass(const TROClassInfo&) override {}
    void WriteInteger(std::string_view n, int, int32_t) override { Add(n, "Integer"); }
    void ReadInteger(std::string_view n, int, int32_t& v) override;
    void WriteInt64(std::string_view n, int, int64_t) override { Add(n, "Int64"); }
    void ReadInt64(std::string_view n, int, int64_t& v) override;
    void WriteEnumeration(std::string_view n, int, const TROEnumInfo& t, int) override { Add(n, t.Name); }
    void ReadEnumeration(std::string_view n, int, const TROEnumInfo& t, int& v) override;
    void WriteString(std::string_view n, int, const std::string&) override { Add(n, "String"); }
    void ReadString(std::string_view n, int, std::string& v, int) override;
    void WriteDateTime(std::string_view n, int, TDateTime) override { Add(n, "DateTime"); }
    void ReadDateTime(std::string_view n, int, TDateTime& v) override;
    void WriteFloat(std::string_view n, int, double) override { Add(n, "Double"); }
    void ReadFloat(std::string_view n, int, double& v) override;
    void WriteFloat(std::string_view n, int, Currency) override { Add(n, "Currency"); }
    void ReadFloat(std::string_view n, int, Currency& v) override;
    void WriteBinary(std::string_view n, int, const TROBinaryMemoryStream*) override { Add(n, "Binary"); }
    void ReadBinary(std::string_view n, int, std::unique_ptr<TROBinaryMemoryStream>& v) override;
    void WriteRecord(std::string_view n, int, const TROClassInfo& d, TROComplexType*) override { Add(n, d.Name); }
    void ReadRecord(std::string_view n, int, const TROClassInfo& d, std::unique_ptr<TROComplexType>& v) override;
    void WriteArray(std::string_view n, int, const TROClassInfo& d, TROArray*) override { Add(n, d.Name); }
    void ReadArray(std::string_view n, int, const TROClassInfo& d, std::unique_ptr<TROArray>& v) override;
    std::string ArrayElementName(const TROTypeInfo& t, const TROComplexType*) override { return t.Name; }

private:
    void Add(std::string_view name, const std::string& type);
};

// A binary-format message whose body goes to a TCallRecorder instead of bytes.
class TRecordingMessage : public TROMessage {
public:
    TCallRecorder Recorder;
    TROMessageFormat Format() const override { return TROMessageFormat::Binary; }

protected:
    void StartWriting() override;
    TROBytes FinishWriting() override { return {}; }
    void StartReading(TROBytes) override;
    TROSerializer* ActiveSerializer() override { return active_ ? &Recorder : nullptr; }
    void ClearBody() override { active_ = false; }

private:
    bool active_ = false;
};

// Keeps the header of every request and answers with an empty response, or
// with the fault FaultName when it is set.
class TRecordingChannel : public TROTransportChannel {
public:
    std::vector<TROFrameHeader> Requests;
    std::string FaultName;

    TROBytes SendRequest(std::span<const std::uint8_t> request) override;
    std::string TargetText() const override { return "recording"; }
};

// The items separated by single blanks.
std::string JoinWords(const std::vector<std::string>& items);

// Calls a method of an interface with a value for each parameter: scalars
// and out-variables start empty, record and array in-parameters are new
// empty objects.
template <class T> struct TDefaultArg {
    T Value{};
    T& Get() { return Value; }
};
template <class T> struct TDefaultArg<T*> {
    std::unique_ptr<T> Value = std::make_unique<T>();
    T* Get() { return Value.get(); }
};
template <class I, class R, class... A> void CallWithDefaults(I& service, R (I::*method)(A...)) {
    std::tuple<TDefaultArg<std::remove_cvref_t<A>>...> args;
    std::apply([&](auto&... a) { (service.*method)(a.Get()...); }, args);
}

// One row of an operation table.
template <class I> struct TProxyOperation {
    const char* Name;
    const char* Writes; // "Name:Type ..." in request order
    const char* Reads;  // "Name:Type ..." in reply order, the result first
    void (*Call)(I& service);
};

// A row for the method name of interface Intf, called with default arguments.
#define TORVANE_PROXY_OP(Intf, name, writes, reads)                                                                    \
    ::torvane::test::TProxyOperation<Intf> {                                                                           \
#name, writes, reads, [](Intf & s) { ::torvane::test::CallWithDefaults(s, &Intf::name); }                      \
    }

// A proxy of interface I (created by the coclass Co) over a recording message
// and channel.
template <class I, class Co> struct TProxyFixture : ::testing::Test {
    std::shared_ptr<TRecordingMessage> Message = std::make_shared<TRecordingMessage>();
    std::shared_ptr<TRecordingChannel> Channel = std::make_shared<TRecordingChannel>();
    std::shared_ptr<I> Service = Co::Create(Message, Channel);

    void Clear() {
        Message->Recorder.Writes.clear();
        Message->Recorder.Reads.clear();
        Channel->Requests.clear();
    }
    // The message holds no attribute for the channel and no stream.
    void ExpectClean() {
        EXPECT_TRUE(Message->AttributesFor(Channel.get()).empty());
        EXPECT_THROW(Message->Serializer(), EROMessageError);
    }

    // Calls every operation of the table in turn: each sends one request under
    // the library and interface names with the call attribute, writes and
    // reads what its row says, and leaves the message clean. The table must
    // list the service's operations in interface order.
    void ExpectOperationsByTable(const TROServiceInfo& info, std::span<const TProxyOperation<I>> table,
                                 const std::string& library, const std::string& interfaceName) {
        ASSERT_EQ(info.Operations.size(), table.size());
        for (std::size_t i = 0; i < table.size(); ++i) {
            const TProxyOperation<I>& row = table[i];
            SCOPED_TRACE(row.Name);
            EXPECT_STREQ(info.Operations[i].Name, row.Name); // interface order
            Clear();
            row.Call(*Service);
            ASSERT_EQ(Channel->Requests.size(), 1u);
            const TROFrameHeader& h = Channel->Requests[0];
            EXPECT_EQ(h.LibraryName, library);
            EXPECT_EQ(h.InterfaceName, interfaceName);
            EXPECT_EQ(h.MessageName, row.Name);
            EXPECT_EQ(h.Attributes, (TROAttributeList{{"SerializeInitializedStructValues", "1"}}));
            EXPECT_EQ(JoinWords(Message->Recorder.Writes), row.Writes);
            EXPECT_EQ(JoinWords(Message->Recorder.Reads), row.Reads);
            ExpectClean();
        }
    }
};

} // namespace torvane::test
