/*
 * Keeps one company's appointments in SQLite and answers the look-ups on them. A single column
 * list, kWritten, shapes the SELECT, INSERT and UPDATE texts, and BindInstall, ReadInstall and
 * ReadVehicle walk the same columns by position, so a column added or moved there has to move in
 * all of them. The list and search look-ups first gather ids and then load whole records through
 * Find, which adds installers and links from their own tables. Add and Replace open a transaction,
 * count against the day's caps, write the main row, then its details, and commit last, so an
 * exception on the way leaves before the commit.
 */
#include "ScheduledInstalls.h"

#include <algorithm>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "server/DailyAdditions.h"
#include "server/EmployeeRows.h"
#include "server/SchedulingBounds.h"
#include "server/StoredSizes.h"

namespace torvane::server {

namespace {

// The appointment's own columns after company_id, in the order the writes
// bind them (?2 onwards; ?1 is the company).
constexpr std::string_view kWritten[] = {
    "bays",
    "subject",
    "description",
    "label_color",
    "start_time",
    "end_time",
    "all_day_event",
    "reminder",
    "reminder_time",
    "state",
    "notes",
    "work_order_id",
    "customer_id",
    "ro_number",
    "vehicle_make",
    "vehicle_model",
    "vehicle_year",
    "vehicle_body_type",
    "vehicle_trim_level",
    "vehicle_color",
    "vehicle_vin_number",
    "vehicle_odometer",
    "vehicle_license",
    "vehicle_notes",
    "vehicle_right_hand_drive",
    "vehicle_stock_number",
};
// 26 columns now, so the values take ?2 to ?27, and the UPDATE puts the install id after them at
// ?28.
constexpr int kWrittenCount = static_cast<int>(std::size(kWritten));
// Where the vehicle's columns start among kWritten.
constexpr int kFirstVehicleColumn = 14;

// The separator goes in only once something is written, so the list neither starts nor ends with
// one: "bays, subject, ..., vehicle_stock_number".
std::string Joined(const char* separator, const char* suffix = "") {
    std::string out;
    for (std::string_view column : kWritten) {
        if (!out.empty())
            out += separator;
        out += column;
        out += suffix;
    }
    return out;
}

// SELECT of install_id and company_id, then the kWritten columns.
const std::string& SelectColumns() {
    // Built once, on first use. The text ends in a space so that a caller can append its WHERE
    // clause directly.
    static const std::string sql = "SELECT install_id, company_id, " + Joined(", ") + " FROM scheduled_installs ";
    return sql;
}

// The placeholders are numbered from the list's length: index 0 (bays) gets ?2 and index 25 (the
// stock number) gets ?27, matching what BindInstall binds.
const std::string& InsertSql() {
    static const std::string sql = [] {
        std::string values = "?1";
        for (int i = 0; i < kWrittenCount; ++i)
            values += ", ?" + std::to_string(i + 2);
        return "INSERT INTO scheduled_installs (company_id, " + Joined(", ") + ") VALUES (" + values + ")";
    }();
    return sql;
}

// Uses the same numbers as the INSERT, so BindInstall serves both statements. The install id comes
// last, at ?28, and Replace binds it itself. The company in the WHERE clause keeps an id of
// another company from being changed.
const std::string& UpdateSql() {
    static const std::string sql = [] {
        std::string sets;
        for (int i = 0; i < kWrittenCount; ++i)
            sets += (i ? ", " : "") + std::string(kWritten[i]) + " = ?" + std::to_string(i + 2);
        return "UPDATE scheduled_installs SET " + sets + " WHERE company_id = ?1 AND install_id = ?" +
               std::to_string(kWrittenCount + 2);
    }();
    return sql;
}

// The position comes from the order of the calls alone: i goes up by one with each value, so a
// line left out or swapped would shift the values after it into wrong columns without an error
// from the SQL text.
void BindInstall(TSqlStatement& q, int32_t companyId, hvScheduledInstall5& r) {
    hvScheduledVehicle3& v = *r.GetScheduledVehicle();
    q.Bind(1, companyId);
    // In the order of kWritten, from ?2 on.
    int i = 2;
    auto text = [&](const std::string& value) { q.Bind(i++, value); };
    auto number = [&](int value) { q.Bind(i++, value); };
    auto time = [&](TDateTime value) { q.Bind(i++, value); };
    text(r.Bays);
    text(r.Subject);
    text(r.Description);
    number(r.LabelColor);
    time(r.StartTime);
    time(r.EndTime);
    number(r.AllDayEvent ? 1 : 0);
    number(r.Reminder ? 1 : 0);
    number(r.ReminderTime);
    number(r.State);
    text(r.Notes);
    text(r.WorkOrderId);
    text(r.CustomerId);
    text(r.RONumber);
    text(v.Make);
    text(v.Model);
    number(v.Year);
    text(v.BodyType);
    text(v.TrimLevel);
    text(v.Color);
    text(v.VINNumber);
    text(v.Odometer);
    text(v.License);
    text(v.Notes);
    number(v.RightHandDrive ? 1 : 0);
    text(v.StockNumber);
}

// The vehicle of a row whose vehicle columns start at `column`.
void ReadVehicle(const TSqlStatement& q, int column, hvScheduledVehicle3& v) {
    // The vehicle's columns are read in kWritten's order from whatever offset the SELECT gives
    // them: 16 in a full row (two ids and fourteen own columns before them), 0 in CustomerVehicle,
    // which selects nothing else.
    v.Make = q.Text(column++);
    v.Model = q.Text(column++);
    v.Year = q.Int(column++);
    v.BodyType = q.Text(column++);
    v.TrimLevel = q.Text(column++);
    v.Color = q.Text(column++);
    v.VINNumber = q.Text(column++);
    v.Odometer = q.Text(column++);
    v.License = q.Text(column++);
    v.Notes = q.Text(column++);
    v.RightHandDrive = q.Int(column++) != 0;
    v.StockNumber = q.Text(column);
}

// A row of SelectColumns().
std::unique_ptr<hvScheduledInstall5> ReadInstall(const TSqlStatement& q) {
    // Columns 0 and 1 are the two ids that SelectColumns puts before kWritten, so bays is column
    // 2. After the RO number c stands at 16, where the vehicle begins. Installers and links are
    // not part of the row; Find adds them.
    auto r = std::make_unique<hvScheduledInstall5>();
    int c = 0;
    r->InstallId = q.Int(c++);
    r->CompanyId = q.Int(c++);
    r->Bays = q.Text(c++);
    r->Subject = q.Text(c++);
    r->Description = q.Text(c++);
    r->LabelColor = q.Int(c++);
    r->StartTime = q.Double(c++);
    r->EndTime = q.Double(c++);
    r->AllDayEvent = q.Int(c++) != 0;
    r->Reminder = q.Int(c++) != 0;
    r->ReminderTime = q.Int(c++);
    r->State = q.Int(c++);
    r->Notes = q.Text(c++);
    r->WorkOrderId = q.Text(c++);
    r->CustomerId = q.Text(c++);
    r->RONumber = q.Text(c++);
    ReadVehicle(q, c, *r->GetScheduledVehicle());
    return r;
}

// The statement finding the ids of the appointments of a company (?2)
// matching one search term (?1).
// The appointments of one id each term names (a work order's or a VIN),
// through the index: one probe a term.
std::string IdSearchSql(hvSearchInstallsBy by) {
    // The company is ?2 and the term ?1, so Search can bind the company once and leave the term to
    // be filled in for each word. A text search has no statement here and ends in the exception;
    // Search sends that kind to IdsHoldingAnyText instead.
    const std::string select = "SELECT install_id FROM scheduled_installs s WHERE s.company_id = ?2 AND ";
    switch (by) {
    case sbWorkOrderId:
        return select + "s.work_order_id = ?1 COLLATE NOCASE";
    case sbVINNumber:
        return select + "s.vehicle_vin_number = ?1 COLLATE NOCASE";
    case sbAppointmentText:
        break;
    }
    throw Exception(Format("Unknown search kind %d.", static_cast<int>(by)));
}

// Changes A to Z only and leaves other bytes as they are, so UTF-8 text stays valid and the length
// never changes. The byte counts of the text search therefore hold for the lower-cased text too.
std::string AsciiLower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

[[noreturn]] void TooManyFound() {
    throw Exception(Format("The search finds more than %zu appointments, or more than %zu MB of them; search for a "
                           "longer or more particular text.",
                           kMaxSearchResults, kMaxSearchAnswerBytes / (1024 * 1024)));
}

[[noreturn]] void TooMuchWork() {
    throw Exception("The search would read more of the appointments' texts than one search may; search for fewer "
                    "words.");
}

// Counts what a search has found against the answer's bounds.
class TSearchAnswerBudget {
public:
    // Adds a fixed 512 bytes for an appointment, so records with hardly any text still weigh
    // something. The total is tested after adding: eight texts of 512 KB make 4 MB exactly, and
    // their overhead pushes the eighth past the bound. With short texts the count decides, and the
    // 501st appointment raises.
    void Take(std::size_t textBytes) {
        bytes_ += textBytes + kSearchRecordOverheadBytes;
        if (++count_ > kMaxSearchResults || bytes_ > kMaxSearchAnswerBytes)
            TooManyFound();
    }

private:
    std::size_t count_ = 0;
    std::size_t bytes_ = 0;
};

} // namespace

// Holds a reference to the database, which has to outlive this object. The company id given here
// goes into the queries on scheduled_installs and is what keeps companies apart.
TScheduledInstalls::TScheduledInstalls(TServerDatabase& database, int32_t companyId)
    : database_(database), companyId_(companyId) {}

void TScheduledInstalls::NotFound(int32_t installId) {
    throw Exception(Format("Scheduled install %d was not found.", installId));
}

// The company is tested on the main row alone. The two detail tables are then read by install id
// only, which is enough because the row has already been found to be this company's.
std::unique_ptr<hvScheduledInstall5> TScheduledInstalls::Find(int32_t installId) {
    auto q = database_.Prepare(SelectColumns() + "WHERE company_id = ?1 AND install_id = ?2");
    q.Bind(1, companyId_).Bind(2, installId);
    if (!q.Step())
        return nullptr;
    std::unique_ptr<hvScheduledInstall5> r = ReadInstall(q);

    // The position column brings back the order in which WriteDetails stored the list.
    auto installers = database_.Prepare("SELECT employee_id, name, phone_number FROM scheduled_install_installers "
                                        "WHERE install_id = ?1 ORDER BY position");
    installers.Bind(1, installId);
    ReadEmployees(installers, *r->GetInstallers());
    auto links = database_.Prepare("SELECT transaction_type, transaction_id FROM scheduled_install_transactions "
                                   "WHERE install_id = ?1 ORDER BY position");
    links.Bind(1, installId);
    while (links.Step()) {
        auto t = std::make_unique<hvLinkedTransaction>();
        t->TransactionType = static_cast<hvTransactionType>(links.Int(0));
        t->TransactionId = links.Text(1);
        r->GetLinkedTransactions()->Add(std::move(t));
    }
    return r;
}

// Expects the appointment id in the first column of the statement, already bound. The result keeps
// the statement's order, and an id that Find no longer knows is left out rather than added as
// null.
std::unique_ptr<hvScheduledInstall5Array> TScheduledInstalls::LoadAll(TSqlStatement& ids) {
    auto out = std::make_unique<hvScheduledInstall5Array>();
    while (ids.Step())
        if (auto r = Find(ids.Int(0)))
            out->Add(std::move(r));
    return out;
}

std::unique_ptr<hvScheduledInstall5Array> TScheduledInstalls::StartingBetween(TDateTime start, TDateTime end) {
    // Appointments with the same start are ordered by id, so the list comes out the same on each
    // call. A start later than the end gives an empty list.
    auto q = database_.Prepare("SELECT install_id FROM scheduled_installs WHERE company_id = ?1 "
                               "AND start_time >= ?2 AND start_time <= ?3 ORDER BY start_time, install_id");
    q.Bind(1, companyId_).Bind(2, start).Bind(3, end);
    return LoadAll(q);
}

std::unique_ptr<hvScheduledInstall5> TScheduledInstalls::ForTransaction(const std::string& transactionId) {
    // An appointment without a work order has an empty one, which names no
    // transaction.
    if (transactionId.empty())
        return nullptr;
    // Compares the id alone and not the transaction type, so a link of any type with this id
    // counts. When several appointments match, the earliest start wins, then the lowest id.
    auto q = database_.Prepare("SELECT s.install_id FROM scheduled_installs s WHERE s.company_id = ?1 "
                               "AND (s.work_order_id = ?2 COLLATE NOCASE OR EXISTS (SELECT 1 FROM "
                               "scheduled_install_transactions t WHERE t.install_id = s.install_id "
                               "AND t.transaction_id = ?2 COLLATE NOCASE)) "
                               "ORDER BY s.start_time, s.install_id LIMIT 1");
    q.Bind(1, companyId_).Bind(2, transactionId);
    return q.Step() ? Find(q.Int(0)) : nullptr;
}

std::unique_ptr<hvScheduledInstall5Array> TScheduledInstalls::Search(hvSearchInstallsBy by,
                                                                     const hvStringArray& terms) {
    // Empty terms are dropped here because they would match far too much: an empty text is found
    // in every other text, and an empty id equals that of an appointment without a work order.
    std::vector<std::string> words;
    for (int i = 0; i < terms.Count(); ++i)
        if (!terms.GetItems(i).empty())
            words.push_back(terms.GetItems(i));
    std::vector<int32_t> ids;
    if (by == sbAppointmentText) {
        ids = IdsHoldingAnyText(words);
    } else {
        // The set merges hits of several terms: "W1" and "w1" both finding appointment 7 give one
        // entry. The count is tested before any record is loaded, so too broad a search fails
        // cheaply.
        auto q = database_.Prepare(IdSearchSql(by));
        q.Bind(2, companyId_);
        const std::set<int32_t> found = IdsMatchingAnyTerm(q, words, kMaxLookedUpTerms);
        if (found.size() > kMaxSearchResults)
            TooManyFound();
        ids.assign(found.begin(), found.end());
    }
    // Each appointment once however many terms it matches, by start time.
    std::vector<std::unique_ptr<hvScheduledInstall5>> found;
    // Counted afresh for both kinds of search. The text search has so far counted subject,
    // description and notes only, while the whole records also bring vehicle, installer and link
    // texts, which WrittenBytes includes.
    TSearchAnswerBudget answer;
    for (int32_t id : ids)
        if (auto r = Find(id)) {
            answer.Take(WrittenBytes(*r));
            found.push_back(std::move(r));
        }
    // The set hands out ids in ascending order, not by start time, so the records are sorted once
    // loaded. Comparing the pair puts equal starts in id order.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return std::pair(a->StartTime, a->InstallId) < std::pair(b->StartTime, b->InstallId);
    });
    auto out = std::make_unique<hvScheduledInstall5Array>();
    for (auto& r : found)
        out->Add(std::move(r));
    return out;
}

std::vector<int32_t> TScheduledInstalls::IdsHoldingAnyText(const std::vector<std::string>& terms) {
    // Bounded as the other text searches are, then by the bytes read.
    CheckSearchTerms(terms, kMaxSearchTerms);
    std::vector<std::string> lowered;
    for (const std::string& term : terms)
        lowered.push_back(AsciiLower(term));
    // Without terms the search ends here with no ids, which also keeps the division by the number
    // of terms below from dividing by zero. With four terms that division allows 64 MB of texts.
    std::vector<int32_t> ids;
    if (lowered.empty())
        return ids;
    // The texts' sizes, as the rows keep them, refuse a search past its work
    // before any text is read; counting as the read goes still holds the
    // bound when appointments are added meanwhile.
    if (TextBytesPast(kMaxSearchWorkBytes / lowered.size()))
        TooMuchWork();
    // Each appointment's texts are read and lower-cased once for all terms
    // (as SQLite's lower(), ASCII letters only); a term is matched as it stands.
    auto q = database_.Prepare("SELECT install_id, subject, description, notes FROM scheduled_installs "
                               "WHERE company_id = ?1 ORDER BY start_time, install_id");
    q.Bind(1, companyId_);
    std::size_t work = 0;
    TSearchAnswerBudget answer;
    while (q.Step()) {
        // The line breaks keep a term from matching across two fields: a subject ending in "front"
        // and a description starting with "door" do not hold "frontdoor". TextBytesPast counts the
        // same two bytes.
        const std::string texts = AsciiLower(q.Text(1) + '\n' + q.Text(2) + '\n' + q.Text(3));
        // Work is bytes times terms, so 1,000 bytes of texts searched for three words count as
        // 3,000, even if the first word already matches.
        work += texts.size() * lowered.size();
        if (work > kMaxSearchWorkBytes)
            TooMuchWork();
        const bool holds = std::any_of(lowered.begin(), lowered.end(),
                                       [&](const std::string& term) { return texts.find(term) != std::string::npos; });
        if (holds) {
            // Counting during the read stops a search with too many hits at once, before Search
            // loads a single full record.
            answer.Take(texts.size());
            ids.push_back(q.Int(0));
        }
    }
    return ids;
}

// Stops at the first row that takes the sum above the limit; a sum equal to it still passes. With
// a limit of 10, texts of 5 and 2 bytes count as 7 and then 11, so the answer is true. The three
// columns named here have to be those that IdsHoldingAnyText reads, or the early refusal would no
// longer fit the work.
bool TScheduledInstalls::TextBytesPast(std::size_t most) {
    auto rows = database_.Prepare("SELECT install_id FROM scheduled_installs WHERE company_id = ?1");
    rows.Bind(1, companyId_);
    TStoredSizes texts(database_, "scheduled_installs", {"subject", "description", "notes"});
    std::size_t bytes = 0;
    while (rows.Step()) {
        // With the two line breaks the search puts between them.
        bytes += texts.Of(rows.Int64(0)) + 2;
        if (bytes > most)
            return true;
    }
    return false;
}

// Selects only the vehicle part of kWritten, from index 14 to the end, so ReadVehicle starts at
// column 0. Rows with a blank make are passed over, so the answer may come from an older
// appointment. Latest means the highest start time, so an appointment still to come goes before
// past ones.
std::unique_ptr<hvScheduledVehicle3> TScheduledInstalls::CustomerVehicle(const std::string& customerId) {
    std::string columns;
    for (int i = kFirstVehicleColumn; i < kWrittenCount; ++i)
        columns += (columns.empty() ? "" : ", ") + std::string(kWritten[i]);
    auto q = database_.Prepare("SELECT " + columns +
                               " FROM scheduled_installs WHERE company_id = ?1 AND customer_id = ?2 COLLATE NOCASE "
                               "AND trim(vehicle_make) <> '' ORDER BY start_time DESC, install_id DESC LIMIT 1");
    q.Bind(1, companyId_).Bind(2, customerId);
    if (!q.Step())
        return nullptr;
    auto v = std::make_unique<hvScheduledVehicle3>();
    ReadVehicle(q, 0, *v);
    return v;
}

// Runs inside the transaction of Add or Replace, after the main row is written. The two lists are
// treated differently: installers are always replaced, so an empty list removes the stored ones,
// while links are replaced only when the record brings some.
void TScheduledInstalls::WriteDetails(int32_t installId, hvScheduledInstall5& install) {
    auto clear = database_.Prepare("DELETE FROM scheduled_install_installers WHERE install_id = ?1");
    clear.Bind(1, installId).Execute();
    const hvLinkedTransactionArray& links = *install.GetLinkedTransactions();
    // The desk's calendar never carries the links, so a record without any
    // keeps the stored ones instead of dropping them.
    if (links.Count() > 0) {
        auto clearLinks = database_.Prepare("DELETE FROM scheduled_install_transactions WHERE install_id = ?1");
        clearLinks.Bind(1, installId).Execute();
    }

    auto addInstaller = database_.Prepare("INSERT INTO scheduled_install_installers "
                                          "(install_id, position, employee_id, name, phone_number) "
                                          "VALUES (?1, ?2, ?3, ?4, ?5)");
    // The install id is the same for all installers and is bound once; InsertEmployees gets 2 as
    // the parameter its own values start from.
    addInstaller.Bind(1, installId);
    InsertEmployees(addInstaller, 2, *install.GetInstallers());
    auto addLink = database_.Prepare("INSERT INTO scheduled_install_transactions "
                                     "(install_id, position, transaction_type, transaction_id) "
                                     "VALUES (?1, ?2, ?3, ?4)");
    // Counts the links stored, not the index read, so a null entry leaves no gap: of three entries
    // with the middle one null, the others get positions 0 and 1.
    int position = 0;
    for (int i = 0; i < links.Count(); ++i) {
        const hvLinkedTransaction* t = links.GetItems(i);
        if (!t)
            continue;
        // SQLite refuses new bindings on a statement that has run until it is reset.
        addLink.Reset();
        addLink.Bind(1, installId).Bind(2, position++).Bind(3, static_cast<int>(t->TransactionType));
        addLink.Bind(4, t->TransactionId).Execute();
    }
}

// Both caps are counted before the insert, so passing one raises before a row of the appointment
// is written.
int32_t TScheduledInstalls::Add(hvScheduledInstall5& install) {
    TSqlTransaction transaction(database_);
    CountDailyAdditions(database_, companyId_, TDailyAddition::Appointments, 1);
    CountDailyAdditions(database_, companyId_, TDailyAddition::AppointmentBytes, WrittenBytes(install));
    auto q = database_.Prepare(InsertSql());
    BindInstall(q, companyId_, install);
    q.Execute();
    // Has to be read before WriteDetails, whose inserts into the detail tables would change the
    // last row id.
    const auto id = static_cast<int32_t>(sqlite3_last_insert_rowid(database_.Handle()));
    WriteDetails(id, install);
    transaction.Commit();
    return id;
}

// Counts the bytes of the whole new record, not the difference from the old one, and does not
// count as a new appointment.
void TScheduledInstalls::Replace(hvScheduledInstall5& install) {
    TSqlTransaction transaction(database_);
    CountDailyAdditions(database_, companyId_, TDailyAddition::AppointmentBytes, WrittenBytes(install));
    auto q = database_.Prepare(UpdateSql());
    BindInstall(q, companyId_, install);
    q.Bind(kWrittenCount + 2, install.InstallId);
    q.Execute();
    // Read right after the UPDATE, before another statement changes the count. SQLite counts a
    // matched row even when its values stay the same, so zero means that the company has no such
    // appointment, and no details are written for it.
    if (sqlite3_changes(database_.Handle()) == 0)
        NotFound(install.InstallId);
    WriteDetails(install.InstallId, install);
    transaction.Commit();
}

void TScheduledInstalls::Delete(int32_t installId) {
    TSqlTransaction transaction(database_);
    // The installers and linked transactions go with it (ON DELETE CASCADE).
    auto q = database_.Prepare("DELETE FROM scheduled_installs WHERE company_id = ?1 AND install_id = ?2");
    q.Bind(1, companyId_).Bind(2, installId).Execute();
    // Rows removed by the cascade are not in this count, so it is 1 for a deleted appointment and
    // 0 for an id the company does not have.
    if (sqlite3_changes(database_.Handle()) == 0)
        NotFound(installId);
    transaction.Commit();
}

void TScheduledInstalls::Link(const hvLinkedTransaction& transaction, const hvLinkedTransaction& linked) {
    if (transaction.TransactionId.empty() || linked.TransactionId.empty())
        throw Exception("A transaction link needs the ids of both transactions.");
    TSqlTransaction sqlTransaction(database_);
    auto q = database_.Prepare("INSERT OR IGNORE INTO transaction_links "
                               "(company_id, from_type, from_id, to_type, to_id) VALUES (?1, ?2, ?3, ?4, ?5)");
    q.Bind(1, companyId_).Bind(2, static_cast<int>(transaction.TransactionType)).Bind(3, transaction.TransactionId);
    q.Bind(4, static_cast<int>(linked.TransactionType)).Bind(5, linked.TransactionId).Execute();
    // 0 when the link was already noted and the insert was ignored, else 1.
    std::size_t added = static_cast<std::size_t>(sqlite3_changes(database_.Handle()));

    // The new transaction joins the appointments the one it was made from
    // belongs to, so a look-up by the new id finds them.
    auto join = database_.Prepare(
        "INSERT INTO scheduled_install_transactions (install_id, position, transaction_type, transaction_id) "
        "SELECT s.install_id, (SELECT COALESCE(MAX(p.position) + 1, 0) FROM scheduled_install_transactions p "
        "WHERE p.install_id = s.install_id), ?3, ?4 FROM scheduled_installs s WHERE s.company_id = ?1 "
        "AND (s.work_order_id = ?2 COLLATE NOCASE OR EXISTS (SELECT 1 FROM scheduled_install_transactions e "
        "WHERE e.install_id = s.install_id AND e.transaction_id = ?2 COLLATE NOCASE)) "
        "AND NOT EXISTS (SELECT 1 FROM scheduled_install_transactions d WHERE d.install_id = s.install_id "
        "AND d.transaction_id = ?4 COLLATE NOCASE)");
    // ?2 is the older transaction, searched for as work order or link; ?3 and ?4 are the new one
    // to be added. It goes behind the links an appointment has: after positions 0 and 1 it gets 2,
    // and without links 0. An appointment that already lists the new id is passed over, so a
    // repeated call adds nothing.
    join.Bind(1, companyId_).Bind(2, linked.TransactionId).Bind(3, static_cast<int>(transaction.TransactionType));
    join.Bind(4, transaction.TransactionId).Execute();
    added += static_cast<std::size_t>(sqlite3_changes(database_.Handle()));
    // Counted after the inserts because the number of rows is known only then: a new link whose
    // older transaction belongs to two appointments adds 1 + 2 = 3, a repeated one 0. Past the cap
    // this raises ahead of the commit.
    CountDailyAdditions(database_, companyId_, TDailyAddition::TransactionLinks, added);
    sqlTransaction.Commit();
}

} // namespace torvane::server
