/*
 * Adds and looks up parameters by a linear search that ignores ASCII case; the mutable FindParam
 * is the one search that the other lookups and the duplicate check build on.
 */
#include "DAParams.h"

#include "platform/data/DAExceptions.h"

namespace torvane {

TDAParam& TDAParams::Add(const std::string& name) {
    if (name.empty())
        throw EDAException("A parameter needs a name");
    if (FindParam(name))
        throw EDAException(Format("Parameter \"%s\" is defined twice", name.c_str()));
    // The returned reference, like a pointer from FindParam, can go stale at the next Add, which
    // may reallocate the vector.
    params_.push_back(TDAParam{name, std::nullopt});
    return params_.back();
}

TDAParam* TDAParams::FindParam(const std::string& name) {
    for (TDAParam& param : params_)
        if (SameTextAscii(param.Name, name))
            return &param;
    return nullptr;
}

const TDAParam* TDAParams::FindParam(const std::string& name) const {
    return const_cast<TDAParams*>(this)->FindParam(name);
}

TDAParam& TDAParams::ParamByName(const std::string& name) {
    TDAParam* param = FindParam(name);
    if (!param)
        throw EDAException(Format("Parameter \"%s\" not found", name.c_str()));
    return *param;
}

} // namespace torvane
