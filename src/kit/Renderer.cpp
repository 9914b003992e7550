#include "kit/Renderer.h"

#include "kit/BitmapData.h"
#include "kit/DisplayObjectContainer.h"
#include "kit/FrameSignature.h"
#include "kit/GL.h"
#include "kit/Graphics.h"
#include "kit/GraphicsPlan.h"
#include "kit/GraphicsRaster.h"
#include "kit/HugePages.h"
#include "kit/KitMath.h"
#include "kit/Lib.h"
#include "kit/OpenGLView.h"
#include "kit/StorageReserve.h"
#include "kit/TextureRelease.h"
#include "kit/TileReader.h"
#include "kit/UploadBuffer.h"

#include "core/Error.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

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

std::atomic<unsigned> contextsGone{1};
} // namespace

void releaseTexture(unsigned name, unsigned context)
{
    if (name != 0 && context == contextGeneration())
        releasedTextures().push_back(name);
}

bool deleteReleasedTextures()
{
    auto& names = releasedTextures();
    if (names.empty())
        return false;
    glDeleteTextures(static_cast<GLsizei>(names.size()), names.data());
    names.clear();
    return true;
}

void dropReleasedTextures()
{
    releasedTextures().clear();
    contextsGone.fetch_add(1, std::memory_order_relaxed);
}

unsigned contextGeneration()
{
    return contextsGone.load(std::memory_order_relaxed);
}
} // namespace detail

namespace
{
constexpr int FLOATS_PER_VERTEX = 8; // x, y, u, v, r, g, b, a
constexpr int VERTEX_BYTES = FLOATS_PER_VERTEX * 4;
constexpr int MAX_UNITS = 8; // textures one draw call may sample
// A draw with several textures samples every one of them for each of its pixels (a software rasteriser runs
// all sides of the shader's choice), so a command covering more pixels than this keeps a draw of its own
// texture: the extra samples would cost more than the draw call saved.
constexpr double LARGE_PIXELS = 256.0 * 256.0;
// A picture not shown for this long on the kit's clock gives back its texture when its pixels can be had
// again; checked every IDLE_CHECK_MS. Counted in time, not frames: a slow machine draws fewer of them.
constexpr double IDLE_TEXTURE_MS = 10000;
constexpr double IDLE_CHECK_MS = 1000;
// The texel stores of deleted textures go back to the system (malloc_trim) once the screen has rested this
// long, when nothing moves and a frame's delay shows nothing; on a screen that never rests, this long after.
// On the virtual machines measured the call cost 12-45 ms, most of it a fixed cost for each free stretch of the
// heap it hands back, and had been the worst frame of going back to the title.
constexpr double REST_BEFORE_TRIM_MS = 1000;
constexpr double TRIM_AT_LATEST_MS = 10000;
std::uint64_t heapTrimCount = 0;

// Whether something last done at lastMs (-1: never) may be done again now, at most once a second; a clock set
// back (a test's) allows it.
bool secondSince(double lastMs, double nowMs)
{
    return lastMs < 0 || nowMs < lastMs || nowMs - lastMs >= IDLE_CHECK_MS;
}
// Texture upload buffers up to this size are kept for the next upload (a typed text is sent every frame).
constexpr std::size_t KEPT_STAGING_BYTES = std::size_t{1} << 20;
// What a draw call of its own costs the software rasteriser, in texture samples of one pixel each.
constexpr double DRAW_PIXELS = 128.0 * 128.0;
// Mesa's llvmpipe keeps an RGBA texture's texels in the process's heap: rows of 4 x 4 blocks, each row whole
// 64-byte cache lines, allocated with that alignment.
constexpr std::size_t STORAGE_ALIGNMENT = 64;
std::size_t softwareStorageBytes(int width, int height)
{
    const auto rowBytes = (static_cast<std::size_t>((width + 3) / 4 * 4) * 4 + STORAGE_ALIGNMENT - 1) /
                          STORAGE_ALIGNMENT * STORAGE_ALIGNMENT;
    return rowBytes * static_cast<std::size_t>((height + 3) / 4 * 4);
}

// Slots shared by every program, so all draws use one vertex layout.
constexpr GLuint POSITION = 0, TEX_COORD = 1, COLOR = 2, UNIT = 3;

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

// Several textures per draw: each vertex carries the unit it samples.
const char* const UNIT_VERTEX_SHADER = R"(
attribute vec2 aPosition;
attribute vec2 aTexCoord;
attribute vec4 aColor;
attribute float aUnit;
uniform vec4 uView;
varying vec2 vTexCoord;
varying vec4 vColor;
varying float vUnit;
void main()
{
    vTexCoord = aTexCoord;
    vColor = aColor;
    vUnit = aUnit;
    gl_Position = vec4(aPosition * uView.xy + uView.zw, 0.0, 1.0);
}
)";

enum class ProgramKind : std::uint8_t
{
    Tint,
    Bright,
    Offset,
    Plain
};
constexpr int PROGRAM_KINDS = 4;

// The fragment programs, written against TEXEL (the premultiplied texel).
// Tint: premultiplied texel times a premultiplied tint. With multipliers up to 1 the colour cannot pass the alpha.
// Bright: multipliers above 1 brighten: the colour is held within the alpha, as a straight colour clamps at 255.
// A separate program, because the clamp costs a software renderer dearly on every fragment.
// Offset: colour offsets need the straight colour: unpremultiply, transform, premultiply again.
// Plain: the texel as it stands, for a large picture drawn untinted: the software renderer fills many pixels
// and a multiply by white costs it on every one.
const char* fragmentBody(ProgramKind kind)
{
    switch (kind)
    {
    case ProgramKind::Bright:
        return "void main()\n{\n    vec4 c = TEXEL * vColor;\n    c.rgb = min(c.rgb, vec3(c.a));\n"
               "    gl_FragColor = c;\n}\n";
    case ProgramKind::Offset:
        return "uniform vec4 uOffset;\nvoid main()\n{\n    vec4 t = TEXEL;\n"
               "    vec3 straight = t.a > 0.0 ? t.rgb / t.a : vec3(0.0);\n"
               "    float a = clamp(t.a * vColor.a + uOffset.a, 0.0, 1.0);\n"
               "    vec3 rgb = clamp(straight * vColor.rgb + uOffset.rgb, 0.0, 1.0);\n"
               "    gl_FragColor = vec4(rgb * a, a);\n}\n";
    case ProgramKind::Plain:
        return "void main()\n{\n    gl_FragColor = TEXEL;\n}\n";
    case ProgramKind::Tint:
        break;
    }
    return "void main()\n{\n    gl_FragColor = TEXEL * vColor;\n}\n";
}

// One sampler reads its texture directly. Several cannot be indexed by a varying in GLES2: a chain of tests on
// the vertex's unit picks one, so a program pays only for the units it has.
std::string fragmentSource(ProgramKind kind, int units)
{
    std::string s = "precision mediump float;\nvarying vec2 vTexCoord;\nvarying vec4 vColor;\n";
    std::string texel = "texture2D(uTexture, vTexCoord)";
    if (units == 1)
        s += "uniform sampler2D uTexture;\n";
    else
    {
        s += "varying float vUnit;\n";
        for (int u = 0; u < units; ++u)
            s += "uniform sampler2D uTexture" + std::to_string(u) + ";\n";
        s += "vec4 texel()\n{\n";
        for (int u = 0; u + 1 < units; ++u)
            s += "    if (vUnit < " + std::to_string(u) + ".5) return texture2D(uTexture" + std::to_string(u) +
                 ", vTexCoord);\n";
        s += "    return texture2D(uTexture" + std::to_string(units - 1) + ", vTexCoord);\n}\n";
        texel = "texel()";
    }
    std::string body = fragmentBody(kind);
    for (std::size_t at = body.find("TEXEL"); at != std::string::npos; at = body.find("TEXEL", at))
        body.replace(at, 5, texel);
    return s + body;
}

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
    GLint view = -1, offset = -1;
    int viewWidth = 0, viewHeight = 0; // the size uView was set for
    float offsetValue[4] = {0, 0, 0, 0};
    bool offsetSet = false;
};

Program link(ProgramKind kind, int units)
{
    const GLuint vs = compile(GL_VERTEX_SHADER, units == 1 ? VERTEX_SHADER : UNIT_VERTEX_SHADER);
    const std::string fragment = fragmentSource(kind, units);
    const GLuint fs = compile(GL_FRAGMENT_SHADER, fragment.c_str());
    Program p;
    p.id = glCreateProgram();
    glAttachShader(p.id, vs);
    glAttachShader(p.id, fs);
    glBindAttribLocation(p.id, POSITION, "aPosition");
    glBindAttribLocation(p.id, TEX_COORD, "aTexCoord");
    glBindAttribLocation(p.id, COLOR, "aColor");
    if (units > 1)
        glBindAttribLocation(p.id, UNIT, "aUnit");
    glLinkProgram(p.id);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
    if (!ok)
    {
        char log[1024] = {};
        glGetProgramInfoLog(p.id, sizeof log, nullptr, log);
        glDeleteProgram(p.id);
        throw core::Error(std::string("kit: renderer program does not link: ") + log);
    }
    p.view = glGetUniformLocation(p.id, "uView");
    p.offset = glGetUniformLocation(p.id, "uOffset");
    glUseProgram(p.id);
    if (units == 1)
        glUniform1i(glGetUniformLocation(p.id, "uTexture"), 0);
    else
        for (int u = 0; u < units; ++u)
            glUniform1i(glGetUniformLocation(p.id, ("uTexture" + std::to_string(u)).c_str()), u);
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
    bool large = false;   // covers more than LARGE_PIXELS: never drawn together with other textures
    double pixels = 0;    // what the command covers (counted as far as LARGE_PIXELS at least; 0: not known)
    bool opaque = false;  // every pixel it draws is opaque: drawn without blending
    bool plain = false;   // every vertex is untinted (white at full alpha): the plain program
    float offset[4] = {0, 0, 0, 0};
    Clip clip;
    bool clipped = false;

    /// Everything but the texture and its sampling: keys alike in this may share one draw call.
    [[nodiscard]] bool sameState(const BatchKey& o) const
    {
        return blend == o.blend && opaque == o.opaque && plain == o.plain && quads == o.quads && offsets == o.offsets &&
               clipped == o.clipped &&
               (!clipped || clip == o.clip) && (!offsets || std::memcmp(offset, o.offset, sizeof offset) == 0);
    }
    [[nodiscard]] bool sameTexture(const BatchKey& o) const
    {
        return texture == o.texture && smooth == o.smooth && repeat == o.repeat;
    }
    /// The pixels the command covers, and with them whether it is large.
    void cover(double covered)
    {
        pixels = covered;
        large = covered > LARGE_PIXELS;
    }
};

// The frame's vertices, of every draw still to be issued; uploaded once when the pending draws are submitted.
// size() counts the open draw's floats only. The storage only grows (and only until the largest frame has been
// seen); writes go straight through a pointer, with no per-element capacity checks.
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
    /// Drops the open draw's vertices.
    void clear() { _used = _drawStart; }
    /// The open draw is recorded: the next vertices belong to the next one.
    void startDraw() { _drawStart = _used; }
    /// Drops everything: the frame's vertices were submitted or are not needed.
    void clearFrame() { _used = _drawStart = 0; }
    void reserve(std::size_t floats)
    {
        if (_storage.size() < floats)
            _storage.resize(floats);
    }
    [[nodiscard]] std::size_t size() const { return _used - _drawStart; }
    [[nodiscard]] bool empty() const { return _used == _drawStart; }
    [[nodiscard]] std::size_t drawStartVertex() const { return _drawStart / FLOATS_PER_VERTEX; }
    [[nodiscard]] std::size_t frameFloats() const { return _used; }
    [[nodiscard]] const float* frameData() const { return _storage.data(); }
    [[nodiscard]] float* frameData() { return _storage.data(); }

private:
    std::vector<float> _storage;
    std::size_t _used = 0;
    std::size_t _drawStart = 0;
};

// A texture bound for a draw, with the sampling the draw wants of it.
struct UnitTexture
{
    unsigned texture = 0;
    BitmapData* bitmap = nullptr;
    bool smooth = false;
    bool repeat = false;
};

// From vertex `first` on, the draw samples unit `unit` (until the next run or the draw's end).
struct TextureRun
{
    std::size_t first = 0;
    int unit = 0;
};

// A recorded draw call: vertices [first, first + count) of the frame's storage.
struct Draw
{
    BatchKey key; // blend, program, clip; the texture fields are those of its last run
    UnitTexture units[MAX_UNITS];
    int unitCount = 1;
    std::size_t first = 0, count = 0;
    std::size_t runBegin = 0, runEnd = 0; // switches of unit after the first vertex, in `runs`
};

// The tint a vertex carries: premultiplied multipliers, or straight ones for the offset program.
struct Tint
{
    float r = 1, g = 1, b = 1, a = 1;
};
} // namespace

struct Renderer::Impl
{
    Program programs[PROGRAM_KINDS][MAX_UNITS]; // by kind and unit count less one; linked when first needed
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLenum indexType = GL_UNSIGNED_SHORT;
    std::size_t maxQuads = 16383;
    GLuint white = 0;                         // 1 x 1 white texture for solid colours
    VertexBuffer vertices;                    // the frame's pending vertices
    std::vector<Draw> draws;                  // recorded, not yet issued
    std::vector<TextureRun> runs;             // unit switches of the recorded and the open draw
    UploadBuffer staging;                     // texture uploads
    StorageReserve storageReserve;            // pages of the next texture made ahead
    bool heapStorage = false;                 // the driver keeps texels in this process's heap, zero-filled
    double nextIdleCheckMs = 0;               // when idle textures are looked for next
    std::int64_t uploadedTexels = 0;          // texels of bitmaps uploaded in this frame
    bool stagingUsed = false;                 // by an upload since the frame began
    std::vector<std::uint32_t> rasterScratch; // vector runs
    // The open draw: `batch` holds its state and the texture of its current run.
    BatchKey batch;
    bool batchOpen = false;
    UnitTexture openUnits[MAX_UNITS];
    double openPixels = 0; // what the open draw's commands cover
    int openUnitCount = 1;
    std::size_t openRunBegin = 0;
    // A clear still to be done before the pending draws (the stage colour, or an opaque cover).
    bool clearPending = false;
    float clearColour[4] = {0, 0, 0, 1};
    int width = 0, height = 0;
    int drawCalls = 0;
    int rasterizations = 0;
    // GL state as last set, so repeated settings are skipped; invalid after a GL view drew.
    bool stateValid = false;
    GLuint bound[MAX_UNITS] = {};
    double trimOwedSinceMs = -1; // textures were deleted then, and their memory is yet to go back; -1: none
    double restingSinceMs = -1;  // the first of the frames kept since the last drawn one; -1: drawn last
    double lastTrimMs = -1;
    int activeUnit = 0;
    GLuint program = 0;
    BlendMode blend = BlendMode::NORMAL;
    bool blending = true;
    bool scissorOn = false;
    std::vector<TextureCoverage::Span> parts; // scratch: the shown parts of a large picture
    Clip scissor;
    bool unitArrayOn = false;
    std::size_t vertexBase = 0; // the frame vertex the attribute pointers start at
    std::size_t unitFloats = 0; // where the per-vertex units start in the uploaded storage
    // What the frame draws beneath its resting mark, kept as a picture of the whole frame at that point (the
    // clear included, so it is opaque and is copied, not blended) while a record of it stays the same.
    enum class Rest : std::uint8_t
    {
        Off,   // drawn as it is
        Build, // drawn as it is; at the cut the screen is copied into a picture
        Reuse, // not drawn: a picture is copied to the screen
        Extend // Reuse, then what repeats after the cut is drawn and copied into the extended picture
    };
    FrameSignature restRecord;
    Rest rest = Rest::Off;
    const Graphics* restGraphics = nullptr; // where the mark is
    std::uint32_t restCommand = 0;          // where the picture ends in it: the command the frame goes on at
    GLuint restTexture = 0;
    GLenum restFormat = GL_RGBA;
    int restWidth = 0, restHeight = 0;
    bool restHeld = false; // the picture holds the last recorded prefix
    // A second picture: the first with what came to rest after its cut (an overlay that slid in, beneath a fade
    // that goes on). It is a picture of its own, so that when that changes again the first still serves. Its
    // storage is made ahead, once, as a large picture's is.
    GLuint extTexture = 0;
    std::uint32_t extCommand = 0; // where it ends
    bool extHeld = false;
    double lastExtendMs = -1;
    StorageReserve extReserve;
    // This frame's: the picture copied at the cut and where the frame goes on; the picture a Build copies into
    // and where.
    GLuint cutPicture = 0;
    std::uint32_t cutCommand = 0;
    GLuint buildPicture = 0;
    std::uint32_t buildCommand = 0;

    Impl()
    {
        for (const ProgramKind kind : {ProgramKind::Tint, ProgramKind::Bright, ProgramKind::Offset, ProgramKind::Plain})
            programs[static_cast<int>(kind)][0] = link(kind, 1);
        const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
        const bool es3 = version && std::strstr(version, "OpenGL ES 3") != nullptr;
        const bool uintIndices = es3 || (extensions && std::strstr(extensions, "GL_OES_element_index_uint"));
        const char* rendererName = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        heapStorage = StorageReserve::WORKS && rendererName && std::strstr(rendererName, "llvmpipe") != nullptr;
        glGenBuffers(1, &vertexBuffer);
        glGenBuffers(1, &indexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
        if (uintIndices)
        {
            // One draw call takes up to this many quads of one texture and blend mode.
            maxQuads = 131072;
            indexType = GL_UNSIGNED_INT;
            // Written once, not zero-filled first, on huge pages: 3 MiB of fresh pages otherwise fault one by one.
            std::vector<std::uint32_t> indices;
            indices.reserve(maxQuads * 6);
            HugePages::advise(indices.data(), maxQuads * 6 * sizeof(std::uint32_t));
            for (std::uint32_t q = 0; q < maxQuads; ++q)
            {
                const std::uint32_t v = q * 4;
                const std::uint32_t pattern[6] = {v, v + 1, v + 2, v + 2, v + 1, v + 3};
                indices.insert(indices.end(), pattern, pattern + 6);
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
        draws.reserve(64);
        runs.reserve(64);
    }

    ~Impl()
    {
        dropRestingPicture();
        glDeleteBuffers(1, &vertexBuffer);
        glDeleteBuffers(1, &indexBuffer);
        glDeleteTextures(1, &white);
        for (auto& kind : programs)
            for (const Program& p : kind)
                if (p.id != 0)
                    glDeleteProgram(p.id);
    }
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    void applyBaseState()
    {
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
        glEnableVertexAttribArray(POSITION);
        glEnableVertexAttribArray(TEX_COORD);
        glEnableVertexAttribArray(COLOR);
        glDisableVertexAttribArray(UNIT);
        unitArrayOn = false;
        pointAttributes(0);
        glActiveTexture(GL_TEXTURE0);
        activeUnit = 0;
        glEnable(GL_BLEND);
        blending = true;
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, width, height);
        program = 0;
        std::fill(std::begin(bound), std::end(bound), 0u);
        scissorOn = false;
        setBlend(BlendMode::NORMAL, true);
        stateValid = true;
    }

    // The attribute pointers start at frame vertex `base`, so a draw anywhere in the storage can use the
    // index buffer from its start.
    void pointAttributes(std::size_t base)
    {
        vertexBase = base;
        const std::size_t at = base * VERTEX_BYTES;
        glVertexAttribPointer(POSITION, 2, GL_FLOAT, GL_FALSE, VERTEX_BYTES, reinterpret_cast<const void*>(at));
        glVertexAttribPointer(TEX_COORD, 2, GL_FLOAT, GL_FALSE, VERTEX_BYTES, reinterpret_cast<const void*>(at + 8));
        glVertexAttribPointer(COLOR, 4, GL_FLOAT, GL_FALSE, VERTEX_BYTES, reinterpret_cast<const void*>(at + 16));
        if (unitArrayOn)
            pointUnits();
    }

    void pointUnits()
    {
        glVertexAttribPointer(UNIT, 1, GL_FLOAT, GL_FALSE, 4,
                              reinterpret_cast<const void*>((unitFloats + vertexBase) * sizeof(float)));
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

    Program& programFor(const BatchKey& k, int units)
    {
        const ProgramKind kind = k.offsets  ? ProgramKind::Offset
                                 : k.bright ? ProgramKind::Bright
                                 : k.plain  ? ProgramKind::Plain
                                            : ProgramKind::Tint;
        Program& p = programs[static_cast<int>(kind)][units - 1];
        if (p.id == 0)
        {
            p = link(kind, units);
            program = p.id; // linking made it current
        }
        return p;
    }

    void selectUnit(int unit)
    {
        if (activeUnit != unit)
        {
            glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
            activeUnit = unit;
        }
    }

    // Binds texture on the active unit (textures are made and filled there).
    void bindHere(GLuint texture)
    {
        glBindTexture(GL_TEXTURE_2D, texture);
        bound[activeUnit] = texture;
    }

    void bindUnit(int unit, const UnitTexture& t)
    {
        if (bound[unit] != t.texture)
        {
            selectUnit(unit);
            bindHere(t.texture);
        }
        if (!t.bitmap)
            return;
        // Sampling is texture state: set it for this draw when it differs.
        if (t.bitmap->_textureSmooth != t.smooth)
        {
            selectUnit(unit);
            const GLint f = t.smooth ? GL_LINEAR : GL_NEAREST;
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
            t.bitmap->_textureSmooth = t.smooth;
        }
        if (t.bitmap->_textureRepeat != t.repeat)
        {
            selectUnit(unit);
            const GLint w = t.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, w);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, w);
            t.bitmap->_textureRepeat = t.repeat;
        }
    }

    void issue(const Draw& d)
    {
        const BatchKey& k = d.key;
        Program& p = programFor(k, d.unitCount);
        if (program != p.id)
        {
            glUseProgram(p.id);
            program = p.id;
        }
        if (p.viewWidth != width || p.viewHeight != height)
        {
            glUniform4f(p.view, 2.0f / static_cast<float>(width), -2.0f / static_cast<float>(height), -1.0f, 1.0f);
            p.viewWidth = width;
            p.viewHeight = height;
        }
        if (k.offsets && (!p.offsetSet || std::memcmp(p.offsetValue, k.offset, sizeof k.offset) != 0))
        {
            glUniform4f(p.offset, k.offset[0], k.offset[1], k.offset[2], k.offset[3]);
            std::memcpy(p.offsetValue, k.offset, sizeof k.offset);
            p.offsetSet = true;
        }
        for (int u = 0; u < d.unitCount; ++u)
            bindUnit(u, d.units[u]);
        setBlend(k.blend);
        if (blending == k.opaque)
        {
            blending = !k.opaque;
            if (blending)
                glEnable(GL_BLEND);
            else
                glDisable(GL_BLEND);
        }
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
        const bool units = d.unitCount > 1;
        if (units != unitArrayOn)
        {
            unitArrayOn = units;
            if (units)
            {
                glEnableVertexAttribArray(UNIT);
                pointUnits();
            }
            else
                glDisableVertexAttribArray(UNIT);
        }
        if (k.quads)
        {
            // Indices start at a quad: the draw's first vertex must lie a whole number of quads past the base,
            // within the index buffer.
            if (d.first < vertexBase || (d.first - vertexBase) % 4 != 0 ||
                (d.first - vertexBase + d.count) / 4 > maxQuads)
                pointAttributes(d.first);
            const std::size_t firstIndex = (d.first - vertexBase) / 4 * 6;
            const std::size_t indexBytes = indexType == GL_UNSIGNED_INT ? 4 : 2;
            KIT_GL_CHECK(glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(d.count / 4 * 6), indexType,
                                        reinterpret_cast<const void*>(firstIndex * indexBytes)));
        }
        else
        {
            if (d.first < vertexBase)
                pointAttributes(d.first);
            KIT_GL_CHECK(
                glDrawArrays(GL_TRIANGLES, static_cast<GLint>(d.first - vertexBase), static_cast<GLsizei>(d.count)));
        }
        ++drawCalls;
    }

    // The open draw starts afresh at the next vertex, with the texture of the current run as its only unit.
    void restartOpenDraw()
    {
        vertices.startDraw();
        openUnits[0] = UnitTexture{batch.texture, batch.bitmap, batch.smooth, batch.repeat};
        openUnitCount = 1;
        openRunBegin = runs.size();
        openPixels = 0;
    }

    // Records the open draw (it stays open, with the same state, for the vertices that follow).
    void flush()
    {
        if (!batchOpen || vertices.empty())
        {
            vertices.clear();
            runs.resize(openRunBegin);
            restartOpenDraw();
            return;
        }
        Draw& d = draws.emplace_back();
        d.key = batch;
        d.unitCount = openUnitCount;
        std::copy(openUnits, openUnits + openUnitCount, d.units);
        d.first = vertices.drawStartVertex();
        d.count = vertices.size() / FLOATS_PER_VERTEX;
        d.runBegin = openRunBegin;
        d.runEnd = runs.size();
        restartOpenDraw();
    }

    // Uploads the pending vertices once and issues the recorded draws, after the pending clear.
    void submit()
    {
        flush();
        if (draws.empty() && !clearPending)
        {
            forgetPending();
            return;
        }
        if (!stateValid)
            applyBaseState();
        if (clearPending)
        {
            if (scissorOn)
            {
                glDisable(GL_SCISSOR_TEST);
                scissorOn = false;
            }
            glClearColor(clearColour[0], clearColour[1], clearColour[2], clearColour[3]);
            glClear(GL_COLOR_BUFFER_BIT);
            clearPending = false;
        }
        if (!draws.empty())
        {
            const std::size_t vertexFloats = vertices.frameFloats();
            const bool anyUnits =
                std::any_of(draws.begin(), draws.end(), [](const Draw& d) { return d.unitCount > 1; });
            if (anyUnits)
            {
                // One unit number per vertex after the vertices, filled from the texture runs.
                float* units = vertices.append(vertexFloats / FLOATS_PER_VERTEX);
                for (const Draw& d : draws)
                {
                    if (d.unitCount == 1)
                        continue;
                    std::size_t from = d.first;
                    float unit = 0;
                    for (std::size_t r = d.runBegin; r < d.runEnd; ++r)
                    {
                        std::fill(units + from, units + runs[r].first, unit);
                        from = runs[r].first;
                        unit = static_cast<float>(runs[r].unit);
                    }
                    std::fill(units + from, units + d.first + d.count, unit);
                }
            }
            unitFloats = vertexFloats;
            glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
            KIT_GL_CHECK(glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.frameFloats() * sizeof(float)),
                                      vertices.frameData(), GL_STREAM_DRAW));
            pointAttributes(0);
            for (const Draw& d : draws)
                issue(d);
        }
        forgetPending();
    }

    // Pending draws and vertices are gone (issued, or covered); the open draw keeps its state.
    void forgetPending()
    {
        draws.clear();
        runs.clear();
        vertices.clearFrame();
        restartOpenDraw();
    }

    /// Whether a draw not yet issued samples texture.
    [[nodiscard]] bool pendingSamples(unsigned texture) const
    {
        if (texture == 0)
            return false;
        if (batchOpen && !vertices.empty())
            for (int u = 0; u < openUnitCount; ++u)
                if (openUnits[u].texture == texture)
                    return true;
        for (const Draw& d : draws)
            for (int u = 0; u < d.unitCount; ++u)
                if (d.units[u].texture == texture)
                    return true;
        return false;
    }

    // Opens a batch for key (recording the one before when it cannot take it); room for `vertexCount` more
    // vertices. A draw takes up to MAX_UNITS textures, each with one sampling; the unit changes per run.
    void use(const BatchKey& key, std::size_t vertexCount)
    {
        const std::size_t limit = key.quads ? maxQuads * 4 : maxQuads * 6;
        // A brightening batch draws plain quads just as well; not the other way round.
        if (batchOpen && batch.sameState(key) && (batch.bright || !key.bright) &&
            vertices.size() / FLOATS_PER_VERTEX + vertexCount <= limit)
        {
            if (batch.sameTexture(key) && (!key.large || openUnitCount == 1))
            {
                batch.large = batch.large || key.large;
                openPixels += key.pixels;
                return;
            }
            int unit = -1;
            bool clash = false;
            for (int u = 0; u < openUnitCount; ++u)
                if (openUnits[u].texture == key.texture)
                {
                    // One texture has one sampling per draw.
                    clash = openUnits[u].smooth != key.smooth || openUnits[u].repeat != key.repeat;
                    unit = u;
                    break;
                }
            // Every pixel of a draw samples all its textures, so a new one costs a sample more for each pixel the
            // draw has and all of them for its own: it joins while that stays under the cost of a draw apart.
            const bool joins = unit >= 0 || (openUnitCount < MAX_UNITS &&
                                             openPixels + key.pixels * openUnitCount <= DRAW_PIXELS);
            if (!clash && !key.large && !batch.large && joins)
            {
                openPixels += key.pixels;
                if (unit < 0)
                {
                    unit = openUnitCount++;
                    openUnits[unit] = UnitTexture{key.texture, key.bitmap, key.smooth, key.repeat};
                }
                const std::size_t at = vertices.drawStartVertex() + vertices.size() / FLOATS_PER_VERTEX;
                if (runs.size() > openRunBegin && runs.back().first == at)
                    runs.back().unit = unit; // nothing drawn with the last one
                else
                    runs.push_back(TextureRun{at, unit});
                batch.texture = key.texture;
                batch.bitmap = key.bitmap;
                batch.smooth = key.smooth;
                batch.repeat = key.repeat;
                return;
            }
        }
        flush();
        batch = key;
        batchOpen = true;
        restartOpenDraw();
        openPixels = key.pixels;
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
        quadInto(vertices.append(4 * FLOATS_PER_VERTEX), m, w, h, u0, v0, u1, v1, t);
    }

    static void quadInto(float* p, const Matrix& m, double w, double h, float u0, float v0, float u1, float v1,
                         const Tint& t)
    {
        write(p, m.tx, m.ty, u0, v0, t);
        write(p + 8, m.a * w + m.tx, m.b * w + m.ty, u1, v0, t);
        write(p + 16, m.c * h + m.tx, m.d * h + m.ty, u0, v1, t);
        write(p + 24, m.a * w + m.c * h + m.tx, m.b * w + m.d * h + m.ty, u1, v1, t);
    }

    // The pixels a quad in vertex form covers: corners 0, 1 and 2 span its parallelogram.
    [[nodiscard]] static double quadPixels(const float* q)
    {
        return std::abs((q[8] - q[0]) * (q[17] - q[1]) - (q[9] - q[1]) * (q[16] - q[0]));
    }

    // One quad in vertex form of image's texture under key: a large one of a picture with empty or opaque parts
    // the cheaper way, any other as it stands.
    void placeQuad(const BatchKey& key, const BitmapData& image, const float* q)
    {
        if (quadPixels(q) <= LARGE_PIXELS)
        {
            appendQuad(key, q);
            return;
        }
        if (image._coverage.savesDrawing())
        {
            largeQuad(key, image, q);
            return;
        }
        // A draw of its own either way: drawn untinted, it takes the texel as it stands.
        BatchKey own = key;
        own.plain = !key.offsets && !key.bright && untinted(q, 1);
        appendQuad(own, q);
    }

    // Whether every vertex of `quads` quads in vertex form is white at full alpha.
    [[nodiscard]] static bool untinted(const float* q, std::size_t quads)
    {
        for (const float *v = q + 4, *end = q + quads * 4 * FLOATS_PER_VERTEX; v < end; v += FLOATS_PER_VERTEX)
            if (v[0] != 1 || v[1] != 1 || v[2] != 1 || v[3] != 1)
                return false;
        return true;
    }

    // One quad in vertex form as it stands.
    void appendQuad(const BatchKey& key, const float* q)
    {
        use(key, 4);
        std::memcpy(vertices.append(4 * FLOATS_PER_VERTEX), q, 4 * VERTEX_BYTES);
    }

    // One quad (four vertices in vertex form, corners 0 1 2 3 as quadInto writes them) covering many pixels of
    // image's texture: drawn without blending when every pixel it draws is opaque, and only over the cells of
    // the picture that show something. Either way the screen ends as drawing it whole would leave it.
    void largeQuad(BatchKey key, const BitmapData& image, const float* q)
    {
        const TextureCoverage& coverage = image._coverage;
        key.large = true;
        key.opaque = coverage.opaque() && key.blend == BlendMode::NORMAL && !key.offsets && q[7] == 1 &&
                     q[15] == 1 && q[23] == 1 && q[31] == 1;
        if (key.opaque && quadCoversFrame(q, key.clip, key.clipped))
        {
            // Every pixel of the frame gets an opaque texel: nothing beneath is seen, not even the clear.
            forgetPending();
            batchOpen = false;
            clearPending = false;
        }
        const bool sameTint = std::memcmp(q + 4, q + 12, 4 * sizeof(float)) == 0 &&
                              std::memcmp(q + 4, q + 20, 4 * sizeof(float)) == 0 &&
                              std::memcmp(q + 4, q + 28, 4 * sizeof(float)) == 0;
        key.plain = sameTint && !key.offsets && !key.bright && q[4] == 1 && q[5] == 1 && q[6] == 1 && q[7] == 1;
        parts.clear();
        const bool upright = q[3] == q[11] && q[2] == q[18] && q[10] == q[26] && q[19] == q[27];
        // One axis of the quad in texels: from its corner 0 to the far side, and the whole texels it spans.
        struct Axis
        {
            double from, to, lo, hi, size;
            float uvFrom, uvTo;
            int first, last;

            Axis(float uv0, float uv1, double texels)
                : from(uv0 * texels), to(uv1 * texels), lo(std::min(from, to)), hi(std::max(from, to)), size(texels),
                  uvFrom(uv0), uvTo(uv1), first(static_cast<int>(std::floor(lo))), last(static_cast<int>(std::ceil(hi)))
            {
            }
            [[nodiscard]] bool cuttable() const { return lo >= 0 && hi <= size && hi > lo; }
            // Where a part's edge at texel lies, 0 at corner 0 and 1 at the far side, and its coordinate there. A
            // cut inside the quad falls on a cell edge; the quad's own edges stay exactly as they were.
            [[nodiscard]] double cut(int texel, float& uv) const
            {
                const double at = texel == first ? lo : (texel == last ? hi : texel);
                uv = at == from ? uvFrom : (at == to ? uvTo : static_cast<float>(at / size));
                return (at - from) / (to - from);
            }
        };
        const Axis across(q[2], q[10], image._width), down(q[3], q[19], image._height);
        // A transparent texel draws nothing in any blend mode but under colour offsets, which can light it.
        // Texture coordinates spanning no texel (one column stretched) have no cells to cut along.
        if (key.offsets || !sameTint || !upright || !coverage.hasEmptyCells() || !across.cuttable() ||
            !down.cuttable())
        {
            appendQuad(key, q);
            return;
        }
        coverage.shownParts(TextureCoverage::Span{across.first, down.first, across.last, down.last}, parts);
        if (parts.empty())
            return;
        use(key, std::min(parts.size(), maxQuads) * 4);
        // Corners by the same blend of the quad's four, so neighbouring parts meet exactly.
        const auto corner = [q](double s, double t, double& x, double& y)
        {
            x = (1 - t) * ((1 - s) * q[0] + s * q[8]) + t * ((1 - s) * q[16] + s * q[24]);
            y = (1 - t) * ((1 - s) * q[1] + s * q[9]) + t * ((1 - s) * q[17] + s * q[25]);
        };
        const Tint tint{q[4], q[5], q[6], q[7]};
        // Corners 0 and 1 keep the quad's direction: u runs from corner 0 to corner 1, v from 0 to 2.
        const bool rightward = across.to >= across.from, downward = down.to >= down.from;
        for (const TextureCoverage::Span& part : parts)
        {
            if (vertices.size() / FLOATS_PER_VERTEX + 4 > maxQuads * 4)
            {
                flush();
                batchOpen = true;
            }
            float u0 = 0, u1 = 0, v0 = 0, v1 = 0;
            const double s0 = across.cut(rightward ? part.x0 : part.x1, u0);
            const double s1 = across.cut(rightward ? part.x1 : part.x0, u1);
            const double t0 = down.cut(downward ? part.y0 : part.y1, v0);
            const double t1 = down.cut(downward ? part.y1 : part.y0, v1);
            float* out = vertices.append(4 * FLOATS_PER_VERTEX);
            double x = 0, y = 0;
            corner(s0, t0, x, y);
            write(out, x, y, u0, v0, tint);
            corner(s1, t0, x, y);
            write(out + 8, x, y, u1, v0, tint);
            corner(s0, t1, x, y);
            write(out + 16, x, y, u0, v1, tint);
            corner(s1, t1, x, y);
            write(out + 24, x, y, u1, v1, tint);
        }
    }

    // The pixels the local rectangle (0, 0)-(w, h) covers through m.
    static double coveredPixels(const Matrix& m, double w, double h)
    {
        return std::abs(m.a * m.d - m.b * m.c) * w * h;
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

    // Deletes the textures released since the last frame; from then on their memory is owed to the system.
    void deleteReleased(double now)
    {
        if (detail::deleteReleasedTextures() && trimOwedSinceMs < 0)
            trimOwedSinceMs = now;
        if (now < trimOwedSinceMs) // a clock set back (a test's)
            trimOwedSinceMs = now;
    }

    void trimHeap(double now)
    {
#ifdef __GLIBC__
        // The driver's texel stores of deleted textures lie among live blocks, and glibc hands such free pages
        // back to the system only when asked. It trims the whole heap in one call, under its lock.
        malloc_trim(0);
#endif
        ++heapTrimCount;
        trimOwedSinceMs = -1;
        lastTrimMs = now;
    }

    // The conversion buffers of large uploads go back after a frame that made none: kept, a full-screen
    // picture's would hold 8 MB (and its raster as much again) for the rest of the run, when such uploads happen
    // once per screen; given back after each, the pictures a screen uploads together would fault them in anew.
    void releaseLargeStaging()
    {
        if (staging.capacity() > KEPT_STAGING_BYTES)
            staging.release();
        if (rasterScratch.size() * sizeof(rasterScratch[0]) > KEPT_STAGING_BYTES)
            std::vector<std::uint32_t>().swap(rasterScratch);
    }

    // A texture name for b in the current context, nearest and clamped, no texels yet.
    void makeTexture(BitmapData& b)
    {
        glGenTextures(1, &b._texture);
        b._textureContext = detail::contextGeneration();
        b.listTexture();
        bindHere(b._texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        b._textureSmooth = false;
        b._textureRepeat = false;
        b._textureWidth = b._textureHeight = 0;
    }

    // Premultiplied on upload only, so read-back from the bitmap stays exact. Into the staging buffer; returns
    // the alphas or-ed.
    std::uint32_t premultiply(std::span<const std::uint32_t> pixels)
    {
        std::uint8_t* out = staging.reserve(pixels.size() * 4);
        stagingUsed = true;
        uploadedTexels += static_cast<std::int64_t>(pixels.size());
        std::uint32_t alphas = 0;
        for (const std::uint32_t p : pixels)
        {
            const std::uint32_t a = p >> 24;
            alphas |= a;
            out[0] = static_cast<std::uint8_t>((((p >> 16) & 0xFFu) * a + 127) / 255);
            out[1] = static_cast<std::uint8_t>((((p >> 8) & 0xFFu) * a + 127) / 255);
            out[2] = static_cast<std::uint8_t>(((p & 0xFFu) * a + 127) / 255);
            out[3] = static_cast<std::uint8_t>(a);
            out += 4;
        }
        return alphas;
    }

    // The texture holds b's current pixels.
    void finishUpload(BitmapData& b, std::uint32_t alphas)
    {
        b._uploadedVersion = b._version;
        b._textureTorn = false;
        b._textureBlank = alphas == 0;
        // Only a picture this large can cover enough pixels to repay knowing where it is empty.
        if (!b._solid && static_cast<double>(b._width) * b._height >= LARGE_PIXELS)
            b._coverage.build(b._pixels.data(), b._width, b._height);
        else
            b._coverage.clear();
        b.stopPreparing();
        b.releaseUploadedPixels();
    }

    // A texture of a context that is gone is made again.
    static void forgetLostTexture(BitmapData& b)
    {
        if (b._texture != 0 && b._textureContext != detail::contextGeneration())
        {
            b._texture = 0;
            b._uploadedVersion = 0;
        }
    }

    unsigned upload(BitmapData& b)
    {
        if (b._pixels.empty() && !b._solid && !b._released)
            return 0;
        forgetLostTexture(b);
        b.markShown();
        const bool fresh = b._texture == 0;
        if (fresh)
            makeTexture(b);
        // A locked bitmap keeps its old texture until unlocked, unless it has none yet or the texture is part
        // old, part new (locked while going up in bands): then it shows its pixels as they are now, whole.
        if (b._uploadedVersion == b._version || (b._lockDepth > 0 && !fresh && !b._textureTorn))
            return b._texture;
        // A pending draw may still sample the old pixels: draw it first.
        if (pendingSamples(b._texture))
            submit();
        b.restorePixels();
        // A bitmap of one colour is one texel: sampled anywhere, at any filter or wrap, it gives that colour.
        const int texW = b._solid ? 1 : b._width, texH = b._solid ? 1 : b._height;
        const std::span<const std::uint32_t> pixels = b._solid ? std::span<const std::uint32_t>(&b._fill, 1)
                                                               : std::span<const std::uint32_t>(b._pixels);
        const std::uint32_t alphas = premultiply(pixels);
        if (bound[activeUnit] != b._texture)
            bindHere(b._texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        if (b._textureWidth == texW && b._textureHeight == texH)
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texW, texH, GL_RGBA, GL_UNSIGNED_BYTE, staging.data());
        else
        {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, texW, texH, 0, GL_RGBA, GL_UNSIGNED_BYTE, staging.data());
            b._textureWidth = texW;
            b._textureHeight = texH;
        }
        finishUpload(b, alphas);
        return b._texture;
    }

    // Touches, out of `left`, the pages of the storage a width x height texture will take; true once they are
    // all present, at once where the driver keeps no storage in the heap. The reserve is to be released just
    // before the call that makes the storage, with no allocation between, or another takes the block.
    bool storagePresent(StorageReserve& reserve, int w, int h, std::size_t& left)
    {
        if (!heapStorage)
            return true;
        const std::size_t bytes = softwareStorageBytes(w, h);
        left -= std::min(left, reserve.prepare(bytes, STORAGE_ALIGNMENT, left));
        return reserve.isReady(bytes, STORAGE_ALIGNMENT);
    }

    // Whether b's texture storage is made ahead of its rows: a large picture on software GL whose texture has no
    // storage of its size yet.
    bool makesStorageAhead(const BitmapData& b) const
    {
        return heapStorage && !b._solid && static_cast<double>(b._width) * b._height >= LARGE_PIXELS &&
               (b._texture == 0 || b._textureWidth != b._width || b._textureHeight != b._height);
    }

    // The storage of the textures asked for ahead, in the order asked: the pages of the next one's are touched,
    // at most the frame's share of bytes, and once all are it is made, on them. Software GL zero-fills a new
    // texture's storage as it makes it, and on fresh pages a full-screen picture's faults had cost that frame
    // 25-60 ms.
    std::size_t prepareStorage()
    {
        std::size_t left = BitmapData::AHEAD_STORAGE_BYTES_PER_FRAME;
        for (BitmapData* listed : BitmapData::preparing())
        {
            BitmapData& b = *listed;
            forgetLostTexture(b);
            if (b._disposed || b._lockDepth > 0 || b._width < 1 || b.textureReady() || !makesStorageAhead(b))
                continue;
            if (!storagePresent(storageReserve, b._width, b._height, left))
                return left;
            if (b._texture == 0)
                makeTexture(b);
            else if (bound[activeUnit] != b._texture)
                bindHere(b._texture);
            storageReserve.release();
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, b._width, b._height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            b._textureWidth = b._width;
            b._textureHeight = b._height;
            // Storage made anew holds no version at all.
            b._textureTorn = true;
            if (left == 0)
                return 0;
        }
        // None is waiting for its storage: the pages go back.
        storageReserve.release();
        return left;
    }

    // The textures asked for ahead, the next rows of each in the order asked, up to the frame's share of texels;
    // run before anything of the frame is drawn. A picture that fits what is left of the share goes up whole.
    void uploadAhead()
    {
        extendedPictureReady(prepareStorage());
        std::int64_t left = BitmapData::AHEAD_TEXELS_PER_FRAME;
        std::vector<BitmapData*>& list = BitmapData::preparing();
        // Those still being decoded on the background decoder wait their turn in the list.
        std::size_t next = 0;
        while (next < list.size() && left > 0)
        {
            BitmapData& b = *list[next];
            forgetLostTexture(b);
            if (b._disposed || b._lockDepth > 0 || b._width < 1 || b.textureReady())
            {
                b.stopPreparing();
                continue;
            }
            b.markShown();
            // Its storage not yet made, it waits its turn as well.
            if (b.awaitingDecode() || makesStorageAhead(b))
            {
                ++next;
                continue;
            }
            const std::int64_t texels = b._solid ? 1 : std::int64_t{b._width} * b._height;
            if (texels <= left)
            {
                upload(b);
                b.stopPreparing();
                left -= texels;
                continue;
            }
            if (b._aheadVersion != b._version)
            {
                b._aheadVersion = b._version;
                b._aheadRows = 0;
                b._aheadAlphas = 0;
            }
            b.restorePixels();
            if (b._texture == 0)
                makeTexture(b);
            else if (bound[activeUnit] != b._texture)
                bindHere(b._texture);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            if (b._textureWidth != b._width || b._textureHeight != b._height)
            {
                glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, b._width, b._height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
                b._textureWidth = b._width;
                b._textureHeight = b._height;
            }
            b._textureTorn = true;
            const int rows = static_cast<int>(
                std::min<std::int64_t>(b._height - b._aheadRows, std::max<std::int64_t>(1, left / b._width)));
            const std::size_t from = static_cast<std::size_t>(b._aheadRows) * static_cast<std::size_t>(b._width);
            // The whole share at once, which lies on a huge page and is kept: bands of a little less each, one
            // after the other, would fault a fresh buffer in.
            staging.reserve(static_cast<std::size_t>(BitmapData::AHEAD_TEXELS_PER_FRAME) * 4);
            b._aheadAlphas |= premultiply(std::span<const std::uint32_t>(b._pixels).subspan(
                from, static_cast<std::size_t>(rows) * static_cast<std::size_t>(b._width)));
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, b._aheadRows, b._width, rows, GL_RGBA, GL_UNSIGNED_BYTE,
                            staging.data());
            b._aheadRows += rows;
            left -= std::int64_t{rows} * b._width;
            if (b._aheadRows == b._height)
                finishUpload(b, b._aheadAlphas);
        }
    }

    // A bitmap whose texture is all transparent (an empty text field, a solid clear bitmap) leaves every pixel
    // as it was in any blend mode, unless colour offsets light it. Asked after the upload.
    static bool showsNothing(const BitmapData& b, const ColorTransform& ct)
    {
        return b._textureBlank && !ct.hasOffsets();
    }

    void drawBitmap(BitmapData& b, const Matrix& world, const ColorTransform& ct, BlendMode mode, bool smooth,
                    bool snap, const Clip& clip, bool clipped)
    {
        const unsigned tex = upload(b);
        if (tex == 0 || showsNothing(b, ct))
            return;
        Matrix m = world;
        if (snap && m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1)
        {
            m.tx = std::round(m.tx);
            m.ty = std::round(m.ty);
        }
        BatchKey key = keyFor(tex, &b, mode, smooth, false, true, ct, clip, clipped);
        key.cover(coveredPixels(m, b._width, b._height));
        const Tint tint =
            tintOf(ct.redMultiplier, ct.greenMultiplier, ct.blueMultiplier, ct.alphaMultiplier, key.offsets);
        float q[4 * FLOATS_PER_VERTEX];
        quadInto(q, m, b._width, b._height, 0, 0, 1, 1, tint);
        placeQuad(key, b, q);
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
        Matrix m;
        m.tx = item.x;
        m.ty = item.y;
        m.concat(world);
        const Tint tint = tintOf(r, g, b, a, false);
        if (a >= 1 && drawnBlend(mode) == BlendMode::NORMAL && !ct.hasOffsets() && coversFrame(m, item, clip, clipped))
        {
            coverWith(tint);
            return;
        }
        BatchKey key = keyFor(white, nullptr, mode, false, false, true, ColorTransform{}, clip, clipped);
        key.cover(coveredPixels(m, item.width, item.height));
        use(key, 4);
        quad(m, item.width, item.height, 0.5f, 0.5f, 0.5f, 0.5f, tint);
    }

    // Whether the rectangle through m hides every pixel of the frame.
    [[nodiscard]] bool coversFrame(const Matrix& m, const detail::PlanItem& item, const Clip& clip, bool clipped) const
    {
        if (m.b != 0 || m.c != 0)
            return false;
        if (clipped && (clip.x0 > 0 || clip.y0 > 0 || clip.x1 < width || clip.y1 < height))
            return false;
        const double xa = m.tx, xb = m.tx + m.a * item.width, ya = m.ty, yb = m.ty + m.d * item.height;
        return std::min(xa, xb) <= 0 && std::max(xa, xb) >= width && std::min(ya, yb) <= 0 &&
               std::max(ya, yb) >= height;
    }

    // Whether a quad in vertex form, upright, hides every pixel of the frame.
    [[nodiscard]] bool quadCoversFrame(const float* q, const Clip& clip, bool clipped) const
    {
        if (q[1] != q[9] || q[0] != q[16] || q[8] != q[24] || q[17] != q[25])
            return false;
        if (clipped && (clip.x0 > 0 || clip.y0 > 0 || clip.x1 < width || clip.y1 < height))
            return false;
        return std::min(q[0], q[8]) <= 0 && std::max(q[0], q[8]) >= static_cast<float>(width) &&
               std::min(q[1], q[17]) <= 0 && std::max(q[1], q[17]) >= static_cast<float>(height);
    }

    // An opaque rectangle over the whole frame: what is pending beneath it is never seen, and a clear to its
    // colour costs less than blending it.
    void coverWith(const Tint& t)
    {
        forgetPending();
        batchOpen = false;
        clearPending = true;
        clearColour[0] = t.r;
        clearColour[1] = t.g;
        clearColour[2] = t.b;
        clearColour[3] = 1.0f;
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
        if (tex == 0 || showsNothing(*image, ct))
            return;
        // UVs from the bitmap's size now: an atlas may have grown since the tiles were described.
        const double invW = 1.0 / image->_width, invH = 1.0 / image->_height;
        const detail::TileLayout layout(c.flags);
        BatchKey key =
            keyFor(tex, image, detail::tileBlend(c.flags, mode), (c.rgb & 1) != 0, false, true, ct, clip, clipped);
        const auto& values = A::values(g);
        const double* data = values.data() + c.first;
        const std::uint32_t stride = static_cast<std::uint32_t>(layout.stride);
        const std::size_t tiles = c.count / stride;
        detail::TileQuad q;
        double pixels = 0;
        for (std::uint32_t i = 0; i < c.count && pixels <= LARGE_PIXELS; i += stride)
            if (detail::readTile(layout, sheet, data + i, q))
                pixels += std::abs(q.a * q.d - q.b * q.c) * q.rw * q.rh;
        key.cover(pixels * coveredPixels(world, 1, 1));
        // A picture with empty or opaque parts goes quad by quad, the large ones drawn the cheaper way; when the
        // tiles together are not large, none is, and they go out as they are.
        const bool inspect = key.large && image->_coverage.savesDrawing();
        use(key, tiles * 4);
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
            const auto u0 = static_cast<float>(q.rx * invW), v0 = static_cast<float>(q.ry * invH);
            const auto u1 = static_cast<float>((q.rx + q.rw) * invW), v1 = static_cast<float>((q.ry + q.rh) * invH);
            const Tint tint = tintOf(r, gr, b, alpha, key.offsets);
            if (!inspect)
            {
                quad(m, q.rw, q.rh, u0, v0, u1, v1, tint);
                continue;
            }
            float vertexForm[4 * FLOATS_PER_VERTEX];
            quadInto(vertexForm, m, q.rw, q.rh, u0, v0, u1, v1, tint);
            BatchKey tileKey = key;
            tileKey.bright = batch.bright;
            placeQuad(tileKey, *image, vertexForm);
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
            if (!image || (tex = upload(*image)) == 0 || showsNothing(*image, ct))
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
        if (tex == 0 || showsNothing(*image, ct))
            return;
        BatchKey key =
            keyFor(tex, image, detail::tileBlend(c.flags, mode), (c.rgb & 1) != 0, false, true, ct, clip, clipped);
        key.bright = key.bright || (!key.offsets && (c.rgb & 2) != 0);
        const bool plain = world.a == 1 && world.b == 0 && world.c == 0 && world.d == 1 && world.tx == 0 &&
                           world.ty == 0 && ct.isIdentity();
        constexpr std::size_t QUAD = Graphics::QUAD_FLOATS;
        const float* in = A::floats(g).data() + c.first;
        const std::size_t quads = c.count / QUAD;
        const auto place = [&](const float* from, float* out, std::size_t count)
        {
            if (plain)
            {
                std::memcpy(out, from, count * QUAD * sizeof(float));
                return;
            }
            for (std::size_t v = 0; v < count * 4; ++v, from += FLOATS_PER_VERTEX, out += FLOATS_PER_VERTEX)
            {
                const double x = from[0], y = from[1], a = from[7];
                // The straight multipliers the tint was made of (none are left at alpha 0).
                const double k = a > 0 ? 1 / a : 0;
                write(out, world.transformX(x, y), world.transformY(x, y), from[2], from[3],
                      tintOf(from[4] * k * ct.redMultiplier, from[5] * k * ct.greenMultiplier,
                             from[6] * k * ct.blueMultiplier, a * ct.alphaMultiplier, key.offsets));
            }
        };
        // A picture with empty or opaque parts goes quad by quad, the large ones drawn the cheaper way.
        const bool inspect = image->_coverage.savesDrawing();
        const double scale = coveredPixels(world, 1, 1);
        for (std::size_t done = 0; done < quads;)
        {
            const std::size_t n = std::min(quads - done, maxQuads);
            double pixels = 0;
            for (const float *q = in + done * QUAD, *end = q + n * QUAD; q < end && pixels <= LARGE_PIXELS; q += QUAD)
                pixels += quadPixels(q);
            key.cover(pixels * scale);
            const float* from = in + done * QUAD;
            done += n;
            // Quads that together are not large hold none that is.
            if (!inspect || !key.large)
            {
                // Many pixels drawn untinted take the texel as it stands.
                key.plain = key.large && !key.offsets && !key.bright && ct.isIdentity() && untinted(from, n);
                use(key, n * 4);
                place(from, vertices.append(n * QUAD), n);
                continue;
            }
            key.plain = false;
            float q[QUAD];
            for (std::size_t i = 0; i < n; ++i)
            {
                place(from + i * QUAD, q, 1);
                placeQuad(key, *image, q);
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
        const int w = box.x1 - box.x0, h = box.y1 - box.y0;
        // A raster of a context that is gone is made again.
        if (cache->texture != 0 && cache->textureContext != detail::contextGeneration())
            cache->texture = 0;
        // Moved by whole pixels since it was rasterised, with its box moved alike: the picture is the same, drawn
        // elsewhere.
        const double dx = box.x0 - cache->clipX0, dy = box.y0 - cache->clipY0;
        const bool same = cache->texture != 0 && cache->version == plan.builtVersion &&
                          cache->clipX1 - cache->clipX0 == w && cache->clipY1 - cache->clipY0 == h &&
                          cache->matrix.a == world.a && cache->matrix.b == world.b && cache->matrix.c == world.c &&
                          cache->matrix.d == world.d && world.tx - cache->matrix.tx == dx &&
                          world.ty - cache->matrix.ty == dy;
        if (!same)
        {
            if (pendingSamples(cache->texture))
                submit();
            rasterScratch.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
            Matrix local = world;
            local.translate(-box.x0, -box.y0);
            GraphicsRaster::rasterize(g, item, local, rasterScratch.data(), w, h);
            std::uint8_t* out = staging.reserve(rasterScratch.size() * 4);
            stagingUsed = true;
            for (const std::uint32_t p : rasterScratch)
            {
                out[0] = static_cast<std::uint8_t>(p >> 16);
                out[1] = static_cast<std::uint8_t>(p >> 8);
                out[2] = static_cast<std::uint8_t>(p);
                out[3] = static_cast<std::uint8_t>(p >> 24);
                out += 4;
            }
            ++rasterizations;
            if (cache->texture == 0)
            {
                glGenTextures(1, &cache->texture);
                cache->textureContext = detail::contextGeneration();
                bindHere(cache->texture);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
                cache->width = cache->height = 0;
            }
            else
                bindHere(cache->texture);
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
        BatchKey key = keyFor(cache->texture, nullptr, mode, false, false, true, ct, clip, clipped);
        key.cover(static_cast<double>(w) * h);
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
        const bool marked = rest != Rest::Off && &g == restGraphics;
        if (fromRestingPicture() && !marked)
            return;
        if (marked && cutCommand == 0)
            cutAtRest();
        if (g.isEmpty())
            return;
        detail::GraphicsPlan& plan = detail::GraphicsAccess::plan(g);
        for (detail::VectorCache& vc : plan.caches)
            vc.used = false;
        for (std::uint32_t i = 0; i < plan.items.size(); ++i)
        {
            const detail::PlanItem& item = plan.items[i];
            if (rest != Rest::Off && marked)
            {
                if (item.begin < cutCommand)
                {
                    if (fromRestingPicture())
                        continue;
                }
                else
                {
                    cutAtRest();
                    if (rest == Rest::Build && item.begin >= cutCommand)
                        cutAtRest(); // extended by nothing drawn
                }
            }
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
        while (marked && rest != Rest::Off)
            cutAtRest(); // the mark follows the last command
        // Caches of runs that are gone give their textures back.
        for (detail::VectorCache& vc : plan.caches)
            if (!vc.used && vc.item >= plan.items.size() && vc.texture != 0)
            {
                if (pendingSamples(vc.texture))
                    submit();
                detail::releaseTexture(vc.texture, vc.textureContext);
                vc.texture = 0;
            }
        std::erase_if(plan.caches, [](const detail::VectorCache& vc) { return vc.texture == 0 && !vc.used; });
    }

    void deletePicture(GLuint& texture)
    {
        if (texture != 0)
        {
            // The GL unbinds a deleted texture; its name may come back for another.
            std::replace(std::begin(bound), std::end(bound), texture, 0u);
            glDeleteTextures(1, &texture);
        }
        texture = 0;
    }

    void dropRestingPicture()
    {
        deletePicture(restTexture);
        deletePicture(extTexture);
        extReserve.release();
        restWidth = restHeight = 0;
        restHeld = extHeld = false;
    }

    // A texture to copy the screen into, bound, its storage not made yet.
    GLuint newPicture()
    {
        GLuint texture = 0;
        glGenTextures(1, &texture);
        selectUnit(0);
        bindHere(texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        return texture;
    }

    // The bound picture's storage: the frame's size, in the screen's own components.
    void pictureStorage()
    {
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(restFormat), width, height, 0, restFormat,
                     GL_UNSIGNED_BYTE, nullptr);
    }

    void restingPictureReady()
    {
        if (restTexture != 0 && restWidth == width && restHeight == height)
            return;
        dropRestingPicture();
        GLint alphaBits = 0;
        glGetIntegerv(GL_ALPHA_BITS, &alphaBits);
        restFormat = alphaBits > 0 ? GL_RGBA : GL_RGB;
        restTexture = newPicture();
        pictureStorage();
        restWidth = width;
        restHeight = height;
    }

    // Once there is a first picture, the extended one's storage is made ahead with what is left of the frame's
    // share: made in the frame that first extends, a full-screen texture's fresh pages had cost it 25-60 ms.
    void extendedPictureReady(std::size_t left)
    {
        if (restTexture == 0 || extTexture != 0 || restWidth != width || restHeight != height ||
            !storagePresent(extReserve, width, height, left))
            return;
        extTexture = newPicture();
        extReserve.release();
        pictureStorage();
    }

    // Decides how this frame draws what lies beneath its resting mark. The screen only: a capture's passes
    // may read the frame in ways a copy would not repeat.
    void chooseRest(DisplayObject& root, GLFramebuffer target, std::uint32_t rgb, double now)
    {
        rest = Rest::Off;
        const FrameSignature::Prefix prefix = restRecord.restingPrefix(root, width, height, rgb);
        restGraphics = restRecord.restingGraphics();
        if (target || prefix == FrameSignature::Prefix::Unmarked)
        {
            restHeld = extHeld = false;
            return;
        }
        // A cut falls between two of the plan's items. The mark's own place must be one; past it the picture
        // takes in what repeats the last frame, as far as the last whole item.
        const std::uint32_t mark = detail::GraphicsAccess::restingEnd(*restGraphics)->commands;
        const std::uint32_t reach = restRecord.restingReach();
        const auto& items = detail::GraphicsAccess::plan(const_cast<Graphics&>(*restGraphics)).items;
        const auto cuts = [&](std::uint32_t at)
        { return std::none_of(items.begin(), items.end(), [at](const auto& i) { return i.begin < at && at < i.end; }); };
        const bool same = prefix == FrameSignature::Prefix::Same;
        // Past `from`, the whole items that repeat the last frame: a picture may take them in.
        const auto repeatingFrom = [&](std::uint32_t from)
        {
            std::uint32_t end = from;
            for (const detail::PlanItem& item : items)
                if (item.begin >= from && item.end <= reach)
                    end = item.end;
            return end;
        };
        if (!cuts(mark))
            rest = Rest::Off;
        else if (same && restHeld && restCommand <= reach && cuts(restCommand))
        {
            // A picture holds exactly what the frame draws up to its cut: the extended one if it still does.
            const bool fromExtended = extHeld && extCommand <= reach && cuts(extCommand);
            cutPicture = fromExtended ? extTexture : restTexture;
            cutCommand = fromExtended ? extCommand : restCommand;
            extHeld = fromExtended;
            // What came to rest after its cut is taken into the extended picture, at the cost of one copy; at
            // most once a second, so that something there that changes now and then does not cost a copy every
            // other frame.
            buildCommand = repeatingFrom(cutCommand);
            const bool extend = extTexture != 0 && buildCommand > cutCommand && secondSince(lastExtendMs, now);
            rest = extend ? Rest::Extend : Rest::Reuse;
            if (extend)
            {
                lastExtendMs = now;
                buildPicture = extTexture;
                extHeld = false; // until its cut
            }
        }
        else if (same)
        {
            // Seen twice alike: worth a picture, as far as the mark. What repeats after it goes into the
            // extended picture, so that when it changes this one still serves.
            rest = Rest::Build;
            restingPictureReady();
            restCommand = mark;
            cutCommand = restCommand;
            buildPicture = restTexture;
            extHeld = false;
        }
        restHeld = fromRestingPicture();
        if (rest == Rest::Off)
            extHeld = false;
    }

    // The resting picture replaces everything before it, the clear included.
    void copyRestingPicture()
    {
        forgetPending();
        batchOpen = false;
        clearPending = false;
        BatchKey key = keyFor(cutPicture, nullptr, BlendMode::NORMAL, false, false, true, ColorTransform{},
                              Clip{0, 0, width, height}, false);
        key.opaque = true;
        key.plain = true;
        key.cover(static_cast<double>(width) * height);
        use(key, 4);
        // The picture's rows run bottom up, as the framebuffer's do.
        quad(Matrix{}, width, height, 0, 1, 1, 0, Tint{});
    }

    // Whether what comes before the picture's cut is skipped: the picture stands for it.
    [[nodiscard]] bool fromRestingPicture() const { return rest == Rest::Reuse || rest == Rest::Extend; }

    // At the resting mark: what the screen holds now is copied into the picture (drawn as it is, so the
    // picture holds exactly its bytes), or the picture is copied to the screen in place of drawing it. Extended,
    // the picture is copied, and what follows is drawn as far as its new cut, where it is copied back.
    void cutAtRest()
    {
        if (rest == Rest::Build)
        {
            submit();
            selectUnit(0);
            bindHere(buildPicture);
            glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, width, height);
            if (buildPicture == extTexture)
            {
                extHeld = true;
                extCommand = buildCommand;
            }
            else
                restHeld = true;
        }
        else
            copyRestingPicture();
        if (rest == Rest::Extend)
        {
            rest = Rest::Build;
            cutCommand = buildCommand;
            return;
        }
        rest = Rest::Off;
    }

    void drawView(OpenGLView& view)
    {
        submit();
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
        if (BitmapData* b = o.contentBitmap(); b && !fromRestingPicture())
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

std::uint64_t Renderer::heapTrims()
{
    return heapTrimCount;
}

void Renderer::keepFrame()
{
    Impl& r = *_impl;
    const double now = Lib::clockMs();
    r.deleteReleased(now);
    if (r.restingSinceMs < 0 || now < r.restingSinceMs)
        r.restingSinceMs = now;
    if (r.trimOwedSinceMs >= 0 && now - r.restingSinceMs >= REST_BEFORE_TRIM_MS && secondSince(r.lastTrimMs, now))
        r.trimHeap(now);
}

void Renderer::renderFrame(DisplayObject& root, int width, int height, std::uint32_t rgb)
{
    Impl& r = *_impl;
    const double now = Lib::clockMs();
    r.deleteReleased(now);
    r.restingSinceMs = -1;
    if (!r.stagingUsed)
        r.releaseLargeStaging();
    r.stagingUsed = false;
    BitmapData::startFrame(now);
    BitmapData::collectDecoded();
    BitmapData::dropUntakenLoads();
    // A clock set back (a test's) starts the schedule again.
    if (now >= r.nextIdleCheckMs || now < r.nextIdleCheckMs - IDLE_CHECK_MS)
    {
        r.nextIdleCheckMs = now + IDLE_CHECK_MS;
        if (r.trimOwedSinceMs >= 0 && now - r.trimOwedSinceMs >= TRIM_AT_LATEST_MS)
            r.trimHeap(now);
        // Pictures no frame has shown for a while give back their textures (deleted at the next frame).
        BitmapData::dropIdleTextures(IDLE_TEXTURE_MS);
    }
    r.uploadedTexels = 0;
    r.width = width;
    r.height = height;
    r.drawCalls = 0;
    const float colour[4] = {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
                             static_cast<float>((rgb >> 8) & 0xFF) / 255.0f, static_cast<float>(rgb & 0xFF) / 255.0f,
                             1.0f};
    // A GL view may have bound its capture framebuffer during "enterFrame": the display list goes there, and
    // the screen is cleared now. Otherwise the clear waits with the first draws (an opaque cover replaces it).
    const GLFramebuffer target = GL::boundFramebuffer();
    if (target)
    {
        GL::bindFramebuffer(GL::FRAMEBUFFER, GLFramebuffer{});
        glViewport(0, 0, width, height);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(colour[0], colour[1], colour[2], colour[3]);
        glClear(GL_COLOR_BUFFER_BIT);
        GL::bindFramebuffer(GL::FRAMEBUFFER, target);
    }
    r.applyBaseState();
    r.uploadAhead();
    r.clearPending = !target;
    std::copy(colour, colour + 4, r.clearColour);
    r.batchOpen = false;
    r.forgetPending();
    r.chooseRest(root, target, rgb, now);
    // The root's own transform applies like any other object's.
    r.drawNode(root, Matrix{}, ColorTransform{}, BlendMode::NORMAL, Clip{0, 0, width, height}, false);
    if (r.fromRestingPicture())
    {
        // The mark lay where nothing is drawn (hidden by alpha or a clip): the frame is drawn as it is.
        r.rest = Impl::Rest::Off;
        r.restHeld = r.extHeld = false;
        r.clearPending = true;
        r.forgetPending();
        r.drawNode(root, Matrix{}, ColorTransform{}, BlendMode::NORMAL, Clip{0, 0, width, height}, false);
    }
    else if (r.rest == Impl::Rest::Build)
    {
        // Likewise: drawn as it is, and no picture.
        r.rest = Impl::Rest::Off;
        r.restHeld = r.extHeld = false;
    }
    r.submit();
    r.batchOpen = false;
    GL::bindFramebuffer(GL::FRAMEBUFFER, GLFramebuffer{});
    _drawCalls = r.drawCalls;
    _uploadedTexels = r.uploadedTexels;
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

int Renderer::vectorRasterizations() const
{
    return _impl->rasterizations;
}
} // namespace kit
