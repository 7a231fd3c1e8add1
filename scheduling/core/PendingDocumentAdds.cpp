#include "scheduling/core/PendingDocumentAdds.h"

#include <algorithm>
#include <charconv>

#include "platform/Paths.h"
#include "platform/SysUtils.h"
#include "sales/core/JournalFile.h"
#include "sales/core/QBMessageSets.h"
#include "sales/core/ibqTransport.h"

namespace torvane {

namespace {

constexpr char kField = '\t';
constexpr const char* kWhat = "The journal of work orders being added";

std::optional<TPendingDocumentAdd> ParseEntry(const std::string& line) {
    const std::size_t tab = line.find(kField);
    if (tab == std::string::npos)
        return std::nullopt;
    TPendingDocumentAdd entry;
    entry.MessageSetId = line.substr(tab + 1);
    const auto [end, error] = std::from_chars(line.data(), line.data() + tab, entry.InstallId);
    if (error != std::errc() || end != line.data() + tab || entry.InstallId == 0 || entry.MessageSetId.empty() ||
        entry.MessageSetId.size() > kQBMessageSetIdMaxLength)
        return std::nullopt;
    return entry;
}

} // namespace

std::string PendingDocumentAddsFile() { return paths::ApplicationConfigFolder() + "work-order-adds.journal"; }

TPendingDocumentAdds::TPendingDocumentAdds() : file_(PendingDocumentAddsFile()) {}

TPendingDocumentAdds::TPendingDocumentAdds(std::string file) : file_(std::move(file)) {}

std::vector<TPendingDocumentAdd> TPendingDocumentAdds::Entries() const {
    std::vector<TPendingDocumentAdd> entries;
    for (const std::string& line : ReadJournalLines(file_))
        if (std::optional<TPendingDocumentAdd> entry = ParseEntry(line))
            entries.push_back(std::move(*entry));
    return entries;
}

void TPendingDocumentAdds::Write(const std::vector<TPendingDocumentAdd>& entries) const {
    std::vector<std::string> lines;
    for (const TPendingDocumentAdd& entry : entries)
        lines.push_back(std::to_string(entry.InstallId) + kField + entry.MessageSetId);
    WriteJournalLines(file_, lines, kWhat);
}

std::optional<TPendingDocumentAdd> TPendingDocumentAdds::Find(std::int32_t installId) const {
    for (TPendingDocumentAdd& entry : Entries())
        if (entry.InstallId == installId)
            return std::move(entry);
    return std::nullopt;
}

TPendingDocumentAdd TPendingDocumentAdds::Begin(std::int32_t installId) {
    std::vector<TPendingDocumentAdd> entries = Entries();
    for (const TPendingDocumentAdd& entry : entries)
        if (entry.InstallId == installId)
            return entry;
    entries.push_back({installId, NewQBMessageSetID()});
    Write(entries);
    return entries.back();
}

void TPendingDocumentAdds::Remove(std::int32_t installId) {
    std::vector<TPendingDocumentAdd> entries = Entries();
    if (std::erase_if(entries, [&](const TPendingDocumentAdd& entry) { return entry.InstallId == installId; }) > 0)
        Write(entries);
}

std::string AnsweredDocumentTxnId(const std::string& answer) {
    pugi::xml_document parsed;
    const pugi::xml_node messages = ParseQBXMLResponse(answer, parsed);
    for (pugi::xml_node response = messages.first_child(); response; response = response.next_sibling()) {
        if (SameTextAscii(response.attribute("statusSeverity").value(), "Error"))
            continue;
        for (pugi::xml_node ret = response.first_child(); ret; ret = ret.next_sibling())
            if (const pugi::xml_node txnId = ret.child("TxnID"))
                return txnId.text().get();
    }
    return {};
}

} // namespace torvane
