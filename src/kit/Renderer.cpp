#include "kit/Renderer.h"

#include "kit/BitmapData.h"
#include "kit/DisplayObjectContainer.h"
#include "kit/GL.h"
#include "kit/Graphics.h"
#include "kit/GraphicsPlan.h"
#include "kit/GraphicsRaster.h"
#include "kit/KitMath.h"
#include "kit/OpenGLView.h"
#include "kit/TextureRelease.h"
#include "kit/TileReader.h"

#include "core/Error.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#ifndef NDEBUG
#define KIT_GL_CHECK(call)                                                                                             \
    do                                                                                                                 \
    {                                                                                                                  \
        call;                                                                                                          \
        if (const GLenum kitGlError = glGetError(); kitGlError != GL_NO_ERROR)                                         \
            std::fprintf(stderr, "kit: GL error 0x%04x at %s:%d: %s\n", kitGlError, __FILE__, __LINE__, #call);        \
    } while (false)
#else
#define KIT_GL_CHECK(call) call
#endif

namespace kit
{
namespace detail
{
namespace
{
std::vector<unsigned>& releasedTextures()
{
    static std::vector<unsigned> names;
    return names;
}
} // namespace

void releaseTexture(unsigned name)
{
    if (name != 0)
        releasedTextures().push_back(name);
}

void deleteReleasedTextures()
{
    auto& names = releasedTextures();
    if (names.empty())
        return;
    glDeleteTextures(static_cast<GLsizei>(names.size()), names.data());
    names.clear();
}

void dropReleasedTextures()
{
    releasedTextures().clear();
}
} // namespace detail

namespace
{
constexpr int FLOATS_PER_VERTEX = 8; // x, y, u, v, r, g, b, a
constexpr int VERTEX_BYTES = FLOATS_PER_VERTEX * 4;

const char* const VERTEX_SHADER = R"(
attribute vec2 aPosition;
attribute vec2 aTexCoord;
attribute vec4 aColor;
uniform vec4 uView;
varying vec2 vTexCoord;
varying vec4 vColor;
void main()
{
    vTexCoord = aTexCoord;
    vColor = aColor;
    gl_Position = vec4(aPosition * uView.xy + uView.zw, 0.0, 1.0);
}
)";

// Premultiplied texel times a premultiplied tint. With multipliers up to 1 the colour cannot pass the alpha.
const char* const TINT_FRAGMENT_SHADER = R"(
precision mediump float;
uniform sampler2D uTexture;
varying vec2 vTexCoord;
varying vec4 vColor;
void main()
{
    gl_FragColor = texture2D(uTexture, vTexCoord) * vColor;
}
)";

// Multipliers above 1 brighten: the colour is held within the alpha, as a straight colour clamps at 255.
// A separate program, because the clamp costs a software renderer dearly on every fragment.
const char* const BRIGHT_FRAGMENT_SHADER = R"(
precision mediump float;
uniform sampler2D uTexture;
varying vec2 vTexCoord;
varying vec4 vColor;
void main()
{
    vec4 c = texture2D(uTexture, vTexCoord) * vColor;
    c.rgb = min(c.rgb, vec3(c.a));
    gl_FragColor = c;
}
)";

// Colour offsets need the straight colour: unpremultiply, transform, premultiply again.
const char* const OFFSET_FRAGMENT_SHADER = R"(
precision mediump float;
uniform sampler2D uTexture;
uniform vec4 uOffset;
varying vec2 vTexCoord;
varying vec4 vColor;
void main()
{
    vec4 t = texture2D(uTexture, vTexCoord);
    vec3 straight = t.a > 0.0 ? t.rgb / t.a : vec3(0.0);
    float a = clamp(t.a * vColor.a + uOffset.a, 0.0, 1.0);
    vec3 rgb = clamp(straight * vColor.rgb + uOffset.rgb, 0.0, 1.0);
    gl_FragColor = vec4(rgb * a, a);
}
)";

GLuint compile(GLenum type, const char* source)
{
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok)
    {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        glDeleteShader(shader);
        throw core::Error(std::string("kit: renderer shader does not compile: ") + log);
    }
    return shader;
}

struct Program
{
    GLuint id = 0;
    GLint view = -1, texture = -1, offset = -1;
};

Program link(const char* fragmentSource)
{
    const GLuint vs = compile(GL_VERTEX_SHADER, VERTEX_SHADER);
    const GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource);
    Program p;
    p.id = glCreateProgram();
    glAttachShader(p.id, vs);
    glAttachShader(p.id, fs);
    // Fixed slots, so both programs share one vertex layout.
    glBindAttribLocation(p.id, 0, "aPosition");
    glBindAttribLocation(p.id, 1, "aTexCoord");
    glBindAttribLocation(p.id, 2, "aColor");
    glLinkProgram(p.id);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
    if (!ok)
    {
        char log[1024] = {};
        glGetProgramInfoLog(p.id, sizeof log, nullptr, log);
        throw core::Error(std::string("kit: renderer program does not link: ") + log);
    }
    p.view = glGetUniformLocation(p.id, "uView");
    p.texture = glGetUniformLocation(p.id, "uTexture");
    p.offset = glGetUniformLocation(p.id, "uOffset");
    return p;
}

BlendMode drawnBlend(BlendMode m)
{
    switch (m)
    {
    case BlendMode::ADD:
    case BlendMode::MULTIPLY:
    case BlendMode::SCREEN:
    case BlendMode::SUBTRACT:
        return m;
    default:
        return BlendMode::NORMAL;
    }
}

// Device-pixel clip: pixel centres in [x0, x1) x [y0, y1).
struct Clip
{
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    [[nodiscard]] bool isEmpty() const { return x1 <= x0 || y1 <= y0; }
    [[nodiscard]] bool operator==(const Clip&) const = default;
};

Clip intersect(const Clip& a, const Clip& b)
{
    return Clip{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

Clip boxOf(const Matrix& m, double x, double y, double w, double h)
{
    const detail::DeviceBox b = detail::transformedBox(m, x, y, x + w, y + h);
    return Clip{detail::pixelEdge(b.x0), detail::pixelEdge(b.y0), detail::pixelEdge(b.x1), detail::pixelEdge(b.y1)};
}

struct BatchKey
{
    unsigned texture = 0;
    BitmapData* bitmap = nullptr; // owner of texture's sampling state, when a bitmap
    BlendMode blend = BlendMode::NORMAL;
    bool smooth = false;
    bool repeat = false;
    bool quads = true;    // indexed quads, or plain triangles
    bool offsets = false; // colour offsets in use (the offset program)
    bool bright = false;  // a colour multiplier above 1 (the clamping program)
    float offset[4] = {0, 0, 0, 0};
    Clip clip;
    bool clipped = false;

    [[nodiscard]] bool sameAs(const BatchKey& o) const
    {
        return texture == o.texture && blend == o.blend && smooth == o.smooth && repeat == o.repeat &&
               quads == o.quads && offsets == o.offsets && clipped == o.clipped && (!clipped || clip == o.clip) &&
               (!offsets || std::memcmp(offset, o.offset, sizeof offset) == 0);
    }
};

// The open batch's vertices. The storage only grows (and only until the largest frame has been seen); writes
// go straight through a pointer, with no per-element capacity checks.
class VertexBuffer
{
public:
    /// Room for floats more values; the pointer is valid until the next call.
    float* append(std::size_t floats)
    {
        if (_used + floats > _storage.size())
            _storage.resize(std::max(_storage.size() * 2, _used + floats));
        float* p = _storage.data() + _used;
        _used += floats;
        return p;
    }
    void clear() { _used = 0; }
    void reserve(std::size_t floats)
    {
        if (_storage.size() < floats)
            _storage.resize(floats);
    }
    [[nodiscard]] std::size_t size() const { return _used; }
    [[nodiscard]] bool empty() const { return _used == 0; }
    [[nodiscard]] const float* data() const { return _storage.data(); }

private:
    std::vector<float> _storage;
    std::size_t _used = 0;
};

// The tint a vertex carries: premultiplied multipliers, or straight ones for the offset program.
struct Tint
{
    float r = 1, g = 1, b = 1, a = 1;
};
} // namespace

struct Renderer::Impl
{
    Program tint;
    Program bright;
    Program offset;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLenum indexType = GL_UNSIGNED_SHORT;
    std::size_t maxQuads = 16383;
    GLuint white = 0;                         // 1 x 1 white texture for solid colours
    VertexBuffer vertices;                    // the open batch
    std::vector<std::uint8_t> staging;        // texture uploads
    std::vector<std::uint32_t> rasterScratch; // vector runs
    BatchKey batch;
    bool batchOpen = false;
    int width = 0, height = 0;
    int drawCalls = 0;
    // GL state as last set, so repeated settings are skipped; invalid after a GL view drew.
    bool stateValid = false;
    GLuint boundTexture = 0;
    GLuint program = 0;
    BlendMode blend = BlendMode::NORMAL;
    bool scissorOn = false;
    Clip scissor;

    Impl()
    {
        tint = link(TINT_FRAGMENT_SHADER);
        bright = link(BRIGHT_FRAGMENT_SHADER);
        offset = link(OFFSET_FRAGMENT_SHADER);
        const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
        const bool es3 = version && std::strstr(version, "OpenGL ES 3") != nullptr;
        const bool uintIndices = es3 || (extensions && std::strstr(extensions, "GL_OES_element_index_uint"));
        glGenBuffers(1, &vertexBuffer);
        glGenBuffers(1, &indexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
        if (uintIndices)
        {
            // One draw call takes up to this many quads of one texture and blend mode.
            maxQuads = 131072;
            indexType = GL_UNSIGNED_INT;
            std::vector<std::uint32_t> indices(maxQuads * 6);
            for (std::uint32_t q = 0; q < maxQuads; ++q)
            {
                const std::uint32_t v = q * 4;
                const std::uint32_t pattern[6] = {v, v + 1, v + 2, v + 2, v + 1, v + 3};
                std::copy(pattern, pattern + 6, indices.begin() + static_cast<std::ptrdiff_t>(q) * 6);
            }
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4), indices.data(),
                         GL_STATIC_DRAW);
        }
        else
        {
            std::vector<std::uint16_t> indices(maxQuads * 6);
            for (std::size_t q = 0; q < maxQuads; ++q)
            {
                const auto v = static_cast<std::uint16_t>(q * 4);
                const std::uint16_t pattern[6] = {v,
                                                  static_cast<std::uint16_t>(v + 1),
                                                  static_cast<std::uint16_t>(v + 2),
                                                  static_cast<std::uint16_t>(v + 2),
                                                  static_cast<std::uint16_t>(v + 1),
                                                  static_cast<std::uint16_t>(v + 3)};
                std::copy(pattern, pattern + 6, indices.begin() + static_cast<std::ptrdiff_t>(q) * 6);
            }
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 2), indices.data(),
                         GL_STATIC_DRAW);
        }
        glGenTextures(1, &white);
        glBindTexture(GL_TEXTURE_2D, white);
        const std::uint8_t px[4] = {255, 255, 255, 255};
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        vertices.reserve(16384 * 4 * FLOATS_PER_VERTEX);
    }

    ~Impl()
    {
        glDeleteBuffers(1, &vertexBuffer);
        glDeleteBuffers(1, &indexBuffer);
        glDeleteTextures(1, &white);
        glDeleteProgram(tint.id);
        glDeleteProgram(bright.id);
        glDeleteProgram(offset.id);
    }
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    void applyBaseState()
    {
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, VERTEX_BYTES, nullptr);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, VERTEX_BYTES, reinterpret_cast<const void*>(8));
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, VERTEX_BYTES, reinterpret_cast<const void*>(16));
        glActiveTexture(GL_TEXTURE0);
        glEnable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, width, height);
        for (Program* p : {&tint, &bright, &offset})
        {
            glUseProgram(p->id);
            glUniform4f(p->view, 2.0f / static_cast<float>(width), -2.0f / static_cast<float>(height), -1.0f, 1.0f);
            glUniform1i(p->texture, 0);
        }
        glUseProgram(tint.id);
        program = tint.id;
        boundTexture = 0;
        scissorOn = false;
        setBlend(BlendMode::NORMAL, true);
        stateValid = true;
    }

    void setBlend(BlendMode mode, bool force = false)
    {
        if (!force && mode == blend)
            return;
        blend = mode;
        switch (mode)
        {
        case BlendMode::ADD:
            glBlendEquation(GL_FUNC_ADD);
            glBlendFunc(GL_ONE, GL_ONE);
            break;
        case BlendMode::MULTIPLY:
            glBlendEquation(GL_FUNC_ADD);
            glBlendFunc(GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::SCREEN:
            glBlendEquation(GL_FUNC_ADD);
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_COLOR);
            break;
        case BlendMode::SUBTRACT:
            // The colour is taken away; the coverage beneath stays.
            glBlendEquationSeparate(GL_FUNC_REVERSE_SUBTRACT, GL_FUNC_ADD);
            glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
            break;
        default:
            glBlendEquation(GL_FUNC_ADD);
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        }
    }

    void flush()
    {
        if (!batchOpen || vertices.empty())
        {
            vertices.clear();
            return;
        }
        if (!stateValid)
            applyBaseState();
        const BatchKey& k = batch;
        const Program& p = k.offsets ? offset : (k.bright ? bright : tint);
        if (program != p.id)
        {
            glUseProgram(p.id);
            program = p.id;
        }
        if (k.offsets)
            glUniform4f(p.offset, k.offset[0], k.offset[1], k.offset[2], k.offset[3]);
        if (boundTexture != k.texture)
        {
            glBindTexture(GL_TEXTURE_2D, k.texture);
            boundTexture = k.texture;
        }
        if (k.bitmap)
        {
            // Sampling is texture state: set it for this batch when it differs.
            if (k.bitmap->_textureSmooth != k.smooth)
            {
                const GLint f = k.smooth ? GL_LINEAR : GL_NEAREST;
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
                k.bitmap->_textureSmooth = k.smooth;
            }
            if (k.bitmap->_textureRepeat != k.repeat)
            {
                const GLint w = k.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, w);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, w);
                k.bitmap->_textureRepeat = k.repeat;
            }
        }
        setBlend(k.blend);
        if (k.clipped)
        {
            if (!scissorOn)
            {
                glEnable(GL_SCISSOR_TEST);
                scissorOn = true;
            }
            if (!(scissor == k.clip))
            {
                glScissor(k.clip.x0, height - k.clip.y1, k.clip.x1 - k.clip.x0, k.clip.y1 - k.clip.y0);
                scissor = k.clip;
            }
        }
        else if (scissorOn)
        {
            glDisable(GL_SCISSOR_TEST);
            scissorOn = false;
        }
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
        KIT_GL_CHECK(glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
                                  vertices.data(), GL_STREAM_DRAW));
        const auto vertexCount = static_cast<GLsizei>(vertices.size() / FLOATS_PER_VERTEX);
        if (k.quads)
            KIT_GL_CHECK(glDrawElements(GL_TRIANGLES, vertexCount / 4 * 6, indexType, nullptr));
        else
            KIT_GL_CHECK(glDrawArrays(GL_TRIANGLES, 0, vertexCount));
        ++drawCalls;
        vertices.clear(); // capacity kept for the next batch
    }

    // Opens a batch for key (flushing the one before when it differs); room for `vertexCount` more vertices.
    void use(const BatchKey& key, std::size_t vertexCount)
    {
        const std::size_t limit = key.quads ? maxQuads * 4 : maxQuads * 6;
        // A brightening batch draws plain quads just as well; not the other way round.
        if (batchOpen && batch.sameAs(key) && (batch.bright || !key.bright) &&
            vertices.size() / FLOATS_PER_VERTEX + vertexCount <= limit)
            return;
        flush();
        batch = key;
        batchOpen = true;
    }

    void vertex(double x, double y, float u, float v, const Tint& t)
    {
        float* p = vertices.append(FLOATS_PER_VERTEX);
        write(p, x, y, u, v, t);
    }

    static void write(float* p, double x, double y, float u, float v, const Tint& t)
    {
        p[0] = static_cast<float>(x);
        p[1] = static_cast<float>(y);
        p[2] = u;
        p[3] = v;
        p[4] = t.r;
        p[5] = t.g;
        p[6] = t.b;
        p[7] = t.a;
    }

    // One quad: local rectangle (0, 0)-(w, h) through m; uv corners u0,v0 - u1,v1.
    void quad(const Matrix& m, double w, double h, float u0, float v0, float u1, float v1, const Tint& t)
    {
        float* p = vertices.append(4 * FLOATS_PER_VERTEX);
        write(p, m.tx, m.ty, u0, v0, t);
        write(p + 8, m.a * w + m.tx, m.b * w + m.ty, u1, v0, t);
        write(p + 16, m.c * h + m.tx, m.d * h + m.ty, u0, v1, t);
        write(p + 24, m.a * w + m.c * h + m.tx, m.b * w + m.d * h + m.ty, u1, v1, t);
    }

    static BatchKey keyFor(unsigned texture, BitmapData* bitmap, BlendMode blend, bool smooth, bool repeat, bool quads,
                           const ColorTransform& ct, const Clip& clip, bool clipped)
    {
        BatchKey k;
        k.texture = texture;
        k.bitmap = bitmap;
        k.blend = drawnBlend(blend);
        k.smooth = smooth;
        k.repeat = repeat;
        k.quads = quads;
        k.offsets = ct.hasOffsets();
        if (k.offsets)
        {
            k.offset[0] = static_cast<float>(ct.redOffset / 255.0);
            k.offset[1] = static_cast<float>(ct.greenOffset / 255.0);
            k.offset[2] = static_cast<float>(ct.blueOffset / 255.0);
            k.offset[3] = static_cast<float>(ct.alphaOffset / 255.0);
        }
        k.bright = !k.offsets && (ct.redMultiplier > 1 || ct.greenMultiplier > 1 || ct.blueMultiplier > 1);
        k.clip = clip;
        k.clipped = clipped;
        return k;
    }

    // The vertex tint for straight multipliers r, g, b, a (already times the colour transform).
    static Tint tintOf(double r, double g, double b, double a, bool offsets)
    {
        if (offsets)
            return Tint{static_cast<float>(std::max(0.0, r)), static_cast<float>(std::max(0.0, g)),
                        static_cast<float>(std::max(0.0, b)), static_cast<float>(std::max(0.0, a))};
        const double alpha = std::clamp(a, 0.0, 1.0);
        return Tint{static_cast<float>(std::max(0.0, r) * alpha), static_cast<float>(std::max(0.0, g) * alpha),
                    static_cast<float>(std::max(0.0, b) * alpha), static_cast<float>(alpha)};
    }

    unsigned upload(BitmapData& b)
    {
        if (b._pixels.empty())
            return 0;
        const bool fresh = b._texture == 0;
        if (fresh)
        {
            glGenTextures(1, &b._texture);
            glBindTexture(GL_TEXTURE_2D, b._texture);
            boundTexture = b._texture;
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            b._textureSmooth = false;
            b._textureRepeat = false;
            b._textureWidth = b._textureHeight = 0;
        }
        // A locked bitmap keeps its old texture until unlocked, unless it has none yet.
        if (b._uploadedVersion == b._version || (b._lockDepth > 0 && !fresh))
            return b._texture;
        // The batch may still sample the old pixels: draw it first.
        if (batchOpen && batch.texture == b._texture)
            flush();
        const std::size_t count = b._pixels.size();
        staging.resize(count * 4);
        std::uint8_t* out = staging.data();
        for (const std::uint32_t p : b._pixels)
        {
            // Premultiplied on upload only, so read-back from the bitmap stays exact.
            const std::uint32_t a = p >> 24;
            out[0] = static_cast<std::uint8_t>((((p >> 16) & 0xFFu) * a + 127) / 255);
            out[1] = static_cast<std::uint8_t>((((p >> 8) & 0xFFu) * a + 127) / 255);
            out[2] = static_cast<std::uint8_t>(((p & 0xFFu) * a + 127) / 255);
            out[3] = static_cast<std::uint8_t>(a);
            out += 4;
        }
        if (boundTexture != b._texture)
        {
            glBindTexture(GL_TEXTURE_2D, b._texture);
            boundTexture = b._texture;
        }
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        if (b._textureWidth == b._width && b._textureHeight == b._height)
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, b._width, b._height, GL_RGBA, GL_UNSIGNED_BYTE, staging.data());
        else
        {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, b._width, b._height, 0, GL_RGBA, GL_UNSIGNED_BYTE, staging.data());
            b._textureWidth = b._width;
            b._textureHeight = b._height;
        }
        b._uploadedVersion = b._version;
        return b._texture;
    }

    void drawBitmap(BitmapData& b, const Matrix& world, const ColorTransform& ct, BlendMode mode, bool smooth,
                    bool snap, const Clip& clip, bool clipped)
    {
        const unsigned tex = upload(b);
        if (tex == 0)
            return;
        Matrix m = world;
        if (snap && m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1)
        {
            m.tx = std::round(m.tx);
            m.ty = std::round(m.ty);
        }
        const BatchKey key = keyFor(tex, &b, mode, smooth, false, true, ct, clip, clipped);
        use(key, 4);
        quad(m, b._width, b._height, 0, 0, 1, 1,
             tintOf(ct.redMultiplier, ct.greenMultiplier, ct.blueMultiplier, ct.alphaMultiplier, key.offsets));
    }

    void drawSolid(const detail::PlanItem& item, const Matrix& world, const ColorTransform& ct, BlendMode mode,
                   const Clip& clip, bool clipped)
    {
        const double fillAlpha = std::isnan(item.alpha) ? 0.0 : detail::clamp01(item.alpha);
        if (fillAlpha <= 0 || item.width <= 0 || item.height <= 0)
            return;
        // The colour transform applies here, on the CPU: a solid colour needs no offset program.
        const auto channel = [](std::uint32_t v, double mult, double off)
        { return std::clamp(static_cast<double>(v) * mult + off, 0.0, 255.0) / 255.0; };
        const double r = channel((item.rgb >> 16) & 0xFF, ct.redMultiplier, ct.redOffset);
        const double g = channel((item.rgb >> 8) & 0xFF, ct.greenMultiplier, ct.greenOffset);
        const double b = channel(item.rgb & 0xFF, ct.blueMultiplier, ct.blueOffset);
        const double a = std::clamp(fillAlpha * 255.0 * ct.alphaMultiplier + ct.alphaOffset, 0.0, 255.0) / 255.0;
        if (a <= 0)
            return;
        BatchKey key = keyFor(white, nullptr, mode, false, false, true, ColorTransform{}, clip, clipped);
        use(key, 4);
        Matrix m;
        m.tx = item.x;
        m.ty = item.y;
        m.concat(world);
        quad(m, item.width, item.height, 0.5f, 0.5f, 0.5f, 0.5f, tintOf(r, g, b, a, false));
    }

    void drawTiles(const Graphics& g, const detail::PlanItem& item, const Matrix& world, const ColorTransform& ct,
                   BlendMode mode, const Clip& clip, bool clipped)
    {
        using A = detail::GraphicsAccess;
        const auto& c = A::commands(g)[item.begin];
        const Tilesheet& sheet = *A::sheets(g)[static_cast<std::size_t>(c.ref)];
        BitmapData* image = sheet.get_bitmapData().get();
        if (!image)
            return;
        const unsigned tex = upload(*image);
        if (tex == 0)
            return;
        // UVs from the bitmap's size now: an atlas may have grown since the tiles were described.
        const double invW = 1.0 / image->_width, invH = 1.0 / image->_height;
        const detail::TileLayout layout(c.flags);
        const BatchKey key =
            keyFor(tex, image, detail::tileBlend(c.flags, mode), (c.rgb & 1) != 0, false, true, ct, clip, clipped);
        const auto& values = A::values(g);
        const double* data = values.data() + c.first;
        const std::uint32_t stride = static_cast<std::uint32_t>(layout.stride);
        const std::size_t tiles = c.count / stride;
        use(key, tiles * 4);
        detail::TileQuad q;
        for (std::uint32_t i = 0; i < c.count; i += stride)
        {
            if (!detail::readTile(layout, sheet, data + i, q))
                continue;
            const double alpha = q.alpha * ct.alphaMultiplier;
            if (alpha <= 0 && !key.offsets)
                continue;
            if (vertices.size() / FLOATS_PER_VERTEX + 4 > maxQuads * 4)
            {
                flush();
                batchOpen = true;
            }
            const double r = q.red * ct.redMultiplier, gr = q.green * ct.greenMultiplier,
                         b = q.blue * ct.blueMultiplier;
            if (!batch.bright && !key.offsets && (r > 1 || gr > 1 || b > 1))
            {
                // From here on the batch needs the clamping program.
                flush();
                batch.bright = true;
            }
            // Tile matrix followed by the object's.
            Matrix m;
            m.a = q.a * world.a + q.b * world.c;
            m.b = q.a * world.b + q.b * world.d;
            m.c = q.c * world.a + q.d * world.c;
            m.d = q.c * world.b + q.d * world.d;
            m.tx = q.tx * world.a + q.ty * world.c + world.tx;
            m.ty = q.tx * world.b + q.ty * world.d + world.ty;
            quad(m, q.rw, q.rh, static_cast<float>(q.rx * invW), static_cast<float>(q.ry * invH),
                 static_cast<float>((q.rx + q.rw) * invW), static_cast<float>((q.ry + q.rh) * invH),
                 tintOf(r, gr, b, alpha, key.offsets));
        }
    }

    void drawTriangles(const Graphics& g, const detail::PlanItem& item, const Matrix& world, const ColorTransform& ct,
                       BlendMode mode, const Clip& clip, bool clipped)
    {
        using A = detail::GraphicsAccess;
        const auto& cmds = A::commands(g);
        const auto& c = cmds[item.begin];
        const auto& values = A::values(g);
        const auto& ints = A::ints(g);
        unsigned tex = white;
        BitmapData* image = nullptr;
        bool repeat = false, smooth = false;
        if (c.ref >= 0)
        {
            image = A::bitmaps(g)[static_cast<std::size_t>(c.ref)].get();
            if (!image || (tex = upload(*image)) == 0)
                return;
            repeat = true;
            for (std::uint32_t k = item.begin; k-- > 0;)
                if (cmds[k].op == A::Op::BeginBitmapFill && cmds[k].ref == c.ref)
                {
                    repeat = (cmds[k].flags & 1) != 0;
                    smooth = (cmds[k].flags & 2) != 0;
                    break;
                }
        }
        const BatchKey key =
            keyFor(tex, image, detail::tileBlend(c.flags, mode), smooth, repeat, false, ct, clip, clipped);
        const auto culling = static_cast<TriangleCulling>(c.rgb);
        const auto fillRgb = static_cast<std::uint32_t>(c.v[1]);
        const double fillAlpha = c.ref >= 0 ? 1.0 : detail::clamp01(c.v[0]);
        use(key, 0);
        for (std::uint32_t t = 0; t + 2 < c.count2; t += 3)
        {
            double px[3], py[3];
            for (int k = 0; k < 3; ++k)
            {
                const auto i = static_cast<std::size_t>(ints[c.first2 + t + static_cast<std::uint32_t>(k)]);
                const double lx = values[c.first + i * 2], ly = values[c.first + i * 2 + 1];
                px[k] = world.transformX(lx, ly);
                py[k] = world.transformY(lx, ly);
            }
            const double area = (px[1] - px[0]) * (py[2] - py[0]) - (px[2] - px[0]) * (py[1] - py[0]);
            if ((culling == TriangleCulling::POSITIVE && area > 0) ||
                (culling == TriangleCulling::NEGATIVE && area < 0))
                continue;
            if (vertices.size() / FLOATS_PER_VERTEX + 3 > maxQuads * 6)
            {
                flush();
                batchOpen = true;
            }
            for (int k = 0; k < 3; ++k)
            {
                const auto i = static_cast<std::size_t>(ints[c.first2 + t + static_cast<std::uint32_t>(k)]);
                float u = 0.5f, v = 0.5f;
                if (c.count3 > 0 && image)
                {
                    u = static_cast<float>(values[c.first3 + i * 2]);
                    v = static_cast<float>(values[c.first3 + i * 2 + 1]);
                }
                const detail::VertexTint vertexTint = detail::triangleVertexTint(
                    c.ref < 0, fillRgb, fillAlpha, c.count4 > 0,
                    c.count4 > 0 ? static_cast<std::uint32_t>(ints[c.first4 + i]) : 0u);
                const double r = vertexTint.r, gr = vertexTint.g, b = vertexTint.b, a = vertexTint.a;
                vertex(px[k], py[k], u, v,
                       tintOf(r * ct.redMultiplier, gr * ct.greenMultiplier, b * ct.blueMultiplier,
                              a * ct.alphaMultiplier, key.offsets));
            }
        }
    }

    // Quads already in vertex form: copied as they stand under the identity and a plain colour transform,
    // otherwise moved and tinted vertex by vertex with the same rule as tiles.
    void drawQuadRun(const Graphics& g, const detail::PlanItem& item, const Matrix& world, const ColorTransform& ct,
                     BlendMode mode, const Clip& clip, bool clipped)
    {
        using A = detail::GraphicsAccess;
        const auto& c = A::commands(g)[item.begin];
        BitmapData* image = A::bitmaps(g)[static_cast<std::size_t>(c.ref)].get();
        const unsigned tex = image ? upload(*image) : 0;
        if (tex == 0)
            return;
        BatchKey key =
            keyFor(tex, image, detail::tileBlend(c.flags, mode), (c.rgb & 1) != 0, false, true, ct, clip, clipped);
        key.bright = key.bright || (!key.offsets && (c.rgb & 2) != 0);
        const bool plain = world.a == 1 && world.b == 0 && world.c == 0 && world.d == 1 && world.tx == 0 &&
                           world.ty == 0 && ct.isIdentity();
        constexpr std::size_t QUAD = Graphics::QUAD_FLOATS;
        const float* in = A::floats(g).data() + c.first;
        const std::size_t quads = c.count / QUAD;
        for (std::size_t done = 0; done < quads;)
        {
            const std::size_t n = std::min(quads - done, maxQuads);
            use(key, n * 4);
            float* out = vertices.append(n * QUAD);
            const float* from = in + done * QUAD;
            done += n;
            if (plain)
            {
                std::memcpy(out, from, n * QUAD * sizeof(float));
                continue;
            }
            for (std::size_t v = 0; v < n * 4; ++v, from += FLOATS_PER_VERTEX, out += FLOATS_PER_VERTEX)
            {
                const double x = from[0], y = from[1], a = from[7];
                // The straight multipliers the tint was made of (none are left at alpha 0).
                const double k = a > 0 ? 1 / a : 0;
                write(out, world.transformX(x, y), world.transformY(x, y), from[2], from[3],
                      tintOf(from[4] * k * ct.redMultiplier, from[5] * k * ct.greenMultiplier,
                             from[6] * k * ct.blueMultiplier, a * ct.alphaMultiplier, key.offsets));
            }
        }
    }

    void drawVector(Graphics& g, detail::GraphicsPlan& plan, std::uint32_t index, const Matrix& world,
                    const ColorTransform& ct, BlendMode mode, const Clip& clip, bool clipped)
    {
        const detail::PlanItem& item = plan.items[index];
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        if (!GraphicsRaster::itemBounds(g, item, world, x0, y0, x1, y1))
            return;
        const Clip box = intersect(clipped ? clip : Clip{0, 0, width, height},
                                   intersect(Clip{0, 0, width, height},
                                             Clip{static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)),
                                                  static_cast<int>(std::ceil(x1)), static_cast<int>(std::ceil(y1))}));
        if (box.isEmpty())
            return;
        detail::VectorCache* cache = nullptr;
        for (detail::VectorCache& vc : plan.caches)
            if (vc.item == index)
            {
                cache = &vc;
                break;
            }
        if (!cache)
        {
            plan.caches.push_back(detail::VectorCache{});
            cache = &plan.caches.back();
            cache->item = index;
        }
        const bool same = cache->texture != 0 && cache->version == plan.builtVersion && cache->clipX0 == box.x0 &&
                          cache->clipY0 == box.y0 && cache->clipX1 == box.x1 && cache->clipY1 == box.y1 &&
                          cache->matrix.a == world.a && cache->matrix.b == world.b && cache->matrix.c == world.c &&
                          cache->matrix.d == world.d && cache->matrix.tx == world.tx && cache->matrix.ty == world.ty;
        const int w = box.x1 - box.x0, h = box.y1 - box.y0;
        if (!same)
        {
            if (batchOpen && batch.texture == cache->texture && cache->texture != 0)
                flush();
            rasterScratch.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
            Matrix local = world;
            local.translate(-box.x0, -box.y0);
            GraphicsRaster::rasterize(g, item, local, rasterScratch.data(), w, h);
            staging.resize(rasterScratch.size() * 4);
            std::uint8_t* out = staging.data();
            for (const std::uint32_t p : rasterScratch)
            {
                out[0] = static_cast<std::uint8_t>(p >> 16);
                out[1] = static_cast<std::uint8_t>(p >> 8);
                out[2] = static_cast<std::uint8_t>(p);
                out[3] = static_cast<std::uint8_t>(p >> 24);
                out += 4;
            }
            if (cache->texture == 0)
            {
                glGenTextures(1, &cache->texture);
                glBindTexture(GL_TEXTURE_2D, cache->texture);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
                cache->width = cache->height = 0;
            }
            else
                glBindTexture(GL_TEXTURE_2D, cache->texture);
            boundTexture = cache->texture;
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            if (cache->width == w && cache->height == h)
                glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, staging.data());
            else
                glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, staging.data());
            cache->width = w;
            cache->height = h;
            cache->version = plan.builtVersion;
            cache->matrix = world;
            cache->clipX0 = box.x0;
            cache->clipY0 = box.y0;
            cache->clipX1 = box.x1;
            cache->clipY1 = box.y1;
        }
        cache->used = true;
        const BatchKey key = keyFor(cache->texture, nullptr, mode, false, false, true, ct, clip, clipped);
        use(key, 4);
        Matrix m;
        m.tx = box.x0;
        m.ty = box.y0;
        quad(m, w, h, 0, 0, 1, 1,
             tintOf(ct.redMultiplier, ct.greenMultiplier, ct.blueMultiplier, ct.alphaMultiplier, key.offsets));
    }

    void drawGraphics(Graphics& g, const Matrix& world, const ColorTransform& ct, BlendMode mode, const Clip& clip,
                      bool clipped)
    {
        if (g.isEmpty())
            return;
        detail::GraphicsPlan& plan = detail::GraphicsAccess::plan(g);
        for (detail::VectorCache& vc : plan.caches)
            vc.used = false;
        for (std::uint32_t i = 0; i < plan.items.size(); ++i)
        {
            const detail::PlanItem& item = plan.items[i];
            switch (item.kind)
            {
            case detail::PlanItem::Kind::SolidRect:
                drawSolid(item, world, ct, mode, clip, clipped);
                break;
            case detail::PlanItem::Kind::Tiles:
                drawTiles(g, item, world, ct, mode, clip, clipped);
                break;
            case detail::PlanItem::Kind::Triangles:
                drawTriangles(g, item, world, ct, mode, clip, clipped);
                break;
            case detail::PlanItem::Kind::Quads:
                drawQuadRun(g, item, world, ct, mode, clip, clipped);
                break;
            case detail::PlanItem::Kind::Vector:
                drawVector(g, plan, i, world, ct, mode, clip, clipped);
                break;
            }
        }
        // Caches of runs that are gone give their textures back.
        for (detail::VectorCache& vc : plan.caches)
            if (!vc.used && vc.item >= plan.items.size() && vc.texture != 0)
            {
                if (batchOpen && batch.texture == vc.texture)
                    flush();
                detail::releaseTexture(vc.texture);
                vc.texture = 0;
            }
        std::erase_if(plan.caches, [](const detail::VectorCache& vc) { return vc.texture == 0 && !vc.used; });
    }

    void drawView(OpenGLView& view)
    {
        flush();
        batchOpen = false;
        if (view.render)
            view.render(Rectangle{0, 0, static_cast<double>(width), static_cast<double>(height)});
        // The view may have changed any GL state, and bound another framebuffer, which the rest draws into.
        stateValid = false;
        applyBaseState();
    }

    void drawNode(DisplayObject& o, const Matrix& parent, const ColorTransform& parentCt, BlendMode parentMode,
                  const Clip& parentClip, bool parentClipped)
    {
        if (!o.get_visible())
            return;
        ColorTransform ct = o.effectiveColorTransform();
        ct.concat(parentCt);
        // Fully transparent subtrees cost nothing.
        if (ct.alphaMultiplier <= 0 && ct.alphaOffset <= 0)
            return;
        const Matrix world = detail::concat(o.contentMatrix(), parent);
        const BlendMode mode = o.get_blendMode() != BlendMode::NORMAL ? o.get_blendMode() : parentMode;
        Clip clip = parentClip;
        bool clipped = parentClipped;
        if (const auto& sr = o.get_scrollRect())
        {
            const Clip box = boxOf(world, sr->x, sr->y, sr->width, sr->height);
            clip = clipped ? intersect(clip, box) : intersect(Clip{0, 0, width, height}, box);
            clipped = true;
            if (clip.isEmpty())
                return;
        }
        if (auto* view = dynamic_cast<OpenGLView*>(&o))
        {
            drawView(*view);
            return;
        }
        if (BitmapData* b = o.contentBitmap())
            drawBitmap(*b, world, ct, mode, o.contentSmoothing(), o.contentPixelSnapping(), clip, clipped);
        if (Graphics* g = o.graphicsOrNull())
            drawGraphics(*g, world, ct, mode, clip, clipped);
        if (auto* container = dynamic_cast<DisplayObjectContainer*>(&o))
        {
            const auto& children = container->children();
            for (std::size_t i = 0; i < children.size(); ++i)
                drawNode(*children[i], world, ct, mode, clip, clipped);
        }
    }
};

Renderer::Renderer() : _impl(std::make_unique<Impl>()) {}
Renderer::~Renderer() = default;

void Renderer::renderFrame(DisplayObject& root, int width, int height, std::uint32_t rgb)
{
    Impl& r = *_impl;
    detail::deleteReleasedTextures();
    r.width = width;
    r.height = height;
    r.drawCalls = 0;
    // A GL view may have bound its capture framebuffer during "enterFrame": the display list goes there.
    const GLFramebuffer target = GL::boundFramebuffer();
    GL::bindFramebuffer(GL::FRAMEBUFFER, GLFramebuffer{});
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
                 static_cast<float>(rgb & 0xFF) / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    if (target)
        GL::bindFramebuffer(GL::FRAMEBUFFER, target);
    r.applyBaseState();
    r.batchOpen = false;
    // The root's own transform applies like any other object's.
    r.drawNode(root, Matrix{}, ColorTransform{}, BlendMode::NORMAL, Clip{0, 0, width, height}, false);
    r.flush();
    r.batchOpen = false;
    GL::bindFramebuffer(GL::FRAMEBUFFER, GLFramebuffer{});
    _drawCalls = r.drawCalls;
}

std::vector<std::uint32_t> Renderer::readPixels(int width, int height) const
{
    std::vector<std::uint32_t> out(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    std::vector<std::uint8_t> rgba(out.size() * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const std::uint8_t* p = &rgba[(static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width) +
                                           static_cast<std::size_t>(x)) *
                                          4];
            out[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] =
                static_cast<std::uint32_t>(p[3]) << 24 | static_cast<std::uint32_t>(p[0]) << 16 |
                static_cast<std::uint32_t>(p[1]) << 8 | p[2];
        }
    return out;
}

unsigned Renderer::textureOf(BitmapData& bitmap, bool /*smooth*/, bool /*repeat*/)
{
    return _impl->upload(bitmap);
}
} // namespace kit
