/*
 * Answers the forum calls from the database. RegisterForumServices fills the callbacks of a
 * ThvForumServices_Server, and they pass the request's database and arguments to the loading,
 * searching and writing functions. Reading calls rely on the session check made beforehand, while
 * writing calls look the session up again because they need its forum author id. A write first
 * checks the post, the author and what it is aimed at, then stores it and answers with the post
 * read back by LoadThread. Dates are stored as display text, so lists are ordered by ids and not
 * by dates.
 */
#include "ForumService.h"

#include <charconv>
#include <chrono>
#include <set>
#include <utility>
#include <vector>

#include "remote/common/hvCommon_Intf.h"
#include "remote/forums/hvForums_Intf.h"
#include "server/ForumTopics.h"
#include "server/hvForums_Server.h"
#include "utils/kbxStringFuncs.h"

namespace torvane::server {

namespace {

// Days from 1899-12-30 (TDateTime's day 0) to 1970-01-01.
constexpr double kForumUnixEpochDays = 25569.0;
// The forum keeps its times 8 hours behind UTC.
constexpr double kServerHoursBehindUtc = 8.0;

const char* const kIPAddress = "127.0.0.1"; // the stand-in listens on loopback only

TServerDatabase& ForumDb(TServerCall& call) { return RequireDatabase(call, "The forum service has no database."); }

// The result counts days, with the time as the fraction. The Unix epoch itself gives 25569 - 8/24
// = 25568.6667, which is 16:00 on 1969-12-31. The 8 hours are fixed, so daylight saving never
// shifts a stored time.
TDateTime ServerNow() {
    using namespace std::chrono;
    const double seconds = duration<double>(system_clock::now().time_since_epoch()).count();
    return kForumUnixEpochDays + seconds / 86400.0 - kServerHoursBehindUtc / 24.0;
}

// "m/d/yyyy h:nn:ss AM", as the forum's dates read.
std::string DateText(TDateTime when) {
    const TDecodedDateTime d = DecodeDateTime(when);
    // The 12-hour clock has no hour 0: hour 0 reads 12 AM, hour 12 reads 12 PM and hour 13 reads 1
    // PM.
    const int hour = d.hour % 12 == 0 ? 12 : d.hour % 12;
    return Format("%d/%d/%04d %d:%02d:%02d %s", d.month, d.day, d.year, hour, d.minute, d.second,
                  d.hour < 12 ? "AM" : "PM");
}

// The days of an edit stamp, with "." whatever the locale.
std::string StampDays(TDateTime when) {
    char buffer[64];
    // Ten decimals of a day resolve about 9 microseconds, and a present-day value takes 16
    // characters of the buffer. to_chars writes no terminating zero, so the string has to end at
    // result.ptr.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, when, std::chars_format::fixed, 10);
    return std::string(buffer, result.ptr);
}

// SQLite keeps this id per connection and replaces it with the next insert, so it must be read
// right after the insert it belongs to.
int64_t LastInsertId(TServerDatabase& db) {
    auto q = db.Prepare("SELECT last_insert_rowid()");
    q.Step();
    return q.Int64(0);
}

// ---- reading ------------------------------------------------------------------

std::unique_ptr<hvForumArray> LoadForums(TServerDatabase& db, int32_t categoryId) {
    auto forums = std::make_unique<hvForumArray>();
    auto q = db.Prepare("SELECT forum_id, category_id, name, description, locked, num_topics, num_posts "
                        "FROM forum_list WHERE category_id = ?1 ORDER BY sort_order, forum_id");
    q.Bind(1, categoryId);
    while (q.Step()) {
        auto forum = std::make_unique<hvForum>();
        forum->ForumId = q.Int(0);
        forum->CategoryId = q.Int(1);
        forum->Forum = q.Text(2);
        forum->Description = q.Text(3);
        forum->Locked = q.Int(4) != 0;
        forum->NumTopics = q.Int(5);
        forum->NumPosts = q.Int(6);
        forums->Add(std::move(forum));
    }
    return forums;
}

std::unique_ptr<hvForumCategoryArray> LoadCategories(TServerDatabase& db, bool withForums) {
    auto categories = std::make_unique<hvForumCategoryArray>();
    auto q = db.Prepare("SELECT category_id, name FROM forum_categories ORDER BY sort_order, category_id");
    while (q.Step()) {
        auto category = std::make_unique<hvForumCategory>();
        category->CategoryId = q.Int(0);
        category->Category = q.Text(1);
        // This runs one more query per category while the outer one is still being stepped.
        // Without withForums the category's forum list is left as constructed.
        if (withForums)
            category->SetForums(LoadForums(db, category->CategoryId));
        categories->Add(std::move(category));
    }
    return categories;
}

// Topics in the order the forum lists them: sticky ones first, then the
// newest.
const char* const kTopicOrder = " ORDER BY t.sticky DESC, t.priority DESC, t.topic_id DESC";

std::unique_ptr<hvForumTopicArray> LoadTopics(TServerDatabase& db, int32_t forumId) {
    // The inner join leaves out a topic whose forum row is missing.
    auto q =
        db.Prepare(std::string("SELECT ") + kForumTopicColumns +
                   " FROM forum_topics t JOIN forums f ON f.forum_id = t.forum_id WHERE t.forum_id = ?1" + kTopicOrder);
    q.Bind(1, forumId);
    return ReadForumTopics(q);
}

// ReadThread reads these columns by position, so both must change together. The text ends in a
// space because callers append their WHERE clause directly. The signature comes from the author's
// row and not from the post, so a changed signature also shows under older posts.
const char* const kThreadSelect =
    "SELECT p.thread_id, p.topic_id, p.author_id, p.subject, a.name, p.body, p.create_date, p.update_date, "
    "p.show_signature, a.signature, p.ip_address "
    "FROM forum_posts p JOIN forum_authors a ON a.author_id = p.author_id ";

std::unique_ptr<hvForumThread> ReadThread(TSqlStatement& row) {
    auto thread = std::make_unique<hvForumThread>();
    thread->ThreadId = row.Int(0);
    thread->TopicId = row.Int(1);
    thread->AuthorId = row.Int(2);
    thread->Subject = row.Text(3);
    thread->Author = row.Text(4);
    thread->Body = row.Text(5);
    thread->CreateDate = row.Text(6);
    thread->UpdateDate = row.Text(7);
    thread->ShowSignature = row.Int(8) != 0;
    thread->Signature = row.Text(9);
    thread->IPAddress = row.Text(10);
    return thread;
}

std::unique_ptr<hvForumThreadArray> LoadThreads(TServerDatabase& db, int32_t topicId) {
    auto threads = std::make_unique<hvForumThreadArray>();
    auto q = db.Prepare(std::string(kThreadSelect) + "WHERE p.topic_id = ?1 ORDER BY p.thread_id");
    q.Bind(1, topicId);
    std::size_t bytes = 0;
    while (q.Step()) {
        std::unique_ptr<hvForumThread> thread = ReadThread(q);
        // The replacement happens before the body is counted, so an oversized post adds only the
        // length of the note to the total.
        if (thread->Body.size() > kMaxPostBodyBytes)
            thread->Body = kPostTooLongNote; // stored before the limit
        bytes += thread->Body.size();
        // The post that would pass the limit is left out together with those after it, so the
        // answer holds the oldest posts of the topic. Only bodies are counted, not subjects or
        // signatures.
        if (bytes > kMaxTopicReplyBytes)
            break;
        threads->Add(std::move(thread));
    }
    return threads;
}

std::unique_ptr<hvForumThread> LoadThread(TServerDatabase& db, int64_t threadId) {
    auto q = db.Prepare(std::string(kThreadSelect) + "WHERE p.thread_id = ?1");
    q.Bind(1, threadId);
    // A missing post throws, so callers can use the result without testing for null.
    if (!q.Step())
        throw Exception(Format("Post %lld does not exist.", static_cast<long long>(threadId)));
    return ReadThread(q);
}

// The topics in which every term occurs, letters compared without regard to
// case: in the topic's subject or in a post's subject or body.
std::unique_ptr<hvForumTopicArray> SearchTopics(TServerDatabase& db, const hvStringArray* terms) {
    // The term is bound once and used in three places. instr looks for plain text, so "%" and "_"
    // in a term have no special meaning, and EXISTS yields a topic once however many of its posts
    // match.
    auto match = db.Prepare("SELECT t.topic_id FROM forum_topics t "
                            "WHERE instr(upper(t.subject), upper(?1)) > 0 OR EXISTS (SELECT 1 FROM forum_posts p "
                            "WHERE p.topic_id = t.topic_id AND (instr(upper(p.subject), upper(?1)) > 0 "
                            "OR instr(upper(p.body), upper(?1)) > 0))");
    std::vector<std::string> words;
    // A null list counts as no terms. Empty terms are dropped because instr finds an empty text
    // everywhere, so they would match any topic with a subject.
    for (int i = 0; terms && i < terms->Count(); ++i)
        if (!terms->GetItems(i).empty())
            words.push_back(terms->GetItems(i));
    // Terms are matched one at a time against the whole topic, so one may occur in the subject and
    // another in some reply.
    const std::set<int32_t> found = IdsMatchingEveryTerm(match, words);
    auto topics = std::make_unique<hvForumTopicArray>();
    if (found.empty())
        return topics;
    // The set is ordered by id, so the topics are walked again in the forum's own order and
    // filtered against it. This relies on the topic id being the first of kForumTopicColumns.
    auto q = db.Prepare(std::string("SELECT ") + kForumTopicColumns +
                        " FROM forum_topics t JOIN forums f ON f.forum_id = t.forum_id" + kTopicOrder);
    while (q.Step())
        if (found.count(q.Int(0)))
            topics->Add(ReadForumTopic(q));
    return topics;
}

// ---- writing ------------------------------------------------------------------

struct TAuthor {
    int32_t Id = 0;
    std::string Name;
};

// The forum author of the caller; refuses a user who has none.
TAuthor PostingAuthor(TServerDatabase& db, const TForumSession& session) {
    // An id of 0 stands for no linked author. An id without a row in forum_authors falls through
    // to the same refusal.
    if (session.ForumAuthorId != 0) {
        auto q = db.Prepare("SELECT author_id, name FROM forum_authors WHERE author_id = ?1");
        q.Bind(1, session.ForumAuthorId);
        if (q.Step())
            return TAuthor{q.Int(0), q.Text(1)};
    }
    throw hvInsufficientPrivileges("No forum author is linked to this user.");
}

// The stamp markers the server alone writes.
const char* const kStampMarkers[] = {"<edited>", "</edited>", "<editID>", "</editID>", "<editDate>", "</editDate>"};

// The body sent with its stamp markers as text: "<" of each as "&lt;".
std::string WithoutStamps(std::string body) {
    for (std::size_t at = 0; (at = body.find("<", at)) != std::string::npos;) {
        bool marker = false;
        // compare cuts its range at the end of the body, so a marker broken off there simply does
        // not match. The comparison is exact, so a marker in other letter case is left alone, as
        // is any other tag.
        for (const char* m : kStampMarkers)
            marker = marker || body.compare(at, std::char_traits<char>::length(m), m) == 0;
        if (marker) {
            body.replace(at, 1, "&lt;");
            // The scan goes on behind the four characters just written: a marker at index 5 is
            // replaced and the search resumes at 9. The replacement holds no "<", so it cannot
            // form a new marker.
            at += 4;
        } else {
            ++at;
        }
    }
    return body;
}

// A post as it is stored.
struct TPostChange {
    std::string Subject;
    std::string Body;
    bool ShowSignature = false;
};

// The post sent, checked, with a body fit to store.
TPostChange RequireChange(const hvForumThreadChange* change) {
    // The three writing functions call this before anything else, and nothing else builds a
    // TPostChange. Whatever holds one can count on the size checks having passed and the markers
    // having been turned into text.
    if (!change)
        throw Exception("No post was sent.");
    if (change->Body.size() > kMaxPostBodyBytes)
        throw Exception(
            Format("A post holds at most %zu bytes; this one has %zu.", kMaxPostBodyBytes, change->Body.size()));
    if (change->Subject.size() > kMaxPostSubjectBytes)
        throw Exception(Format("A subject holds at most %zu bytes.", kMaxPostSubjectBytes));
    return TPostChange{change->Subject, WithoutStamps(change->Body), change->ShowSignature};
}

int64_t InsertPost(TServerDatabase& db, int32_t topicId, const TAuthor& author, const TPostChange& change,
                   const std::string& now) {
    // An empty update_date marks a post that was never edited; EditThread is what fills it in.
    auto q = db.Prepare("INSERT INTO forum_posts (topic_id, author_id, subject, body, create_date, update_date, "
                        "show_signature, ip_address) VALUES (?1, ?2, ?3, ?4, ?5, '', ?6, ?7)");
    q.Bind(1, topicId)
        .Bind(2, author.Id)
        .Bind(3, change.Subject)
        .Bind(4, change.Body)
        .Bind(5, now)
        .Bind(6, change.ShowSignature ? 1 : 0)
        .Bind(7, kIPAddress);
    q.Execute();
    return LastInsertId(db);
}

std::unique_ptr<hvForumThread> AddTopic(TServerDatabase& db, const TForumSession& session, int32_t forumId,
                                        const hvForumThreadChange* sent) {
    const TPostChange change = RequireChange(sent);
    const TAuthor author = PostingAuthor(db, session);
    auto forum = db.Prepare("SELECT locked FROM forums WHERE forum_id = ?1");
    forum.Bind(1, forumId);
    if (!forum.Step())
        throw Exception(Format("Forum %d does not exist.", forumId));
    if (forum.Int(0) != 0)
        throw hvForumLocked("The forum is locked.");
    // Trim serves only this test, which refuses a subject of blanks; the subject is stored as it
    // was sent. Replies have no such test and may go without a subject.
    if (Trim(change.Subject).empty())
        throw Exception("A new topic needs a subject.");

    // Topic and first post share one time text, so their dates cannot differ by a second.
    const std::string now = DateText(ServerNow());
    // Topic and first post belong together: without the transaction, a failure at the second
    // insert would leave a topic with no posts.
    TSqlTransaction transaction(db);
    auto topic = db.Prepare("INSERT INTO forum_topics (forum_id, vehicle_id, subject, author, create_date, "
                            "last_post_date) VALUES (?1, NULL, ?2, ?3, ?4, ?4)");
    // Parameter 4 fills both create_date and last_post_date. The author's name is copied into the
    // topic, so a later change in forum_authors does not reach it.
    topic.Bind(1, forumId).Bind(2, change.Subject).Bind(3, author.Name).Bind(4, now);
    topic.Execute();
    // This has to come before InsertPost, whose own insert replaces the last id with that of the
    // post.
    const int64_t topicId = LastInsertId(db);
    const int64_t threadId = InsertPost(db, static_cast<int32_t>(topicId), author, change, now);
    transaction.Commit();
    return LoadThread(db, threadId);
}

std::unique_ptr<hvForumThread> ReplyTopic(TServerDatabase& db, const TForumSession& session, int32_t topicId,
                                          const hvForumThreadChange* sent) {
    const TPostChange change = RequireChange(sent);
    const TAuthor author = PostingAuthor(db, session);
    auto topic = db.Prepare("SELECT t.locked, f.locked FROM forum_topics t JOIN forums f ON f.forum_id = t.forum_id "
                            "WHERE t.topic_id = ?1");
    topic.Bind(1, topicId);
    if (!topic.Step())
        throw Exception(Format("Topic %d does not exist.", topicId));
    // Column 1 is the forum's lock and column 0 the topic's. The forum is tested first, so a
    // locked topic in a locked forum is reported as a locked forum.
    if (topic.Int(1) != 0)
        throw hvForumLocked("The forum is locked.");
    if (topic.Int(0) != 0)
        throw hvTopicLocked("The topic is locked.");

    const std::string now = DateText(ServerNow());
    // The post and the topic's reply count change together or not at all. AddTopic does not raise
    // num_replies, so the opening post is not counted as a reply.
    TSqlTransaction transaction(db);
    const int64_t threadId = InsertPost(db, topicId, author, change, now);
    auto count = db.Prepare("UPDATE forum_topics SET num_replies = num_replies + 1, last_post_date = ?2 "
                            "WHERE topic_id = ?1");
    count.Bind(1, topicId).Bind(2, now);
    count.Execute();
    transaction.Commit();
    return LoadThread(db, threadId);
}

// The post as sent, with an edit stamp naming its author and the time.
std::unique_ptr<hvForumThread> EditThread(TServerDatabase& db, const TForumSession& session, int32_t threadId,
                                          const hvForumThreadChange* sent) {
    const TPostChange change = RequireChange(sent);
    const std::unique_ptr<hvForumThread> stored = LoadThread(db, threadId);
    // Testing for 0 first keeps a user without a linked author from matching a post whose author
    // id is 0. The stored post was loaded above because its author id and name are needed here and
    // in the stamp.
    if (session.ForumAuthorId == 0 || stored->AuthorId != session.ForumAuthorId)
        throw hvInsufficientPrivileges("Only the author of a post can edit it.");

    // The time is taken once, so the stamp and update_date tell the same moment, one as a day
    // number and the other as text.
    const TDateTime now = ServerNow();
    // The stamp is added after RequireChange has turned any sent markers into text, so it is the
    // only working stamp in the body. The new body replaces the stored one whole, the earlier
    // stamp included, so stamps do not pile up with repeated edits.
    const std::string body = change.Body + "<edited><editID>" + stored->Author + "</editID><editDate>" +
                             StampDays(now) + "</editDate></edited>";
    auto q = db.Prepare("UPDATE forum_posts SET subject = ?2, body = ?3, show_signature = ?4, update_date = ?5 "
                        "WHERE thread_id = ?1");
    q.Bind(1, threadId)
        .Bind(2, change.Subject)
        .Bind(3, body)
        .Bind(4, change.ShowSignature ? 1 : 0)
        .Bind(5, DateText(now));
    q.Execute();
    return LoadThread(db, threadId);
}

// The session check below drops the result and uses this only to refuse a request, while the
// writing callbacks use the returned author id.
TForumSession CheckForumSession(const TForumSessionLookup& lookup, TServerCall& call, const std::string& sessionId) {
    return CheckedSession(lookup, call, sessionId);
}

} // namespace

void RegisterForumServices(TServerDispatcher& dispatcher, TForumSessionLookup lookup) {
    // Requests name their record classes; the server finds them by name.
    hvCommon_Intf::Register();
    hvForums_Intf::Register();
    ThvForumServices_Server server;
    // Checked before anything else of a request is read, also for GetForums.
    server.SessionCheck = [lookup](TServerCall& call, const std::string& sessionId) {
        CheckForumSession(lookup, call, sessionId);
    };

    // The session id stays unnamed in the reading callbacks because SessionCheck has already dealt
    // with it.
    server.GetCategories = [](TServerCall& call, const std::string&, bool SubForums,
                              std::unique_ptr<hvForumCategoryArray>& Categories) {
        Categories = LoadCategories(ForumDb(call), SubForums);
    };
    server.GetTopics = [](TServerCall& call, const std::string&, int32_t ForumId,
                          std::unique_ptr<hvForumTopicArray>& Topics) { Topics = LoadTopics(ForumDb(call), ForumId); };
    server.GetThreads = [](TServerCall& call, const std::string&, int32_t TopicId,
                           std::unique_ptr<hvForumThreadArray>& Threads) {
        Threads = LoadThreads(ForumDb(call), TopicId);
    };
    server.SearchForum = [](TServerCall& call, const std::string&, hvStringArray* Terms,
                            std::unique_ptr<hvForumTopicArray>& Topics) {
        Topics = SearchTopics(ForumDb(call), Terms);
    };
    // SessionCheck hands nothing on, so the writing callbacks repeat the lookup to learn who is
    // posting. They hold their own copy of lookup because they outlive this call.
    server.AddTopic = [lookup](TServerCall& call, const std::string& SessionId, int32_t ForumId,
                               hvForumThreadChange* Change, std::unique_ptr<hvForumThread>& Thread) {
        Thread = AddTopic(ForumDb(call), CheckForumSession(lookup, call, SessionId), ForumId, Change);
    };
    server.ReplyTopic = [lookup](TServerCall& call, const std::string& SessionId, int32_t TopicId,
                                 hvForumThreadChange* Change, std::unique_ptr<hvForumThread>& Thread) {
        Thread = ReplyTopic(ForumDb(call), CheckForumSession(lookup, call, SessionId), TopicId, Change);
    };
    server.EditThread = [lookup](TServerCall& call, const std::string& SessionId, int32_t ThreadId,
                                 hvForumThreadChange* Change, std::unique_ptr<hvForumThread>& Thread) {
        Thread = EditThread(ForumDb(call), CheckForumSession(lookup, call, SessionId), ThreadId, Change);
    };
    server.Register(dispatcher);
}

void RegisterForumServices(TServerDispatcher& dispatcher, std::shared_ptr<TServerSessions> sessions) {
    // This adapts the session store to the lookup the other overload expects. Having no store and
    // not finding the id both give nullopt, so the caller cannot tell them apart.
    RegisterForumServices(
        dispatcher, [sessions](TServerCall& call, const std::string& id) -> std::optional<TForumSession> {
            if (!sessions)
                return std::nullopt;
            const std::optional<TServerSession> s = sessions->Find(id);
            if (!s)
                return std::nullopt;
            TForumSession session;
            // A known session is returned even when its user has no row here, so such a user can
            // still read. The author id is read anew at each lookup, so a changed link takes
            // effect with the next request and needs no new login.
            if (call.Database) {
                auto q = call.Database->Prepare("SELECT forum_author_id FROM users WHERE user_id = ?1");
                q.Bind(1, s->UserId);
                if (q.Step())
                    session.ForumAuthorId = q.Int(0);
            }
            return session;
        });
}

} // namespace torvane::server
