#include "backend/Store.h"

#include "backend/SqliteStore.h"

#include <algorithm>
#include <stdexcept>

namespace backend {

std::int64_t WindowStart(std::int64_t size, std::int64_t position, int count) {
    const std::int64_t start = position - (count - 1) / 2;
    return std::max<std::int64_t>(0, std::min(start, size - count));
}

std::unique_ptr<Store> OpenStore(const std::string& spec) {
    if (spec.rfind("sqlite:", 0) == 0 && spec.size() > 7)
        return std::make_unique<SqliteStore>(spec.substr(7));
    throw std::runtime_error("unknown store '" + spec + "': use sqlite:FILE or redis://HOST:PORT");
}

} // namespace backend
