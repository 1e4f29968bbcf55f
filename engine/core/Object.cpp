/*
 * Ties an object's life to a shared anchor: construction points it at the object and destruction
 * nulls it, so whoever still holds the anchor sees null instead of a dangling pointer.
 */
#include "engine/core/Object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "engine/core/Handle.h"
#include "engine/core/World.h"

namespace engine {

std::string DemangledTypeName(const char* mangled) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : mangled;
  std::free(demangled);
  // Keep the last path element: "Ridcore::ControladorDaMoto" -> "ControladorDaMoto".
  auto angle = name.find('<');
  // Searching back from the first '<' keeps template arguments whole: "a::Box<b::C>" becomes
  // "Box<b::C>", not "C>".
  auto colon = name.rfind("::", angle == std::string::npos ? std::string::npos : angle);
  if (colon != std::string::npos) name = name.substr(colon + 2);
  return name;
}

Object::Object(World& world)
    : world_(&world), instanceId_(world.nextInstanceId()), anchor_(std::make_shared<ObjectAnchor>()) {
  anchor_->target = this;
}

Object::~Object() { anchor_->target = nullptr; }

std::string Object::typeName() const { return DemangledTypeName(typeid(*this).name()); }

}  // namespace engine
