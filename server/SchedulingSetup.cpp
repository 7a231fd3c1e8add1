/*
 * Loads and stores a company's install bays, default installers and scheduling options. The bay
 * and installer stores each run in one transaction that deletes the company's rows and inserts the
 * given ones with new positions, by which the loads sort. Options are a single wide row that load
 * and store both walk with a running column index. The column list, its count and the two
 * sequences of reads and binds therefore have to change together.
 */
#include "SchedulingSetup.h"

#include <set>
#include <string>

#include "server/EmployeeRows.h"

namespace torvane::server {

namespace {

// The columns of scheduling_options after company_id, in the order they are
// read and bound.
constexpr const char* kOptionColumns =
    "start_of_week, work_day_start, work_day_end, sunday, monday, tuesday, wednesday, thursday, friday, "
    "saturday, invoice_paid_work_orders, label_caption1, label_caption2, label_caption3, label_caption4, "
    "label_caption5, label_caption6, label_caption7, state_caption1, state_caption2, state_caption3, "
    "state_caption4";
// Has to equal the number of names in kOptionColumns: 3 for the week and its hours, 7 weekdays, 1
// invoice flag, 7 labels and 4 states make 22.
constexpr int kOptionColumnCount = 22;

// The seven label captions and the four state captions, in column order.
std::string* LabelCaptions(hvInstallLabels& l, int i) {
    // Returns a pointer into l, so the load can assign through it and the store can read through
    // it. i must be 0 to 6; it is not checked.
    std::string* captions[] = {&l.Caption1, &l.Caption2, &l.Caption3, &l.Caption4,
                               &l.Caption5, &l.Caption6, &l.Caption7};
    return captions[i];
}

// Works like LabelCaptions, with i from 0 to 3.
std::string* StateCaptions(hvShowTimeAs& s, int i) {
    std::string* captions[] = {&s.Caption1, &s.Caption2, &s.Caption3, &s.Caption4};
    return captions[i];
}

// The weekday flags from Sunday to Saturday.
bool* WorkDays(hvWorkDays& d, int i) {
    // The order must match sunday to saturday in kOptionColumns; StartOfWeek does not shift it.
    bool* days[] = {&d.Sunday, &d.Monday, &d.Tuesday, &d.Wednesday, &d.Thursday, &d.Friday, &d.Saturday};
    return days[i];
}

} // namespace

std::unique_ptr<hvInstallBayArray> LoadInstallBays(TServerDatabase& db, int32_t companyId) {
    auto bays = std::make_unique<hvInstallBayArray>();
    auto q = db.Prepare("SELECT bay_id, caption, image_index FROM install_bays WHERE company_id = ?1 "
                        "ORDER BY position");
    q.Bind(1, companyId);
    // A company without rows gets an empty array, not nil.
    while (q.Step()) {
        auto bay = std::make_unique<hvInstallBay>();
        bay->BayId = q.Int(0);
        bay->Caption = q.Text(1);
        bay->ImageIndex = q.Int(2);
        bays->Add(std::move(bay));
    }
    return bays;
}

void StoreInstallBays(TServerDatabase& db, int32_t companyId, const hvInstallBayArray& bays) {
    TSqlTransaction transaction(db);
    db.Prepare("DELETE FROM install_bays WHERE company_id = ?1").Bind(1, companyId).Execute();
    auto add = db.Prepare("INSERT INTO install_bays (company_id, bay_id, position, caption, image_index) "
                          "VALUES (?1, ?2, ?3, ?4, ?5)");
    std::set<int32_t> seen;
    // Counts stored bays only, so a nil element leaves no gap in the positions.
    int position = 0;
    for (int i = 0; i < bays.Count(); ++i) {
        const hvInstallBay* bay = bays.GetItems(i);
        if (!bay)
            continue;
        // insert reports false for an id already in the set. The throw leaves before Commit, so
        // the transaction rolls back and the deleted bays return.
        if (!seen.insert(bay->BayId).second)
            throw Exception(Format("Bay %d is listed twice.", bay->BayId));
        add.Reset();
        add.Bind(1, companyId).Bind(2, bay->BayId).Bind(3, position++).Bind(4, bay->Caption);
        add.Bind(5, bay->ImageIndex).Execute();
    }
    transaction.Commit();
}

std::unique_ptr<hvBayInstallersArray> LoadBayInstallers(TServerDatabase& db, int32_t companyId) {
    auto out = std::make_unique<hvBayInstallersArray>();
    auto bays = db.Prepare("SELECT position, bay FROM bay_installers WHERE company_id = ?1 ORDER BY position");
    bays.Bind(1, companyId);
    auto employees = db.Prepare("SELECT employee_id, name, phone_number FROM bay_installer_employees "
                                "WHERE company_id = ?1 AND bay_position = ?2 ORDER BY position");
    // Two statements are open at once: the outer one walks the bays, the inner one is reset and
    // run again for each bay's position.
    while (bays.Step()) {
        hvBayInstallers* bay = out->AddNew();
        bay->Bay = bays.Int(1);
        employees.Reset();
        employees.Bind(1, companyId).Bind(2, bays.Int(0));
        ReadEmployees(employees, *bay->GetInstallers());
    }
    return out;
}

void StoreBayInstallers(TServerDatabase& db, int32_t companyId, const hvBayInstallersArray& bays) {
    TSqlTransaction transaction(db);
    // The employees of each bay go with it (ON DELETE CASCADE).
    db.Prepare("DELETE FROM bay_installers WHERE company_id = ?1").Bind(1, companyId).Execute();
    auto addBay = db.Prepare("INSERT INTO bay_installers (company_id, position, bay) VALUES (?1, ?2, ?3)");
    auto addEmployee = db.Prepare("INSERT INTO bay_installer_employees "
                                  "(company_id, bay_position, position, employee_id, name, phone_number) "
                                  "VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    // Links the two tables: an employee row carries the position of its bay, not the bay number,
    // so the same bay number could occur in two entries and each would keep its own installers.
    int bayPosition = 0;
    for (int i = 0; i < bays.Count(); ++i) {
        hvBayInstallers* bay = bays.GetItems(i);
        if (!bay)
            continue;
        addBay.Reset();
        addBay.Bind(1, companyId).Bind(2, bayPosition).Bind(3, bay->Bay).Execute();
        addEmployee.Reset();
        // Company and bay position are the same for the whole list. The 3 handed on is the
        // parameter of position, the first that differs per employee; employee_id, name and
        // phone_number follow as 4 to 6.
        addEmployee.Bind(1, companyId).Bind(2, bayPosition);
        InsertEmployees(addEmployee, 3, *bay->GetInstallers());
        ++bayPosition;
    }
    transaction.Commit();
}

std::unique_ptr<hvSchedulingOptions3> LoadSchedulingOptions(TServerDatabase& db, int32_t companyId) {
    auto options = std::make_unique<hvSchedulingOptions3>();
    auto q = db.Prepare(std::string("SELECT ") + kOptionColumns + " FROM scheduling_options WHERE company_id = ?1");
    q.Bind(1, companyId);
    if (!q.Step())
        return options;
    // Runs through kOptionColumns from 0: the weekdays are columns 3 to 9, the invoice flag 10,
    // the labels 11 to 17 and the states 18 to 21.
    int c = 0;
    options->StartOfWeek = static_cast<hvStartOfWeek>(q.Int(c++));
    options->WorkDayStart = q.Double(c++);
    options->WorkDayEnd = q.Double(c++);
    for (int i = 0; i < 7; ++i)
        *WorkDays(*options->GetWorkDays(), i) = q.Int(c++) != 0;
    options->InvoicePaidWorkOrders = q.Int(c++) != 0;
    for (int i = 0; i < 7; ++i)
        *LabelCaptions(*options->GetInstallLabels(), i) = q.Text(c++);
    for (int i = 0; i < 4; ++i)
        *StateCaptions(*options->GetShowTimeAs(), i) = q.Text(c++);
    return options;
}

void StoreSchedulingOptions(TServerDatabase& db, int32_t companyId, hvSchedulingOptions3& options) {
    // Parameter 1 is the company and column i takes parameter i + 2, so the 22 columns use ?2 to
    // ?23.
    std::string values = "?1";
    for (int i = 0; i < kOptionColumnCount; ++i)
        values += ", ?" + std::to_string(i + 2);
    // One statement is atomic by itself, so no TSqlTransaction is opened here as in the other
    // stores.
    auto q = db.Prepare(std::string("INSERT OR REPLACE INTO scheduling_options (company_id, ") + kOptionColumns +
                        ") VALUES (" + values + ")");
    int c = 1;
    // The auto parameter lets one lambda reach the int, double and text overloads of Bind. The
    // calls below must follow the column order, since c simply counts up.
    auto bind = [&](auto value) { q.Bind(c++, value); };
    bind(companyId);
    bind(static_cast<int>(options.StartOfWeek));
    bind(options.WorkDayStart);
    bind(options.WorkDayEnd);
    for (int i = 0; i < 7; ++i)
        bind(*WorkDays(*options.GetWorkDays(), i) ? 1 : 0);
    bind(options.InvoicePaidWorkOrders ? 1 : 0);
    for (int i = 0; i < 7; ++i)
        bind(*LabelCaptions(*options.GetInstallLabels(), i));
    for (int i = 0; i < 4; ++i)
        bind(*StateCaptions(*options.GetShowTimeAs(), i));
    q.Execute();
}

} // namespace torvane::server
