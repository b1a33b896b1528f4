#pragma once

namespace eng {

/// Size of the drawable area in pixels, kept current by the window (or the headless run).
class Screen {
  public:
    static int width() { return width_; }
    static int height() { return height_; }
    static float dpi() { return dpi_; }
    static void setSize(int w, int h) {
        width_ = w > 0 ? w : 1;
        height_ = h > 0 ? h : 1;
    }
    static void setDpi(float d) { dpi_ = d > 0 ? d : 96.f; }

  private:
    static inline int width_ = 1280;
    static inline int height_ = 720;
    static inline float dpi_ = 96.f;
};

} // namespace eng
