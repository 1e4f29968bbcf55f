/*
 * Keeps colours, textures and floats in separate maps keyed by property name, read and written
 * through one pair of templates, and counts edits in a revision. Property setters raise the
 * revision on every call, even for an equal value, while keyword calls raise it only when the set
 * really changes.
 */
#include "engine/render/Material.h"

namespace engine {

namespace {

template <class Map, class Value>
void Store(Map& map, std::string_view key, Value value) {
  // The maps compare string_view keys directly, so a std::string is built only for a new property.
  auto it = map.find(key);
  if (it == map.end()) {
    map.emplace(std::string(key), std::move(value));
  } else {
    it->second = std::move(value);
  }
}

template <class Map>
typename Map::mapped_type Fetch(const Map& map, std::string_view key) {
  auto it = map.find(key);
  return it == map.end() ? typename Map::mapped_type{} : it->second;
}

}  // namespace

Material::Material(std::string name) : name_(std::move(name)) { colors_.emplace(kColor, Vec4(1, 1, 1, 1)); }

void Material::SetColor(std::string_view property, const Vec4& color) {
  Store(colors_, property, color);
  ++revision_;
}

Vec4 Material::GetColor(std::string_view property) const { return Fetch(colors_, property); }

void Material::SetTexture(std::string_view property, std::shared_ptr<Texture> texture) {
  Store(textures_, property, std::move(texture));
  ++revision_;
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view property) const { return Fetch(textures_, property); }

void Material::SetFloat(std::string_view property, float value) {
  Store(floats_, property, value);
  ++revision_;
}

float Material::GetFloat(std::string_view property) const { return Fetch(floats_, property); }

bool Material::HasProperty(std::string_view property) const {
  return colors_.contains(property) || textures_.contains(property) || floats_.contains(property);
}

void Material::EnableKeyword(std::string_view keyword) {
  if (keywords_.emplace(keyword).second) ++revision_;
}

void Material::DisableKeyword(std::string_view keyword) {
  auto it = keywords_.find(keyword);
  if (it == keywords_.end()) return;
  keywords_.erase(it);
  ++revision_;
}

bool Material::IsKeywordEnabled(std::string_view keyword) const { return keywords_.contains(keyword); }

std::shared_ptr<Material> Material::Instantiate() const {
  // The copy shares the texture objects and separates only the slots. Its revision restarts at 1,
  // so revision numbers compare only within one material.
  auto copy = std::make_shared<Material>(*this);
  copy->name_ = name_ + " (Instance)";
  copy->revision_ = 1;
  return copy;
}

}  // namespace engine
