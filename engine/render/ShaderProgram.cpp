/*
 * Turns a pair of GLSL sources into a linked GL program and feeds its uniforms. build() puts the
 * defines into both sources, compiles and links them, and takes over the new program only once
 * linking succeeded. The set() calls go through location(), which asks GL once per name and then
 * answers from the cache. They write to whichever program is current, so use() must come first.
 */
#include "engine/render/ShaderProgram.h"

#include "engine/core/Log.h"

#include <GLES3/gl3.h>
#include <glm/gtc/type_ptr.hpp>

#include <cstring>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace eng {

namespace {
GLuint compile(const char* label, GLenum type, const std::string& src) {
    GLuint s = glCreateShader(type);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Log::errorf("Shader '{}' ({}) failed to compile: {}", label,
                    type == GL_VERTEX_SHADER ? "vertex" : "fragment", log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// The defines need their own trailing newline, or the last one runs into the next source line.
// With "#version 300 es" the newline is at index 15, so the first 16 characters stay in front.
std::string withDefines(const char* src, const std::string& defines) {
    // The #version line must stay first.
    std::string s(src);
    size_t eol = s.find('\n');
    if (eol == std::string::npos || defines.empty()) return s;
    return s.substr(0, eol + 1) + defines + s.substr(eol + 1);
}
} // namespace

ShaderProgram::~ShaderProgram() {
    if (id_) glDeleteProgram(id_);
}

void ShaderProgram::abandon() {
    // With the id at zero the destructor deletes nothing; in a new context the same number could
    // belong to another program.
    id_ = 0;
    cache_.clear();
}

void ShaderProgram::releaseCompiler() {
    glReleaseShaderCompiler();
#ifdef __GLIBC__
    malloc_trim(0); // and the heap pages the compile used and freed go back to the system
#endif
}

bool ShaderProgram::build(const char* label, const char* vs, const char* fs, const std::string& defines) {
    ++compiles_;
    GLuint v = compile(label, GL_VERTEX_SHADER, withDefines(vs, defines));
    // Both stages compile before either is checked, so one failed build logs the errors of both.
    GLuint f = compile(label, GL_FRAGMENT_SHADER, withDefines(fs, defines));
    if (!v || !f) {
        if (v) glDeleteShader(v);
        if (f) glDeleteShader(f);
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Detached and deleted, the shader objects (their source and compiled form) are freed now; a deleted
    // shader still attached would live as long as the program.
    glDetachShader(p, v);
    glDetachShader(p, f);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        Log::errorf("Shader '{}' failed to link: {}", label, log);
        glDeleteProgram(p);
        return false;
    }
    // A failed build returns before this, leaving the previous program and its locations usable.
    if (id_) glDeleteProgram(id_);
    id_ = p;
    // Locations belong to one linked program, so the old ones can't carry over.
    cache_.clear();
    return true;
}

void ShaderProgram::use() const { glUseProgram(id_); }

int ShaderProgram::location(const char* name) {
    for (const Entry& e : cache_)
        if (e.name == name) return e.location;
    // The same literal may have different addresses in different places, so the text decides
    // before GL is asked.
    for (const Entry& e : cache_)
        if (std::strcmp(e.name, name) == 0) return e.location;
    int loc = glGetUniformLocation(id_, name);
    // A missing uniform's -1 is cached too, and glUniform calls silently ignore that location.
    cache_.push_back({name, loc});
    return loc;
}

void ShaderProgram::set(const char* n, int v) { glUniform1i(location(n), v); }
void ShaderProgram::set(const char* n, float v) { glUniform1f(location(n), v); }
void ShaderProgram::set(const char* n, const Vec2& v) { glUniform2f(location(n), v.x, v.y); }
void ShaderProgram::set(const char* n, const Vec3& v) { glUniform3f(location(n), v.x, v.y, v.z); }
void ShaderProgram::set(const char* n, const Vec4& v) { glUniform4f(location(n), v.x, v.y, v.z, v.w); }
void ShaderProgram::set(const char* n, const Mat4& m) {
    glUniformMatrix4fv(location(n), 1, GL_FALSE, glm::value_ptr(m));
}
void ShaderProgram::setArray(const char* n, const Vec4* v, int count) {
    glUniform4fv(location(n), count, glm::value_ptr(v[0]));
}

} // namespace eng
