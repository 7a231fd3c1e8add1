#pragma once
// Where the body of an answer goes while it arrives: memory or a file. A sink
// that raises stops the transfer; its exception reaches the caller unchanged.
#include <cstdio>
#include <string>
#include <string_view>

namespace torvane {

class INetSink {
public:
    virtual ~INetSink() = default;
    // The next piece of the body, in order.
    virtual void Write(std::string_view data) = 0;
};

// Collects the body in a string (the client's size limit bounds it).
class TNetStringSink : public INetSink {
public:
    void Write(std::string_view data) override { text_.append(data); }
    const std::string& Text() const { return text_; }
    std::string TakeText() { return std::move(text_); }

private:
    std::string text_;
};

// Writes the body into a file, created or replaced on construction. Close
// reports a failed write or close; the destructor closes without a word.
// Raises Exception "Cannot create file \"<name>\"." or "Cannot write file
// \"<name>\"." (the text callers show).
class TNetFileSink : public INetSink {
public:
    explicit TNetFileSink(const std::string& fileName);
    ~TNetFileSink() override;
    TNetFileSink(const TNetFileSink&) = delete;
    TNetFileSink& operator=(const TNetFileSink&) = delete;

    void Write(std::string_view data) override;
    void Close();
    const std::string& FileName() const { return fileName_; }

private:
    std::string fileName_;
    std::FILE* file_ = nullptr;
};

} // namespace torvane
