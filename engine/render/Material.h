#pragma once
// How a surface looks: named colour, texture and float properties and
// shader keywords. A material is shared: every renderer that uses it shows
// each change (a blinking emission blinks everywhere). A renderer can make
// its own copy (MeshRenderer::material()).
//
// Well-known names: "_Color" (the main colour, white at creation),
// "_MainTex" (the main texture), "_EmissionColor" and "_EmissionMap", shown
// while the keyword "_EMISSION" is enabled.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/math/Math.h"
#include "engine/render/Texture.h"

namespace engine {

class Material {
 public:
  static inline const std::string kColor = "_Color";
  static inline const std::string kMainTexture = "_MainTex";
  static inline const std::string kEmissionColor = "_EmissionColor";
  static inline const std::string kEmissionMap = "_EmissionMap";
  static inline const std::string kEmissionKeyword = "_EMISSION";

  explicit Material(std::string name = "Material");

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }

  Vec4 color() const { return GetColor(kColor); }
  void setColor(const Vec4& color) { SetColor(kColor, color); }
  std::shared_ptr<Texture> mainTexture() const { return GetTexture(kMainTexture); }
  void setMainTexture(std::shared_ptr<Texture> texture) { SetTexture(kMainTexture, std::move(texture)); }

  // Colours are RGBA floats. A property never set reads as transparent black, 0 or no texture.
  void SetColor(std::string_view property, const Vec4& color);
  Vec4 GetColor(std::string_view property) const;
  // A null texture clears the slot (the property stays, holding none).
  void SetTexture(std::string_view property, std::shared_ptr<Texture> texture);
  std::shared_ptr<Texture> GetTexture(std::string_view property) const;
  void SetFloat(std::string_view property, float value);
  float GetFloat(std::string_view property) const;
  bool HasProperty(std::string_view property) const;

  void EnableKeyword(std::string_view keyword);
  void DisableKeyword(std::string_view keyword);
  bool IsKeywordEnabled(std::string_view keyword) const;
  const std::set<std::string, std::less<>>& keywords() const { return keywords_; }

  // A copy with the same properties and keywords, named "<name> (Instance)".
  std::shared_ptr<Material> Instantiate() const;
  // Changes with every edit.
  uint64_t revision() const { return revision_; }

 private:
  std::string name_;
  std::map<std::string, Vec4, std::less<>> colors_;
  std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
  std::map<std::string, float, std::less<>> floats_;
  std::set<std::string, std::less<>> keywords_;
  uint64_t revision_ = 1;
};

}  // namespace engine
