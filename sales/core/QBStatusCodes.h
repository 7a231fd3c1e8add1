#pragma once
// The status codes of qbXML, one list for the kit, the accounting layer and
// the stand-in package (docs/accounting.md tells how each travels). A code
// the package sends that is not listed travels unchanged: the enumeration's
// type is int, so it holds any code and compares with a number.
namespace torvane {

namespace qb_codes {
enum TQBStatusCode : int {
    kNone = 0,
    // An Info status: a query found nothing.
    kNoMatch = 1,
    // A customer without a name.
    kNoName = 201,
    // Raised by the kit before anything is sent.
    kBadConnectionString = 600,
    kBadArgument = 601,
    kWrongCompanyFile = 602,
    // The package cannot start (it asks for User Account Control).
    kCannotStart = 606,
    kDialogOpen = 608,
    kFirstAccess = 611,
    // Raised by the kit's transport.
    kPackageUnreachable = 620,
    kCredentialsRefused = 621,
    kSecureConnectionFailed = 622,
    kUnreadableAnswer = 623,
    // A write held back, unsent: an earlier one that could collide with it
    // is undecided until the user settles it.
    kEarlierWriteUndecided = 624,
    // A read by id that found nothing.
    kNotFound = 702,
    kVersionNotSupported = 751,
    kNameInUse = 805,
    kRecordInUse = 809,
    kAlreadyLinked = 810,
    kNoEmployees = 817,
    kUnattendedLoginFailed = 851,
    kNotQBXML = 3000,
    kRequestNotSupported = 3001,
    kInvalidValue = 3002,
    kObjectNotFound = 3003,
    kAnswerTooLarge = 3010,
    // The package turned a whole set away unrun: it answers as many sets as
    // it takes at once and holds as many waiting (of that user too), or the
    // set waited its whole time for its turn. Sent again later, it may run.
    kPackageBusy = 3011,
    kCompanyFileFailed = 3100,
    kEditSequenceStale = 3200,
};
} // namespace qb_codes

using qb_codes::TQBStatusCode;

} // namespace torvane
