/*
 * Turns an exception into a report for the user: a summary, advice on what to do, and technical
 * details. DescribeError asks the registered describers first, then tests the known exception
 * types from the particular to the general, and falls back to the exception's own text. The order
 * of these tests decides the wording, so a new case belongs above any broader one that would also
 * match.
 */
#include "ErrorReport.h"

#include <vector>

#include "platform/net/NetError.h"
#include "platform/remoting/ROException.h"
#include "platform/remoting/transport/ROChannel.h"
#include "platform/remoting/transport/ROEncryptionEnvelope.h"
#include "platform/remoting/transport/ROMessage.h"
#include "platform/remoting/transport/ROMessageFrame.h"

namespace torvane {

namespace {

// The fault class of the server's refusals by the account's rights.
constexpr const char* kRefusalFault = "hvInsufficientPrivileges";

constexpr const char* kRetryAdvice =
    "Try again. If the problem persists, contact support and include the details below.";

// Summary and advice follow from the kind alone, while the error's own text goes to the details.
// The switch has no default, so a kind added without a case here would be shown with an empty
// summary.
TErrorReport NetworkReport(const ENetError& error) {
    TErrorReport report;
    report.Details = error.what();
    switch (error.Kind()) {
    case TNetErrorKind::HostUnreachable:
    case TNetErrorKind::NameNotResolved:
        report.Summary = "The server could not be reached.";
        report.Advice = "Check that this computer is connected to the network and that the server is running, then "
                        "try again.";
        break;
    case TNetErrorKind::TimedOut:
        report.Summary = "The server did not answer in time.";
        report.Advice = "Try again in a moment. If the problem persists, check the network connection.";
        break;
    case TNetErrorKind::HttpStatus:
        report.Summary = "The server reported an error.";
        report.Advice = kRetryAdvice;
        break;
    case TNetErrorKind::Protocol:
        report.Summary = "The server's answer could not be understood.";
        report.Advice = "Try again. If the problem persists, check the server location in the connection options.";
        break;
    case TNetErrorKind::TooLarge:
        report.Summary = "The server's answer was larger than allowed.";
        report.Advice = kRetryAdvice;
        break;
    // Advice stays empty, as a cancelled transfer leaves nothing to put right.
    case TNetErrorKind::Cancelled:
        report.Summary = "The transfer was cancelled.";
        break;
    case TNetErrorKind::LoginDenied:
        report.Summary = "The server refused the user name or password.";
        report.Advice = "Check the user name and password, then try again.";
        break;
    case TNetErrorKind::RemoteRefused:
        report.Summary = "The server refused to store the file.";
        report.Advice = kRetryAdvice;
        break;
    case TNetErrorKind::Other:
        report.Summary = "The request could not be sent to the server.";
        report.Advice = kRetryAdvice;
        break;
    }
    // The kind's name goes on a line of its own under the text, whichever case was taken.
    report.Details += std::string("\n(") + NetErrorKindName(error.Kind()) + ")";
    return report;
}

// A static inside a function is built on first use, so a describer can be registered even while
// other files' globals are still being set up.
std::vector<TErrorDescriber>& Describers() {
    static std::vector<TErrorDescriber> describers;
    return describers;
}

} // namespace

void RegisterErrorDescriber(TErrorDescriber describer) { Describers().push_back(std::move(describer)); }

TErrorReport DescribeError(const std::exception& error) {
    // Describers are asked in the order of registration and the first that gives a report wins; an
    // empty optional passes the error on. They can therefore replace any of the wordings below.
    for (const TErrorDescriber& describer : Describers())
        if (std::optional<TErrorReport> report = describer(error))
            return *report;
    // Tested before ENetError, so that a missing file gets its own advice and its address in the
    // details instead of a general network report.
    if (const auto* missing = dynamic_cast<const ENetFileNotFound*>(&error))
        return {missing->what(), "The file may have been removed from the server. If you need it, contact support.",
                missing->Address() + "\n(HTTP status 404)"};
    if (const auto* network = dynamic_cast<const ENetError*>(&error))
        return NetworkReport(*network);
    // Comes before the general fault below, whose advice to try again would not help until the
    // user has logged in.
    if (IsSessionNotFoundFailure(error))
        return {"Your session on the server has ended.", "Log in again, then repeat what you were doing.",
                error.what()};
    if (const auto* fault = dynamic_cast<const EROException*>(&error)) {
        // A refusal is the account's rights, not a fault: trying again cannot help.
        if (fault->ClassName() == kRefusalFault) {
            // The server's message, when there is one, leads the advice: "Not allowed." gives "Not
            // allowed. If you need to do this, ...". Without one the advice starts at "If", with
            // no stray space before it.
            std::string advice = fault->Message().empty() ? std::string() : fault->Message() + " ";
            advice += "If you need to do this, ask whoever manages your company's accounts for the right.";
            return {"Your account does not have the right to do this.", advice,
                    fault->Message() + "\n(" + fault->ClassName() + ")"};
        }
        std::string details = fault->Message();
        // A fault without a class name shows its message alone, not an empty pair of brackets.
        if (!fault->ClassName().empty())
            details += "\n(" + fault->ClassName() + ")";
        return {"The server could not complete the request.", kRetryAdvice, details};
    }
    // Failures to read the answer at its different layers share one report, since the user can do
    // the same about each; the error's text in the details tells them apart.
    if (dynamic_cast<const EROFrameError*>(&error) || dynamic_cast<const EROEnvelopeError*>(&error) ||
        dynamic_cast<const EROMessageError*>(&error) || dynamic_cast<const EReadError*>(&error))
        return {"The server's answer could not be understood.",
                "Try again. If the problem persists, check the server location in the connection options.",
                error.what()};
    // Nothing is known about this error, so its own text becomes the summary, and advice and
    // details stay empty.
    return {error.what(), std::string(), std::string()};
}

} // namespace torvane
