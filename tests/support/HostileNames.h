#pragma once
// Names another player could register that would be markup if drawn as such: colours, icons, line
// breaks, a span closed early or left open, the escape itself. Each is a valid name for the service.
#include <string>
#include <vector>

namespace engine::test {

inline const std::vector<std::string> HOSTILE_NAMES = {
    "<color=red>KING</color>",
    "<sprite name=Crystals>",
    "<sprite name=\"Crystals\">7",
    "a<br>b",
    "</color>Zed",
    "<color=#ff0000>R",
    "<lt>x<",
    "<<b>>",
};

} // namespace engine::test
