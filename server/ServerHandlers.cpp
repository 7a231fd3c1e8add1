/*
 * Serves one call in a fixed sequence: the handler's variables are matched against the operation's
 * table, the session id is read first, then the rest of the request, and after the handler has run
 * the results are written. Rows pair each variable with its table entry, and a read position
 * carries over from the first read to the second. An operation that is not carried out is answered
 * by raising a fault that names it.
 */
#include "server/ServerHandlers.h"

namespace torvane::server {

const TROClassInfo& EROOperationNotSupported::ClassInfo() {
    static const TROClassInfo info = TROClassInfo::MakeException("EROOperationNotSupported", &EROException::ClassInfo(),
                                                                 &TROCreateException<EROOperationNotSupported>);
    return info;
}

void RefuseOperation(const TROServiceInfo& service, const TROOperationInfo& operation) {
    EROOperationNotSupported(
        Format("The operation \"%s\" of \"%s\" is not supported by this server.", operation.Name, service.ServiceName))
        .Raise();
}

namespace {

// The server holds every value in a variable of its own, records, arrays and
// binaries in std::unique_ptr ones: what a proxy passes for an out-parameter.
bool FitsServerVariable(const TROArg& argument, const TROParamInfo& param) {
    TROParamInfo asRead = param;
    asRead.Flag = TROParamFlag::InOut;
    return argument.Fits(asRead);
}

} // namespace

TServerArguments::TServerArguments(TServerCall& call, const TROOperationInfo& operation,
                                   std::initializer_list<TROArg> arguments, const TROArg& result)
    : call_(call), resultParam_(operation.Result()), result_(result) {
    // The count is compared first because the loop below steps through the arguments without
    // looking for their end. A result variable must be present exactly when the table has a
    // result.
    bool fits = arguments.size() == operation.ArgumentCount() &&
                (resultParam_ != nullptr) == (result.GetStorage() != TROArg::Storage::None) &&
                (!resultParam_ || FitsServerVariable(result, *resultParam_));
    auto argument = arguments.begin();
    for (const TROParamInfo& p : operation.Params) {
        if (!fits)
            break;
        if (p.Flag == TROParamFlag::Result)
            continue;
        fits = FitsServerVariable(*argument, p);
        // The row keeps a pointer into operation.Params, so the operation must outlive this
        // object.
        rows_.push_back({&p, *argument++});
    }
    if (!fits)
        throw Exception(Format("The server table of %s does not match its definition.", operation.Name));
}

// Call this before ReadRemaining: it sets the position to 1 whatever it was. With no rows, the
// later loop ends at once and only the end of the request is checked.
void TServerArguments::ReadSessionId() {
    if (read_ == 0 && !rows_.empty() && rows_[0].Param->IsWritten())
        rows_[0].Argument.Read(call_.Request, *rows_[0].Param);
    read_ = 1;
}

void TServerArguments::ReadRemaining() {
    for (; read_ < rows_.size(); ++read_)
        if (rows_[read_].Param->IsWritten())
            rows_[read_].Argument.Read(call_.Request, *rows_[read_].Param);
    // Nothing of the request may be left over: the handler runs only on a
    // request read exactly to its end.
    call_.Request.EndReading();
}

void TServerArguments::WriteReply() {
    if (resultParam_)
        result_.Write(call_.Response, *resultParam_);
    for (const Row& row : rows_)
        if (row.Param->IsRead())
            row.Argument.Write(call_.Response, *row.Param);
}

} // namespace torvane::server
