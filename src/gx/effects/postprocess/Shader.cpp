/*
 * Compiles and links a GL program from a list of sources, then serves location lookups and binding
 * on it. The constructor does all the building, so a GL context must be current at that point, and
 * _linked turns true only at its very end. Callers check isLinked() before using the program and
 * call dispose() to free it.
 */
#include "gx/effects/postprocess/Shader.h"

#include "core/Number.h"
#include "core/Trace.h"

Shader::Shader(const std::vector<ShaderSource>& sources)
{
    program = kit::GL::createProgram();
    for (const ShaderSource& source : sources)
    {
        const kit::GLShader shader =
            compile(source.src, source.fragment ? kit::GL::FRAGMENT_SHADER : kit::GL::VERTEX_SHADER);
        // Leaving here skips linking, so _linked keeps its initial false.
        if (!shader)
            return;
        kit::GL::attachShader(program, shader);
        // GL only flags an attached shader for deletion; it lives on until the program lets go of
        // it.
        kit::GL::deleteShader(shader);
    }
    kit::GL::linkProgram(program);
    if (kit::GL::getProgramParameter(program, kit::GL::LINK_STATUS) != 0)
    {
        _linked = true;
        return;
    }
    CORE_TRACE(kit::GL::getProgramInfoLog(program));
    CORE_TRACE("VALIDATE_STATUS: " +
               core::formatNumber(kit::GL::getProgramParameter(program, kit::GL::VALIDATE_STATUS)));
    CORE_TRACE("ERROR: " + core::formatNumber(kit::GL::getError()));
}

void Shader::dispose()
{
    kit::GL::deleteProgram(program);
    // The null handle and the cleared flag make isLinked() false after disposal.
    program = {};
    _linked = false;
}

kit::GLShader Shader::compile(const std::string& source, unsigned type)
{
    const kit::GLShader shader = kit::GL::createShader(type);
    kit::GL::shaderSource(shader, source);
    kit::GL::compileShader(shader);
    if (kit::GL::getShaderParameter(shader, kit::GL::COMPILE_STATUS) == 0)
    {
        CORE_TRACE(kit::GL::getShaderInfoLog(shader));
        kit::GL::deleteShader(shader);
        return {};
    }
    return shader;
}

int Shader::attribute(const std::string& name) const
{
    return kit::GL::getAttribLocation(program, name);
}

int Shader::uniform(const std::string& name) const
{
    return kit::GL::getUniformLocation(program, name);
}

void Shader::bind() const
{
    kit::GL::useProgram(program);
}
