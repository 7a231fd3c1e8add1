#pragma once
// The data framework's service proxy: the base of the "...DAServices" proxy
// classes that service units register. It adds no operation to the proxy
// base; the program never calls a data service through it.
#include <string>

#include "platform/remoting/transport/ROProxy.h"

namespace torvane {

// The data framework's service interface: nothing beyond what every counted
// interface has.
class IDataAbstractService {
public:
    virtual ~IDataAbstractService() = default;
};

class TDataAbstractService_Proxy : public TROProxy, public virtual IDataAbstractService {
public:
    using TROProxy::TROProxy;
    // The data framework's own service name; derived proxies return theirs.
    std::string GetInterfaceName() const override { return "DataAbstractService"; }
};

} // namespace torvane
