#pragma once
// The program-wide password of the message envelope, and switching a channel's
// own encryption off. The password is the EnvelopePassword of torvane.conf,
// which the stand-in server reads too; it is never logged or shown.
#include <string>

#include "platform/remoting/transport/ROEncryption.h"

namespace torvane {

// The password read by BuildServerWideStrings (which runs on first use when
// it has not run). Raises EConfigError when the configuration has none.
std::string GetServerWidePassword();

// Sets EncryptionMethod to tetNone, then EncryptionSendKey and
// EncryptionRecvKey to empty; UseCompression stays as it is.
void DisableChannelEncryption(TROEncryption& encryption);

// Reads the password from the configuration and keeps it for the run.
void BuildServerWideStrings();
// Empties the kept password (program end).
void ClearServerWideStrings();

} // namespace torvane
