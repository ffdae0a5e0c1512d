#pragma once
// Sets (or, with a null value, removes) an environment variable while it lives, then puts the old
// value back.
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

namespace engine::test {

class ScopedEnv {
public:
    ScopedEnv(std::string name, const char* value) : _name(std::move(name)) {
        if (const char* old = std::getenv(_name.c_str()))
            _old = old;
        if (value)
            ::setenv(_name.c_str(), value, 1);
        else
            ::unsetenv(_name.c_str());
    }
    ~ScopedEnv() {
        if (_old)
            ::setenv(_name.c_str(), _old->c_str(), 1);
        else
            ::unsetenv(_name.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string _name;
    std::optional<std::string> _old;
};

} // namespace engine::test
