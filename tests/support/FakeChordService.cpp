/*
 * Runs a Python server as a child process and drives it over a socket pair, sending a JSON line
 * per command and reading a JSON line back. The scripting calls end in replySequence, and it, like
 * the calls that query or reset the server, goes through command, which writes and then waits for
 * the answer. start must succeed first, since command fails the test when the channel is closed.
 * One mutex covers starting, stopping and each whole exchange, so threads can't read each other's
 * answers.
 */
#include "FakeChordService.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace testing_support
{

namespace
{
    // Each header becomes a two-element array instead of an object property, so that order and
    // repeated names survive.
    juce::var headersToVar (const HeaderList& headers)
    {
        juce::Array<juce::var> list;

        for (auto& [name, value] : headers)
            list.add (juce::Array<juce::var> { name, value });

        return list;
    }

    // The body is not in the object: it follows the command's line as it is.
    juce::var replyToVar (const FakeReply& r)
    {
        auto* o = new juce::DynamicObject();
        o->setProperty ("status", r.status);
        // This count is the only mark of where a body ends, as replySequence joins bodies with
        // nothing between them: "ab" and "c" travel as "abc" with sizes 2 and 1.
        o->setProperty ("bodyBytes", (juce::int64) r.body.size());
        o->setProperty ("delayMs", r.delayMs);
        o->setProperty ("drop", r.dropConnection);
        o->setProperty ("held", r.held);
        o->setProperty ("stallAfterBytes", (juce::int64) r.stallAfterBytes);
        o->setProperty ("contentType", r.contentType);
        o->setProperty ("headers", headersToVar (r.headers));
        return o;
    }

    juce::MemoryBlock fromBase64 (const juce::String& text)
    {
        juce::MemoryOutputStream out;
        juce::Base64::convertFromBase64 (out, text);
        return out.getMemoryBlock();
    }

    // The name of a header line: the bytes before its first colon (all of it without one).
    std::string nameOf (const std::string& line)
    {
        return line.substr (0, line.find (':'));
    }

    bool sameName (const std::string& a, const std::string& b)
    {
        return juce::String (a).equalsIgnoreCase (juce::String (b));
    }

    std::vector<std::string> headerLinesFromVar (const juce::var& v)
    {
        std::vector<std::string> lines;

        if (auto* list = v.getArray())
        {
            for (auto& encoded : *list)
            {
                const auto bytes = fromBase64 (encoded.toString());
                // Built from pointer and length, so a zero byte inside a header line does not cut
                // it short.
                lines.emplace_back (static_cast<const char*> (bytes.getData()), bytes.getSize());
            }
        }

        return lines;
    }

    // Polls every 10 ms instead of blocking, so that a stuck child can't hang the test. A
    // successful waitpid also reaps the child; ECHILD means there is no such child left to wait
    // for, which counts as exited.
    bool waitForExit (int pid, int timeoutMs)
    {
        for (auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;;)
        {
            int status = 0;
            const auto r = ::waitpid (pid, &status, WNOHANG);

            if (r == pid || (r < 0 && errno == ECHILD))
                return true;

            if (juce::Time::getMillisecondCounter() > end)
                return false;

            juce::Thread::sleep (10);
        }
    }
}

std::string RecordedRequest::headerLine (const std::string& name) const
{
    for (auto& line : headerLines)
        if (sameName (nameOf (line), name))
            return line;

    return {};
}

bool RecordedRequest::hasHeader (const std::string& name) const
{
    for (auto& line : headerLines)
        if (sameName (nameOf (line), name))
            return true;

    return false;
}

FakeChordService::~FakeChordService()
{
    stop();
}

bool FakeChordService::start()
{
    std::lock_guard<std::mutex> guard (lock);

    // Starting a running service changes nothing: its port and scripted replies stay.
    if (pid > 0)
        return true;

    // One socket pair is the control channel in both directions; it is the child's
    // stdin and stdout. When this end closes, for whatever reason, the child exits.
    int fds[2];

    // Close-on-exec keeps the test's end out of the child, which would otherwise hold its own
    // channel open and never see it close. The copies made by dup2 below lose the flag, so stdin
    // and stdout survive the exec.
    if (::socketpair (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0)
    {
        ADD_FAILURE() << "fake chord service: socketpair failed";
        return false;
    }

    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init (&actions);
    ::posix_spawn_file_actions_adddup2 (&actions, fds[1], STDIN_FILENO);
    ::posix_spawn_file_actions_adddup2 (&actions, fds[1], STDOUT_FILENO);

    const char* python = VORNORVEL_PYTHON;
    const char* script = VORNORVEL_FAKE_SERVICE_SCRIPT;
    char* argv[] = { const_cast<char*> (python), const_cast<char*> ("-u"), const_cast<char*> (script), nullptr };

    pid_t child = -1;
    // The parent closes its copy of the child's end straight after this, whether or not the spawn
    // worked; otherwise a dead child would not show up as end of file in readLine.
    const auto spawned = ::posix_spawn (&child, python, &actions, nullptr, argv, environ);
    ::posix_spawn_file_actions_destroy (&actions);
    ::close (fds[1]);

    if (spawned != 0)
    {
        ::close (fds[0]);
        ADD_FAILURE() << "fake chord service: cannot run " << python << " " << script;
        return false;
    }

    // Stored before the first read, so that stopLocked can clean up a child that never reports its
    // port.
    pid = child;
    channel = fds[0];
    // Bytes left over from an earlier child would otherwise be taken for this one's first line.
    pending.clear();

    juce::String line;

    // The child's first line must be JSON with a positive port, such as {"port": 40123}. Text that
    // does not parse or lacks the property gives 0 and fails like a time-out.
    if (! readLine (line, hangTimeoutMs) || (portNumber = (int) juce::JSON::parse (line).getProperty ("port", 0)) <= 0)
    {
        ADD_FAILURE() << "fake chord service did not start: " << line;
        stopLocked();
        return false;
    }

    return true;
}

void FakeChordService::stop()
{
    std::lock_guard<std::mutex> guard (lock);
    stopLocked();
}

// The caller holds the mutex, which is not recursive: start calls this on failure and would
// deadlock through stop. Calling it again is harmless, because both members are reset to -1.
void FakeChordService::stopLocked()
{
    if (channel >= 0)
    {
        ::shutdown (channel, SHUT_RDWR);
        ::close (channel);
        channel = -1;
    }

    if (pid > 0)
    {
        // The closed channel is the child's signal to exit. It gets 2 seconds before SIGKILL, and
        // the second wait then reaps it so that no zombie stays.
        if (! waitForExit (pid, 2000))
        {
            ::kill (pid, SIGKILL);
            waitForExit (pid, 2000);
        }

        pid = -1;
    }

    portNumber = 0;
}

juce::String FakeChordService::baseUrl() const
{
    return "http://127.0.0.1:" + juce::String (portNumber);
}

juce::String FakeChordService::accountUrl() const { return baseUrl() + "/account"; }
juce::String FakeChordService::apiUrl() const     { return baseUrl() + "/api"; }

void FakeChordService::reply (const juce::String& method, const juce::String& path, int status,
                              std::string body, int delayMs)
{
    FakeReply r;
    r.status = status;
    r.body = std::move (body);
    r.delayMs = delayMs;
    replySequence (method, path, { r });
}

void FakeChordService::reply (const juce::String& method, const juce::String& path, const FakeReply& r)
{
    replySequence (method, path, { r });
}

void FakeChordService::replySequence (const juce::String& method, const juce::String& path,
                                      const std::vector<FakeReply>& replies)
{
    juce::Array<juce::var> list;
    std::string bodies;

    for (auto& r : replies)
    {
        list.add (replyToVar (r));
        // Must be joined in the same order as the list, since the sizes there divide this text.
        // Replies { 500 } and { 200, "{}" } give sizes 0 and 2, followed by the two bytes "{}".
        bodies += r.body;
    }

    auto* o = new juce::DynamicObject();
    o->setProperty ("cmd", "script");
    o->setProperty ("method", method);
    o->setProperty ("path", path);
    o->setProperty ("replies", list);
    command (o, bodies);
}

void FakeChordService::dropConnection (const juce::String& method, const juce::String& path, int delayMs)
{
    FakeReply r;
    r.dropConnection = true;
    r.delayMs = delayMs;
    replySequence (method, path, { r });
}

void FakeChordService::stall (const juce::String& method, const juce::String& path)
{
    FakeReply r;
    r.stallAfterBytes = 0;
    replySequence (method, path, { r });
}

std::vector<RecordedRequest> FakeChordService::requests()
{
    auto* o = new juce::DynamicObject();
    o->setProperty ("cmd", "requests");
    const auto answer = command (o);

    std::vector<RecordedRequest> out;

    if (auto* list = answer.getProperty ("requests", {}).getArray())
    {
        for (auto& q : *list)
        {
            RecordedRequest r;
            r.method = q.getProperty ("method", {}).toString();
            r.target = q.getProperty ("target", {}).toString();
            r.headerLines = headerLinesFromVar (q.getProperty ("headerLines", {}));
            // Bodies and header lines come as base64, because JSON text can't carry arbitrary
            // bytes.
            r.body = fromBase64 (q.getProperty ("body", {}).toString());
            r.arrivedMs = (double) q.getProperty ("arrivedMs", 0.0);
            out.push_back (std::move (r));
        }
    }

    return out;
}

bool FakeChordService::waitForRequests (size_t n, int timeoutMs)
{
    auto* o = new juce::DynamicObject();
    o->setProperty ("cmd", "wait");
    o->setProperty ("count", (int) n);
    o->setProperty ("timeoutMs", timeoutMs);
    // The read limit is the service's own wait plus hangTimeoutMs, so a wait that runs its full
    // time can still be answered and is not mistaken for a dead service.
    const auto answer = command (o, {}, timeoutMs + hangTimeoutMs);
    return (int) answer.getProperty ("count", 0) >= (int) n;
}

void FakeChordService::release()
{
    auto* o = new juce::DynamicObject();
    o->setProperty ("cmd", "release");
    command (o);
}

void FakeChordService::clear()
{
    auto* o = new juce::DynamicObject();
    o->setProperty ("cmd", "clear");
    command (o);
}

juce::String FakeChordService::unreachableBaseUrl()
{
    juce::StreamingSocket socket;
    socket.bindToPort (0, "127.0.0.1");
    // Port 0 lets the system choose, so the number has to be read while the socket is still bound.
    const auto port = socket.getBoundPort();
    socket.close();
    return "http://127.0.0.1:" + juce::String (port);
}

juce::var FakeChordService::command (const juce::var& message, const std::string& followingData, int timeoutMs)
{
    // Held from the write to the end of the read, because answers carry no mark of the command
    // they belong to.
    std::lock_guard<std::mutex> guard (lock);

    if (channel < 0)
    {
        ADD_FAILURE() << "fake chord service is not running";
        return {};
    }

    juce::String line;

    // The single-line form of the JSON matters: the newline ends the command, and the raw bytes
    // after it are the bodies.
    if (! writeAll (juce::JSON::toString (message, true).toStdString() + "\n" + followingData) || ! readLine (line, timeoutMs))
    {
        ADD_FAILURE() << "fake chord service: no answer to " << juce::JSON::toString (message, true);
        return {};
    }

    const auto answer = juce::JSON::parse (line);

    // A refused command fails the test but its answer is still returned, and callers fall back on
    // their property defaults.
    if (! (bool) answer.getProperty ("ok", false))
        ADD_FAILURE() << "fake chord service: " << line;

    return answer;
}

bool FakeChordService::writeAll (const std::string& data)
{
    for (size_t sent = 0; sent < data.size();)
    {
        // send may take only part of the data, hence the loop. MSG_NOSIGNAL makes writing to a
        // dead child return an error instead of raising SIGPIPE, which would end the test process.
        const auto n = ::send (channel, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);

        if (n < 0 && errno == EINTR)
            continue;

        if (n <= 0)
            return false;

        sent += (size_t) n;
    }

    return true;
}

// Takes one line out of pending and receives more only while it holds no newline. Whatever follows
// the newline stays for the next call.
bool FakeChordService::readLine (juce::String& line, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    for (;;)
    {
        const auto newline = pending.find ('\n');

        if (newline != std::string::npos)
        {
            line = juce::String::fromUTF8 (pending.data(), (int) newline);
            pending.erase (0, newline + 1);
            return true;
        }

        const auto now = juce::Time::getMillisecondCounter();

        // Checked after the search, so a line already buffered is returned even when no time is
        // left.
        if (now >= end)
            return false;

        pollfd p { channel, POLLIN, 0 };
        // Only the remaining time is passed, so a line arriving in small pieces can't stretch the
        // whole wait past its limit.
        const auto ready = ::poll (&p, 1, (int) (end - now));

        if (ready < 0 && errno == EINTR)
            continue;

        if (ready <= 0)
            return false;

        char buffer[65536];
        const auto n = ::recv (channel, buffer, sizeof (buffer), 0);

        if (n < 0 && errno == EINTR)
            continue;

        // Zero means that the child closed its end, so no further line can come.
        if (n <= 0)
            return false;

        pending.append (buffer, (size_t) n);
    }
}

} // namespace testing_support
