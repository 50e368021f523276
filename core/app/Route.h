#pragma once

// The editor's page.
enum class Route : int
{
    login      = 0,
    main       = 1,
    newSession = 2
};
