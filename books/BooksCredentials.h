#pragma once
// Who may use a company file remotely: the remote_users table holds a salted
// PBKDF2-HMAC-SHA256 of each password. A pair once verified is remembered
// (as a digest) for the life of the object, so kept-alive clients do not pay
// for the key derivation on every request. A refusal costs one derivation
// whatever made it (an unknown name, a broken entry, a wrong password).
#include <atomic>
#include <mutex>
#include <set>
#include <string>

#include "server/ServerDatabase.h"

namespace torvane::books {

// A user name as the remote_users column compares it (ASCII letters folded
// to lower case, as SQLite's NOCASE does): every spelling of one user gives
// the same text.
std::string CanonicalUserName(const std::string& user);

class TBooksCredentials {
public:
    explicit TBooksCredentials(server::TServerDatabase& company) : company_(company) {}
    bool Check(const std::string& user, const std::string& password);
    // Whether the name, in any spelling, is one of the remote users.
    bool IsUser(const std::string& user);

    // Derivations made for a name that had nothing to compare with (tests).
    int DerivationsForNothing() const { return derivationsForNothing_; }

private:
    static constexpr int kDefaultIterations = 20000;
    // An entry asking for more is broken; the time of a refusal stays bounded.
    static constexpr int kMaxIterations = 10000000;
    void DeriveForNothing(const std::string& password);

    server::TServerDatabase& company_;
    std::mutex mutex_;
    std::set<std::string> verified_;
    std::atomic<int> derivationsForNothing_{0};
};

} // namespace torvane::books
