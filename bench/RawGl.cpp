#include "RawGl.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace bench
{
using kit::GL;

double msSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

kit::GLShader compile(unsigned type, const std::string& source)
{
    const kit::GLShader s = GL::createShader(type);
    GL::shaderSource(s, source);
    GL::compileShader(s);
    if (!GL::getShaderParameter(s, GL::COMPILE_STATUS))
    {
        std::fprintf(stderr, "bench: shader: %s\n", GL::getShaderInfoLog(s).c_str());
        std::exit(1);
    }
    return s;
}

RawProgram makeRawProgram(int pictures)
{
    std::string vs = "attribute vec2 aPosition;\nattribute vec2 aTexCoord;\nattribute vec4 aColor;\n"
                     "varying vec2 vTexCoord;\nvarying vec4 vColor;\n";
    std::string fs = "precision mediump float;\nvarying vec2 vTexCoord;\nvarying vec4 vColor;\n";
    if (pictures > 1)
    {
        vs += "attribute float aUnit;\nvarying float vUnit;\n";
        fs += "varying float vUnit;\n";
    }
    vs += "void main()\n{\n    vTexCoord = aTexCoord;\n    vColor = aColor;\n";
    if (pictures > 1)
        vs += "    vUnit = aUnit;\n";
    vs += "    gl_Position = vec4(aPosition * vec2(2.0 / 1920.0, -2.0 / 1080.0) + vec2(-1.0, 1.0), 0.0, 1.0);\n}\n";
    // GLSL ES 1.0 cannot index samplers by a varying: the unit is picked by comparisons.
    for (int p = 0; p < pictures; ++p)
        fs += "uniform sampler2D uTexture" + std::to_string(p) + ";\n";
    fs += "vec4 texel()\n{\n";
    for (int p = 0; p + 1 < pictures; ++p)
        fs += "    if (vUnit < " + std::to_string(p) + ".5) return texture2D(uTexture" + std::to_string(p) +
              ", vTexCoord);\n";
    fs += "    return texture2D(uTexture" + std::to_string(pictures - 1) + ", vTexCoord);\n}\n";
    fs += "void main()\n{\n    gl_FragColor = texel() * vColor;\n}\n";

    RawProgram raw;
    raw.program = GL::createProgram();
    const kit::GLShader v = compile(GL::VERTEX_SHADER, vs);
    const kit::GLShader f = compile(GL::FRAGMENT_SHADER, fs);
    GL::attachShader(raw.program, v);
    GL::attachShader(raw.program, f);
    GL::linkProgram(raw.program);
    GL::deleteShader(v);
    GL::deleteShader(f);
    raw.position = GL::getAttribLocation(raw.program, "aPosition");
    raw.texCoord = GL::getAttribLocation(raw.program, "aTexCoord");
    raw.color = GL::getAttribLocation(raw.program, "aColor");
    raw.unit = pictures > 1 ? GL::getAttribLocation(raw.program, "aUnit") : -1;
    GL::useProgram(raw.program);
    for (int p = 0; p < pictures; ++p)
        GL::uniform1i(GL::getUniformLocation(raw.program, "uTexture" + std::to_string(p)), p);
    return raw;
}
} // namespace bench
