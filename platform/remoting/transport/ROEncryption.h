#pragma once
// Channel-level encryption settings that every transport channel carries. The
// program keeps them off (tetNone, no keys): the message envelope encrypts.
#include <string>

namespace torvane {

enum class TROEncryptionMethod {
    tetNone, // the channel sends the message frame as it is
};
using enum TROEncryptionMethod;

class TROEncryption {
public:
    TROEncryptionMethod EncryptionMethod = tetNone;
    std::string EncryptionSendKey;
    std::string EncryptionRecvKey;
    // Channel-level compression of the frame; off by default. Message bodies
    // are compressed by the binary message itself (TROBinMessage::UseCompression).
    bool UseCompression = false;
};

} // namespace torvane
