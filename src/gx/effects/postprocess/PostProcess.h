// One post-processing pass: a GL view that captures the game's picture into its own framebuffer and redraws
// it through a fragment shader, into the next pass's framebuffer or onto the screen. A shader that is missing
// or does not build is traced and the pass draws the picture unchanged; nothing here is fatal.
#pragma once
#include "gx/effects/postprocess/Uniform.h"

#include "kit/GL.h"
#include "kit/OpenGLView.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class Shader;

class PostProcess : public kit::OpenGLView
{
public:
    /// The pass-through vertex shader every pass uses (CR LF lines): aVertex, aTexCoord in, vTexCoord out.
    static constexpr const char* VERTEX_SHADER =
        "\r\n#ifdef GL_ES\r\n\tprecision mediump float;\r\n#endif\r\n\r\nattribute vec2 aVertex;\r\n"
        "attribute vec2 aTexCoord;\r\nvarying vec2 vTexCoord;\r\n\r\nvoid main() {\r\n\tvTexCoord = aTexCoord;\r\n"
        "\tgl_Position = vec4(aVertex, 0.0, 1.0);\r\n}";
    /// The fragment shader of a pass that has none of its own: the picture unchanged.
    static constexpr const char* PASS_THROUGH_FRAGMENT_SHADER =
        "#ifdef GL_ES\nprecision mediump float;\n#endif\nvarying vec2 vTexCoord;\nuniform sampler2D uImage0;\n"
        "void main() {\n\tgl_FragColor = texture2D(uImage0, vTexCoord);\n}\n";

    /// Builds the pass at the stage size with the fragment shader of that text asset (empty: none, the
    /// picture unchanged). Needs the GL context current. A missing asset or a shader that does not build is
    /// traced and the pass falls back to the unchanged picture.
    explicit PostProcess(const std::string& fragmentShader = "");
    /// Makes no GL call: the context may be gone by then (the game keeps its passes for the whole run).
    ~PostProcess() override;
    PostProcess(const PostProcess&) = delete;
    PostProcess& operator=(const PostProcess&) = delete;

    /// Six vertices (x, y, u, v) of two triangles over the whole clip space; a new array on every call.
    [[nodiscard]] static std::vector<float> get_vertices();

    /// Re-creates the texture and depth buffer at the stage size; keeps the old ones while the stage has no area.
    void rebuild();
    void createTexture(std::int32_t width, std::int32_t height);
    void createRenderbuffer(std::int32_t width, std::int32_t height);
    /// The next pass (its framebuffer becomes the target), or nullptr for the screen. Not owned.
    PostProcess* set_to(PostProcess* pass);
    [[nodiscard]] PostProcess* get_to() const { return _to; }
    /// Binds this pass's framebuffer and clears it, so the display list beneath draws into it.
    void capture();
    /// Advances the clock (uTime) of this pass and of every pass after it: the game calls the first only.
    void update(double elapsed);
    /// Sets a float uniform for every later draw. A name the program does not have is traced once and kept
    /// with location -1, which GL ignores.
    void setUniform(const std::string& name, double value);
    /// Draws the pass (the view's render callback); the rectangle is not used.
    void drawPass(const kit::Rectangle& rect);
    /// False when the pass could not be built at all; such a pass captures and draws nothing.
    [[nodiscard]] bool isUsable() const { return _usable; }

    std::int32_t screenWidth = 0;
    std::int32_t screenHeight = 0;
    kit::GLFramebuffer framebuffer;
    kit::GLRenderbuffer renderbuffer;
    kit::GLTexture texture;
    std::unique_ptr<Shader> postProcessShader;
    kit::GLBuffer buffer;
    /// Where drawPass draws: the next pass's framebuffer, or the null framebuffer (the screen).
    kit::GLFramebuffer renderTo;
    kit::GLFramebuffer defaultFramebuffer;
    /// Seconds accumulated by update.
    double time = 0;
    std::int32_t vertexSlot = -1;
    std::int32_t texCoordSlot = -1;
    std::int32_t imageUniform = -1;
    std::int32_t resolutionUniform = -1;
    std::int32_t timeUniform = -1;
    /// User uniforms by name, in the order they were first set.
    std::vector<std::pair<std::string, Uniform>> uniforms;

private:
    /// The program of the pass: the given fragment source, else the pass-through one.
    void buildProgram(const std::string& fragmentShader);

    PostProcess* _to = nullptr;
    bool _usable = false;
};
