#pragma once
// Named object templates: builder functions that make an object hierarchy
// with its components and settings, registered per World.

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class World;

class TemplateRegistry {
 public:
  // Builds the hierarchy and returns its root (created with World::CreateGameObject).
  using Builder = std::function<GameObject&(World&)>;

  void add(const std::string& name, Builder builder) { builders_[name] = std::move(builder); }
  bool has(const std::string& name) const { return builders_.count(name) != 0; }
  const Builder* find(const std::string& name) const {
    auto it = builders_.find(name);
    return it == builders_.end() ? nullptr : &it->second;
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (auto& [name, builder] : builders_) out.push_back(name);
    return out;
  }

 private:
  std::map<std::string, Builder> builders_;
};

}  // namespace engine
