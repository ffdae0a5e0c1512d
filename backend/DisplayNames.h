#pragma once
// Display names: 3 to 25 code points as the player typed them, unique in the title after Unicode
// compatibility normalisation and case folding (NFKC_Casefold), so that names that look alike on
// screen (`Éve` and `éve`, `Bob` and `Bob` with a zero-width space, full-width letters, ligatures) are
// one name.
#include <optional>
#include <string>

namespace backend {

class DisplayNames {
public:
    static constexpr int MIN_LENGTH = 3;
    static constexpr int MAX_LENGTH = 25;
    // Keys of this version are NFKC_Casefold; version 1 folded ASCII letters only. Stores that hold
    // keys of an older version compute them again at start.
    static constexpr int KEY_VERSION = 2;

    // Why `name` cannot be a display name, in words a player can read, or nullopt when it can. Refuses
    // broken UTF-8, control characters, characters Unicode has not assigned, white space at either
    // end, and names with nothing to see (only white space, format, direction or other invisible
    // characters). Counts code points, not bytes.
    static std::optional<std::string> Problem(const std::string& name);
    // The form compared for uniqueness: NFKC_Casefold of the name, which also drops the characters
    // that are invisible by default. Names that Problem() accepts always have a key of visible text;
    // broken UTF-8 yields an empty key.
    static std::string Fold(const std::string& name);
};

} // namespace backend
