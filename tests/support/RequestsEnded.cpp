#include "RequestsEnded.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

namespace testing_support
{

void waitUntilRequestsEnd (APIClient& client)
{
    // A worker posts its result before it ends; the result, once delivered, may start
    // another request.
    do
    {
        if (! pumpUntil ([&] { return client.getNumRunningRequests() == 0; }))
        {
            ADD_FAILURE() << "requests still running after " << hangTimeoutMs << " ms";
            return;
        }

        pumpPostedMessages();
    }
    while (client.getNumRunningRequests() > 0);
}

} // namespace testing_support
