/*
 * Turns the light and dark mark pictures, compiled in as byte arrays, into strings.
 */
#include "platform/sim/SimWeather.h"

namespace tamsel::sim {

namespace {

constexpr unsigned char lightMark[] = {
#include "WeatherMark-light.inc"
};
constexpr unsigned char darkMark[] = {
#include "WeatherMark-dark.inc"
};

template <size_t N>
std::string bytesOf(const unsigned char (&bytes)[N]) {
    // The length is passed explicitly, so a zero byte does not end the string.
    return std::string(reinterpret_cast<const char*>(bytes), N);
}

}  // namespace

std::string SimWeather::markPicture(bool dark) { return dark ? bytesOf(darkMark) : bytesOf(lightMark); }

}  // namespace tamsel::sim
