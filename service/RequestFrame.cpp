#include "RequestFrame.h"

#include "APIClient.h"
#include "RequestWorker.h"
#include "core/json/UntrustedJson.h"

#include <optional>

namespace
{
namespace FILE_LOCAL
{
    constexpr const char* jsonContentType = "application/json";
    constexpr const char* bearerPrefix = "Bearer ";
    constexpr int maxRedirects = 5;

    // A header name or value never carries a line break: a token or install id that
    // came from a file or a reply must not be able to add header lines of its own.
    juce::String withoutLineBreaks (const juce::String& text)
    {
        return text.removeCharacters ("\r\n");
    }

    // The block as JUCE's curl client needs it. curl leaves out a custom header whose
    // value is blank; "Name;" is its form for a header sent with an empty value.
    juce::String headerBlockForStream (const juce::StringPairArray& headers)
    {
       #if (JUCE_LINUX || JUCE_BSD) && JUCE_USE_CURL
        juce::StringArray lines;

        for (int i = 0; i < headers.size(); ++i)
        {
            const auto name = withoutLineBreaks (headers.getAllKeys()[i]);
            const auto value = withoutLineBreaks (headers.getAllValues()[i]);

            lines.add (value.trim().isEmpty() ? name + ";" : name + ": " + value);
        }

        return lines.joinIntoString ("\r\n");
       #else
        return buildHeaderBlock (headers);
       #endif
    }

    // Keeps the worker pointed at the open stream, so that a cancel from another
    // thread can abort it, and unhooks it before the stream goes away.
    class StreamRegistration
    {
    public:
        StreamRegistration (RequestWorker* w, juce::WebInputStream& stream) : worker (w)
        {
            if (worker != nullptr)
                worker->setActiveStream (&stream);
        }

        ~StreamRegistration()
        {
            if (worker != nullptr)
                worker->setActiveStream (nullptr);
        }

    private:
        RequestWorker* worker;

        JUCE_DECLARE_NON_COPYABLE (StreamRegistration)
    };

    // The reply text, as juce::InputStream::readEntireStreamAsString makes it, but never
    // more than one byte beyond the largest reply the JSON readers accept: a longer reply
    // is refused by them all the same, and a hostile one cannot fill the memory. Read in
    // large pieces: JUCE's curl stream moves all it holds back to the front after every
    // read, which for a large reply read in small pieces takes time growing with its
    // square.
    // Empty when the reply stated a length and ended before it (the connection broke or
    // the time limit cut it off): a reply cut short is no reply.
    std::optional<juce::String> readReplyText (juce::InputStream& stream)
    {
        // A reply that states its length is read up to it and no further, so no read is
        // made after the last byte (where only the end of the stream could be learnt).
        const auto statedLength = stream.getTotalLength();
        const auto limit = statedLength >= 0 ? juce::jmin ((size_t) statedLength, JsonLimits::maxReplyBytes + 1)
                                             : JsonLimits::maxReplyBytes + 1;
        constexpr size_t piece = 1024 * 1024;
        juce::MemoryBlock data;
        size_t size = 0;

        while (size < limit)
        {
            const auto wanted = juce::jmin (piece, limit - size);

            if (data.getSize() < size + wanted)
                data.setSize (juce::jmin (limit, juce::jmax (size + wanted, data.getSize() * 2)));

            const auto got = stream.read (static_cast<char*> (data.getData()) + size, (int) wanted);

            if (got <= 0)
                break;

            size += (size_t) got;
        }

        if (size < limit && statedLength >= 0)
            return std::nullopt;

        return juce::String::createStringFromData (data.getData(), (int) size);
    }

    bool wasCancelled (const RequestWorker* worker)
    {
        return worker != nullptr && worker->isCancelled();
    }
}
}

juce::String buildHeaderBlock (const juce::StringPairArray& headers)
{
    juce::StringArray lines;

    for (int i = 0; i < headers.size(); ++i)
        lines.add (FILE_LOCAL::withoutLineBreaks (headers.getAllKeys()[i]) + ": "
                   + FILE_LOCAL::withoutLineBreaks (headers.getAllValues()[i]));

    return lines.joinIntoString ("\r\n");
}

juce::StringPairArray makeRequestHeaders (const std::string& installId)
{
    juce::StringPairArray headers (true);
    headers.set ("Content-Type", FILE_LOCAL::jsonContentType);
    headers.set ("X-Orvel-Version", orvelVersionString);
    headers.set ("X-Orvel-InstallId", juce::String::fromUTF8 (installId.data(), (int) installId.size()));
    return headers;
}

juce::StringPairArray makeRequestHeaders (const juce::String& token, const std::string& installId)
{
    std::string authorization = token.toStdString();
    authorization.insert (0, FILE_LOCAL::bearerPrefix);

    juce::StringPairArray headers (true);
    headers.set ("Content-Type", FILE_LOCAL::jsonContentType);
    headers.set ("Authorization", juce::String::fromUTF8 (authorization.data(), (int) authorization.size()));
    headers.set ("X-Orvel-Version", orvelVersionString);
    headers.set ("X-Orvel-InstallId", juce::String::fromUTF8 (installId.data(), (int) installId.size()));
    return headers;
}

juce::String makeJsonPostBody (const juce::var& jsonObject)
{
    return juce::JSON::toString (jsonObject) + "\r\n";
}

ServiceRequest ServiceRequest::get (juce::String address, juce::StringPairArray headers, int timeoutMs)
{
    ServiceRequest r;
    r.method = "GET";
    r.address = std::move (address);
    r.headers = std::move (headers);
    r.timeoutMs = timeoutMs;
    return r;
}

ServiceRequest ServiceRequest::post (juce::String address, juce::StringPairArray headers,
                                     const juce::var& jsonObject, int timeoutMs)
{
    ServiceRequest r;
    r.method = "POST";
    r.address = std::move (address);
    r.headers = std::move (headers);
    r.postData = makeJsonPostBody (jsonObject);
    r.timeoutMs = timeoutMs;
    return r;
}

RequestResult performRequest (const ServiceRequest& request, RequestWorker* worker)
{
    if (FILE_LOCAL::wasCancelled (worker))
        return {};

    // The address is sent exactly as built; it carries no parameters of its own.
    auto url = juce::URL::createWithoutParsing (request.address);

    if (request.method == "POST")
        url = url.withPOSTData (request.postData);

    // What juce::URL::createInputStream does, but with the stream in hand so that a
    // worker can cancel it while it waits.
    auto stream = std::make_unique<juce::WebInputStream> (url, false);
    stream->withExtraHeaders (FILE_LOCAL::headerBlockForStream (request.headers));
    stream->withCustomRequestCommand (request.method);
    stream->withConnectionTimeout (request.timeoutMs);
    stream->withNumRedirectsToFollow (FILE_LOCAL::maxRedirects);

    RequestResult result;

    {
        const FILE_LOCAL::StreamRegistration registration (worker, *stream);

        if (stream->connect (nullptr) && ! stream->isError())
        {
            result.opened = true;
            result.statusCode = stream->getStatusCode();

            if (request.needsBody == nullptr || request.needsBody (result.statusCode))
            {
                if (auto body = FILE_LOCAL::readReplyText (*stream))
                    result.body = std::move (*body);
                else
                    result = {};
            }
        }
    }

    stream.reset();

    if (FILE_LOCAL::wasCancelled (worker))
        return {};

    return result;
}
