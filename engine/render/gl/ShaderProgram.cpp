/*
 * Compiles and links a pair of GLSL bodies and owns the resulting GL program. Build takes the
 * vertex stage, then the fragment stage, then the link, and stops at the first failure with the
 * driver's log, having released the GL objects made so far. The finished program belongs to one
 * object at a time: moves hand it over, and 0 marks an object that owns nothing. Building, looking
 * up uniforms and destroying a program all need the GL context current.
 */
#include "engine/render/gl/ShaderProgram.h"

#include "engine/render/gl/Gl.h"

#include <fmt/format.h>
#include <utility>

namespace engine {
namespace {

std::string InfoLog(GLuint object, bool program) {
    GLint length = 0;
    if (program)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // GL's length counts the closing NUL, so a log of "bad\n" reports 5 and is trimmed below to
    // "bad"; a length of 0 still gets a one-byte buffer.
    std::string log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    if (program)
        glGetProgramInfoLog(object, length, nullptr, log.data());
    else
        glGetShaderInfoLog(object, length, nullptr, log.data());
    while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
    return log;
}

Result<GLuint> Compile(GLenum stage, std::string_view header, std::string_view body) {
    GLuint shader = glCreateShader(stage);
    const char* parts[] = {header.data(), body.data()};
    // A string_view need not end in a NUL, so the lengths are passed. The header goes first
    // because #version must precede other code.
    const GLint lengths[] = {static_cast<GLint>(header.size()), static_cast<GLint>(body.size())};
    glShaderSource(shader, 2, parts, lengths);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        std::string log = InfoLog(shader, false);
        glDeleteShader(shader);
        return Result<GLuint>::Failure(std::move(log));
    }
    return shader;
}

} // namespace

Result<ShaderProgram> ShaderProgram::Build(std::string_view name, std::string_view vertexBody,
                                           std::string_view fragmentBody, std::string_view header) {
    using R = Result<ShaderProgram>;
    Result<GLuint> vertex = Compile(GL_VERTEX_SHADER, header, vertexBody);
    if (!vertex) return R::Failure(fmt::format("shader \"{}\": vertex stage: {}", name, vertex.error()));
    Result<GLuint> fragment = Compile(GL_FRAGMENT_SHADER, header, fragmentBody);
    if (!fragment) {
        glDeleteShader(vertex.value());
        return R::Failure(fmt::format("shader \"{}\": fragment stage: {}", name, fragment.error()));
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex.value());
    glAttachShader(program, fragment.value());
    glLinkProgram(program);
    // An attached shader is only marked here; GL frees it along with the program.
    glDeleteShader(vertex.value());
    glDeleteShader(fragment.value());
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        std::string log = InfoLog(program, true);
        glDeleteProgram(program);
        return R::Failure(fmt::format("shader \"{}\": link: {}", name, log));
    }
    return R(ShaderProgram(program));
}

ShaderProgram::~ShaderProgram() {
    if (program_) glDeleteProgram(program_);
}

ShaderProgram::ShaderProgram(ShaderProgram&& other) noexcept : program_(std::exchange(other.program_, 0)) {}

ShaderProgram& ShaderProgram::operator=(ShaderProgram&& other) noexcept {
    // Without this check, a self-move would delete the program and keep its dead name.
    if (this != &other) {
        if (program_) glDeleteProgram(program_);
        program_ = std::exchange(other.program_, 0);
    }
    return *this;
}

int ShaderProgram::Uniform(const char* name) const { return glGetUniformLocation(program_, name); }

} // namespace engine
