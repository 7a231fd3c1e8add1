/*
 * Keeps the registered handlers and the two reporters in one process-wide record behind a mutex,
 * and passes escaped exceptions through them. HandleException copies the handlers under the lock
 * and runs the copies after releasing it, until one sets its flag; otherwise Report picks the set
 * reporter, the default one or stderr. Because callbacks run outside the lock, they may themselves
 * add, remove or replace handlers without a deadlock.
 */
#include "ExceptionChain.h"

#include <iostream>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "utils/LogText.h"

namespace torvane {

namespace {

struct THandlers {
    std::mutex Lock;
    int NextId = 1;
    std::map<int, TExceptionHandler> Items; // ids grow, so map order is registration order
    TExceptionReporter Reporter;
    TExceptionDialog DefaultReporter;
};

// Built on the first call, so a handler registered from another file's static initialiser finds it
// ready.
THandlers& Handlers() {
    static THandlers handlers;
    return handlers;
}

void Report(const std::exception* error, const std::string& message) {
    TExceptionReporter reporter;
    TExceptionDialog dialog;
    {
        std::lock_guard<std::mutex> guard(Handlers().Lock);
        reporter = Handlers().Reporter;
        dialog = Handlers().DefaultReporter;
    }
    if (reporter) {
        reporter(message);
        return;
    }
    if (dialog) {
        dialog(error, message);
        return;
    }
    // The message may quote a server's or a file's text.
    std::cerr << "Error: " << EscapeForLog(message) << '\n';
}

} // namespace

int AddExceptionHandler(TExceptionHandler handler) {
    std::lock_guard<std::mutex> guard(Handlers().Lock);
    // Ids count up and are not reused, even after all handlers are removed, so a stale id does not
    // remove a later handler.
    const int id = Handlers().NextId++;
    Handlers().Items.emplace(id, std::move(handler));
    return id;
}

void RemoveExceptionHandler(int id) {
    std::lock_guard<std::mutex> guard(Handlers().Lock);
    Handlers().Items.erase(id);
}

void RemoveAllExceptionHandlers() {
    std::lock_guard<std::mutex> guard(Handlers().Lock);
    Handlers().Items.clear();
}

TExceptionReporter SetExceptionReporter(TExceptionReporter reporter) {
    std::lock_guard<std::mutex> guard(Handlers().Lock);
    return std::exchange(Handlers().Reporter, std::move(reporter));
}

void SetDefaultExceptionReporter(TExceptionDialog reporter) {
    std::lock_guard<std::mutex> guard(Handlers().Lock);
    Handlers().DefaultReporter = std::move(reporter);
}

bool HandleException(std::exception_ptr error) {
    if (!error)
        return false;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        std::vector<TExceptionHandler> handlers;
        {
            std::lock_guard<std::mutex> guard(Handlers().Lock);
            for (const auto& [id, handler] : Handlers().Items)
                handlers.push_back(handler);
        }
        // A handler that throws ends the walk: the later handlers and the report are skipped, and
        // the answer is false.
        try {
            for (const auto& handler : handlers) {
                bool handled = false;
                handler(e, handled);
                if (handled)
                    return true;
            }
            Report(&e, e.what());
        } catch (...) {
            // A failing handler or report must not take the program down.
        }
    } catch (...) {
        try {
            // What is no std::exception does not fit the handlers' parameter, so it goes straight
            // to the report with a null pointer.
            Report(nullptr, "An unknown error occurred.");
        } catch (...) {
        }
    }
    return false;
}

void IgnoreDisabledFocusError(const std::exception& error, bool& handled) {
    // The type is tested first, so another kind of exception with the same words is not taken.
    handled = dynamic_cast<const EInvalidOperation*>(&error) != nullptr &&
              LowerCaseAscii(error.what()).find(LowerCaseAscii("cannot focus a disabled")) != std::string::npos;
}

} // namespace torvane
