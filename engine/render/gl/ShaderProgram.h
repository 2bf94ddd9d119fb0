#pragma once
// A linked GL program. Shader bodies are written in the common subset of GLSL 3.30 core and
// GLSL ES 3.00 (layout locations on inputs, `in`/`out`, `texture`, one `out vec4`), so a phone
// build only swaps the header line.

#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace engine {

/// Prepended to every shader body on desktop GL.
inline constexpr std::string_view kGlslHeader = "#version 330 core\n";
/// What a GL ES 3.0 build prepends instead.
inline constexpr std::string_view kGlslEsHeader = "#version 300 es\nprecision highp float;\n";

class ShaderProgram {
public:
    ShaderProgram() = default;
    /// Compiles and links; the error names the program, the stage and the driver's log.
    static Result<ShaderProgram> Build(std::string_view name, std::string_view vertexBody, std::string_view fragmentBody,
                                       std::string_view header = kGlslHeader);
    ~ShaderProgram();
    ShaderProgram(ShaderProgram&& other) noexcept;
    ShaderProgram& operator=(ShaderProgram&& other) noexcept;
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    unsigned id() const { return program_; }
    /// Location of a uniform (-1 if the linker dropped it); look up once, after Build.
    int Uniform(const char* name) const;

private:
    explicit ShaderProgram(unsigned program) : program_(program) {}
    unsigned program_ = 0;
};

} // namespace engine
