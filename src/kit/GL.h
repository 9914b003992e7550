// The kit's GL layer: OpenGL ES 2.0 calls and constants with their
// standard meaning, on typed object handles (0 is the null object). Every gl* call of the kit lives behind
// this class or in its .cpp files. Calls need the stage's context to be current (the main thread, in a frame
// or after Lib::createStage).
#pragma once
#include <cstdint>
#include <span>
#include <string>

namespace kit
{
/// A GL object name; a default one is the null object.
template <typename Tag> struct GLObject
{
    // GL create calls never return 0 for a real object, which leaves it free to mean none. The
    // handle is a plain number: copying it makes no second GL object and letting it go out of
    // scope frees nothing, so whoever creates an object must also pass it to the matching delete
    // call.
    unsigned id = 0;
    [[nodiscard]] bool isNull() const { return id == 0; }
    // Being explicit, this allows tests such as if (texture) but stops a handle from turning
    // silently into a number or into a handle of another kind.
    explicit operator bool() const { return id != 0; }
    // Compares the names only. Handles with different tags are different types, so a texture 3 and
    // a buffer 3 cannot be compared by mistake.
    [[nodiscard]] bool operator==(const GLObject&) const = default;
};
using GLProgram = GLObject<struct GLProgramTag>;
using GLShader = GLObject<struct GLShaderTag>;
using GLBuffer = GLObject<struct GLBufferTag>;
using GLFramebuffer = GLObject<struct GLFramebufferTag>;
using GLRenderbuffer = GLObject<struct GLRenderbufferTag>;
using GLTexture = GLObject<struct GLTextureTag>;

// All members are static because the state belongs to the current GL context, not to an object.
// Many calls act on whatever was bound or made current before them, so order matters: bindBuffer
// comes before bufferData and vertexAttribPointer, useProgram before the uniform calls, and
// bindTexture before texImage2D and texParameteri.
class GL
{
public:
    // Buffers and clearing
    static constexpr unsigned DEPTH_BUFFER_BIT = 0x00000100;
    static constexpr unsigned STENCIL_BUFFER_BIT = 0x00000400;
    // The three masks are separate bits, so one clear can take several: colour and depth together
    // are 0x4000 | 0x0100 = 0x4100.
    static constexpr unsigned COLOR_BUFFER_BIT = 0x00004000;
    // Primitives
    static constexpr unsigned POINTS = 0x0000;
    static constexpr unsigned LINES = 0x0001;
    static constexpr unsigned LINE_STRIP = 0x0003;
    static constexpr unsigned TRIANGLES = 0x0004;
    // A strip reuses the last two vertices, so n vertices give n - 2 triangles: four make a quad
    // of two triangles, where TRIANGLES needs six.
    static constexpr unsigned TRIANGLE_STRIP = 0x0005;
    static constexpr unsigned TRIANGLE_FAN = 0x0006;
    // Blending
    static constexpr unsigned ZERO = 0;
    // Constants of different groups share values: ONE equals LINES, and ZERO equals POINTS and
    // NO_ERROR. All are plain unsigned, so the compiler cannot catch one passed in the wrong
    // place.
    static constexpr unsigned ONE = 1;
    static constexpr unsigned SRC_COLOR = 0x0300;
    static constexpr unsigned ONE_MINUS_SRC_COLOR = 0x0301;
    static constexpr unsigned SRC_ALPHA = 0x0302;
    // Scales by what the source leaves uncovered: a source alpha of 0.25 keeps 0.75 of the
    // destination. Premultiplied colours pair it with ONE, straight colours with SRC_ALPHA.
    static constexpr unsigned ONE_MINUS_SRC_ALPHA = 0x0303;
    static constexpr unsigned DST_ALPHA = 0x0304;
    static constexpr unsigned ONE_MINUS_DST_ALPHA = 0x0305;
    static constexpr unsigned DST_COLOR = 0x0306;
    static constexpr unsigned ONE_MINUS_DST_COLOR = 0x0307;
    static constexpr unsigned FUNC_ADD = 0x8006;
    static constexpr unsigned FUNC_SUBTRACT = 0x800A;
    // Destination minus source, while FUNC_SUBTRACT is source minus destination.
    static constexpr unsigned FUNC_REVERSE_SUBTRACT = 0x800B;
    // Buffer objects
    static constexpr unsigned ARRAY_BUFFER = 0x8892;
    // Holds the indices for drawElements, whose offset counts from the start of the buffer bound
    // here.
    static constexpr unsigned ELEMENT_ARRAY_BUFFER = 0x8893;
    static constexpr unsigned STREAM_DRAW = 0x88E0;
    static constexpr unsigned STATIC_DRAW = 0x88E4;
    // The usage values are hints about how often data changes. They steer where the driver keeps
    // it and forbid nothing.
    static constexpr unsigned DYNAMIC_DRAW = 0x88E8;
    // Capabilities
    static constexpr unsigned CULL_FACE = 0x0B44;
    static constexpr unsigned BLEND = 0x0BE2;
    static constexpr unsigned DITHER = 0x0BD0;
    static constexpr unsigned STENCIL_TEST = 0x0B90;
    static constexpr unsigned DEPTH_TEST = 0x0B71;
    static constexpr unsigned SCISSOR_TEST = 0x0C11;
    /// Not a capability in ES 2.0: enable/disable of it are accepted and do nothing.
    static constexpr unsigned TEXTURE_2D = 0x0DE1;
    // Errors
    static constexpr unsigned NO_ERROR = 0;
    static constexpr unsigned INVALID_ENUM = 0x0500;
    static constexpr unsigned INVALID_VALUE = 0x0501;
    static constexpr unsigned INVALID_OPERATION = 0x0502;
    static constexpr unsigned OUT_OF_MEMORY = 0x0505;
    static constexpr unsigned INVALID_FRAMEBUFFER_OPERATION = 0x0506;
    // Parameters
    static constexpr unsigned VIEWPORT = 0x0BA2;
    static constexpr unsigned MAX_TEXTURE_SIZE = 0x0D33;
    static constexpr unsigned MAX_VERTEX_ATTRIBS = 0x8869;
    // Data types
    static constexpr unsigned BYTE = 0x1400;
    static constexpr unsigned UNSIGNED_BYTE = 0x1401;
    static constexpr unsigned SHORT = 0x1402;
    static constexpr unsigned UNSIGNED_SHORT = 0x1403;
    static constexpr unsigned INT = 0x1404;
    // As an index type for drawElements this needs the OES_element_index_uint extension in ES 2.0;
    // UNSIGNED_BYTE and UNSIGNED_SHORT always work.
    static constexpr unsigned UNSIGNED_INT = 0x1405;
    static constexpr unsigned FLOAT = 0x1406;
    // Pixel formats
    static constexpr unsigned DEPTH_COMPONENT = 0x1902;
    static constexpr unsigned ALPHA = 0x1906;
    static constexpr unsigned RGB = 0x1907;
    static constexpr unsigned RGBA = 0x1908;
    static constexpr unsigned LUMINANCE = 0x1909;
    // Shaders
    static constexpr unsigned FRAGMENT_SHADER = 0x8B30;
    static constexpr unsigned VERTEX_SHADER = 0x8B31;
    static constexpr unsigned DELETE_STATUS = 0x8B80;
    static constexpr unsigned COMPILE_STATUS = 0x8B81;
    static constexpr unsigned LINK_STATUS = 0x8B82;
    static constexpr unsigned VALIDATE_STATUS = 0x8B83;
    static constexpr unsigned INFO_LOG_LENGTH = 0x8B84;
    static constexpr unsigned ATTACHED_SHADERS = 0x8B85;
    static constexpr unsigned ACTIVE_UNIFORMS = 0x8B86;
    static constexpr unsigned ACTIVE_ATTRIBUTES = 0x8B89;
    static constexpr unsigned SHADER_TYPE = 0x8B4F;
    static constexpr unsigned CURRENT_PROGRAM = 0x8B8D;
    // Textures
    static constexpr unsigned NEAREST = 0x2600;
    static constexpr unsigned LINEAR = 0x2601;
    static constexpr unsigned TEXTURE_MAG_FILTER = 0x2800;
    // GL starts a texture with a minifying filter that needs mipmaps. A texture with only level 0
    // counts as incomplete and samples as black until this is set to NEAREST or LINEAR.
    static constexpr unsigned TEXTURE_MIN_FILTER = 0x2801;
    static constexpr unsigned TEXTURE_WRAP_S = 0x2802;
    static constexpr unsigned TEXTURE_WRAP_T = 0x2803;
    // Core ES 2.0 allows this and MIRRORED_REPEAT only for textures whose sides are powers of two;
    // other sizes need CLAMP_TO_EDGE to be complete.
    static constexpr unsigned REPEAT = 0x2901;
    static constexpr unsigned CLAMP_TO_EDGE = 0x812F;
    static constexpr unsigned MIRRORED_REPEAT = 0x8370;
    static constexpr unsigned TEXTURE0 = 0x84C0;
    // Units are numbered in sequence, so unit n is TEXTURE0 + n. A sampler uniform takes the plain
    // n, here 1, and not this constant.
    static constexpr unsigned TEXTURE1 = 0x84C1;
    static constexpr unsigned ACTIVE_TEXTURE = 0x84E0;
    // Framebuffers and renderbuffers
    static constexpr unsigned FRAMEBUFFER = 0x8D40;
    static constexpr unsigned RENDERBUFFER = 0x8D41;
    static constexpr unsigned RGBA4 = 0x8056;
    static constexpr unsigned RGB5_A1 = 0x8057;
    static constexpr unsigned RGB565 = 0x8D62;
    static constexpr unsigned DEPTH_COMPONENT16 = 0x81A5;
    static constexpr unsigned STENCIL_INDEX8 = 0x8D48;
    static constexpr unsigned COLOR_ATTACHMENT0 = 0x8CE0;
    static constexpr unsigned DEPTH_ATTACHMENT = 0x8D00;
    static constexpr unsigned STENCIL_ATTACHMENT = 0x8D20;
    static constexpr unsigned FRAMEBUFFER_COMPLETE = 0x8CD5;
    static constexpr unsigned FRAMEBUFFER_INCOMPLETE_ATTACHMENT = 0x8CD6;
    static constexpr unsigned FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT = 0x8CD7;
    static constexpr unsigned FRAMEBUFFER_INCOMPLETE_DIMENSIONS = 0x8CD9;
    static constexpr unsigned FRAMEBUFFER_UNSUPPORTED = 0x8CDD;
    static constexpr unsigned FRAMEBUFFER_BINDING = 0x8CA6;
    static constexpr unsigned RENDERBUFFER_BINDING = 0x8CA7;

    // Programs and shaders
    [[nodiscard]] static GLProgram createProgram();
    // GL keeps a program that is still in use until another one replaces it; only then does the
    // deletion take effect.
    static void deleteProgram(GLProgram program);
    static void attachShader(GLProgram program, GLShader shader);
    // Both shaders must be attached and compiled first. Linking assigns the uniform locations and
    // resets uniform values to zero, so look up locations and set values again after each link.
    static void linkProgram(GLProgram program);
    // Checks the program against the GL state of this moment, so the result says nothing about
    // later draws with other state.
    static void validateProgram(GLProgram program);
    /// LINK_STATUS, VALIDATE_STATUS, DELETE_STATUS give 0 or 1; other names their integer value.
    [[nodiscard]] static int getProgramParameter(GLProgram program, unsigned pname);
    [[nodiscard]] static std::string getProgramInfoLog(GLProgram program);
    /// A null program stops using any.
    static void useProgram(GLProgram program);
    [[nodiscard]] static GLShader createShader(unsigned type);
    static void shaderSource(GLShader shader, const std::string& source);
    // Failure is not returned: read COMPILE_STATUS through getShaderParameter, and
    // getShaderInfoLog for the reason.
    static void compileShader(GLShader shader);
    [[nodiscard]] static int getShaderParameter(GLShader shader, unsigned pname);
    [[nodiscard]] static std::string getShaderInfoLog(GLShader shader);
    // A shader still attached to a program is only marked, and goes away once it is detached or
    // the program is deleted. It can therefore be deleted right after linking.
    static void deleteShader(GLShader shader);
    /// -1 when the program has no such active attribute.
    [[nodiscard]] static int getAttribLocation(GLProgram program, const std::string& name);
    /// -1 when the program has no such active uniform.
    [[nodiscard]] static int getUniformLocation(GLProgram program, const std::string& name);

    // Framebuffers and renderbuffers
    [[nodiscard]] static GLFramebuffer createFramebuffer();
    static void deleteFramebuffer(GLFramebuffer framebuffer);
    /// A null framebuffer binds the screen.
    static void bindFramebuffer(unsigned target, GLFramebuffer framebuffer);
    // Anything other than FRAMEBUFFER_COMPLETE means that draws and clears fail with
    // INVALID_FRAMEBUFFER_OPERATION. Ask again after changing an attachment or its size.
    [[nodiscard]] static unsigned checkFramebufferStatus(unsigned target);
    // Acts on the bound framebuffer. Drawing into it while sampling the same texture gives
    // undefined results.
    static void framebufferTexture2D(unsigned target, unsigned attachment, unsigned textarget, GLTexture texture,
                                     int level);
    static void framebufferRenderbuffer(unsigned target, unsigned attachment, unsigned renderbufferTarget,
                                        GLRenderbuffer renderbuffer);
    [[nodiscard]] static GLRenderbuffer createRenderbuffer();
    static void deleteRenderbuffer(GLRenderbuffer renderbuffer);
    static void bindRenderbuffer(unsigned target, GLRenderbuffer renderbuffer);
    // Allocates storage for the bound renderbuffer and discards what it held; the new contents are
    // undefined until cleared or drawn.
    static void renderbufferStorage(unsigned target, unsigned internalFormat, int width, int height);

    // Textures
    [[nodiscard]] static GLTexture createTexture();
    static void deleteTexture(GLTexture texture);
    static void bindTexture(unsigned target, GLTexture texture);
    // Selects the unit that later bindTexture calls change. The choice persists, so code that
    // switches to TEXTURE1 affects every later bind until it switches back.
    static void activeTexture(unsigned unit);
    /// pixels may be nullptr (storage only).
    static void texImage2D(unsigned target, int level, unsigned internalFormat, int width, int height, int border,
                           unsigned format, unsigned type, const void* pixels);
    static void texParameteri(unsigned target, unsigned pname, int value);

    // Vertex buffers
    [[nodiscard]] static GLBuffer createBuffer();
    static void deleteBuffer(GLBuffer buffer);
    static void bindBuffer(unsigned target, GLBuffer buffer);
    static void bufferData(unsigned target, std::span<const float> data, unsigned usage);
    // The element type must match the type given to drawElements: UNSIGNED_SHORT for this
    // overload, UNSIGNED_INT for the 32-bit one. Each call replaces the bound buffer's whole
    // store.
    static void bufferData(unsigned target, std::span<const std::uint16_t> data, unsigned usage);
    static void bufferData(unsigned target, std::span<const std::uint32_t> data, unsigned usage);
    static void enableVertexAttribArray(int index);
    static void disableVertexAttribArray(int index);
    /// offset is in bytes into the bound ARRAY_BUFFER.
    static void vertexAttribPointer(int index, int size, unsigned type, bool normalized, int stride, int offset);

    // Uniforms (a location of -1 is ignored, as GL does)
    static void uniform1i(int location, int x);
    // Shader floats are at most single precision, so the extra digits of a double are lost. The
    // value goes to the program in use and stays with it until set again or relinked.
    static void uniform1f(int location, double x);
    static void uniform2f(int location, double x, double y);
    static void uniform3f(int location, double x, double y, double z);
    static void uniform4f(int location, double x, double y, double z, double w);

    // State and drawing
    static void clearColor(double r, double g, double b, double a);
    // The scissor box limits clearing while SCISSOR_TEST is enabled, but the viewport does not.
    static void clear(unsigned mask);
    // The origin is the lower left corner with y upwards, so coordinates measured from the top
    // must be flipped; scissor counts the same way.
    static void viewport(int x, int y, int width, int height);
    static void scissor(int x, int y, int width, int height);
    static void enable(unsigned capability);
    static void disable(unsigned capability);
    static void blendFunc(unsigned sfactor, unsigned dfactor);
    static void blendEquation(unsigned mode);
    static void drawArrays(unsigned mode, int first, int count);
    // The offset is in bytes, not indices: starting at the seventh 16-bit index means 6 * 2 = 12.
    static void drawElements(unsigned mode, int count, unsigned type, int offset);
    // Reading an error also resets it, so a second call does not report the same one again.
    [[nodiscard]] static unsigned getError();
    /// An integer parameter (MAX_TEXTURE_SIZE, FRAMEBUFFER_BINDING ...); 0 when GL has none.
    [[nodiscard]] static int getParameter(unsigned pname);
    // Blocks until the GPU has completed all earlier commands; flush only sends them on their way
    // and returns.
    static void finish();
    static void flush();

    /// The framebuffer the kit last bound through this class (null: the screen).
    [[nodiscard]] static GLFramebuffer boundFramebuffer();
};
} // namespace kit
