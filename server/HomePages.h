#pragma once
// The content host's client home pages: "/client_homes/2/qar/index.asp" (the
// default home of every customer, with two of the documents host's vehicle
// pictures) and the pages it links to. Plain HTML; the
// links named "<something>.Internal" and "<ActionName>.Execute" are read by
// the program's home page as commands, never fetched.
#include <httplib.h>

namespace torvane::server {

// Adds the GET routes of the client home pages to the server.
void RegisterHomePages(httplib::Server& http);

} // namespace torvane::server
