#pragma once
// The drawable area the game renders into, in pixels.

namespace engine {

class Screen {
 public:
  int width() const { return width_; }
  int height() const { return height_; }
  // Sizes below one pixel are taken as one.
  void setSize(int width, int height) {
    width_ = width < 1 ? 1 : width;
    height_ = height < 1 ? 1 : height;
  }

 private:
  int width_ = 1920;
  int height_ = 1080;
};

}  // namespace engine
