/*
 * Serves a small set of fixed HTML pages under one URL path. Each page is a literal body that Page
 * wraps in the shared head and style. RegisterHomePages keeps the finished pages in a map by file
 * name, and its GET route answers the name taken from the URL with the page found there or with a
 * 404 page.
 */
#include "HomePages.h"

#include <map>
#include <string>

namespace torvane::server {

namespace {

const char* const kStyle = R"(<style>
body { font-family: "DejaVu Sans", sans-serif; font-size: 9pt; color: #1e2a3a; background: #ffffff; }
h1 { font-size: 16pt; color: #1c4f8c; margin-bottom: 2px; }
h2 { font-size: 11pt; color: #1c4f8c; margin-top: 14px; margin-bottom: 4px; }
p { margin-top: 2px; margin-bottom: 6px; }
a { color: #1a5fb4; text-decoration: none; }
td { vertical-align: top; padding: 6px; }
.band { background: #dbe7f5; }
.note { color: #5a6b7f; font-size: 8pt; }
</style>)";

// Both arguments go into the HTML unescaped, so they must be markup ready to send; the callers
// here pass literals.
std::string Page(const std::string& title, const std::string& body) {
    return std::string("<html><head><meta charset=\"utf-8\"><title>") + title + "</title>" + kStyle + "</head><body>" +
           body + "</body></html>";
}

// index.asp: the customer's start page. Its links use every form the program
// follows: named internal links, actions run by name and a plain link.
std::string IndexPage() {
    // "tips.asp" is relative and resolves beside this page, while the picture paths start with a
    // slash and resolve from the root of the host.
    return Page("Torvane Home", R"(
<table width="100%" cellspacing="0" cellpadding="0"><tr class="band"><td>
<h1>Welcome to Torvane</h1>
<p>Installation information for mobile electronics professionals.</p>
</td></tr></table>
<table width="100%" cellspacing="0"><tr>
<td width="50%">
<h2>Vehicles</h2>
<p><a href="VEHICLE_SELECTION.INTERNAL">Select a vehicle</a> by make, model and year.</p>
<p><a href="BrowseVehiclesAction.Execute">Browse every vehicle</a> of a make.</p>
<p><a href="SolversAction.Execute">Problem solvers</a> for voltage, enclosures and crossovers.</p>
<h2>Stay current</h2>
<p><a href="AUTO_UPDATE.INTERNAL">Check for updates</a> to the program.</p>
<p><a href="tips.asp">Installation tips</a> of the month.</p>
</td>
<td width="50%">
<h2>Shop</h2>
<p><a href="SchedulingAction.Execute">Install schedule</a> of bays and installers.</p>
<h2>New this month</h2>
<p><img src="/Images/Vehicle/MUSTANG_2012.JPG" width="160" height="120" alt="2012 coupe">
<img src="/Images/Vehicle/WRANGLER_2011.JPG" width="160" height="120" alt="2011 sport utility"></p>
<p>Fresh vehicle pictures and wiring notes in the vehicle guide.</p>
<p class="note">Content served by the Quillmark content host.</p>
</td></tr></table>
)");
}

std::string TipsPage() {
    return Page("Installation Tips", R"(
<h1>Installation Tips</h1>
<p>Always disconnect the negative battery terminal before working on a vehicle's wiring.</p>
<p>Verify every circuit with a digital multimeter; never probe air-bag circuits.</p>
<p><a href="index.asp">Back to the home page</a></p>
)");
}

} // namespace

void RegisterHomePages(httplib::Server& http) {
    // Static, so the pages are built once, on the first call, and outlive the handler, which uses
    // the map without capturing it. Being const, it can be read by several request threads without
    // a lock.
    static const std::map<std::string, std::string> pages = {
        {"index.asp", IndexPage()},
        {"tips.asp", TipsPage()},
    };
    // The group takes letters, digits and underscores before ".asp", so a name with a slash or a
    // second dot does not reach this handler.
    http.Get(R"(/client_homes/2/qar/([A-Za-z0-9_]+\.asp))", [](const httplib::Request& req, httplib::Response& res) {
        const auto page = pages.find(req.matches[1].str());
        // The lookup minds case: "Index.asp" fits the route's pattern but is not a key, so it gets
        // the 404 page.
        if (page == pages.end()) {
            res.status = 404;
            res.set_content(Page("Not Found", "<h1>Page not found</h1>"), "text/html; charset=utf-8");
            return;
        }
        res.set_content(page->second, "text/html; charset=utf-8");
    });
}

} // namespace torvane::server
