/*
 * Makes the registry store fail on demand. One function plants SQLite triggers in the store file,
 * so the refusal outlasts the connection that installed it; the other forks a child around an
 * action and judges by its wait status how it ended.
 */
#include "RegistryFaults.h"

#include <csignal>
#include <sqlite3.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/Paths.h"
#include "platform/Registry.h"

namespace torvane::test {

void RefuseRegistryValue(const std::string& valueName) {
    // A trigger in the store file itself: every connection, this process's
    // own included, sees it at its next statement.
    TRegistry().KeyExists("Software"); // the store file and its tables exist
    sqlite3* db = nullptr;
    if (sqlite3_open(paths::RegistryFile().c_str(), &db) != SQLITE_OK)
        throw std::runtime_error("cannot open the registry store");
    sqlite3_busy_timeout(db, 5000);
    // %Q adds the quotes and doubles any inside, so it's becomes 'it''s' and stays one SQL
    // literal.
    char* quoted = sqlite3_mprintf("%Q", LowerCaseAscii(valueName).c_str());
    const std::string condition = std::string("NEW.lname = ") + quoted;
    sqlite3_free(quoted);
    const std::string sql = "CREATE TRIGGER IF NOT EXISTS refuse_insert BEFORE INSERT ON reg_values WHEN " + condition +
                            " BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END;"
                            "CREATE TRIGGER IF NOT EXISTS refuse_update BEFORE UPDATE ON reg_values WHEN " +
                            condition + " BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END;";
    const int code = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
    if (code != SQLITE_OK)
        throw std::runtime_error("cannot install the refusing trigger");
}

bool RunThenKill(const std::function<void()>& action) {
    // An SQLite connection must not be carried across a fork, so none is open when the child
    // starts.
    registry_store::CloseDatabase();
    const pid_t child = ::fork();
    if (child == 0) {
        // An exception leaving this branch would let the child carry on with the parent's test
        // code.
        try {
            action();
        } catch (...) {
            ::_exit(3);
        }
        ::raise(SIGKILL);
        ::_exit(4);
    }
    if (child < 0)
        return false;
    int status = 0;
    ::waitpid(child, &status, 0);
    registry_store::CloseDatabase();
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

} // namespace torvane::test
