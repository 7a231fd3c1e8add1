#pragma once
// Who may use a company file remotely: the remote_users table holds a salted
// PBKDF2-HMAC-SHA256 of each password. A pair once verified is remembered
// (as a digest) for the life of the object, so kept-alive clients do not pay
// for the key derivation on every request.
#include <mutex>
#include <set>
#include <string>

#include "server/ServerDatabase.h"

namespace torvane::books {

class TBooksCredentials {
public:
    explicit TBooksCredentials(server::TServerDatabase& company) : company_(company) {}
    bool Check(const std::string& user, const std::string& password);

private:
    server::TServerDatabase& company_;
    std::mutex mutex_;
    std::set<std::string> verified_;
};

} // namespace torvane::books
