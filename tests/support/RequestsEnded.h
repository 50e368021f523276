#pragma once

#include "service/APIClient.h"

namespace testing_support
{

// Waits until every request of the client has ended and what its workers posted to the
// message thread has been delivered, along with any request a delivered result started
// in turn. After it, nothing more of what those requests do is still to come: a test
// can check that something was not sent, not called or not changed.
void waitUntilRequestsEnd (APIClient& client);

} // namespace testing_support
