#pragma once
// The user's own key for sealing stored secrets: 32 random bytes in the file
// "secret.key" of the application's configuration folder, readable by the
// user alone (0600, in a 0700 folder). Made on first use; a file that others
// may read is tightened when it is read. A key file is read only when it is
// the user's own plain file of a key's size: a link, a pipe, a device or a
// folder at its path is refused at once (the open never waits on it).
#include <cstdint>
#include <string>

#include <botan/secmem.h>

namespace torvane {

// The file holding the key.
std::string UserSecretKeyFile();

// The key, made when the file does not exist yet. Raises EConfigError naming
// the file and the reason when it cannot be made or read, or holds no key.
Botan::secure_vector<std::uint8_t> UserSecretKey();

// The key when the file exists and holds one; false otherwise (nothing is
// made, nothing is raised).
bool ExistingUserSecretKey(Botan::secure_vector<std::uint8_t>& key);

// A program's own key kept the same way in the file Name of the same folder
// (the accounting stand-in's key of the card numbers it keeps): made on first
// use, 0600 in a 0700 folder; raises EConfigError as UserSecretKey does.
Botan::secure_vector<std::uint8_t> NamedSecretKey(const std::string& name);

} // namespace torvane
