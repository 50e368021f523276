/*
 * Signs in with one blocking POST and turns the outcome into a LoginResponse. login first sorts
 * out transport failures and statuses, and hands what remains to parseLoginResponse, which accepts
 * only JSON with a non-empty token.
 */
#include "APIClient.h"
#include "RequestFrame.h"
#include "core/json/UntrustedJson.h"
#include "core/json/VarConversion.h"

namespace
{
namespace FILE_LOCAL
{
    constexpr const char* loginPath = "/api/v1/login";

    LoginResponse loginFailure (const juce::String& text)
    {
        LoginResponse r;
        r.error = text;
        return r;
    }
}
}

LoginResponse parseLoginResponse (const juce::String& replyText)
{
    juce::var reply;

    if (parseUntrustedJson (replyText, reply).failed())
        return FILE_LOCAL::loginFailure ("Got an unepxected response from server");

    const auto token = reply.getProperty ("token", {}).toString();

    // The token alone decides success: a 400 reply with a JSON error object also gets this far and
    // fails here.
    if (token.isEmpty())
        return FILE_LOCAL::loginFailure ("Got an unepxected response from server");

    // A missing user object does not fail the sign-in; the lookups below then fall back to 0 and
    // an empty name.
    const auto user = reply.getProperty ("user", {});

    LoginResponse r;
    r.success = true;
    r.token = token;
    r.credits = varToInt32 (user.getProperty ("aiChordsCredits", 0));
    r.username = user.getProperty ("username", {}).toString();
    return r;
}

LoginResponse APIClient::login (const juce::String& email, const juce::String& password)
{
    // The juce::var made below takes a counted reference to this object and releases it, so there
    // is no delete.
    auto* body = new juce::DynamicObject();
    body->setProperty ("email", email);
    body->setProperty ("password", password);

    auto request = ServiceRequest::post (accountUrl + FILE_LOCAL::loginPath, makeRequestHeaders (installId),
                                         juce::var (body), RequestTimeouts::standardMs);

    // Keep in step with the checks below: exactly the statuses accepted here reach
    // parseLoginResponse, which needs the text.
    request.needsBody = [] (int status) { return status >= 200 && status < 500 && status != 404; };

    const auto result = performRequest (request);

    if (! result.opened)
        return FILE_LOCAL::loginFailure ("Failed to open http stream");

    if (result.statusCode == 404)
        return FILE_LOCAL::loginFailure ("Incorrect username or password");

    if (result.statusCode >= 500)
        return FILE_LOCAL::loginFailure ("Server Error");

    if (result.statusCode < 200)
        return FILE_LOCAL::loginFailure ("Could not connect to server");

    return parseLoginResponse (result.body);
}
