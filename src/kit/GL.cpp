/*
 * Forwards each call to OpenGL ES 2.0, swapping typed handles for the raw ids the API takes.
 * Nothing here checks for errors: a failed call shows only through getError, a status query or an
 * info log. The one state kept on this side is the framebuffer last bound, which bindFramebuffer
 * and deleteFramebuffer keep in step with the GL so that boundFramebuffer can answer without
 * asking it.
 */
#include "kit/GL.h"

#include <GLES2/gl2.h>

#include <vector>

namespace kit
{
namespace
{
// Starts as an empty handle, which stands for the default framebuffer. A framebuffer bound by a
// direct GL call would not show up here.
GLFramebuffer& boundFramebufferSlot()
{
    static GLFramebuffer bound;
    return bound;
}

std::string infoLog(GLuint object, bool program)
{
    GLint length = 0;
    if (program)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The length counts the closing null, so 1 means an empty log just as 0 does.
    if (length <= 1)
        return {};
    std::vector<char> text(static_cast<std::size_t>(length));
    GLsizei written = 0;
    if (program)
        glGetProgramInfoLog(object, length, &written, text.data());
    else
        glGetShaderInfoLog(object, length, &written, text.data());
    // Here the null is not counted: a 12-character log reports length 13 but written 12, and the
    // string gets 12.
    return std::string(text.data(), static_cast<std::size_t>(written));
}

// With a buffer bound, ES 2.0 reads its pointer arguments as byte offsets into that buffer, so
// offset 8 travels as the pointer value 8.
const void* byteOffset(int offset)
{
    return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(offset));
}
} // namespace

GLProgram GL::createProgram()
{
    return GLProgram{glCreateProgram()};
}
void GL::deleteProgram(GLProgram program)
{
    if (program)
        glDeleteProgram(program.id);
}
void GL::attachShader(GLProgram program, GLShader shader)
{
    glAttachShader(program.id, shader.id);
}
void GL::linkProgram(GLProgram program)
{
    // Success is not returned: ask getProgramParameter for the link status. Attribute and uniform
    // locations can be looked up only after a successful link.
    glLinkProgram(program.id);
}
void GL::validateProgram(GLProgram program)
{
    glValidateProgram(program.id);
}
int GL::getProgramParameter(GLProgram program, unsigned pname)
{
    // Stays 0 if the GL rejects the query and writes nothing, so a status then reads as false.
    GLint value = 0;
    glGetProgramiv(program.id, pname, &value);
    return value;
}
std::string GL::getProgramInfoLog(GLProgram program)
{
    return infoLog(program.id, true);
}
void GL::useProgram(GLProgram program)
{
    glUseProgram(program.id);
}
GLShader GL::createShader(unsigned type)
{
    return GLShader{glCreateShader(type)};
}
void GL::shaderSource(GLShader shader, const std::string& source)
{
    const char* text = source.c_str();
    // The explicit length spares the GL a search for the closing null. It copies the text, so
    // source may go once the call returns.
    const auto length = static_cast<GLint>(source.size());
    glShaderSource(shader.id, 1, &text, &length);
}
void GL::compileShader(GLShader shader)
{
    glCompileShader(shader.id);
}
int GL::getShaderParameter(GLShader shader, unsigned pname)
{
    GLint value = 0;
    glGetShaderiv(shader.id, pname, &value);
    return value;
}
std::string GL::getShaderInfoLog(GLShader shader)
{
    return infoLog(shader.id, false);
}
void GL::deleteShader(GLShader shader)
{
    // A shader still attached to a program is only flagged, and goes once it is detached, so it
    // may be deleted right after linking.
    if (shader)
        glDeleteShader(shader.id);
}
int GL::getAttribLocation(GLProgram program, const std::string& name)
{
    // Gives -1 for a name the linked program does not use; the attribute calls below skip negative
    // indices.
    return glGetAttribLocation(program.id, name.c_str());
}
int GL::getUniformLocation(GLProgram program, const std::string& name)
{
    return glGetUniformLocation(program.id, name.c_str());
}

GLFramebuffer GL::createFramebuffer()
{
    GLuint id = 0;
    glGenFramebuffers(1, &id);
    return GLFramebuffer{id};
}
void GL::deleteFramebuffer(GLFramebuffer framebuffer)
{
    if (!framebuffer)
        return;
    // Deleting the bound framebuffer makes the GL fall back to the default one. The record must
    // follow, or it would name a dead id that a later createFramebuffer may hand out again.
    if (boundFramebufferSlot() == framebuffer)
        boundFramebufferSlot() = GLFramebuffer{};
    glDeleteFramebuffers(1, &framebuffer.id);
}
void GL::bindFramebuffer(unsigned target, GLFramebuffer framebuffer)
{
    glBindFramebuffer(target, framebuffer.id);
    // Other targets are an error in ES 2.0 and change no binding, so the record stays.
    if (target == FRAMEBUFFER)
        boundFramebufferSlot() = framebuffer;
}
unsigned GL::checkFramebufferStatus(unsigned target)
{
    return glCheckFramebufferStatus(target);
}
void GL::framebufferTexture2D(unsigned target, unsigned attachment, unsigned textarget, GLTexture texture, int level)
{
    glFramebufferTexture2D(target, attachment, textarget, texture.id, level);
}
void GL::framebufferRenderbuffer(unsigned target, unsigned attachment, unsigned renderbufferTarget,
                                 GLRenderbuffer renderbuffer)
{
    glFramebufferRenderbuffer(target, attachment, renderbufferTarget, renderbuffer.id);
}
GLRenderbuffer GL::createRenderbuffer()
{
    GLuint id = 0;
    glGenRenderbuffers(1, &id);
    return GLRenderbuffer{id};
}
void GL::deleteRenderbuffer(GLRenderbuffer renderbuffer)
{
    if (renderbuffer)
        glDeleteRenderbuffers(1, &renderbuffer.id);
}
void GL::bindRenderbuffer(unsigned target, GLRenderbuffer renderbuffer)
{
    glBindRenderbuffer(target, renderbuffer.id);
}
void GL::renderbufferStorage(unsigned target, unsigned internalFormat, int width, int height)
{
    glRenderbufferStorage(target, internalFormat, width, height);
}

GLTexture GL::createTexture()
{
    GLuint id = 0;
    glGenTextures(1, &id);
    return GLTexture{id};
}
void GL::deleteTexture(GLTexture texture)
{
    if (texture)
        glDeleteTextures(1, &texture.id);
}
void GL::bindTexture(unsigned target, GLTexture texture)
{
    glBindTexture(target, texture.id);
}
void GL::activeTexture(unsigned unit)
{
    glActiveTexture(unit);
}
void GL::texImage2D(unsigned target, int level, unsigned internalFormat, int width, int height, int border,
                    unsigned format, unsigned type, const void* pixels)
{
    // Null pixels reserve storage with undefined content. Rows start at multiples of the unpack
    // alignment, 4 by default: one-byte pixels 5 wide step 8 bytes per row.
    glTexImage2D(target, level, static_cast<GLint>(internalFormat), width, height, border, format, type, pixels);
}
void GL::texParameteri(unsigned target, unsigned pname, int value)
{
    glTexParameteri(target, pname, value);
}

GLBuffer GL::createBuffer()
{
    GLuint id = 0;
    glGenBuffers(1, &id);
    return GLBuffer{id};
}
void GL::deleteBuffer(GLBuffer buffer)
{
    if (buffer)
        glDeleteBuffers(1, &buffer.id);
}
void GL::bindBuffer(unsigned target, GLBuffer buffer)
{
    glBindBuffer(target, buffer.id);
}
void GL::bufferData(unsigned target, std::span<const float> data, unsigned usage)
{
    // The size is in bytes, so 6 floats give 24. The GL copies them into the buffer bound to
    // target.
    glBufferData(target, static_cast<GLsizeiptr>(data.size_bytes()), data.data(), usage);
}
void GL::bufferData(unsigned target, std::span<const std::uint16_t> data, unsigned usage)
{
    glBufferData(target, static_cast<GLsizeiptr>(data.size_bytes()), data.data(), usage);
}
void GL::bufferData(unsigned target, std::span<const std::uint32_t> data, unsigned usage)
{
    // Drawing with 32-bit indices needs the OES_element_index_uint extension in ES 2.0.
    glBufferData(target, static_cast<GLsizeiptr>(data.size_bytes()), data.data(), usage);
}
void GL::enableVertexAttribArray(int index)
{
    if (index >= 0)
        glEnableVertexAttribArray(static_cast<GLuint>(index));
}
void GL::disableVertexAttribArray(int index)
{
    if (index >= 0)
        glDisableVertexAttribArray(static_cast<GLuint>(index));
}
void GL::vertexAttribPointer(int index, int size, unsigned type, bool normalized, int stride, int offset)
{
    // Stride and offset count bytes: with x, y, u, v floats interleaved, the stride is 16 and u
    // starts at 8. The array buffer bound now is the one remembered for drawing.
    if (index >= 0)
        glVertexAttribPointer(static_cast<GLuint>(index), size, type, normalized ? GL_TRUE : GL_FALSE, stride,
                              byteOffset(offset));
}

void GL::uniform1i(int location, int x)
{
    // Uniforms go to the program in use, so useProgram comes first. Location -1 is silently
    // ignored.
    glUniform1i(location, x);
}
void GL::uniform1f(int location, double x)
{
    glUniform1f(location, static_cast<GLfloat>(x));
}
void GL::uniform2f(int location, double x, double y)
{
    glUniform2f(location, static_cast<GLfloat>(x), static_cast<GLfloat>(y));
}
void GL::uniform3f(int location, double x, double y, double z)
{
    glUniform3f(location, static_cast<GLfloat>(x), static_cast<GLfloat>(y), static_cast<GLfloat>(z));
}
void GL::uniform4f(int location, double x, double y, double z, double w)
{
    glUniform4f(location, static_cast<GLfloat>(x), static_cast<GLfloat>(y), static_cast<GLfloat>(z),
                static_cast<GLfloat>(w));
}

void GL::clearColor(double r, double g, double b, double a)
{
    glClearColor(static_cast<GLfloat>(r), static_cast<GLfloat>(g), static_cast<GLfloat>(b), static_cast<GLfloat>(a));
}
void GL::clear(unsigned mask)
{
    // An enabled scissor box limits the clear too.
    glClear(mask);
}
void GL::viewport(int x, int y, int width, int height)
{
    glViewport(x, y, width, height);
}
void GL::scissor(int x, int y, int width, int height)
{
    glScissor(x, y, width, height);
}
void GL::enable(unsigned capability)
{
    // Fixed-function texturing does not exist in ES 2.0; asking for it would only raise INVALID_ENUM.
    if (capability != TEXTURE_2D)
        glEnable(capability);
}
void GL::disable(unsigned capability)
{
    if (capability != TEXTURE_2D)
        glDisable(capability);
}
void GL::blendFunc(unsigned sfactor, unsigned dfactor)
{
    glBlendFunc(sfactor, dfactor);
}
void GL::blendEquation(unsigned mode)
{
    glBlendEquation(mode);
}
void GL::drawArrays(unsigned mode, int first, int count)
{
    glDrawArrays(mode, first, count);
}
void GL::drawElements(unsigned mode, int count, unsigned type, int offset)
{
    // The offset is in bytes into the bound index buffer: starting at the seventh 16-bit index
    // means 12.
    glDrawElements(mode, count, type, byteOffset(offset));
}
unsigned GL::getError()
{
    // Reading an error also clears it.
    return glGetError();
}
int GL::getParameter(unsigned pname)
{
    GLint value = 0;
    glGetIntegerv(pname, &value);
    return value;
}
void GL::finish()
{
    // Blocks until all earlier commands are complete, whereas flush only sends them on their way.
    glFinish();
}
void GL::flush()
{
    glFlush();
}
GLFramebuffer GL::boundFramebuffer()
{
    // Answered from the record, so FrameSignature can ask each frame without a GL call.
    return boundFramebufferSlot();
}
} // namespace kit
