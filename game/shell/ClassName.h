#pragma once
// The plain class name of a type ("GameManager" for game::GameManager): singleton objects are named
// after their class, and the singleton's log lines quote it.
#include <string>
#include <typeinfo>

namespace game {

// Demangled, without the namespaces of the outer name ("Screen<game::MainMenuScreen>" keeps its argument).
std::string ClassNameOf(const std::type_info& type);

template <class T> const std::string& ClassName() {
    static const std::string name = ClassNameOf(typeid(T));
    return name;
}

} // namespace game
