/*
 * Builds and draws one full-screen shader pass. The constructor creates the framebuffer with its
 * attachments, the quad and the program, then caches the shader locations. For each picture,
 * capture must come first so that drawing lands in the framebuffer; drawPass then samples that
 * texture into renderTo, which set_to points at the next pass or the screen. The usable flag gates
 * both steps, so a pass that could not be built leaves the GL state alone.
 */
#include "gx/effects/postprocess/PostProcess.h"

#include "gx/effects/postprocess/Shader.h"

#include "kit/Assets.h"
#include "kit/Lib.h"
#include "kit/Stage.h"

#include "core/Number.h"
#include "core/Trace.h"

#include <optional>
#include <span>

PostProcess::PostProcess(const std::string& fragmentShader)
{
    render = core::Delegate<void(const kit::Rectangle&)>::bind(this, &PostProcess::drawPass);
    framebuffer = kit::GL::createFramebuffer();
    rebuild();
    // Bound again because rebuild leaves the null framebuffer bound, and the status check looks at
    // whichever one is bound.
    kit::GL::bindFramebuffer(kit::GL::FRAMEBUFFER, framebuffer);
    const unsigned status = kit::GL::checkFramebufferStatus(kit::GL::FRAMEBUFFER);
    kit::GL::bindFramebuffer(kit::GL::FRAMEBUFFER, {});
    // Assigned before the program is built: the later steps only ever lower the flag, and
    // assigning it after them would hide their failures.
    _usable = framebuffer && status == kit::GL::FRAMEBUFFER_COMPLETE;
    if (status == kit::GL::FRAMEBUFFER_INCOMPLETE_ATTACHMENT)
        CORE_TRACE("FRAMEBUFFER_INCOMPLETE_ATTACHMENT");
    else if (status == kit::GL::FRAMEBUFFER_UNSUPPORTED)
        CORE_TRACE("GL_FRAMEBUFFER_UNSUPPORTED");
    else if (status != kit::GL::FRAMEBUFFER_COMPLETE)
        CORE_TRACE("Check frame buffer: " + core::formatNumber(status));

    buffer = kit::GL::createBuffer();
    kit::GL::bindBuffer(kit::GL::ARRAY_BUFFER, buffer);
    // The quad is in clip space and does not depend on the stage size, so it is uploaded once and
    // rebuild need not touch it.
    const std::vector<float> quad = get_vertices();
    kit::GL::bufferData(kit::GL::ARRAY_BUFFER, std::span<const float>(quad), kit::GL::STATIC_DRAW);
    kit::GL::bindBuffer(kit::GL::ARRAY_BUFFER, {});

    buildProgram(fragmentShader);
    imageUniform = postProcessShader->uniform("uImage0");
    timeUniform = postProcessShader->uniform("uTime");
    resolutionUniform = postProcessShader->uniform("uResolution");
    vertexSlot = postProcessShader->attribute("aVertex");
    texCoordSlot = postProcessShader->attribute("aTexCoord");
    // Without a position the quad cannot be drawn; a shader that ignores vTexCoord loses aTexCoord, which is fine.
    if (vertexSlot < 0)
        _usable = false;
}

// Defined here, where Shader is a complete type; the unique_ptr in the header could not delete a
// type that is only declared there.
PostProcess::~PostProcess() = default;

void PostProcess::buildProgram(const std::string& fragmentShader)
{
    // Stays empty both when no shader was named and when its asset is missing, so both cases go on
    // to the pass-through program.
    std::optional<std::string> source;
    if (!fragmentShader.empty())
    {
        source = kit::Assets::getText(fragmentShader);
        if (!source)
            CORE_TRACE("Fragment shader \"" + fragmentShader +
                       "\" could not be found; the pass draws the picture "
                       "unchanged.");
    }
    if (source)
    {
        postProcessShader =
            std::make_unique<Shader>(std::vector<ShaderSource>{{VERTEX_SHADER, false}, {*source, true}});
        if (postProcessShader->isLinked())
            return;
        CORE_TRACE("Fragment shader \"" + fragmentShader + "\" did not build; the pass draws the picture unchanged.");
        postProcessShader->dispose();
    }
    postProcessShader = std::make_unique<Shader>(
        std::vector<ShaderSource>{{VERTEX_SHADER, false}, {PASS_THROUGH_FRAGMENT_SHADER, true}});
    // With even the pass-through program not linked there is nothing to draw with, so the whole
    // pass is switched off.
    if (!postProcessShader->isLinked())
        _usable = false;
}

std::vector<float> PostProcess::get_vertices()
{
    // Texture coordinates are the positions moved from -1..1 to 0..1: corner (-1, -1) samples (0,
    // 0) and corner (1, 1) samples (1, 1). The second triangle repeats two corners of the first,
    // as the draw uses no index buffer.
    return {-1, -1, 0, 0, 1, -1, 1, 0, -1, 1, 0, 1, 1, -1, 1, 0, 1, 1, 1, 1, -1, 1, 0, 1};
}

void PostProcess::rebuild()
{
    const kit::Stage* stage = kit::Lib::stage();
    // A minimised window has no area: the old buffers stay until it has one again.
    if (stage == nullptr || stage->get_stageWidth() <= 0 || stage->get_stageHeight() <= 0)
        return;
    // Must stay bound until both create calls are done, since they attach to the bound
    // framebuffer. The framebuffer itself is kept, so a previous pass that copied its handle into
    // renderTo still draws to the right place.
    kit::GL::bindFramebuffer(kit::GL::FRAMEBUFFER, framebuffer);
    if (texture)
        kit::GL::deleteTexture(texture);
    if (renderbuffer)
        kit::GL::deleteRenderbuffer(renderbuffer);
    // Kept for drawPass, which uses them for the viewport and uResolution; they change only
    // together with the buffers.
    screenWidth = stage->get_stageWidth();
    screenHeight = stage->get_stageHeight();
    createTexture(screenWidth, screenHeight);
    createRenderbuffer(screenWidth, screenHeight);
    kit::GL::bindFramebuffer(kit::GL::FRAMEBUFFER, {});
}

void PostProcess::createTexture(std::int32_t width, std::int32_t height)
{
    texture = kit::GL::createTexture();
    kit::GL::bindTexture(kit::GL::TEXTURE_2D, texture);
    kit::GL::texImage2D(kit::GL::TEXTURE_2D, 0, kit::GL::RGB, width, height, 0, kit::GL::RGB, kit::GL::UNSIGNED_BYTE,
                        nullptr);
    // Only level 0 is filled, and the default minifying filter expects mipmaps, so linear
    // filtering has to be set for the texture to be sampled. Clamping keeps samples at the border
    // from wrapping to the opposite edge.
    kit::GL::texParameteri(kit::GL::TEXTURE_2D, kit::GL::TEXTURE_WRAP_S, kit::GL::CLAMP_TO_EDGE);
    kit::GL::texParameteri(kit::GL::TEXTURE_2D, kit::GL::TEXTURE_WRAP_T, kit::GL::CLAMP_TO_EDGE);
    kit::GL::texParameteri(kit::GL::TEXTURE_2D, kit::GL::TEXTURE_MIN_FILTER, kit::GL::LINEAR);
    kit::GL::texParameteri(kit::GL::TEXTURE_2D, kit::GL::TEXTURE_MAG_FILTER, kit::GL::LINEAR);
    kit::GL::framebufferTexture2D(kit::GL::FRAMEBUFFER, kit::GL::COLOR_ATTACHMENT0, kit::GL::TEXTURE_2D, texture, 0);
    kit::GL::bindTexture(kit::GL::TEXTURE_2D, {});
}

void PostProcess::createRenderbuffer(std::int32_t width, std::int32_t height)
{
    renderbuffer = kit::GL::createRenderbuffer();
    kit::GL::bindRenderbuffer(kit::GL::RENDERBUFFER, renderbuffer);
    // Takes the same size as the colour texture, so that depth covers every pixel of the picture.
    kit::GL::renderbufferStorage(kit::GL::RENDERBUFFER, kit::GL::DEPTH_COMPONENT16, width, height);
    kit::GL::framebufferRenderbuffer(kit::GL::FRAMEBUFFER, kit::GL::DEPTH_ATTACHMENT, kit::GL::RENDERBUFFER,
                                     renderbuffer);
    kit::GL::bindRenderbuffer(kit::GL::RENDERBUFFER, {});
}

PostProcess* PostProcess::set_to(PostProcess* pass)
{
    // The link is kept even to an unusable pass: get_to still returns it and update still advances
    // its clock, although nothing is drawn into it.
    _to = pass;
    // A pass that could not be built takes no picture: the one before it then draws to the screen.
    renderTo = (pass != nullptr && pass->isUsable()) ? pass->framebuffer : defaultFramebuffer;
    return pass;
}

void PostProcess::capture()
{
    if (!_usable)
        return;
    kit::GL::bindFramebuffer(kit::GL::FRAMEBUFFER, framebuffer);
    kit::GL::clear(kit::GL::COLOR_BUFFER_BIT | kit::GL::DEPTH_BUFFER_BIT);
}

void PostProcess::update(double elapsed)
{
    for (PostProcess* pass = this; pass != nullptr; pass = pass->_to)
    {
        pass->time += elapsed;
        // Ends a chain that leads back to its start: with A to B to A, both clocks advance once
        // and the walk stops at B.
        if (pass->_to == this)
            break;
    }
}

void PostProcess::setUniform(const std::string& name, double value)
{
    for (auto& [key, uniform] : uniforms)
        if (key == name)
        {
            uniform.value = value;
            return;
        }
    // Looked up only on the first set of a name; later calls change just the value. An entry with
    // location -1 is stored as well, which is why the trace is not repeated.
    const std::int32_t id = postProcessShader ? postProcessShader->uniform(name) : -1;
    if (id == -1)
        CORE_TRACE("Uniform with name \"" + name + "\" could not be found.");
    uniforms.emplace_back(name, Uniform{id, value});
}

void PostProcess::drawPass(const kit::Rectangle&)
{
    if (!_usable)
        return;
    // Binds the target, not this pass's own framebuffer, whose texture is being read in this draw.
    kit::GL::bindFramebuffer(kit::GL::FRAMEBUFFER, renderTo);
    kit::GL::viewport(0, 0, screenWidth, screenHeight);
    postProcessShader->bind();
    kit::GL::enableVertexAttribArray(vertexSlot);
    // The slot is -1 when the shader does not use the coordinate; a negative value is no valid
    // attribute index, so each call with it is guarded.
    if (texCoordSlot >= 0)
        kit::GL::enableVertexAttribArray(texCoordSlot);
    kit::GL::activeTexture(kit::GL::TEXTURE0);
    kit::GL::bindTexture(kit::GL::TEXTURE_2D, texture);
    kit::GL::bindBuffer(kit::GL::ARRAY_BUFFER, buffer);
    // One vertex is four floats, 16 bytes: the position starts at byte 0 and the texture
    // coordinate at byte 8, after two floats.
    kit::GL::vertexAttribPointer(vertexSlot, 2, kit::GL::FLOAT, false, 16, 0);
    if (texCoordSlot >= 0)
        kit::GL::vertexAttribPointer(texCoordSlot, 2, kit::GL::FLOAT, false, 16, 8);
    // The value is the texture unit, 0, matching TEXTURE0 made active above. Uniform calls act on
    // the program in use, so they must follow bind.
    kit::GL::uniform1i(imageUniform, 0);
    kit::GL::uniform1f(timeUniform, time);
    kit::GL::uniform2f(resolutionUniform, screenWidth, screenHeight);
    // Sent after the built-in values, so a user uniform named uTime or uResolution writes to the
    // same location last.
    for (const auto& [name, uniform] : uniforms)
        kit::GL::uniform1f(uniform.id, uniform.value);
    kit::GL::drawArrays(kit::GL::TRIANGLES, 0, 6);
    kit::GL::bindBuffer(kit::GL::ARRAY_BUFFER, {});
    kit::GL::bindTexture(kit::GL::TEXTURE_2D, {});
    // The slots, buffer, texture, program and framebuffer are released again so that later GL
    // drawing does not inherit them; the viewport keeps the size set here.
    kit::GL::disableVertexAttribArray(vertexSlot);
    if (texCoordSlot >= 0)
        kit::GL::disableVertexAttribArray(texCoordSlot);
    kit::GL::useProgram({});
    kit::GL::bindFramebuffer(kit::GL::FRAMEBUFFER, {});
    if (kit::GL::getError() == kit::GL::INVALID_FRAMEBUFFER_OPERATION)
        CORE_TRACE("INVALID_FRAMEBUFFER_OPERATION!!");
}
