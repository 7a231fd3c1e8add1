/*
 * Walks the command line once, left to right, and hands each value or bare switch to the callback
 * of the table entry it matches. The factories at the end build entries whose callbacks write
 * through a captured reference, so the caller's variables must outlive the table. What was set
 * before a failing argument stays set.
 */
#include "ProgramOptions.h"

#include "utils/LogText.h"

namespace torvane {

std::optional<int> ReadProgramOptions(int argc, const char* const* argv, const std::string& program,
                                      const std::string& usage, const std::vector<TProgramOption>& options,
                                      std::ostream& errors) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            errors << usage;
            return 0;
        }
        const TProgramOption* option = nullptr;
        // The search runs to the end of the table, so of two entries with one name the later wins.
        for (const TProgramOption& known : options)
            if (known.Name == arg)
                option = &known;
        // An empty TakeValue marks a switch, which needs no further argument.
        if (!option || (option->TakeValue && i + 1 >= argc)) {
            errors << usage;
            return 2;
        }
        if (!option->TakeValue) {
            option->Set();
            continue;
        }
        // The next argument is taken whatever it looks like: after "--port", even "--help" is a
        // value.
        const std::string value = argv[++i];
        if (!option->TakeValue(value)) {
            errors << program << ": invalid " << arg.substr(2) << " \"" << EscapeForLog(value) << "\"\n";
            return 2;
        }
    }
    return std::nullopt;
}

TProgramOption TextOption(const std::string& name, std::string& value) {
    return {name,
            [&value](const std::string& text) {
                value = text;
                return true;
            },
            {}};
}

TProgramOption PortOption(const std::string& name, int& port) {
    return {name,
            [&port](const std::string& text) {
                // The length test comes before std::stoi, so at most 99999 is converted and it
                // cannot throw: "65536" is refused, "00080" gives 80.
                if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos ||
                    std::stoi(text) > 65535)
                    return false;
                port = std::stoi(text);
                return true;
            },
            {}};
}

TProgramOption SwitchOption(const std::string& name, bool& flag) {
    return {name, {}, [&flag] { flag = true; }};
}

} // namespace torvane
