// torvane-write-loop-client: one desk of tools/write_kill_loop.py. It saves
// invoices into torvane-books through the desk's own save
// (THeaderTransactionSaver) while the driver kills, hangs and restarts the
// package (and, in one mode, this desk's process), saving again what failed
// as a user would (up to --tries times), until --saves are made or the
// driver makes the --stop file. Once the driver says the package stays up
// (--calm names the file it makes) it saves the unfinished ones again,
// settles what only the user can settle, and prints what it saw as one JSON
// line.
//
// The user is careful and truthful: asked whether a write is in the books,
// or whether a save is another sale than one in the books, it answers by
// the stand-in's test oracle (GET /_test/made-by on --oracle-port, which
// tells which message set made a document), never by what the program
// itself knows. Each save's add travels under an id of the save's own
// ("k<desk>.<save>.<process>.<attempt>"), so the oracle's answer names the
// save.
//
// --state names a file where the desk keeps its progress: a process that
// starts with it going (--process N, N > 1) first repeats the save its
// predecessor was killed in, in a new editor, as a user who does not know
// whether it was saved would.
//
//   torvane-write-loop-client --port N --oracle-port N --customer LISTID --item LISTID --desk D
//       [--saves N] [--tries K] [--amount CENTS] [--identical] [--stop FILE] [--calm FILE]
//       [--timeout S] [--state FILE] [--process N]
//   torvane-write-loop-client --port N --add-customer NAME
//
// Its own journal of message sets lives in its TORVANE_HOME, as a desk's.
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/SysUtils.h"
#include "platform/net/NetClient.h"
#include "platform/net/NetSink.h"
#include "sales/core/HeaderTransactionSaving.h"
#include "sales/core/MessageSetJournal.h"
#include "sales/core/QBSettleQuestion.h"
#include "sales/core/QBUndecidedWrites.h"
#include "sales/core/ibqCustomer.h"
#include "sales/core/ibqErrors.h"
#include "sales/core/ibqMessageSetRecovery.h"
#include "sales/core/uQBConnection.h"
#include "utils/ProgramOptions.h"

using namespace torvane;

namespace {

constexpr const char* kProgram = "torvane-write-loop-client";
constexpr const char* kUsage =
    "usage: torvane-write-loop-client --port N --oracle-port N --customer LISTID --item LISTID --desk D\n"
    "           [--saves N] [--tries K] [--amount CENTS] [--identical] [--stop FILE] [--calm FILE]\n"
    "           [--timeout S] [--state FILE] [--process N]\n"
    "       torvane-write-loop-client --port N --add-customer NAME\n";
// Every desk's memo in the identical mode.
constexpr const char* kIdenticalMemo = "Kill loop sale";

struct TSave {
    int Number = 0;
    std::string Memo;
    std::unique_ptr<THeaderTransactionSaver> Saver;
    bool Begun = false;
    bool Done = false;
    std::string TxnId;
    std::string RefNumber;
    std::string SavedMemo;
    int Tries = 0;
    // When it was reported done: "kills", "repeated" (by a process after its
    // predecessor was killed in it), "calm" (saved again once the package
    // stayed up), "settled" (after the user settled the undecided).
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

// The desk and save of one of this loop's message set ids; none for another.
std::optional<std::pair<int, int>> SaveOfSet(const std::string& id) {
    int desk = 0;
    int save = 0;
    char tail = 0;
    if (id.empty() || id[0] != 'k' || std::sscanf(id.c_str(), "k%d.%d.%*d.%*d%c", &desk, &save, &tail) != 2)
        return std::nullopt;
    return std::pair{desk, save};
}

// The stand-in's test oracle: which message set made a document, and what a
// set made. Waits out the package's kills and hangs; none when it stays
// away.
class TOracle {
public:
    explicit TOracle(int port) : base_(Format("http://127.0.0.1:%d/_test/made-by?", port)) {}

    std::optional<std::string> SetOf(const std::string& objectId) const { return Ask("object=" + objectId); }
    std::optional<std::string> ObjectsOf(const std::string& setId) const { return Ask("set=" + setId); }

private:
    std::optional<std::string> Ask(const std::string& query) const {
        for (int attempt = 0; attempt < 120; ++attempt) {
            try {
                TNetClient client;
                TNetStringSink sink;
                if (client.Get(base_ + query, sink).Status == 200) {
                    std::string text = sink.TakeText();
                    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
                        text.pop_back();
                    return text;
                }
            } catch (const std::exception&) {
                // Killed or stopped: asked again.
            }
            Pause(250);
        }
        return std::nullopt;
    }

    std::string base_;
};

// What the desk has done, kept in a file so a process killed mid-save leaves
// it for the next: "begin N", "done N TXNID REFNUMBER PHASE TRIES", and the
// user's answers ("answer settle", "answer kept", "answer another").
class TProgress {
public:
    explicit TProgress(std::string file) : file_(std::move(file)) {}

    void Read(std::vector<TSave>& saves) const {
        std::ifstream in(file_);
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            std::string what;
            int number = 0;
            fields >> what >> number;
            if (number < 1 || number > static_cast<int>(saves.size()))
                continue;
            TSave& save = saves[static_cast<std::size_t>(number - 1)];
            save.Begun = true;
            if (what == "done") {
                save.Done = true;
                fields >> save.TxnId >> save.RefNumber >> save.Phase >> save.Tries;
                save.SavedMemo = save.Memo;
            }
        }
    }

    // The user's answers, of every process of the desk.
    void Answered(const std::string& what) const { Append("answer " + what); }
    int Answers(const std::string& what) const {
        std::ifstream in(file_);
        std::string line;
        int count = 0;
        while (std::getline(in, line))
            count += line == "answer " + what ? 1 : 0;
        return count;
    }

    void Begin(const TSave& save) const { Append("begin " + std::to_string(save.Number)); }
    void Done(const TSave& save) const {
        Append("done " + std::to_string(save.Number) + " " + save.TxnId + " " +
               (save.RefNumber.empty() ? "-" : save.RefNumber) + " " + save.Phase + " " + std::to_string(save.Tries));
    }

private:
    void Append(const std::string& line) const {
        if (file_.empty())
            return;
        std::ofstream out(file_, std::ios::app);
        out << line << std::endl;
    }

    std::string file_;
};

// The careful user: answers by the oracle, about the save being made.
class TCarefulUser {
public:
    TCarefulUser(const TOracle& oracle, int desk, const TProgress& progress)
        : oracle_(oracle), desk_(desk), progress_(progress) {}

    // The save the desk is making now (0: none, as when settling at the end).
    void Making(int save) { making_ = save; }

    // Is this write in the books? The candidate its own set made is it; when
    // its set made nothing, it is not; when it made one not among those
    // found, the user cannot say which and answers later.
    TQBSettleAnswer Settle(const TQBUndecidedWrite& write) {
        progress_.Answered("settle");
        if (!write.Readable)
            return {};
        for (const TQBCandidate& candidate : write.Candidates) {
            const std::optional<std::string> maker = oracle_.SetOf(candidate.Id);
            if (!maker)
                return {};
            if (*maker == write.Id)
                return {TQBSettleChoice::InTheBooks, candidate.Id};
        }
        const std::optional<std::string> made = oracle_.ObjectsOf(write.Id);
        if (!made)
            return {};
        if (made->empty())
            return {TQBSettleChoice::SendAgain, {}};
        return write.Candidates.empty() ? TQBSettleAnswer{TQBSettleChoice::InTheBooks, {}} : TQBSettleAnswer{};
    }

    // Is this another sale? The earlier one made for the very save being
    // made is kept; else it is another.
    TQBSameSaleAnswer SameSale(const TQBSameSale& sale) {
        for (const TQBEarlierSale& earlier : sale.Earlier) {
            std::optional<std::string> maker = earlier.Id;
            if (!earlier.Document.Id.empty())
                maker = oracle_.SetOf(earlier.Document.Id);
            if (!maker)
                return {};
            const std::optional<std::pair<int, int>> made = SaveOfSet(*maker);
            if (made && made->first == desk_ && made->second == making_) {
                progress_.Answered("kept");
                return {TQBSameSaleChoice::KeepEarlier, earlier.Id};
            }
        }
        progress_.Answered("another");
        return {TQBSameSaleChoice::SaveAnother, {}};
    }

private:
    const TOracle& oracle_;
    int desk_;
    const TProgress& progress_;
    int making_ = 0;
};

class TDesk {
public:
    TDesk(std::string connectionString, std::string customer, std::string item, std::int64_t cents, int desk,
          int process, TCarefulUser& user)
        : connectionString_(std::move(connectionString)), customer_(std::move(customer)), item_(std::move(item)),
          cents_(cents), desk_(desk), process_(process), user_(user) {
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
        user_.Making(save.Number);
        try {
            // The add travels under an id that names the save (the editor
            // keeps its own until the add is answered).
            const TQBMessageSetIdScope id(Format("k%d.%d.%d.%d", desk_, save.Number, process_, save.Tries));
            const TTransactionDocument saved =
                save.Saver->Save(TTransactionKind::Invoice, values, std::vector<TTransactionLine>{line});
            save.Done = true;
            save.Phase = phase;
            save.TxnId = saved.TxnId;
            save.RefNumber = saved.RefNumber;
            save.SavedMemo = saved.Memo;
            user_.Making(0);
            return true;
        } catch (const EIBizQB& error) {
            save.LastCode = error.Code();
            save.LastError = error.what();
        } catch (const std::exception& error) {
            save.LastCode = -1;
            save.LastError = error.what();
        }
        user_.Making(0);
        return false;
    }

    const std::string& ConnectionString() const { return connectionString_; }

private:
    std::string connectionString_;
    std::string customer_;
    std::string item_;
    std::int64_t cents_;
    int desk_;
    int process_;
    TCarefulUser& user_;
    TQBConnection connection_;
};

// The undecided writes as JSON: each with its set's id (which names the save).
std::string UndecidedJson(const std::vector<TQBUndecidedWrite>& undecided) {
    std::string text = "[";
    for (std::size_t i = 0; i < undecided.size(); ++i) {
        const TQBUndecidedWrite& write = undecided[i];
        text += std::string(i == 0 ? "" : ",") + "{\"id\":" + Json(write.Readable ? write.Id : std::string()) +
                ",\"why\":" + Json(write.Why) + ",\"candidates\":" + std::to_string(write.Candidates.size()) + "}";
    }
    return text + "]";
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

bool Exists(const std::string& file) { return !file.empty() && std::filesystem::exists(file); }

} // namespace

int main(int argc, char** argv) {
    int port = 0;
    int oraclePort = 0;
    bool identical = false;
    std::string customer, item, deskText, savesText = "100000", triesText = "6", amountText = "1000", stop, calm,
                                          timeout = "5", state, processText = "1", addCustomer;
    const std::vector<TProgramOption> options = {PortOption("--port", port),
                                                 PortOption("--oracle-port", oraclePort),
                                                 TextOption("--customer", customer),
                                                 TextOption("--item", item),
                                                 TextOption("--desk", deskText),
                                                 TextOption("--saves", savesText),
                                                 TextOption("--tries", triesText),
                                                 TextOption("--amount", amountText),
                                                 SwitchOption("--identical", identical),
                                                 TextOption("--stop", stop),
                                                 TextOption("--calm", calm),
                                                 TextOption("--timeout", timeout),
                                                 TextOption("--state", state),
                                                 TextOption("--process", processText),
                                                 TextOption("--add-customer", addCustomer)};
    if (const std::optional<int> exitCode = ReadProgramOptions(argc, argv, kProgram, kUsage, options, std::cerr))
        return *exitCode;
    const std::string connectionString =
        Format("URL='127.0.0.1:%d' User='Admin' Password='books-demo' Timeout = \"%s\"", port, timeout.c_str());
    if (!addCustomer.empty())
        return AddCustomer(connectionString, addCustomer);
    if (customer.empty() || item.empty() || deskText.empty() || oraclePort == 0) {
        std::cerr << kUsage;
        return 2;
    }
    const int deskNumber = std::stoi(deskText);
    const int saves = std::stoi(savesText);
    const int tries = std::stoi(triesText);
    const int process = std::stoi(processText);
    const TOracle oracle(oraclePort);
    const TProgress progress(state);
    TCarefulUser user(oracle, deskNumber, progress);
    SetQBSettleQuestion([&](const TQBUndecidedWrite& write) { return user.Settle(write); });
    SetQBSameSaleQuestion([&](const TQBSameSale& sale) { return user.SameSale(sale); });
    TDesk desk(connectionString, customer, item, std::stoll(amountText), deskNumber, process, user);

    std::vector<TSave> all(static_cast<std::size_t>(saves));
    for (int i = 0; i < saves; ++i) {
        TSave& save = all[static_cast<std::size_t>(i)];
        save.Number = i + 1;
        save.Memo = identical ? std::string(kIdenticalMemo) : Format("desk %d #%d", deskNumber, i + 1);
    }
    if (!state.empty())
        progress.Read(all);

    std::cout << "ready" << std::endl;
    // The save a killed predecessor was making, repeated first in a new
    // editor; then the next ones.
    int next = 0;
    while (next < saves && all[static_cast<std::size_t>(next)].Begun)
        ++next;
    if (next > 0 && !all[static_cast<std::size_t>(next - 1)].Done && process > 1) {
        TSave& repeated = all[static_cast<std::size_t>(next - 1)];
        for (int attempt = 0; attempt < tries && !desk.SaveOnce(repeated, "repeated"); ++attempt)
            Pause(300);
        if (repeated.Done)
            progress.Done(repeated);
    }
    for (; next < saves && !Exists(stop); ++next) {
        TSave& save = all[static_cast<std::size_t>(next)];
        save.Begun = true;
        progress.Begin(save);
        for (int attempt = 0; attempt < tries && !desk.SaveOnce(save, "kills"); ++attempt)
            Pause(300);
        if (save.Done)
            progress.Done(save);
    }
    std::cout << "kill phase done" << std::endl;
    while (!calm.empty() && !Exists(calm))
        Pause(200);

    // The package stays up: the user saves the unfinished ones again, then
    // answers the settle question for what the package cannot tell.
    int heldAfterKills = 0;
    for (TSave& save : all)
        if (save.Begun && !save.Done) {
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
    // One the package has not answered yet is not the user's to settle.
    std::erase_if(undecided, [](const TQBUndecidedWrite& write) { return write.Open; });
    const std::string undecidedBefore = UndecidedJson(undecided);
    int settled = 0;
    for (TQBUndecidedWrite write : undecided) {
        for (bool again = true; again;) {
            again = false;
            try {
                const TQBSettleAnswer answer = user.Settle(write);
                if (answer.Choice == TQBSettleChoice::Later)
                    break;
                TQBUndecidedWrites(desk.ConnectionString()).Settle(write, answer);
                ++settled;
            } catch (const EQBCandidateChanged& changed) {
                // Asked again, as it is now.
                write = changed.Write();
                again = true;
            } catch (const std::exception& error) {
                askError += std::string(askError.empty() ? "" : "; ") + error.what();
            }
        }
    }
    for (TSave& save : all)
        if (save.Begun && !save.Done)
            desk.SaveOnce(save, "settled");
    std::vector<TQBUndecidedWrite> left;
    try {
        left = TQBUndecidedWrites(desk.ConnectionString()).Ask();
    } catch (const std::exception& error) {
        askError += std::string(askError.empty() ? "" : "; ") + error.what();
    }
    std::erase_if(left, [](const TQBUndecidedWrite& write) { return write.Open; });

    std::string out = "{\"desk\":" + std::to_string(deskNumber) +
                      ",\"heldAfterKills\":" + std::to_string(heldAfterKills) + ",\"undecided\":" + undecidedBefore +
                      ",\"settled\":" + std::to_string(settled) + ",\"undecidedLeft\":" + UndecidedJson(left) +
                      ",\"settleAnswers\":" + std::to_string(progress.Answers("settle")) +
                      ",\"keptEarlier\":" + std::to_string(progress.Answers("kept")) +
                      ",\"savedAnother\":" + std::to_string(progress.Answers("another")) +
                      ",\"error\":" + Json(askError) + ",\"saves\":[";
    bool first = true;
    for (const TSave& save : all) {
        if (!save.Begun)
            continue;
        out += std::string(first ? "" : ",") + "{\"save\":" + std::to_string(save.Number) +
               ",\"memo\":" + Json(save.Memo) + ",\"done\":" + (save.Done ? "true" : "false") +
               ",\"txn\":" + Json(save.TxnId) + ",\"ref\":" + Json(save.RefNumber) +
               ",\"savedMemo\":" + Json(save.SavedMemo) + ",\"tries\":" + std::to_string(save.Tries) +
               ",\"phase\":" + Json(save.Phase) + ",\"code\":" + std::to_string(save.LastCode) +
               ",\"error\":" + Json(save.LastError) + "}";
        first = false;
    }
    std::cout << "result " << out << "]}" << std::endl;
    return 0;
}
