/*
 * Makes random UUIDs through libuuid and checks text for the same lower-case form.
 */
#include "engine/core/Uuid.h"

#include <uuid/uuid.h>

namespace engine {

std::string Uuid::NewGuid() {
    uuid_t id;
    uuid_generate_random(id);
    // 36 characters plus the terminating null that uuid_unparse_lower writes; the returned string
    // leaves the null out.
    char text[37];
    uuid_unparse_lower(id, text);
    return std::string(text, 36);
}

bool Uuid::IsCanonical(std::string_view text) {
    if (text.size() != 36)
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != '-')
                return false;
        } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            // Upper-case digits fail too.
            return false;
        }
    }
    return true;
}

} // namespace engine
