#pragma once
#include "engine/render/Image.h"

#include <cstdint>
#include <memory>
#include <string>

namespace eng {

/// A picture the renderer can sample. The pixels stay on the CPU; the renderer uploads them to the GPU
/// when a GL context exists and re-uploads after `markChanged`.
class Texture {
  public:
    enum class Wrap { Repeat, Clamp };
    enum class Filter { Linear, Nearest };

    Texture() = default;
    /// Copies take the pixels, never the GL object.
    Texture(const Texture& o);
    Texture& operator=(const Texture& o);
    ~Texture();

    static std::shared_ptr<Texture> create(Image image, std::string name = {});
    const Image& image() const { return image_; }
    Image& editImage() { return image_; }
    void markChanged() { ++revision_; }
    int width() const { return image_.width; }
    int height() const { return image_.height; }
    const std::string& name() const { return name_; }

    Wrap wrap = Wrap::Repeat;
    Filter filter = Filter::Linear;
    bool mipmaps = true;

    // Renderer bookkeeping.
    uint32_t glId = 0;
    uint32_t glGeneration = 0; // GpuResources generation glId belongs to
    uint64_t uploadedRevision = 0;
    uint64_t revision() const { return revision_; }

  private:
    Image image_;
    std::string name_;
    uint64_t revision_ = 1;
};

} // namespace eng
