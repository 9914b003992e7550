/*
 * Supplies GL ES 2.0 drawing and timing pieces that a benchmark puts together itself. A caller
 * builds a program for its number of pictures and an index buffer for its largest quad count once,
 * then for each frame fills a float array and hands it over to be uploaded and drawn in one call.
 * The attribute locations found after linking travel in RawProgram, where -1 marks an attribute
 * the program lacks. The GL functions keep no state of their own but change that of the current
 * context, which must exist before they run.
 */
#include "RawGl.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace bench
{
using kit::GL;

double msSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Takes its values as a copy, so sorting leaves the caller's order alone. {3, 1, 10, 2} sorts to
// {1, 2, 3, 10} and gives (2 + 3) / 2 = 2.5.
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
    // A varying must be declared alike in both sources or the program will not link, so vs and fs
    // grow together.
    std::string vs = "attribute vec2 aPosition;\nattribute vec4 aColor;\nvarying vec4 vColor;\n";
    std::string fs = "precision mediump float;\nvarying vec4 vColor;\n";
    if (pictures > 0)
    {
        vs += "attribute vec2 aTexCoord;\nvarying vec2 vTexCoord;\n";
        fs += "varying vec2 vTexCoord;\n";
    }
    if (pictures > 1)
    {
        vs += "attribute float aUnit;\nvarying float vUnit;\n";
        fs += "varying float vUnit;\n";
    }
    vs += "void main()\n{\n    vColor = aColor;\n";
    if (pictures > 0)
        vs += "    vTexCoord = aTexCoord;\n";
    if (pictures > 1)
        vs += "    vUnit = aUnit;\n";
    // Maps pixels to clip space and turns y over, as GL counts upwards: (0, 0) becomes (-1, 1) and
    // (1920, 1080) becomes (1, -1).
    vs += "    gl_Position = vec4(aPosition * vec2(2.0 / 1920.0, -2.0 / 1080.0) + vec2(-1.0, 1.0), 0.0, 1.0);\n}\n";
    if (pictures == 0)
        fs += "void main()\n{\n    gl_FragColor = vColor;\n}\n";
    else
    {
        // GLSL ES 1.0 cannot index samplers by a varying: the unit is picked by comparisons.
        for (int p = 0; p < pictures; ++p)
            fs += "uniform sampler2D uTexture" + std::to_string(p) + ";\n";
        fs += "vec4 texel()\n{\n";
        // The limits lie halfway between unit numbers, so a slight interpolation error still picks
        // the right sampler: with 3 pictures, unit 1 fails < 0.5 and passes < 1.5. The last
        // picture needs no test.
        for (int p = 0; p + 1 < pictures; ++p)
            fs += "    if (vUnit < " + std::to_string(p) + ".5) return texture2D(uTexture" + std::to_string(p) +
                  ", vTexCoord);\n";
        fs += "    return texture2D(uTexture" + std::to_string(pictures - 1) + ", vTexCoord);\n}\n";
        fs += "void main()\n{\n    gl_FragColor = texel() * vColor;\n}\n";
    }

    RawProgram raw;
    raw.program = GL::createProgram();
    const kit::GLShader v = compile(GL::VERTEX_SHADER, vs);
    const kit::GLShader f = compile(GL::FRAGMENT_SHADER, fs);
    GL::attachShader(raw.program, v);
    GL::attachShader(raw.program, f);
    GL::linkProgram(raw.program);
    // Attached shaders are only marked here; GL frees them when the program goes.
    GL::deleteShader(v);
    GL::deleteShader(f);
    raw.position = GL::getAttribLocation(raw.program, "aPosition");
    raw.texCoord = pictures > 0 ? GL::getAttribLocation(raw.program, "aTexCoord") : -1;
    raw.color = GL::getAttribLocation(raw.program, "aColor");
    raw.unit = pictures > 1 ? GL::getAttribLocation(raw.program, "aUnit") : -1;
    // uniform1i acts on the program in use, so this must come before the samplers are set.
    GL::useProgram(raw.program);
    for (int p = 0; p < pictures; ++p)
        GL::uniform1i(GL::getUniformLocation(raw.program, "uTexture" + std::to_string(p)), p);
    return raw;
}

kit::GLBuffer makeQuadIndices(std::size_t quads)
{
    std::vector<std::uint32_t> idx(quads * 6);
    for (std::size_t q = 0; q < quads; ++q)
    {
        const auto v = static_cast<std::uint32_t>(q * 4);
        // Both triangles share the edge from v + 1 to v + 2; quad 1 gives 4, 5, 6, 6, 5, 7. The
        // indices are 32 bits wide because 16 bits would run out after 16384 quads.
        const std::uint32_t pattern[6] = {v, v + 1, v + 2, v + 2, v + 1, v + 3};
        std::copy(pattern, pattern + 6, idx.begin() + static_cast<std::ptrdiff_t>(q * 6));
    }
    const kit::GLBuffer indices = GL::createBuffer();
    GL::bindBuffer(GL::ELEMENT_ARRAY_BUFFER, indices);
    GL::bufferData(GL::ELEMENT_ARRAY_BUFFER, std::span<const std::uint32_t>(idx), GL::STATIC_DRAW);
    return indices;
}

std::vector<std::uint8_t> detailedFullFrame()
{
    constexpr int WIDTH = 1920, HEIGHT = 1080;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(WIDTH) * HEIGHT * 4);
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x)
        {
            std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * WIDTH + static_cast<std::size_t>(x)) * 4];
            p[0] = static_cast<std::uint8_t>(x);
            p[1] = static_cast<std::uint8_t>(y);
            // The casts keep the low eight bits, so red and green repeat every 256 pixels: at x =
            // 300, y = 5 the texel is (44, 5, 41).
            p[2] = static_cast<std::uint8_t>(x ^ y);
            p[3] = 255;
        }
    return pixels;
}

void clearRawFrame()
{
    GL::bindFramebuffer(GL::FRAMEBUFFER, kit::GLFramebuffer{});
    GL::viewport(0, 0, 1920, 1080);
    // A scissor box left on would limit the clear to its own area.
    GL::disable(GL::SCISSOR_TEST);
    GL::clearColor(0, 0, 0, 1);
    GL::clear(GL::COLOR_BUFFER_BIT);
}

void drawRawQuads(const RawProgram& raw, const std::vector<kit::GLTexture>& textures, kit::GLBuffer vertices,
                  kit::GLBuffer indices, std::span<const float> data, std::size_t quads, const RawLayout& layout)
{
    GL::useProgram(raw.program);
    for (std::size_t u = 0; u < textures.size(); ++u)
    {
        GL::activeTexture(GL::TEXTURE0 + static_cast<unsigned>(u));
        GL::bindTexture(GL::TEXTURE_2D, textures[u]);
    }
    GL::enable(GL::BLEND);
    GL::blendEquation(GL::FUNC_ADD);
    // Source colours count as premultiplied: they are added as they are, and only what lies
    // beneath is scaled by 1 - alpha.
    GL::blendFunc(GL::ONE, GL::ONE_MINUS_SRC_ALPHA);
    // vertexAttribPointer records the buffer bound at that moment, so this must precede the
    // pointers below.
    GL::bindBuffer(GL::ARRAY_BUFFER, vertices);
    GL::bufferData(GL::ARRAY_BUFFER, data, GL::STREAM_DRAW);
    GL::bindBuffer(GL::ELEMENT_ARRAY_BUFFER, indices);
    const int attributes[4] = {raw.position, raw.texCoord, raw.color, raw.unit};
    for (const int a : attributes)
        if (a >= 0)
            GL::enableVertexAttribArray(a);
    GL::vertexAttribPointer(raw.position, 2, GL::FLOAT, false, layout.stride, 0);
    GL::vertexAttribPointer(raw.texCoord, 2, GL::FLOAT, false, layout.stride, 8);
    GL::vertexAttribPointer(raw.color, 4, GL::FLOAT, false, layout.stride, 16);
    // The units may lie behind the other attributes as an array of their own: 1000 quads of 4
    // vertices at 32 bytes put them at byte 128000, 4 bytes apart.
    if (raw.unit >= 0)
        GL::vertexAttribPointer(raw.unit, 1, GL::FLOAT, false, layout.unitStride, layout.unitOffset);
    GL::drawElements(GL::TRIANGLES, static_cast<int>(quads) * 6, GL::UNSIGNED_INT, 0);
    // Without this wait a caller's clock could stop while the GPU still had the quads to draw.
    GL::finish();
    for (const int a : attributes)
        if (a >= 0)
            GL::disableVertexAttribArray(a);
    // Callers that bind a texture without choosing a unit first rely on unit 0 being active.
    GL::activeTexture(GL::TEXTURE0);
}
} // namespace bench
