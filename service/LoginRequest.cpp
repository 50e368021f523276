#include "APIClient.h"
#include "RequestFrame.h"

#include <cmath>
#include <limits>

namespace
{
    constexpr const char* loginPath = "/api/v1/login";

    LoginResponse loginFailure (const juce::String& text)
    {
        LoginResponse r;
        r.error = text;
        return r;
    }

    // A reply's number as an int, held to the int range: a huge or non-finite value
    // from the service saturates instead of overflowing. Texts of digits read as
    // their number.
    int readInt (const juce::var& value)
    {
        constexpr auto lowest = std::numeric_limits<int>::min();
        constexpr auto highest = std::numeric_limits<int>::max();

        if (value.isDouble())
        {
            const double d = value;

            if (std::isnan (d))
                return 0;

            return d <= (double) lowest ? lowest : d >= (double) highest ? highest : (int) d;
        }

        const juce::int64 n = value.isString() ? value.toString().getLargeIntValue() : (juce::int64) value;
        return (int) juce::jlimit ((juce::int64) lowest, (juce::int64) highest, n);
    }
}

LoginResponse parseLoginResponse (const juce::String& replyText)
{
    juce::var reply;

    if (juce::JSON::parse (replyText, reply).failed())
        return loginFailure ("Got an unepxected response from server");

    const auto token = reply.getProperty ("token", {}).toString();

    if (token.isEmpty())
        return loginFailure ("Got an unepxected response from server");

    const auto user = reply.getProperty ("user", {});

    LoginResponse r;
    r.success = true;
    r.token = token;
    r.credits = readInt (user.getProperty ("aiChordsCredits", 0));
    r.username = user.getProperty ("username", {}).toString();
    return r;
}

LoginResponse APIClient::login (const juce::String& email, const juce::String& password)
{
    auto* body = new juce::DynamicObject();
    body->setProperty ("email", email);
    body->setProperty ("password", password);

    auto request = ServiceRequest::post (accountUrl + loginPath, makeRequestHeaders (installId),
                                         juce::var (body), RequestTimeouts::standardMs);

    request.needsBody = [] (int status) { return status >= 200 && status < 500 && status != 404; };

    const auto result = performRequest (request);

    if (! result.opened)
        return loginFailure ("Failed to open http stream");

    if (result.statusCode == 404)
        return loginFailure ("Incorrect username or password");

    if (result.statusCode >= 500)
        return loginFailure ("Server Error");

    if (result.statusCode < 200)
        return loginFailure ("Could not connect to server");

    return parseLoginResponse (result.body);
}
