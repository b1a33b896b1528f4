#pragma once
#include "engine/core/MathUtil.h"

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

/// A linked GLSL ES 3.00 program with its uniform locations cached by name.
class ShaderProgram {
  public:
    ShaderProgram() = default;
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;
    ~ShaderProgram();

    /// Compiles and links; false with the compiler's log in the debug log. `defines` go after #version.
    [[nodiscard]] bool build(const char* label, const char* vertex, const char* fragment,
                             const std::string& defines = {});
    void use() const;
    bool valid() const { return id_ != 0; }
    /// -1 for a uniform the program doesn't have (the compiler may drop unused ones).
    int location(const char* name);

    void set(const char* name, int v);
    void set(const char* name, float v);
    void set(const char* name, const Vec2& v);
    void set(const char* name, const Vec3& v);
    void set(const char* name, const Vec4& v);
    void set(const char* name, const Mat4& m);
    void setArray(const char* name, const Vec4* v, int count);
    /// Forgets the GL program without deleting it (its context is gone).
    void abandon();

    /// Programs compiled so far in this process (each build counts, failed or not).
    static uint64_t compiles() { return compiles_; }
    /// Tells the driver the compiler may free what it keeps between compiles (GLSL's built-in functions,
    /// several megabytes with some drivers), and hands the heap pages freed since back to the system. The
    /// next compile makes them again.
    static void releaseCompiler();

  private:
    struct Entry {
        const char* name; // string literals only, compared by address first
        int location;
    };
    uint32_t id_ = 0;
    std::vector<Entry> cache_;
    static inline uint64_t compiles_ = 0;
};

} // namespace eng
