/*
 * Keeps a company's UPC pairs, identifier numbers and report submissions in SQL tables, each
 * function limited to the companyId it is handed. The three writers open a TSqlTransaction first
 * and commit last, so an exception on the way undoes all they did. Two of them also call
 * CountDailyAdditions inside that transaction, so a throw from there takes the new rows back too.
 */
#include "SchedulingLookups.h"

#include "server/DailyAdditions.h"

namespace torvane::server {

std::string FindUpcProduct(TServerDatabase& db, int32_t companyId, const std::string& upc) {
    auto q = db.Prepare("SELECT product_id FROM product_upcs WHERE company_id = ?1 AND upc = ?2 "
                        "ORDER BY position LIMIT 1");
    q.Bind(1, companyId).Bind(2, upc);
    return q.Step() ? q.Text(0) : std::string();
}

void StoreProductUpcs(TServerDatabase& db, int32_t companyId, const hvQBProductUpcArray& pairs) {
    TSqlTransaction transaction(db);
    db.Prepare("DELETE FROM product_upcs WHERE company_id = ?1").Bind(1, companyId).Execute();
    auto add = db.Prepare("INSERT INTO product_upcs (company_id, position, product_id, upc) VALUES (?1, ?2, ?3, ?4)");
    // Advances only for stored pairs: A, nil, B get positions 0 and 1. FindUpcProduct sorts by it,
    // so the earliest pair wins when a UPC occurs twice.
    int position = 0;
    for (int i = 0; i < pairs.Count(); ++i) {
        const hvQBProductUpc* pair = pairs.GetItems(i);
        if (!pair)
            continue;
        add.Reset();
        add.Bind(1, companyId).Bind(2, position++).Bind(3, pair->ProductId).Bind(4, pair->UPC).Execute();
    }
    transaction.Commit();
}

std::unique_ptr<hvIntegerArray> MapIdsToNumbers(TServerDatabase& db, int32_t companyId, const hvStringArray& ids) {
    TSqlTransaction transaction(db);
    auto find = db.Prepare("SELECT number FROM id_numbers WHERE company_id = ?1 AND identifier = ?2");
    // Over no rows max(number) is NULL, so coalesce makes a company's first number 1; after 7
    // comes 8.
    auto give = db.Prepare("INSERT INTO id_numbers (company_id, identifier, number) "
                           "SELECT ?1, ?2, coalesce(max(number), 0) + 1 FROM id_numbers WHERE company_id = ?1");
    auto numbers = std::make_unique<hvIntegerArray>();
    std::size_t added = 0;
    for (int i = 0; i < ids.Count(); ++i) {
        const std::string& id = ids.GetItems(i);
        find.Reset();
        find.Bind(1, companyId).Bind(2, id);
        if (!find.Step()) {
            give.Reset();
            give.Bind(1, companyId).Bind(2, id).Execute();
            ++added;
            // Reset keeps the bindings, so this repeats the same lookup and reads the number just
            // inserted. An id repeated later in ids is then found and not counted again.
            find.Reset();
            find.Step();
        }
        numbers->Add(find.Int(0));
    }
    CountDailyAdditions(db, companyId, TDailyAddition::MappedIds, added);
    transaction.Commit();
    return numbers;
}

void NoteNPDSubmission(TServerDatabase& db, int32_t companyId) {
    TSqlTransaction transaction(db);
    CountDailyAdditions(db, companyId, TDailyAddition::ReportSubmissions, 1);
    db.Prepare("INSERT INTO npd_submissions (company_id, submitted_at) VALUES (?1, datetime('now', 'localtime'))")
        .Bind(1, companyId)
        .Execute();
    db.Prepare("UPDATE companies SET last_npd_submission = (SELECT max(submitted_at) FROM npd_submissions "
               "WHERE company_id = ?1) WHERE company_id = ?1")
        .Bind(1, companyId)
        .Execute();
    transaction.Commit();
}

} // namespace torvane::server
