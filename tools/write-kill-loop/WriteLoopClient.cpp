// torvane-write-loop-client: one desk of tools/write_kill_loop.py. It saves
// invoices into torvane-books through the desk's own save
// (THeaderTransactionSaver) while the driver kills and restarts the package,
// saving again what failed as a user would (up to --tries times), then, once
// the driver says the package stays up (--calm names the file it makes),
// saves the unfinished ones again, settles what only the user can settle as
// a careful user would (the candidate holding its memo is in the books, no
// candidate: send it again), and prints what it saw as one JSON line.
//
//   torvane-write-loop-client --port N --customer LISTID --item LISTID --tag T
//       --saves N [--tries K] [--amount CENTS] [--calm FILE] [--timeout S]
//   torvane-write-loop-client --port N --add-customer NAME
//
// Its own journal of message sets lives in its TORVANE_HOME, as a desk's.
#include <chrono>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/SysUtils.h"
#include "sales/core/HeaderTransactionSaving.h"
#include "sales/core/MessageSetJournal.h"
#include "sales/core/QBUndecidedWrites.h"
#include "sales/core/ibqCustomer.h"
#include "sales/core/ibqErrors.h"
#include "sales/core/uQBConnection.h"
#include "utils/ProgramOptions.h"

using namespace torvane;

namespace {

constexpr const char* kProgram = "torvane-write-loop-client";
constexpr const char* kUsage =
    "usage: torvane-write-loop-client --port N --customer LISTID --item LISTID --tag T --saves N [--tries K]\n"
    "           [--amount CENTS] [--calm FILE] [--timeout S]\n"
    "       torvane-write-loop-client --port N --add-customer NAME\n";

struct TSave {
    std::string Memo;
    std::unique_ptr<THeaderTransactionSaver> Saver;
    bool Done = false;
    std::string TxnId;
    std::string RefNumber;
    std::string SavedMemo;
    int Tries = 0;
    // When it was reported done: "kills", "calm" (saved again once the
    // package stayed up), "settled" (after the user settled the undecided).
    std::string Phase;
    int LastCode = 0;
    std::string LastError;
};

std::string Json(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\')
            out += std::string("\\") + c;
        else if (static_cast<unsigned char>(c) < 0x20)
            out += Format("\\u%04x", static_cast<unsigned char>(c));
        else
            out += c;
    }
    return out + "\"";
}

std::string Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

void Pause(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

class TDesk {
public:
    TDesk(std::string connectionString, std::string customer, std::string item, std::int64_t cents)
        : connectionString_(std::move(connectionString)), customer_(std::move(customer)), item_(std::move(item)),
          cents_(cents) {
        connection_.SetConnectionString(connectionString_);
    }

    // One save of the user's: true when reported done.
    bool SaveOnce(TSave& save, const char* phase) {
        if (!save.Saver)
            save.Saver = std::make_unique<THeaderTransactionSaver>(
                connection_, [this] { return connectionString_; }, THeaderTransactionSaver::RecordLinkFn());
        ++save.Tries;
        THeaderDocumentValues values;
        values.CustomerId = customer_;
        values.TransactionDate = Today();
        values.Memo = save.Memo;
        TTransactionLine line;
        line.ItemId = item_;
        line.Quantity = 1;
        line.Rate = Currency::FromRaw(cents_ * 100);
        line.Amount = Currency::FromRaw(cents_ * 100);
        try {
            const TTransactionDocument saved =
                save.Saver->Save(TTransactionKind::Invoice, values, std::vector<TTransactionLine>{line});
            save.Done = true;
            save.Phase = phase;
            save.TxnId = saved.TxnId;
            save.RefNumber = saved.RefNumber;
            save.SavedMemo = saved.Memo;
            return true;
        } catch (const EIBizQB& error) {
            save.LastCode = error.Code();
            save.LastError = error.what();
        } catch (const std::exception& error) {
            save.LastCode = -1;
            save.LastError = error.what();
        }
        return false;
    }

    const std::string& ConnectionString() const { return connectionString_; }

private:
    std::string connectionString_;
    std::string customer_;
    std::string item_;
    std::int64_t cents_;
    TQBConnection connection_;
};

// The journal's undecided sets, as JSON, with the memo each was sent with.
std::string UndecidedJson(const std::vector<TQBUndecidedWrite>& undecided) {
    std::string text = "[";
    const std::vector<TJournalledMessageSet> entries = TMessageSetJournal().Entries();
    for (std::size_t i = 0; i < undecided.size(); ++i) {
        const TQBUndecidedWrite& write = undecided[i];
        std::string memo;
        for (const TJournalledMessageSet& entry : entries)
            if (entry.Id == write.Id)
                memo = entry.Key.Memo;
        text += std::string(i == 0 ? "" : ",") + "{\"id\":" + Json(write.Id) + ",\"memo\":" + Json(memo) +
                ",\"why\":" + Json(write.Why) + ",\"candidates\":[";
        for (std::size_t c = 0; c < write.Candidates.size(); ++c)
            text += std::string(c == 0 ? "" : ",") + Json(write.Candidates[c].Memo);
        text += "]}";
    }
    return text + "]";
}

// A careful user's answer: the candidate holding the memo the write was sent
// with is it; none found: it is not in the books.
TQBSettleAnswer CarefulUser(const TQBUndecidedWrite& write) {
    std::string memo;
    for (const TJournalledMessageSet& entry : TMessageSetJournal().Entries())
        if (entry.Id == write.Id)
            memo = entry.Key.Memo;
    for (const TQBCandidate& candidate : write.Candidates)
        if (candidate.Memo == memo)
            return {TQBSettleChoice::InTheBooks, candidate.Id};
    return {TQBSettleChoice::SendAgain, {}};
}

int AddCustomer(const std::string& connectionString, const std::string& name) {
    for (int attempt = 0; attempt < 20; ++attempt) {
        try {
            TibqCustomer customer;
            customer.QBConnectionString = connectionString;
            customer.CustomerName = name;
            customer.Add();
            std::cout << customer.CustomerId << std::endl;
            return 0;
        } catch (const std::exception& error) {
            std::cerr << kProgram << ": " << error.what() << std::endl;
            Pause(500);
        }
    }
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    int port = 0;
    std::string customer, item, tag, savesText, triesText = "6", amountText = "1000", calm, timeout = "5";
    std::string addCustomer;
    const std::vector<TProgramOption> options = {
        PortOption("--port", port),         TextOption("--customer", customer),
        TextOption("--item", item),         TextOption("--tag", tag),
        TextOption("--saves", savesText),   TextOption("--tries", triesText),
        TextOption("--amount", amountText), TextOption("--calm", calm),
        TextOption("--timeout", timeout),   TextOption("--add-customer", addCustomer)};
    if (const std::optional<int> exitCode = ReadProgramOptions(argc, argv, kProgram, kUsage, options, std::cerr))
        return *exitCode;
    const std::string connectionString =
        Format("URL='127.0.0.1:%d' User='Admin' Password='books-demo' Timeout = \"%s\"", port, timeout.c_str());
    if (!addCustomer.empty())
        return AddCustomer(connectionString, addCustomer);
    if (customer.empty() || item.empty() || tag.empty() || savesText.empty()) {
        std::cerr << kUsage;
        return 2;
    }
    const int saves = std::stoi(savesText);
    const int tries = std::stoi(triesText);
    TDesk desk(connectionString, customer, item, std::stoll(amountText));

    std::cout << "ready" << std::endl;
    std::vector<TSave> all(static_cast<std::size_t>(saves));
    for (int i = 0; i < saves; ++i) {
        TSave& save = all[static_cast<std::size_t>(i)];
        save.Memo = tag + " #" + std::to_string(i + 1);
        for (int attempt = 0; attempt < tries && !desk.SaveOnce(save, "kills"); ++attempt)
            Pause(300);
    }
    std::cout << "kill phase done" << std::endl;
    while (!calm.empty() && !std::filesystem::exists(calm))
        Pause(200);

    // The package stays up: the user saves the unfinished ones again, then
    // answers the settle question for what the package cannot tell.
    int heldAfterKills = 0;
    for (TSave& save : all)
        if (!save.Done) {
            ++heldAfterKills;
            for (int attempt = 0; attempt < 3 && !desk.SaveOnce(save, "calm"); ++attempt)
                Pause(500);
        }
    std::vector<TQBUndecidedWrite> undecided;
    std::string askError;
    try {
        undecided = TQBUndecidedWrites(desk.ConnectionString()).Ask();
    } catch (const std::exception& error) {
        askError = error.what();
    }
    const std::string undecidedBefore = UndecidedJson(undecided);
    int settled = 0;
    for (const TQBUndecidedWrite& write : undecided) {
        try {
            TQBUndecidedWrites(desk.ConnectionString()).Settle(write, CarefulUser(write));
            ++settled;
        } catch (const std::exception& error) {
            askError += std::string(askError.empty() ? "" : "; ") + error.what();
        }
    }
    for (TSave& save : all)
        if (!save.Done)
            desk.SaveOnce(save, "settled");
    std::vector<TQBUndecidedWrite> left;
    try {
        left = TQBUndecidedWrites(desk.ConnectionString()).Ask();
    } catch (const std::exception& error) {
        askError += std::string(askError.empty() ? "" : "; ") + error.what();
    }

    std::string out = "{\"tag\":" + Json(tag) + ",\"heldAfterKills\":" + std::to_string(heldAfterKills) +
                      ",\"undecided\":" + undecidedBefore + ",\"settled\":" + std::to_string(settled) +
                      ",\"undecidedLeft\":" + UndecidedJson(left) + ",\"error\":" + Json(askError) + ",\"saves\":[";
    for (std::size_t i = 0; i < all.size(); ++i) {
        const TSave& save = all[i];
        out += std::string(i == 0 ? "" : ",") + "{\"memo\":" + Json(save.Memo) +
               ",\"done\":" + (save.Done ? "true" : "false") + ",\"txn\":" + Json(save.TxnId) +
               ",\"ref\":" + Json(save.RefNumber) + ",\"savedMemo\":" + Json(save.SavedMemo) +
               ",\"tries\":" + std::to_string(save.Tries) + ",\"phase\":" + Json(save.Phase) +
               ",\"code\":" + std::to_string(save.LastCode) + ",\"error\":" + Json(save.LastError) + "}";
    }
    std::cout << "result " << out << "]}" << std::endl;
    return 0;
}
