#include "OrvelApp.h"

#include <random>

// Every byte is drawn from the system's random source on its own: ids made from one
// seeded generator would repeat across installations far too often.
std::string makeInstallId()
{
    std::random_device source;
    std::uniform_int_distribution<unsigned int> byteValue (0, 255);
    static constexpr char hexDigits[] = "0123456789abcdef";

    std::string id;
    id.reserve (28);

    const auto addBytes = [&] (int count)
    {
        for (int i = 0; i < count; ++i)
        {
            const auto b = byteValue (source);
            id += hexDigits[(b >> 4) & 0xf];
            id += hexDigits[b & 0xf];
        }
    };

    addBytes (2);
    id += '-';
    addBytes (1);
    id += "-4";
    addBytes (1);
    id += "-a";
    addBytes (1);
    id += '-';
    addBytes (6);
    return id;
}
