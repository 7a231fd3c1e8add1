// The desk's journals shared by several programs of one profile (desks,
// tools, a second program): each change is a read and a whole write of the
// file, so a change written between another program's read and write would
// be lost without one lock across them. Children are forked and started at
// once; afterwards every entry they left must be there, and none they took
// out.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "sales/core/CardChargeJournal.h"
#include "sales/core/JournalFile.h"
#include "sales/core/MessageSetJournal.h"
#include "sales/core/QBEnvelope.h"
#include "sales/core/ibqErrors.h"
#include "sales/core/ibqLocalPackage.h"
#include "sales/core/ibqTransport.h"
#include "scheduling/core/PendingDocumentAdds.h"
#include "tests/sales/core/RecordingPackage.h"
#include "tests/support/TestHome.h"
#include "utils/kbxStringCipher.h"

namespace torvane::test {
namespace {

constexpr int kPrograms = 8;
constexpr int kChangesEach = 12;

// Runs each of kPrograms children through work(program) at the same moment;
// answers how many did not end well.
int RunPrograms(const std::function<void(int program)>& work) {
    int start[2];
    if (::pipe(start) != 0)
        return kPrograms;
    std::vector<pid_t> children;
    for (int program = 0; program < kPrograms; ++program) {
        const pid_t child = ::fork();
        if (child < 0)
            break;
        if (child == 0) {
            ::close(start[1]);
            char go = 0;
            // Every child waits until the parent lets them all go.
            (void)!::read(start[0], &go, 1);
            int status = 0;
            try {
                work(program);
            } catch (...) {
                status = 1;
            }
            ::_exit(status);
        }
        children.push_back(child);
    }
    ::close(start[0]);
    ::close(start[1]);
    int failed = kPrograms - static_cast<int>(children.size());
    for (const pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
        failed += WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
    }
    return failed;
}

// One journal as the programs change it: each enters its own entries and
// takes every other one out again.
struct TJournalUse {
    const char* Name;
    std::function<void(const std::string& file, int program)> Change;
    // The names of the entries the file holds.
    std::function<std::set<std::string>(const std::string& file)> Names;
};

std::string EntryName(int program, int change) { return std::to_string(program) + "-" + std::to_string(change); }

// What every program left: its odd changes.
std::set<std::string> Expected() {
    std::set<std::string> names;
    for (int program = 0; program < kPrograms; ++program)
        for (int change = 1; change < kChangesEach; change += 2)
            names.insert(EntryName(program, change));
    return names;
}

std::string Difference(const std::set<std::string>& a, const std::set<std::string>& b) {
    std::vector<std::string> left;
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(left));
    return std::to_string(left.size());
}

TEST(JournalWriters, ManyProgramsChangingOneJournalLoseNothingAndBringNothingBack) {
    TestHome home;
    home.WriteConfig(DefaultTestConfig());
    (void)EncryptString("made before the children"); // the user's key, once
    const TJournalUse uses[] = {
        {"message sets",
         [](const std::string& file, int program) {
             TMessageSetJournal journal(file);
             for (int change = 0; change < kChangesEach; ++change) {
                 TJournalledMessageSet set;
                 set.Id = EntryName(program, change);
                 set.Target = "target";
                 set.RequestName = "InvoiceAddRq";
                 journal.Put(set);
                 if (change % 2 == 1)
                     journal.Remove("target", EntryName(program, change - 1));
             }
         },
         [](const std::string& file) {
             std::set<std::string> names;
             for (const TJournalledMessageSet& set : TMessageSetJournal(file).Entries())
                 names.insert(set.Id);
             return names;
         }},
        {"work orders being added",
         [](const std::string& file, int program) {
             TPendingDocumentAdds journal(file, {"sched.example", "Shop.qbw"});
             for (int change = 0; change < kChangesEach; ++change) {
                 journal.Begin(1 + program * 1000 + change);
                 if (change % 2 == 1)
                     journal.Remove(program * 1000 + change);
             }
         },
         [](const std::string& file) {
             std::set<std::string> names;
             for (const TPendingDocumentAdd& entry : TPendingDocumentAdds(file, {"sched.example", "Shop.qbw"}).All())
                 names.insert(EntryName((entry.InstallId - 1) / 1000, (entry.InstallId - 1) % 1000));
             return names;
         }},
        {"card charges",
         [](const std::string& file, int program) {
             TCardChargeJournal journal(file);
             std::string previous;
             for (int change = 0; change < kChangesEach; ++change) {
                 const std::string id = journal.Add("C-1", EntryName(program, change), 1250, "4111111111111111");
                 if (change % 2 == 1)
                     journal.Remove(previous);
                 previous = id;
             }
         },
         [](const std::string& file) {
             std::set<std::string> names;
             for (const TJournaledCharge& charge : TCardChargeJournal(file).Entries())
                 names.insert(charge.CustomerFullName);
             return names;
         }},
    };
    for (const TJournalUse& use : uses) {
        SCOPED_TRACE(use.Name);
        const std::string file = home.Path() + "profile/" + use.Name + ".journal";
        EXPECT_EQ(RunPrograms([&](int program) { use.Change(file, program); }), 0);
        const std::set<std::string> found = use.Names(file);
        const std::set<std::string> expected = Expected();
        EXPECT_EQ(found, expected) << Difference(expected, found) << " of " << expected.size() << " entries lost, "
                                   << Difference(found, expected) << " taken out but back";
    }
}

// A journal's lock file is the user's own plain file: whatever else stands
// at its path fails the change, naming it, and nothing is written. A
// change never waits on its own thread's hold.
TEST(JournalWriters, ALockFileThatIsNotTheUsersOwnFailsTheChange) {
    TestHome home;
    const std::string file = home.Path() + "profile/message-sets.journal";
    const std::string lock = JournalLockFile(file);
    const std::string target = home.Path() + "elsewhere";
    std::filesystem::create_directories(home.Path() + "profile");
    const struct {
        const char* Case;
        std::function<bool()> Make;
        const char* Refusal;
    } cases[] = {
        {"a link", [&] { return ::symlink(target.c_str(), lock.c_str()) == 0; }, "is a link"},
        {"a pipe", [&] { return ::mkfifo(lock.c_str(), 0600) == 0; }, "is no plain file"},
        {"a folder", [&] { return ::mkdir(lock.c_str(), 0700) == 0; }, "is no plain file"},
    };
    TJournalledMessageSet set;
    set.Id = "ID-1";
    set.Target = "target";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        ASSERT_TRUE(c.Make());
        std::string refusal;
        try {
            TMessageSetJournal(file).Put(set);
        } catch (const std::exception& error) {
            refusal = error.what();
        }
        EXPECT_NE(refusal.find("\"" + lock + "\" " + c.Refusal), std::string::npos) << refusal;
        EXPECT_FALSE(std::filesystem::exists(file)) << "nothing written";
        EXPECT_FALSE(std::filesystem::exists(target)) << "nothing made through a link";
        std::filesystem::remove(lock);
    }
    TMessageSetJournal(file).Put(set);
    struct stat info {};
    ASSERT_EQ(::lstat(lock.c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // A change under way asking for the lock again would wait on itself.
    const TJournalLock held(file, "The journal");
    EXPECT_THROW(TMessageSetJournal(file).Put(set), Exception);
}

// A package whose answers of the writes and of their status checks never
// come back: it answers only the question of what it held before each add.
class TLosingPackage : public IQBLocalPackage {
public:
    std::string ProcessRequest(const std::string&, const std::string&, const std::string& request) override {
        if (request.find("<IncludeRetElement>TxnID</IncludeRetElement>") != std::string::npos)
            return "<QBXML><QBXMLMsgsRs><InvoiceQueryRs statusCode=\"1\" statusSeverity=\"Info\"/></QBXMLMsgsRs>"
                   "</QBXML>";
        throw std::runtime_error("the answer was lost");
    }
};

std::string InvoiceAdd(const std::string& customer) {
    return QBXMLRequestText("4.1", "<InvoiceAddRq><InvoiceAdd><CustomerRef><ListID>" + customer +
                                       "</ListID></CustomerRef><TxnDate>2031-05-06</TxnDate><InvoiceLineAdd><Amount>"
                                       "10.00</Amount></InvoiceLineAdd></InvoiceAdd></InvoiceAddRq>");
}

// Desks on one profile whose every answer is lost: each write stays open in
// the kit's journal, for its outcome to be learnt later, whichever desk
// wrote last.
TEST(JournalWriters, EveryDesksUnansweredWriteStaysInTheSharedJournal) {
    TestHome home;
    home.WriteConfig(DefaultTestConfig());
    (void)EncryptString("made before the children");
    RegisterQBLocalPackage(std::make_shared<TLosingPackage>());
    constexpr int kWritesEach = 3;
    const int failed = RunPrograms([](int program) {
        for (int write = 0; write < kWritesEach; ++write) {
            try {
                ExchangeQBXML(kRecordedConnection, InvoiceAdd("C-" + EntryName(program, write)));
            } catch (const EIBizQB&) {
                continue; // "may have been saved": kept open
            }
            throw std::logic_error("answered");
        }
    });
    RegisterQBLocalPackage(nullptr);
    EXPECT_EQ(failed, 0);
    const std::vector<TJournalledMessageSet> open =
        TMessageSetJournal().Unanswered(MessageSetTargetDigest(QBMessageSetTarget(kRecordedConnection)));
    std::set<std::string> customers;
    for (const TJournalledMessageSet& set : open)
        customers.insert(set.CustomerName.empty() ? set.Key.CustomerListID : set.CustomerName);
    EXPECT_EQ(customers.size(), static_cast<std::size_t>(kPrograms * kWritesEach))
        << kPrograms * kWritesEach - static_cast<int>(customers.size()) << " open writes lost";
}

} // namespace
} // namespace torvane::test
