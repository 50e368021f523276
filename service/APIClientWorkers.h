#pragma once

#include "APIClient.h"
#include "RequestWorkers.h"

// The request workers of one client (see RequestWorkers); the requests' own files launch
// them.
struct APIClient::Workers : public RequestWorkers {};
