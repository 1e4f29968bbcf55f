/*
 * Reads pixels back from GL into a top-down image and writes such images as PNG files. An empty
 * size gives an empty image, which the writer then refuses.
 */
#include "engine/render/gl/RgbaImage.h"

#include <algorithm>
#include <cstring>

#include <epoxy/gl.h>
#include <stb_image_write.h>

namespace engine {

RgbaImage readFramebuffer(int width, int height) {
  RgbaImage image;
  if (width <= 0 || height <= 0) return image;
  image.width = width;
  image.height = height;
  const size_t row = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> bottomUp(row * static_cast<size_t>(height));
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  image.rgba.resize(bottomUp.size());
  // GL returns the bottom row first, so rows are copied in reverse: with height 3, row 0 comes
  // from row 2.
  for (int y = 0; y < height; ++y) {
    std::memcpy(image.rgba.data() + row * static_cast<size_t>(y), bottomUp.data() + row * static_cast<size_t>(height - 1 - y),
                row);
  }
  // The window is opaque whatever alpha the back buffer kept.
  for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
  return image;
}

bool writePng(const std::filesystem::path& path, const RgbaImage& image) {
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() < static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
    return false;
  }
  const std::string file = path.string();
  // The last argument is the row stride in bytes, and a return of 0 means failure.
  if (stbi_write_png(file.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4) != 0) return true;
  // Clears away a partly written file; the error code overload keeps a failed removal from
  // throwing.
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
  return false;
}

}  // namespace engine
