/*
 * Writes a transfer's body through a C stdio file that the sink owns from construction until Close
 * or destruction.
 */
#include "platform/net/NetSink.h"

#include "platform/SysUtils.h"

namespace torvane {

TNetFileSink::TNetFileSink(const std::string& fileName) : fileName_(fileName) {
    file_ = std::fopen(fileName.c_str(), "wb");
    if (!file_)
        throw Exception(Format("Cannot create file \"%s\".", fileName.c_str()));
}

TNetFileSink::~TNetFileSink() {
    if (file_)
        std::fclose(file_);
}

void TNetFileSink::Write(std::string_view data) {
    if (!file_ || std::fwrite(data.data(), 1, data.size(), file_) != data.size())
        throw Exception(Format("Cannot write file \"%s\".", fileName_.c_str()));
}

void TNetFileSink::Close() {
    if (!file_)
        return;
    const bool closed = std::fclose(file_) == 0;
    // Cleared before the possible raise, because fclose ends the stream even when it fails: the
    // destructor must not close it twice, and a later Write raises.
    file_ = nullptr;
    if (!closed)
        throw Exception(Format("Cannot write file \"%s\".", fileName_.c_str()));
}

} // namespace torvane
