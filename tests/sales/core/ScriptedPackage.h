#pragma once
// A local package that answers each request with the next scripted answer
// and records the requests; an empty answer raises, as a package whose
// answer never came (the kit reports it as 620).
#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "sales/core/ibqLocalPackage.h"

namespace torvane::test {

class TScriptedPackage : public IQBLocalPackage {
public:
    std::string ProcessRequest(const std::string&, const std::string&, const std::string& request) override {
        requests.push_back(request);
        if (script.empty())
            throw std::runtime_error("no answer scripted");
        const std::string answer = script.front();
        script.pop_front();
        if (answer.empty())
            throw std::runtime_error("the answer was lost");
        return answer;
    }
    std::deque<std::string> script;
    std::vector<std::string> requests;
};

} // namespace torvane::test
