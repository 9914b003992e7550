// A GL program built from shader sources for a post-processing pass. A source that fails to compile or a
// program that fails to link is traced, and the shader reads as not linked; nothing here throws.
#pragma once
#include "kit/GL.h"

#include <string>
#include <vector>

/// One shader source: its text and whether it is a fragment (else a vertex) shader.
struct ShaderSource
{
    std::string src;
    bool fragment = false;
};

class Shader
{
public:
    /// Compiles every source in order and links them; stops at the first source that does not compile.
    explicit Shader(const std::vector<ShaderSource>& sources);
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    /// A compiled shader, or the null shader (with its info log traced) when it does not compile.
    [[nodiscard]] static kit::GLShader compile(const std::string& source, unsigned type);
    /// The attribute's location, -1 when the program has none.
    [[nodiscard]] int attribute(const std::string& name) const;
    /// The uniform's location, -1 when the program has none (the compiler drops unused ones).
    [[nodiscard]] int uniform(const std::string& name) const;
    void bind() const;
    /// Deletes the program (the context must be current); the destructor makes no GL call, because the
    /// context may be gone by then.
    void dispose();
    /// True when every source compiled and the program linked.
    [[nodiscard]] bool isLinked() const { return _linked; }

    kit::GLProgram program;

private:
    bool _linked = false;
};
