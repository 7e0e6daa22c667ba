#pragma once
// The plain class name of a type, as the single-instance bases name the objects they create:
// "game::GameManager" gives "GameManager". Namespaces and enclosing classes are dropped; template
// arguments are kept as written by the compiler.
#include <string>
#include <typeinfo>

namespace game {

std::string PlainTypeName(const std::type_info& type);

}  // namespace game
