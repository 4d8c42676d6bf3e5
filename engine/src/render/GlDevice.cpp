/*
 * Draws frames with OpenGL: each camera's meshes, sky, lines and trails go into an off-screen
 * target, the scene target then passes through colour grading to the window, and the ImGui overlay
 * lands on top. The order per frame is BeginFrame, DrawCamera for each camera, Composite, then
 * BeginOverlay and EndOverlay. During a camera's pass its view, lights and shadow matrix sit in
 * members, which a surface program takes up as uniforms on its first use in that pass. GPU copies
 * of meshes, textures and targets are kept by resource id, and meshes and textures are refreshed
 * when their version changes.
 */
#include "render/GlDevice.h"

#include <imgui.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/ColorAdjustment.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "render/FontLookup.h"
#include "render/GlShaders.h"
#include "render/ResourceIds.h"

namespace gw::render {

namespace {

// The base map takes unit 0 and the overlays take the units from 1 up to Material::kMaxOverlays,
// so the shadow map's unit has to stay above those.
constexpr GLuint kShadowUnit = 9;
// Both fonts point into the atlas of the ImGui context, which owns them; they are set in InitUi
// and cleared when the destructor destroys that context.
ImFont* gRegular = nullptr;
ImFont* gBold = nullptr;
// Pixel size at which both fonts are rasterised into the atlas. UiFontBakedSize hands it out so
// that callers can work out a scale from it.
constexpr float kFontBakedSize = 48.f;

// Interleaved layout shared by meshes and ribbons. The attribute locations 0 to 3 in
// SetupMeshLayout follow these fields, so a change here needs the same change there and in the
// surface shaders.
struct Vertex {
    float pos[3];
    float normal[3];
    float uv[2];
    float color[4];
};

// Built on first use and kept until the program ends, so draw items can hold its address.
const Material& DefaultMaterial() {
    static const auto m = Material::Create(shaders::kLit);
    return *m;
}
const Material& DefaultLineMaterial() {
    static const auto m = [] {
        auto l = Material::Create(shaders::kUnlit);
        l->SetTransparent(true);
        l->doubleSided = true;
        return l;
    }();
    return *m;
}

// Compares the box centre's signed distance from each plane with the box's reach along that
// plane's normal. With normal (1,0,0) and w 1, a box centred at x = -3 with extent 1 gives -2 < -1
// and is outside. The planes need no normalising, as both sides scale with the normal's length. A
// box near a frustum corner can pass although it is out of view, which only costs a draw.
bool OutsideFrustum(const Vector4 planes[6], const Bounds& b) {
    for (int i = 0; i < 6; ++i) {
        Vector3 n(planes[i]);
        float r = glm::dot(b.extents, glm::abs(n));
        if (glm::dot(n, b.center) + planes[i].w < -r) return true;
    }
    return false;
}

// A point is inside when -w <= x, y, z <= w in clip space, and each of the six inequalities is a
// sum or difference of matrix rows. glm stores columns, so row i is collected from m[0][i] to
// m[3][i]. The order is left, right, bottom, top, near, far.
void FrustumPlanes(const Matrix4& m, Vector4 out[6]) {
    Vector4 row[4];
    for (int i = 0; i < 4; ++i) row[i] = Vector4(m[0][i], m[1][i], m[2][i], m[3][i]);
    out[0] = row[3] + row[0];
    out[1] = row[3] - row[0];
    out[2] = row[3] + row[1];
    out[3] = row[3] - row[1];
    out[4] = row[3] + row[2];
    out[5] = row[3] - row[2];
}

// Mode 0 is lit with local lights, 1 is lit without them and 2 is unlit; an unknown shader name
// falls back to 0. ApplyMaterial relies on these numbers.
int ShaderMode(const std::string& shader) {
    if (shader == shaders::kUnlit) return 2;
    if (shader == shaders::kSimpleLit) return 1;
    return 0;
}

// Any other texture slot counts as an overlay. The base map is left out because it has its own
// unit and uniforms.
bool IsOverlayProperty(const std::string& name) {
    return name != "_BaseMap" && name != "_EmissionMap" && name != "_BumpMap";
}

}  // namespace

ImFont* UiFont(bool bold) {
    return bold && gBold ? gBold : gRegular;
}
float UiFontBakedSize() {
    return kFontBakedSize;
}

// Remembers each location by name, including -1 for a uniform the program does not have. GL
// ignores writes to -1, so callers can set uniforms that a variant has compiled away.
GLint Program::U(const char* name) {
    auto it = uniforms.find(name);
    if (it != uniforms.end()) return it->second;
    GLint loc = glGetUniformLocation(id, name);
    uniforms.emplace(name, loc);
    return loc;
}

// ---- set-up ---------------------------------------------------------------------------

GlDevice::GlDevice(const std::string& fontDir) {
    // The chain stops at the first program that fails, so error_ keeps that program's message.
    ok_ = Compile(shadow_, glsl::ShadowVertex(), glsl::ShadowFragment(), "shadow") &&
          Compile(depth_, glsl::DepthVertex(), glsl::ShadowFragment(), "depth") &&
          Compile(sky_, glsl::FullscreenVertex(true), glsl::SkyFragment(), "sky") &&
          Compile(post_, glsl::FullscreenVertex(), glsl::PostFragment(), "post") &&
          Compile(ui_, glsl::UiVertex(), glsl::UiFragment(), "ui");

    // Core GL refuses to draw without a vertex array bound, even when the shader reads no
    // attributes. The sky and post passes bind this empty one and draw three vertices.
    glGenVertexArrays(1, &emptyVao_);
    glGenBuffers(1, &instanceVbo_);

    // One white texel, which Texture returns for a null texture.
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glGenVertexArrays(1, &ribbon_.vao);
    glGenBuffers(1, &ribbon_.vbo);
    glGenBuffers(1, &ribbon_.ibo);
    // Ribbons use the mesh layout, so the surface programs draw them unchanged.
    SetupMeshLayout(ribbon_);

    if (ok_) {
        // Every feature at once, so a shader fault shows when the window opens.
        glsl::SurfaceVariant all;
        all.overlays = Material::kMaxOverlays;
        all.baseMap = all.dissolve = all.shadows = all.lightSpot = all.localLights = all.cutoff =
            true;
        all.surface = 3;
        all.fog = 1;
        // The plain variant is built as well, because ApplyMaterial falls back to it when another
        // variant fails.
        ok_ = Surface(all) != nullptr && Surface({}) != nullptr;
    }
    if (ok_) {
        // A sampler's unit is stored in its program, so setting it once here is enough for every
        // later frame.
        glUseProgram(post_.id);
        glUniform1i(post_.U("uScene"), 0);
        glUseProgram(ui_.id);
        glUniform1i(ui_.U("uTexture"), 0);
        glUseProgram(0);
    }
    SetReleaseTracking(true);
    InitUi(fontDir);
}

GlDevice::~GlDevice() {
    // The GL context has to be still current here, as the names below are deleted through it.
    SetReleaseTracking(false);
    for (auto& [id, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [id, t] : textures_) glDeleteTextures(1, &t.name);
    // A target holds no colour texture when it is depth only, and nothing at all before its first
    // use. Clearing the struct afterwards leaves no stale names.
    auto dropTarget = [](GpuTarget& t) {
        if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
        if (t.color) glDeleteTextures(1, &t.color);
        if (t.depth) glDeleteTextures(1, &t.depth);
        t = {};
    };
    for (auto& [id, t] : targets_) dropTarget(t);
    dropTarget(scene_);
    dropTarget(shadowMap_);
    glDeleteVertexArrays(1, &ribbon_.vao);
    glDeleteBuffers(1, &ribbon_.vbo);
    glDeleteBuffers(1, &ribbon_.ibo);
    glDeleteVertexArrays(1, &emptyVao_);
    glDeleteBuffers(1, &instanceVbo_);
    glDeleteTextures(1, &whiteTexture_);
    if (uiVao_) glDeleteVertexArrays(1, &uiVao_);
    if (uiVbo_) glDeleteBuffers(1, &uiVbo_);
    if (uiIbo_) glDeleteBuffers(1, &uiIbo_);
    if (fontTexture_) glDeleteTextures(1, &fontTexture_);
    for (Program* p : {&shadow_, &depth_, &sky_, &post_, &ui_})
        if (p->id) glDeleteProgram(p->id);
    for (auto& [key, p] : surfaces_)
        if (p.id) glDeleteProgram(p.id);
    if (imgui_) {
        ImGui::DestroyContext(imgui_);
        gRegular = gBold = nullptr;
    }
}

// Compiles both stages and links them, logging the driver's message on failure and keeping it in
// error_. When a stage fails no program is created. When linking fails p.id still names the
// program: Surface deletes it at once, and the destructor does so for the fixed programs.
bool GlDevice::Compile(Program& p, const std::string& vs, const std::string& fs, const char* what) {
    auto stage = [&](GLenum type, const std::string& src) -> GLuint {
        GLuint s = glCreateShader(type);
        const char* text = src.c_str();
        glShaderSource(s, 1, &text, nullptr);
        glCompileShader(s);
        GLint okFlag = 0;
        glGetShaderiv(s, GL_COMPILE_STATUS, &okFlag);
        if (!okFlag) {
            char log[4096];
            glGetShaderInfoLog(s, sizeof log, nullptr, log);
            error_ = std::string(what) + (type == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                     " shader: " + log;
            LogError(error_);
            glDeleteShader(s);
            return 0;
        }
        return s;
    };
    GLuint v = stage(GL_VERTEX_SHADER, vs);
    GLuint f = v ? stage(GL_FRAGMENT_SHADER, fs) : 0;
    if (!v || !f) {
        if (v) glDeleteShader(v);
        return false;
    }
    p.id = glCreateProgram();
    glAttachShader(p.id, v);
    glAttachShader(p.id, f);
    glLinkProgram(p.id);
    // Deleting an attached shader only marks it; it goes away together with the program.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint linked = 0;
    glGetProgramiv(p.id, GL_LINK_STATUS, &linked);
    if (!linked) {
        char log[4096];
        glGetProgramInfoLog(p.id, sizeof log, nullptr, log);
        error_ = std::string(what) + " program: " + log;
        LogError(error_);
        return false;
    }
    return true;
}

void GlDevice::FillInfo(DeviceInfo& info) {
    auto str = [](GLenum e) {
        const GLubyte* s = glGetString(e);
        // glGetString returns null without a usable context, which becomes an empty string here.
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string();
    };
    info.graphicsDeviceName = str(GL_RENDERER);
    info.graphicsDeviceVendor = str(GL_VENDOR);
    info.graphicsDeviceVersion = str(GL_VERSION);
    // Instanced drawing is core in GL 3.3; the extension check covers odd drivers.
    info.supportsInstancing =
        epoxy_gl_version() >= 33 || epoxy_has_gl_extension("GL_ARB_instanced_arrays");
}

// ---- resources ------------------------------------------------------------------------

void GlDevice::SetupMeshLayout(GpuMesh& m) {
    // The vertex array records the attribute pointers and the index buffer bound while it is
    // active, so both buffers are bound inside this block.
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    auto attrib = [](GLuint index, GLint size, std::size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offset));
    };
    attrib(0, 3, offsetof(Vertex, pos));
    attrib(1, 3, offsetof(Vertex, normal));
    attrib(2, 2, offsetof(Vertex, uv));
    attrib(3, 4, offsetof(Vertex, color));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    // Locations 4 to 7 take the model matrix's columns and 8 to 10 the normal matrix's, advancing
    // once per instance. Their pointers are left to BindInstances, since they change with every
    // batch.
    for (GLuint i = 4; i < 11; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribDivisor(i, 1);
    }
    glBindVertexArray(0);
}

// Returns the mesh's GPU copy, rebuilding its buffers when the version differs. A rebuild unbinds
// the current vertex array, so callers bind theirs after this call, not before it.
GpuMesh& GlDevice::Upload(const Mesh& mesh) {
    auto [it, fresh] = meshes_.try_emplace(mesh.id());
    GpuMesh& g = it->second;
    if (fresh) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
        SetupMeshLayout(g);
    }
    if (g.version != mesh.version()) {
        std::vector<Vertex> verts(mesh.vertices().size());
        const auto& n = mesh.normals();
        const auto& uv = mesh.uv();
        const auto& c = mesh.colors();
        for (std::size_t i = 0; i < verts.size(); ++i) {
            Vertex& v = verts[i];
            const Vector3& p = mesh.vertices()[i];
            // Short or absent attribute arrays are filled in per vertex: normal up, uv zero,
            // colour white. The colour white leaves a material's own colour unchanged when the two
            // are multiplied.
            Vector3 nn = i < n.size() ? n[i] : Vector3(0, 1, 0);
            Vector2 t = i < uv.size() ? uv[i] : Vector2(0);
            Color cc = i < c.size() ? c[i] : Color::White();
            v = {{p.x, p.y, p.z}, {nn.x, nn.y, nn.z}, {t.x, t.y}, {cc.r, cc.g, cc.b, cc.a}};
        }
        glBindVertexArray(0);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, verts.size() * sizeof(Vertex), verts.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, mesh.indices().size() * sizeof(std::uint32_t),
                     mesh.indices().data(), GL_STATIC_DRAW);
        g.indexCount = static_cast<GLsizei>(mesh.indices().size());
        g.version = mesh.version();
    }
    return g;
}

// Uploads when needed and leaves the texture bound on the active unit, so a caller selects the
// unit before calling. Null gives the white texel without binding it.
GLuint GlDevice::Texture(const Texture2D* texture) {
    if (!texture) return whiteTexture_;
    auto [it, fresh] = textures_.try_emplace(texture->id());
    GpuTexture& g = it->second;
    if (fresh) glGenTextures(1, &g.name);
    glBindTexture(GL_TEXTURE_2D, g.name);
    if (g.version != texture->version()) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // An edit that keeps the size writes into the existing storage; only a new size allocates
        // again.
        if (g.width != texture->width() || g.height != texture->height())
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0,
                         GL_RGBA, GL_UNSIGNED_BYTE, texture->data());
        else
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture->width(), texture->height(), GL_RGBA,
                            GL_UNSIGNED_BYTE, texture->data());
        g.width = texture->width();
        g.height = texture->height();
        g.version = texture->version();
    }
    // Settings are cheap to set and may change without a pixel edit.
    GLint wrap = texture->wrapMode == TextureWrapMode::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    GLint filter = texture->filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    // No mipmaps are made, so the filter has to be a plain one; a mipmap filter would leave the
    // texture incomplete and sampling it would not work.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    return g.name;
}

// Makes or resizes a framebuffer with depth and, unless depthOnly, colour. A resize gives the same
// GL names new storage, so the old picture is lost. With a matching size it returns at once and
// binds nothing, which is why callers bind the framebuffer themselves afterwards.
void GlDevice::EnsureTarget(GpuTarget& t, int width, int height, bool depthOnly) {
    if (t.fbo && t.width == width && t.height == height) return;
    if (!t.fbo) glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    if (!depthOnly) {
        if (!t.color) glGenTextures(1, &t.color);
        glBindTexture(GL_TEXTURE_2D, t.color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    }
    if (!t.depth) glGenTextures(1, &t.depth);
    glBindTexture(GL_TEXTURE_2D, t.depth);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, width, height, 0, GL_DEPTH_COMPONENT,
                 GL_FLOAT, nullptr);
    // With the compare mode set below, a lookup returns the outcome of a depth test; linear
    // filtering lets the driver blend neighbouring outcomes, which softens shadow edges.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, depthOnly ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, depthOnly ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (depthOnly) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    }
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, t.depth, 0);
    // With no colour attachment, the draw and read buffers have to be switched off, or GL 3.3
    // drivers may call the framebuffer incomplete.
    if (depthOnly) {
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
    }
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE)
        LogError("render target incomplete: " + std::to_string(status));
    // The size is recorded even for an incomplete target, so the error is logged once per size and
    // not on every frame.
    t.width = width;
    t.height = height;
}

// Creates the target on first use and follows the render texture's size from then on.
GpuTarget& GlDevice::Target(const RenderTexture& rt) {
    GpuTarget& t = targets_[rt.id()];
    EnsureTarget(t, rt.width(), rt.height(), false);
    return t;
}

// Deletes the GL objects of resources that have been released. It runs from BeginFrame, before any
// camera of that frame draws. A resource that was never uploaded has no entry and is skipped.
void GlDevice::FreeReleased() {
    for (const auto& r : TakeReleased()) {
        switch (r.kind) {
            case ResourceKind::Mesh: {
                auto it = meshes_.find(r.id);
                if (it == meshes_.end()) break;
                glDeleteVertexArrays(1, &it->second.vao);
                glDeleteBuffers(1, &it->second.vbo);
                glDeleteBuffers(1, &it->second.ibo);
                meshes_.erase(it);
                break;
            }
            case ResourceKind::Texture: {
                auto it = textures_.find(r.id);
                if (it == textures_.end()) break;
                glDeleteTextures(1, &it->second.name);
                textures_.erase(it);
                break;
            }
            case ResourceKind::RenderTarget: {
                auto it = targets_.find(r.id);
                if (it == targets_.end()) break;
                glDeleteFramebuffers(1, &it->second.fbo);
                glDeleteTextures(1, &it->second.color);
                glDeleteTextures(1, &it->second.depth);
                targets_.erase(it);
                break;
            }
        }
    }
}

bool GlDevice::HasTarget(const RenderTexture& target) const {
    return targets_.count(target.id()) != 0;
}

// The handle is the GL name, which EndOverlay turns back into a texture to bind. Going through
// Texture uploads pending pixel edits first.
std::uintptr_t GlDevice::TextureHandle(const Texture2D& texture) {
    return Texture(&texture);
}

// Empties GL's error queue and returns how many errors it held. Each code is logged once in the
// device's lifetime, though repeats still count. The limit of 64 ends the loop when glGetError
// keeps reporting an error, as it can without a context.
int GlDevice::TakeErrors() {
    int count = 0;
    for (GLenum e = glGetError(); e != GL_NO_ERROR && count < 64; e = glGetError()) {
        ++count;
        if (std::find(reportedErrors_.begin(), reportedErrors_.end(), e) == reportedErrors_.end()) {
            reportedErrors_.push_back(e);
            LogError("OpenGL error " + std::to_string(e) + " while drawing");
        }
    }
    return count;
}

// ---- frame ----------------------------------------------------------------------------

void GlDevice::BeginFrame(int screenWidth, int screenHeight, int renderWidth, int renderHeight) {
    // A minimised window can report size 0; one pixel keeps the targets and viewports valid.
    screenW_ = std::max(1, screenWidth);
    screenH_ = std::max(1, screenHeight);
    renderW_ = std::max(1, renderWidth);
    renderH_ = std::max(1, renderHeight);
    FreeReleased();
    EnsureTarget(scene_, renderW_, renderH_, false);
}

void GlDevice::ClearScene(const Color& color) {
    EnsureTarget(scene_, renderW_, renderH_, false);
    glBindFramebuffer(GL_FRAMEBUFFER, scene_.fbo);
    glViewport(0, 0, scene_.width, scene_.height);
    // glClear obeys the scissor box, so a leftover one would clear only part of the scene.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(color.r, color.g, color.b, color.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Picks the sun and the nearest local lights for one camera. It culls against viewProj_, so
// DrawCamera has to set that first.
void GlDevice::GatherLights(Renderer& r, const Vector3& eye, unsigned cullingMask, LightSet& out) {
    out = {};
    Vector4 planes[6];
    FrustumPlanes(viewProj_, planes);
    std::vector<Light*> lights;
    r.GetLights(lights);
    std::vector<std::pair<float, Light*>> locals;
    for (Light* l : lights) {
        if (l->intensity <= 0.f) continue;
        if (l->type == LightType::Directional) {
            // The first directional light with positive intensity becomes the sun; later ones are
            // ignored.
            if (out.hasSun) continue;
            out.hasSun = true;
            out.sunForward = math::SafeNormalize(l->direction());
            // sunForward is the way the light travels, while sunDir points back towards the sun,
            // as RenderShadows expects.
            out.sunDir = -out.sunForward;
            out.sunColor = Vector3(l->color.r, l->color.g, l->color.b) * l->intensity;
            out.sunShadows = l->shadows;
            continue;
        }
        (void)cullingMask;
        // A light whose reach lies wholly outside the view lights nothing that is seen.
        const Vector3 at = l->transform()->position();
        if (OutsideFrustum(planes, Bounds{at, Vector3(std::max(0.01f, l->range))})) continue;
        // Ranks a light by the distance from the eye to the edge of its reach, which is negative
        // when the eye is inside. A light 12 away with range 10 scores 2 and comes before one 5
        // away with range 1, which scores 4.
        float d = glm::length(at - eye) - l->range;
        locals.emplace_back(d, l);
    }
    std::sort(locals.begin(), locals.end(), [](auto& a, auto& b) { return a.first < b.first; });
    // The upper bound is the capacity of the LightSet arrays; a larger setting would write past
    // their end.
    const int limit = std::clamp(r.localLightLimit, 0, Light::kMaxLocalLights);
    for (auto& [d, l] : locals) {
        if (out.localCount == limit) break;
        int i = out.localCount++;
        out.pos[i] = Vector4(l->transform()->position(), std::max(0.01f, l->range));
        out.color[i] = Vector4(Vector3(l->color.r, l->color.g, l->color.b) * l->intensity, 1);
        // A spot stores its direction and the cosine of half its angle: 90 degrees gives cos 45,
        // about 0.707. Other lights store -2, a value no cosine reaches, so a test against it lets
        // every direction through.
        if (l->type == LightType::Spot)
            out.spot[i] =
                Vector4(math::SafeNormalize(l->direction()),
                        std::cos(std::clamp(l->spotAngle, 1.f, 179.f) * 0.5f * math::kDeg2Rad));
        else
            out.spot[i] = Vector4(0, 0, 1, -2.f);
    }
}

// Fills opaque_ and transparent_ with what the given view can see. The shadow pass and the camera
// pass share these lists, so RenderShadows has to finish drawing before DrawCamera collects again.
void GlDevice::Collect(Renderer& r, unsigned cullingMask, const Matrix4& viewProj,
                       const Vector3& eye, bool forShadows) {
    opaque_.clear();
    transparent_.clear();
    Vector4 planes[6];
    FrustumPlanes(viewProj, planes);
    r.GetRenderers(renderers_);
    for (MeshRenderer* mr : renderers_) {
        // One bit per layer: layer 3 tests bit value 8. The & 31 keeps the shift within the 32
        // bits.
        if (!(cullingMask & (1u << (mr->gameObject()->layer & 31)))) continue;
        // A fully dissolved object no longer casts a shadow; a partly dissolved one still casts a
        // whole one.
        if (forShadows && (!mr->castShadows || mr->dissolve >= 1.f)) continue;
        if (!forShadows && mr->shadowOnly) continue;
        auto drawn = mr->DrawnMesh();
        if (!drawn || drawn->indices().empty()) continue;
        Matrix4 model = mr->transform()->localToWorldMatrix();
        Bounds wb = drawn->bounds().Transformed(model);
        if (OutsideFrustum(planes, wb)) continue;
        if (stats_ && !forShadows) ++stats_->visibleRenderers;
        // Distance to the centre of the world bounds; the transparent pass sorts by it.
        float dist = glm::length(wb.center - eye);
        auto add = [&](const Material* m, int subMesh) {
            SubMesh sm = drawn->GetSubMesh(subMesh);
            if (sm.indexCount == 0) return;
            // The item keeps plain pointers to the mesh and material, so both have to stay alive
            // until the lists are drawn.
            DrawItem item{drawn.get(),  sm.firstIndex,      sm.indexCount, m,
                          mr->dissolve, mr->receiveShadows, model,         dist};
            // In the shadow pass transparent materials are dropped, so they cast no shadow.
            if (!m->transparent())
                opaque_.push_back(item);
            else if (!forShadows)
                transparent_.push_back(item);
        };
        // Material i draws sub-mesh i; materials past the last sub-mesh draw it again (an
        // extra pass), as content made for multi-pass looks expects. Shadows need each
        // sub-mesh once.
        const auto& mats = mr->sharedMaterials;
        int subs = drawn->subMeshCount();
        // Two sub-meshes with three materials draw sub-meshes 0, 1, 1 in the view but 0, 1 for
        // shadows. An empty material list still gives one pass, with the default material.
        int passes = forShadows ? subs : std::max<int>(1, int(mats.size()));
        for (int i = 0; i < passes; ++i) {
            const Material* m = nullptr;
            // In the shadow pass there can be fewer materials than sub-meshes; the last one then
            // serves the rest. A null entry gets the default material.
            if (!mats.empty()) m = mats[std::min<std::size_t>(i, mats.size() - 1)].get();
            add(m ? m : &DefaultMaterial(), std::min(i, subs - 1));
        }
    }
}

// Writes one Instance per item in list order, and BindInstances later addresses them by item
// index, so a list has to be sorted before this call. The normal matrix is the inverse transpose,
// which keeps normals perpendicular to surfaces under uneven scaling; the depth passes leave it
// out to save the inverse.
void GlDevice::UploadInstances(const std::vector<DrawItem>& items, bool normals) {
    instances_.resize(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        Instance& in = instances_[i];
        in.model = items[i].model;
        if (normals) {
            // Per instance rather than per vertex: software vertex shading runs on our thread.
            glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(items[i].model)));
            for (int c = 0; c < 3; ++c) in.normal[c] = Vector4(n[c], 0.f);
        }
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    glBufferData(GL_ARRAY_BUFFER, instances_.size() * sizeof(Instance), instances_.data(),
                 GL_STREAM_DRAW);
}

// Points the instance attributes at item `first`, which stands in for the base-instance draw that
// GL 3.3 lacks. The pointers are recorded in the bound vertex array, so the mesh's has to be bound
// already.
void GlDevice::BindInstances(std::size_t first) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    std::size_t base = first * sizeof(Instance);
    for (GLuint i = 0; i < 4; ++i)
        glVertexAttribPointer(4 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<const void*>(base + i * sizeof(Vector4)));
    for (GLuint i = 0; i < 3; ++i)
        glVertexAttribPointer(
            8 + i, 3, GL_FLOAT, GL_FALSE, sizeof(Instance),
            reinterpret_cast<const void*>(base + offsetof(Instance, normal) + i * sizeof(Vector4)));
}

// Returns the program for a feature set, compiling it on first request, or null when it does not
// compile.
Program* GlDevice::Surface(const glsl::SurfaceVariant& variant) {
    auto it = surfaces_.find(variant.Key());
    // A failed variant stays in the map with id 0, so it is not compiled again on every draw.
    if (it != surfaces_.end()) return it->second.id ? &it->second : nullptr;
    Program& p = surfaces_[variant.Key()];
    if (!Compile(p, glsl::SurfaceVertex(variant), glsl::SurfaceFragment(variant), "surface")) {
        if (p.id) glDeleteProgram(p.id);
        p.id = 0;
        return nullptr;
    }
    glUseProgram(p.id);
    glUniform1i(p.U("uBaseMap"), 0);
    for (int i = 0; i < Material::kMaxOverlays; ++i) {
        std::string n = "uOverlay" + std::to_string(i);
        glUniform1i(p.U(n.c_str()), 1 + i);
    }
    glUniform1i(p.U("uShadowMap"), kShadowUnit);
    // The glUseProgram above bypassed BeginSurface, so its record of the current program is
    // dropped; otherwise it could skip a switch that is needed.
    current_ = nullptr;
    return &p;
}

// Makes p current and gives it the pass's camera, sun, lights, fog and shadow uniforms. These are
// sent once per program and pass, since GL keeps uniform values in the program.
void GlDevice::BeginSurface(Program& p) {
    if (current_ != &p) glUseProgram(p.id);
    current_ = &p;
    // p.pass names the pass whose values the program already holds; DrawCamera raises pass_ to
    // make every program stale.
    if (p.pass == pass_) return;
    p.pass = pass_;
    glUniformMatrix4fv(p.U("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj_));
    glUniformMatrix4fv(p.U("uShadowMatrix"), 1, GL_FALSE, glm::value_ptr(shadowMatrix_));
    glUniform1f(p.U("uShadowTexel"), shadowTexel_);
    glUniform3f(p.U("uCameraPos"), eye_.x, eye_.y, eye_.z);
    const auto& env = *env_;
    glUniform3f(p.U("uAmbient"), env.ambientColor.r, env.ambientColor.g, env.ambientColor.b);
    glUniform3f(p.U("uSunDir"), lights_.sunDir.x, lights_.sunDir.y, lights_.sunDir.z);
    Vector3 sun = lights_.hasSun ? lights_.sunColor : Vector3(0);
    glUniform3f(p.U("uSunColor"), sun.x, sun.y, sun.z);
    glUniform1i(p.U("uLocalCount"), lights_.localCount);
    if (lights_.localCount) {
        glUniform4fv(p.U("uLocalPos"), lights_.localCount, glm::value_ptr(lights_.pos[0]));
        glUniform4fv(p.U("uLocalColor"), lights_.localCount, glm::value_ptr(lights_.color[0]));
        glUniform4fv(p.U("uLocalSpot"), lights_.localCount, glm::value_ptr(lights_.spot[0]));
    }
    glUniform4f(p.U("uFogColor"), env.fogColor.r, env.fogColor.g, env.fogColor.b, 1);
    glUniform3f(p.U("uFogParams"), env.fogStartDistance, env.fogEndDistance, env.fogDensity);
}

// Derives the shader variant from the material, the draw's state and the pass's lights, then binds
// its textures and sets its uniforms. Features that would have no effect are left out of the
// variant, so the shader does not pay for them.
void GlDevice::ApplyMaterial(const Material& m, float dissolve, bool receiveShadows) {
    glsl::SurfaceVariant variant;
    variant.mode = ShaderMode(m.shader());
    const TextureSlot* baseMap = m.GetTextureSlot("_BaseMap");
    variant.baseMap = baseMap && baseMap->texture;
    const TextureSlot* overlays[Material::kMaxOverlays];
    for (const auto& [name, slot] : m.textures()) {
        // Overlays are taken in the order the material lists its textures; those past the limit
        // are not drawn.
        if (variant.overlays == Material::kMaxOverlays) break;
        if (slot.texture && IsOverlayProperty(name)) overlays[variant.overlays++] = &slot;
    }
    variant.dissolve = dissolve > 0.f;
    bool lit = variant.mode != 2;
    variant.shadows = lit && shadowsOn_ && receiveShadows;
    float radius = m.GetFloat("_LightRadius", 0.f);
    variant.lightSpot = lit && radius > 0.f;
    variant.localLights = variant.mode == 0 && lights_.localCount > 0;
    // 0 selects the shader without fog.
    variant.fog = env_ && env_->fog ? static_cast<int>(env_->fogMode) : 0;
    float cutoff = m.GetFloat("_Cutoff", 0.f);
    variant.cutoff = cutoff > 0.f;
    // surfaceLevel_ runs from 1 to 3, which leaves 0 for materials without the keyword.
    variant.surface = m.IsKeywordEnabled(kSurfaceDetailKeyword) ? surfaceLevel_ : 0;

    Program* program = Surface(variant);
    // `variant` still describes the program that was asked for, so code below may set uniforms the
    // plain one lacks; those resolve to -1 and are ignored.
    if (!program) program = Surface({});
    if (!program) return;
    Program& p = *program;
    BeginSurface(p);

    Color base = m.GetColor("_BaseColor");
    glUniform4f(p.U("uBaseColor"), base.r, base.g, base.b, base.a);
    if (variant.baseMap) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, Texture(baseMap->texture.get()));
        glUniform4f(p.U("uBaseMapST"), baseMap->scale.x, baseMap->scale.y, baseMap->offset.x,
                    baseMap->offset.y);
    }
    Color eye = m.GetColor("_EyeBallColor");
    glUniform4f(p.U("uEyeColor"), eye.r, eye.g, eye.b, eye.a);
    if (variant.overlays) {
        Vector4 st[Material::kMaxOverlays];
        for (int i = 0; i < variant.overlays; ++i) {
            // Overlay i goes on unit 1 + i, the same unit Surface gave its sampler.
            glActiveTexture(GL_TEXTURE1 + i);
            glBindTexture(GL_TEXTURE_2D, Texture(overlays[i]->texture.get()));
            st[i] = Vector4(overlays[i]->scale, overlays[i]->offset);
        }
        glUniform4fv(p.U("uOverlayST"), variant.overlays, glm::value_ptr(st[0]));
    }
    // Back to unit 0, because Texture binds to the active unit and a later upload would otherwise
    // replace an overlay's binding.
    glActiveTexture(GL_TEXTURE0);

    bool emission = m.IsKeywordEnabled("_EMISSION");
    Color e = m.GetColor("_EmissionColor", Color::Black());
    // The fourth component is not an alpha but the switch for emission.
    glUniform4f(p.U("uEmission"), e.r, e.g, e.b, emission ? 1.f : 0.f);
    if (variant.lightSpot) {
        Vector4 spotPos = m.GetVector("_LightPosition");
        Color spotColor = m.GetColor("_LightColor", Color::White());
        // The fourth components carry extra values here too: the radius with the position, the
        // falloff with the colour.
        glUniform4f(p.U("uSpotPos"), spotPos.x, spotPos.y, spotPos.z, radius);
        glUniform4f(p.U("uSpotColor"), spotColor.r, spotColor.g, spotColor.b,
                    m.GetFloat("_LightFalloff", 1.f));
    }
    if (variant.dissolve) glUniform1f(p.U("uDissolve"), dissolve);
    if (variant.cutoff) glUniform1f(p.U("uCutoff"), cutoff);
    glUniform1i(p.U("uTransparent"), m.transparent() ? 1 : 0);
    glUniform1f(p.U("uKeepColour"), m.GetFloat("_KeepColour", 0.f));
    if (m.doubleSided)
        glDisable(GL_CULL_FACE);
    else
        glEnable(GL_CULL_FACE);
}

// Draws a list with one instanced call per run of identical items. Sorting, uploading and drawing
// have to happen in that order, since the instance data follows the sorted list.
void GlDevice::DrawItems(std::vector<DrawItem>& items, bool transparentPass) {
    if (items.empty()) return;
    if (transparentPass) {
        // Farthest first, because blending needs what lies behind to be in place already.
        std::sort(items.begin(), items.end(),
                  [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });
    } else {
        // Groups items that share all their state. The comparison covers the same fields as the
        // batch test below; a field missing here would scatter equal items and break up their
        // runs.
        std::sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
            if (a.material != b.material) return a.material < b.material;
            if (a.mesh != b.mesh) return a.mesh < b.mesh;
            if (a.firstIndex != b.firstIndex) return a.firstIndex < b.firstIndex;
            if (a.dissolve != b.dissolve) return a.dissolve < b.dissolve;
            return a.receiveShadows < b.receiveShadows;
        });
    }
    UploadInstances(items, true);

    // Transparent items are drawn one by one in their sorted order.
    bool batch = !transparentPass && Renderer::Find() && Renderer::Find()->instancing;
    // The starting values match no item, so the first one applies its material.
    const Material* bound = nullptr;
    float boundDissolve = -1.f;
    int boundShadows = -1;
    std::size_t i = 0;
    while (i < items.size()) {
        // j ends one past the run: five equal items from index 10 give j = 15 and a single draw of
        // 5 instances.
        std::size_t j = i + 1;
        if (batch)
            while (j < items.size() && items[j].material == items[i].material &&
                   items[j].mesh == items[i].mesh && items[j].firstIndex == items[i].firstIndex &&
                   items[j].dissolve == items[i].dissolve &&
                   items[j].receiveShadows == items[i].receiveShadows)
                ++j;
        const DrawItem& first = items[i];
        if (first.material != bound || first.dissolve != boundDissolve ||
            int(first.receiveShadows) != boundShadows) {
            ApplyMaterial(*first.material, first.dissolve, first.receiveShadows);
            bound = first.material;
            boundDissolve = first.dissolve;
            boundShadows = first.receiveShadows;
        }
        // Upload may unbind the vertex array, so it comes before the bind.
        GpuMesh& g = Upload(*first.mesh);
        glBindVertexArray(g.vao);
        BindInstances(i);
        auto count = static_cast<GLsizei>(j - i);
        // The index offset is in bytes at 4 per index, so a sub-mesh starting at index 300 begins
        // at byte 1200.
        glDrawElementsInstanced(GL_TRIANGLES, first.indexCount, GL_UNSIGNED_INT,
                                reinterpret_cast<const void*>(std::size_t(first.firstIndex) * 4),
                                count);
        if (stats_) {
            ++stats_->drawCalls;
            stats_->triangles += static_cast<long long>(first.indexCount / 3) * count;
            if (count > 1) ++stats_->instancedDraws;
        }
        i = j;
    }
    glBindVertexArray(0);
}

// Tells whether any vertex is marked as chain-link through its colour alpha. The scan covers every
// vertex, so its answer is kept per mesh until the version changes.
bool GlDevice::HasHoles(const Mesh& mesh) {
    auto& [version, holes] = holes_[mesh.id()];
    // A new entry also starts at version 0, so a mesh at version 0 cannot be told from an
    // unscanned one and is scanned each time.
    if (version != mesh.version() || version == 0) {
        const float chainLink = SurfaceAlpha(SurfaceKind::ChainLink);
        // The alpha has to lie within 1/32 of the chain-link value, which allows for rounding
        // without an exact match.
        holes = std::any_of(mesh.colors().begin(), mesh.colors().end(), [&](const Color& c) {
            return std::fabs(c.a - chainLink) < 0.5f / 16.f;
        });
        version = mesh.version();
    }
    return holes;
}

// Draws depth for a list already sorted by mesh and first index and uploaded in that order, with
// the caller's program in use. Materials are not applied, so items of different materials can
// share a run. With `cull` false both sides are drawn; with it true a change of doubleSided also
// ends a run, because culling is fixed for a whole draw.
void GlDevice::DrawDepth(std::vector<DrawItem>& items, bool batch, bool cull) {
    std::size_t i = 0;
    while (i < items.size()) {
        std::size_t j = i + 1;
        const bool twoSided = !cull || items[i].material->doubleSided;
        if (batch)
            while (j < items.size() && items[j].mesh == items[i].mesh &&
                   items[j].firstIndex == items[i].firstIndex &&
                   (!cull || items[j].material->doubleSided == items[i].material->doubleSided))
                ++j;
        if (twoSided)
            glDisable(GL_CULL_FACE);
        else
            glEnable(GL_CULL_FACE);
        GpuMesh& g = Upload(*items[i].mesh);
        glBindVertexArray(g.vao);
        BindInstances(i);
        glDrawElementsInstanced(GL_TRIANGLES, items[i].indexCount, GL_UNSIGNED_INT,
                                reinterpret_cast<const void*>(std::size_t(items[i].firstIndex) * 4),
                                GLsizei(j - i));
        if (stats_) {
            ++stats_->drawCalls;
            stats_->triangles += static_cast<long long>(items[i].indexCount / 3) * GLsizei(j - i);
        }
        i = j;
    }
    glBindVertexArray(0);
}

// Writes the depth of solid geometry first, so the colour pass shades little beyond the nearest
// surface. That pass tests with GL_LEQUAL, which lets the same surface through at equal depth, so
// both vertex shaders have to arrive at the same positions.
void GlDevice::DepthPrepass(bool batch) {
    // Only what covers every pixel it rasterises: no cut-outs, no dissolving, no chain-link.
    prepass_.clear();
    for (const DrawItem& item : opaque_) {
        const Material& m = *item.material;
        if (item.dissolve > 0.f || m.GetFloat("_Cutoff", 0.f) > 0.f) continue;
        // The scan for holes is made only for materials with the surface detail keyword; without
        // it the vertex alpha is not read as a surface kind here.
        if (m.IsKeywordEnabled(kSurfaceDetailKeyword) && HasHoles(*item.mesh)) continue;
        prepass_.push_back(item);
    }
    if (prepass_.empty()) return;
    // Leaving the material out of the order gives longer runs than the colour pass gets.
    // doubleSided comes last because DrawDepth splits runs on it.
    std::sort(prepass_.begin(), prepass_.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        if (a.firstIndex != b.firstIndex) return a.firstIndex < b.firstIndex;
        return a.material->doubleSided < b.material->doubleSided;
    });
    // Only depth is wanted. The mask is turned on again below, since the colour pass and later
    // clears would otherwise write nothing.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glUseProgram(depth_.id);
    current_ = nullptr;
    glUniformMatrix4fv(depth_.U("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj_));
    UploadInstances(prepass_, false);
    DrawDepth(prepass_, batch, true);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

// Draws the scene's depth as seen from the sun and leaves shadowMatrix_, shadowTexel_ and
// shadowsOn_ for the surface programs. On an early return shadowsOn_ stays false and ApplyMaterial
// picks variants without shadows.
void GlDevice::RenderShadows(Renderer& r, const LightSet& lights, const Vector3& eye,
                             const Vector3& forward) {
    shadowsOn_ = false;
    if (!r.shadowsEnabled || !lights.hasSun || !lights.sunShadows) return;
    int size = std::clamp(r.shadowMapSize, 256, 8192);
    EnsureTarget(shadowMap_, size, size, true);
    float d = std::max(1.f, r.shadowDistance);
    // The covered square is 2d wide and sits ahead of the eye, where more of it is seen. With
    // distance 50, a level view and the sun overhead, it reaches 30 behind the eye and 70 ahead.
    Vector3 center = eye + forward * (d * 0.4f);
    Vector3 toSun = lights.sunDir;
    // Under a nearly vertical sun the usual up vector would be parallel to the view direction, and
    // lookAt could not build its axes; Z is used instead.
    Vector3 up = std::fabs(toSun.y) > 0.99f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
    // The sun's eye stands 150 units from the centre and the depth range is 1 to 300, so casters
    // up to 149 units towards the sun and 150 beyond the centre are kept.
    Matrix4 view = glm::lookAt(center + toSun * 150.f, center, up);
    Matrix4 proj = glm::ortho(-d, d, -d, d, 1.f, 300.f);
    Matrix4 vp = proj * view;
    // Keep the map on whole texels as the camera moves, so shadow edges do not crawl.
    Vector4 origin = vp * Vector4(0, 0, 0, 1);
    // Clip space is 2 wide and covers `size` texels, hence the factor size / 2. With 2048 texels,
    // an origin at clip 0.1 lies at texel 102.4, is rounded to 102, and the whole map moves by
    // -0.4 / 1024. The projection is orthographic, so no division by w is needed.
    Vector2 texel = Vector2(origin) * (size * 0.5f);
    Vector2 snap = (glm::round(texel) - texel) / (size * 0.5f);
    vp = glm::translate(Matrix4(1.f), Vector3(snap, 0.f)) * vp;

    // All layers cast shadows here, including those the camera's own mask hides.
    Collect(r, 0xFFFFFFFFu, vp, eye, true);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowMap_.fbo);
    glViewport(0, 0, size, size);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    // Depth writes have to be on before the clear, which would otherwise leave the old depths in
    // place.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Both sides of a surface cast, so open or single-sided meshes leave no gaps in their shadow.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth slightly away from the sun, more on steep slopes, so that lit
    // surfaces do not shadow themselves.
    glPolygonOffset(1.5f, 3.f);
    glUseProgram(shadow_.id);
    glUniformMatrix4fv(shadow_.U("uViewProj"), 1, GL_FALSE, glm::value_ptr(vp));

    std::sort(opaque_.begin(), opaque_.end(), [](const DrawItem& a, const DrawItem& b) {
        return a.mesh != b.mesh ? a.mesh < b.mesh : a.firstIndex < b.firstIndex;
    });
    UploadInstances(opaque_, false);
    DrawDepth(opaque_, r.instancing, false);
    glDisable(GL_POLYGON_OFFSET_FILL);

    // Maps clip -1..1 to 0..1 in x, y and depth, ready for a texture lookup: -1 becomes 0 and 1
    // becomes 1.
    const Matrix4 bias(0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.5f, 0, 0.5f, 0.5f, 0.5f, 1);
    shadowMatrix_ = bias * vp;
    shadowTexel_ = 1.f / size;
    shadowsOn_ = true;
}

void GlDevice::DrawSky(const Matrix4& viewProj, const EnvironmentSettings& env) {
    // On the far plane behind everything drawn so far: only uncovered pixels are shaded.
    glEnable(GL_DEPTH_TEST);
    // Less-or-equal lets the sky pass where the depth still holds the cleared value 1; a strict
    // test would reject it there.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glUseProgram(sky_.id);
    // The sky program is not a surface program, so BeginSurface has to bind its own again
    // afterwards.
    current_ = nullptr;
    Matrix4 inv = glm::inverse(viewProj);
    glUniformMatrix4fv(sky_.U("uInvViewProj"), 1, GL_FALSE, glm::value_ptr(inv));
    glUniform3f(sky_.U("uHorizon"), env.skyHorizonColor.r, env.skyHorizonColor.g,
                env.skyHorizonColor.b);
    glUniform3f(sky_.U("uZenith"), env.skyZenithColor.r, env.skyZenithColor.g,
                env.skyZenithColor.b);
    glUniform4f(sky_.U("uFogColor"), env.fogColor.r, env.fogColor.g, env.fogColor.b,
                env.fog ? 0.6f : 0.f);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    if (stats_) ++stats_->drawCalls;
}

// Turns lines and trails into flat strips that face the eye, gathers them all in one buffer and
// draws each strip with its own material. The strips depend on the eye, so they are rebuilt for
// every camera.
void GlDevice::DrawRibbons(Renderer& r, const Vector3& eye, unsigned cullingMask) {
    std::vector<LineRenderer*> lines;
    std::vector<TrailRenderer*> trails;
    r.GetLines(lines);
    r.GetTrails(trails);
    if (lines.empty() && trails.empty()) return;

    struct Strip {
        const Material* material;
        std::size_t firstIndex, indexCount;
    };
    std::vector<Vertex> verts;
    std::vector<std::uint32_t> idx;
    std::vector<Strip> strips;
    std::vector<Vector3> pts;
    std::vector<float> widths;
    std::vector<Color> colors;

    auto emit = [&](const Material* material) {
        // One point has no direction, so nothing is drawn; this also keeps the division by size -
        // 1 below valid.
        if (pts.size() < 2) return;
        std::size_t first = idx.size();
        auto base = static_cast<std::uint32_t>(verts.size());
        for (std::size_t i = 0; i < pts.size(); ++i) {
            // The direction at a point runs from its previous to its next neighbour, which smooths
            // the corners. The end points stand in for their own missing neighbour.
            Vector3 prev = pts[i == 0 ? 0 : i - 1], next = pts[i + 1 < pts.size() ? i + 1 : i];
            Vector3 tangent = math::SafeNormalize(next - prev);
            // Perpendicular both to the strip and to the line of sight, so the strip shows its
            // full width to the eye.
            Vector3 side = math::SafeNormalize(glm::cross(tangent, eye - pts[i]));
            Vector3 a = pts[i] + side * (widths[i] * 0.5f), b = pts[i] - side * (widths[i] * 0.5f);
            const Color& c = colors[i];
            // Runs from 0 to 1 by point count, not by length: five points get 0, 0.25, 0.5, 0.75
            // and 1.
            float v = float(i) / float(pts.size() - 1);
            verts.push_back({{a.x, a.y, a.z}, {0, 1, 0}, {v, 0}, {c.r, c.g, c.b, c.a}});
            verts.push_back({{b.x, b.y, b.z}, {0, 1, 0}, {v, 1}, {c.r, c.g, c.b, c.a}});
        }
        for (std::uint32_t i = 0; i + 1 < pts.size(); ++i) {
            // Each point has two vertices, and each segment becomes two triangles. With base 0,
            // segment 1 starts at vertex 2 and gives 2, 3, 4 and 3, 5, 4.
            std::uint32_t a = base + i * 2;
            idx.insert(idx.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
        }
        strips.push_back({material, first, idx.size() - first});
    };
    auto lerp = [](const Color& a, const Color& b, float t) {
        return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                     a.a + (b.a - a.a) * t};
    };

    for (LineRenderer* l : lines) {
        if (!(cullingMask & (1u << (l->gameObject()->layer & 31)))) continue;
        l->GetWorldPositions(pts);
        // Repeating the first point closes the loop with one more segment; two points would only
        // be drawn back over themselves.
        if (l->loop && pts.size() > 2) pts.push_back(pts.front());
        widths.clear();
        colors.clear();
        for (std::size_t i = 0; i < pts.size(); ++i) {
            float t = pts.size() > 1 ? float(i) / float(pts.size() - 1) : 0.f;
            widths.push_back(l->startWidth + (l->endWidth - l->startWidth) * t);
            colors.push_back(lerp(l->startColor, l->endColor, t));
        }
        emit(l->material ? l->material.get() : &DefaultLineMaterial());
    }
    float now = Time::time();
    for (TrailRenderer* t : trails) {
        if (!(cullingMask & (1u << (t->gameObject()->layer & 31)))) continue;
        pts.clear();
        widths.clear();
        colors.clear();
        // Head first: the object itself, then the laid points from newest to oldest.
        auto add = [&](const Vector3& p, float age) {
            // Age as a share of the trail's lifetime, 0 at the head and 1 at the tail: age 0.5 of
            // time 2 gives 0.25. With no lifetime every point counts as fully aged.
            float k = t->time > 0.f ? std::clamp(age / t->time, 0.f, 1.f) : 1.f;
            pts.push_back(p);
            widths.push_back(t->startWidth + (t->endWidth - t->startWidth) * k);
            colors.push_back(lerp(t->startColor, t->endColor, k));
        };
        // Once emitting stops, the strip no longer follows the object and consists of the laid
        // points alone.
        if (t->emitting) add(t->transform()->position(), 0.f);
        for (auto it = t->points().rbegin(); it != t->points().rend(); ++it)
            add(it->position, now - it->time);
        emit(t->material ? t->material.get() : &DefaultLineMaterial());
    }
    if (strips.empty()) return;

    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, ribbon_.vbo);
    glBufferData(GL_ARRAY_BUFFER, verts.size() * sizeof(Vertex), verts.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ribbon_.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, idx.size() * sizeof(std::uint32_t), idx.data(),
                 GL_STREAM_DRAW);
    // The points are already in world space, so all strips share one identity instance. This
    // overwrites instanceVbo_; DrawItems fills it again before its own draws.
    Instance identity{Matrix4(1.f),
                      {Vector4(1, 0, 0, 0), Vector4(0, 1, 0, 0), Vector4(0, 0, 1, 0)}};
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(Instance), &identity, GL_STREAM_DRAW);

    glEnable(GL_BLEND);
    // Colour blends by the source alpha. The target's alpha accumulates coverage instead: 0.5 over
    // 0.5 gives 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Strips are still tested against the solid scene but write no depth, so they do not cut holes
    // in each other or in transparent meshes drawn later.
    glDepthMask(GL_FALSE);
    glBindVertexArray(ribbon_.vao);
    BindInstances(0);
    for (const Strip& s : strips) {
        ApplyMaterial(*s.material, 0.f, false);
        // ApplyMaterial set this from the material's own flag, but strips are blended whatever the
        // material says. current_ is null when no program could be used.
        if (current_) glUniform1i(current_->U("uTransparent"), 1);
        // Has to follow ApplyMaterial, which sets culling from the material; a strip's winding
        // changes with the viewing side.
        glDisable(GL_CULL_FACE);
        glDrawElements(GL_TRIANGLES, GLsizei(s.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(s.firstIndex * sizeof(std::uint32_t)));
        if (stats_) {
            ++stats_->drawCalls;
            stats_->triangles += static_cast<long long>(s.indexCount / 3);
        }
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Draws one camera: lights and shadows first, then solid meshes, sky, ribbons and transparent
// meshes into its target. The members set at the top have to be in place first, since the helpers
// below read them instead of taking parameters.
void GlDevice::DrawCamera(Camera& camera, Renderer& r) {
    stats_ = &r.mutableStats();
    ++stats_->cameras;
    env_ = &r.Environment();
    Vector3 eye = camera.transform()->position();
    Vector3 forward = camera.transform()->forward();
    Matrix4 view = camera.worldToCameraMatrix();
    Matrix4 proj = camera.projectionMatrix();
    viewProj_ = proj * view;
    eye_ = eye;

    // Shifts the setting's 0..2 to 1..3, because 0 in a shader variant means no surface detail.
    surfaceLevel_ = std::clamp(r.surfaceDetail, 0, 2) + 1;
    GatherLights(r, eye, camera.cullingMask, lights_);
    // The overlay camera (depth only) reuses the shadow map of the camera under it.
    if (camera.clearFlags != CameraClearFlags::Depth) RenderShadows(r, lights_, eye, forward);

    GpuTarget* target;
    if (camera.targetTexture) {
        target = &Target(*camera.targetTexture);
    } else {
        EnsureTarget(scene_, renderW_, renderH_, false);
        target = &scene_;
    }
    // The shadow pass and EnsureTarget can leave another framebuffer bound, so the target is bound
    // only now.
    glBindFramebuffer(GL_FRAMEBUFFER, target->fbo);
    // The rect is a fraction of the target: x 0.5 and width 0.5 on 1280 pixels give a start of 640
    // and a width of 640.
    int vx = int(camera.rect.x * target->width), vy = int(camera.rect.y * target->height);
    int vw = std::max(1, int(camera.rect.width * target->width + 0.5f));
    int vh = std::max(1, int(camera.rect.height * target->height + 0.5f));
    glViewport(vx, vy, vw, vh);
    glScissor(vx, vy, vw, vh);
    // glClear ignores the viewport but obeys the scissor box, so this keeps the clear inside the
    // camera's rect. It also needs depth writes on to reset the depth.
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    switch (camera.clearFlags) {
        case CameraClearFlags::SolidColor: {
            const Color& c = camera.backgroundColor;
            glClearColor(c.r, c.g, c.b, c.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case CameraClearFlags::Skybox:
            glClear(GL_DEPTH_BUFFER_BIT);  // the sky follows the opaque geometry
            break;
        // Keeps the picture of the cameras drawn before and resets only depth, so this camera's
        // objects appear in front of it.
        case CameraClearFlags::Depth:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Nothing:
            break;
    }

    Collect(r, camera.cullingMask, viewProj_, eye, false);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Front faces are those wound clockwise on screen, the reverse of GL's default.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    // Programs pick up this pass's uniforms when first used in it.
    ++pass_;
    current_ = nullptr;
    // Bound once for the whole pass; the base map and overlays use lower units and leave it alone.
    glActiveTexture(GL_TEXTURE0 + kShadowUnit);
    glBindTexture(GL_TEXTURE_2D, shadowMap_.depth ? shadowMap_.depth : 0);
    glActiveTexture(GL_TEXTURE0);

    if (r.depthPrepass) DepthPrepass(r.instancing);
    DrawItems(opaque_, false);
    // After the solid meshes, so hidden sky is not shaded, and before everything blended, which
    // needs the sky behind it.
    if (camera.clearFlags == CameraClearFlags::Skybox) DrawSky(viewProj_, *env_);
    DrawRibbons(r, eye, camera.cullingMask);
    if (!transparent_.empty()) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Transparent meshes do not hide one another through depth; their back-to-front order
        // takes care of that.
        glDepthMask(GL_FALSE);
        DrawItems(transparent_, true);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_CULL_FACE);
    glUseProgram(0);
    current_ = nullptr;
    // The draw helpers count only while this is set, so draws outside a camera pass are left out
    // of the statistics.
    stats_ = nullptr;
}

// Draws scene_ over the whole window with the colour grading. Cameras that render to a texture of
// their own do not appear here. It covers the window, so the overlay has to come after it.
void GlDevice::Composite(const ColorAdjustment* adjustment) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, screenW_, screenH_);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(post_.id);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, scene_.color);
    // Without an adjustment the neutral values are sent: zero exposure, contrast and saturation,
    // and a white filter.
    glUniform1f(post_.U("uExposure"), adjustment ? adjustment->postExposure : 0.f);
    glUniform1f(post_.U("uContrast"), adjustment ? adjustment->contrast() : 0.f);
    glUniform1f(post_.U("uSaturation"), adjustment ? adjustment->saturation() : 0.f);
    Color f = adjustment ? adjustment->colorFilter : Color::White();
    glUniform3f(post_.U("uFilter"), f.r, f.g, f.b);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glUseProgram(0);
}

bool GlDevice::ReadScreen(Texture2D& into) {
    into.Reinitialize(screenW_, screenH_);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // Reads the back buffer, so it has to run after drawing and before the swap, which leaves that
    // buffer undefined. glReadPixels delivers the bottom row first.
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, screenW_, screenH_, GL_RGBA, GL_UNSIGNED_BYTE, into.data());
    // The window's alpha channel means nothing: the picture is opaque.
    std::uint8_t* d = into.data();
    for (std::size_t i = 3; i < std::size_t(screenW_) * screenH_ * 4; i += 4) d[i] = 255;
    into.Apply();
    // TakeErrors empties the whole queue, so an error left by earlier drawing also makes this
    // return false.
    return TakeErrors() == 0;
}

// Copies a render texture's pixels to the CPU, and fails if no target has been made for it yet.
// Unlike ReadScreen it keeps the alpha as drawn and does not call Apply on the result.
bool GlDevice::ReadTarget(const RenderTexture& rt, Texture2D& into) {
    auto it = targets_.find(rt.id());
    if (it == targets_.end()) return false;
    if (into.width() != rt.width() || into.height() != rt.height())
        into.Reinitialize(rt.width(), rt.height());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, it->second.fbo);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, rt.width(), rt.height(), GL_RGBA, GL_UNSIGNED_BYTE, into.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return TakeErrors() == 0;
}

// ---- UI pass --------------------------------------------------------------------------

void GlDevice::InitUi(const std::string& fontDir) {
    imgui_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(imgui_);
    ImGuiIO& io = ImGui::GetIO();
    // A null name stops ImGui from writing its settings and log files to the working directory.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.BackendRendererName = "gatewarden-gl3";
    // Tells ImGui that draws may start at a vertex offset, which lets one list exceed 65,536
    // vertices with 16-bit indices. EndOverlay keeps that promise with its base-vertex draw.
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;

    // Latin with its accents, Greek and Cyrillic, punctuation, the euro sign and arrows.
    static const ImWchar ranges[] = {0x0020, 0x00FF, 0x0100, 0x017F, 0x0370, 0x03FF, 0x0400, 0x04FF,
                                     0x2010, 0x2027, 0x20AC, 0x20AC, 0x2190, 0x2193, 0};
    ImFontConfig config;
    config.OversampleH = 2;
    config.OversampleV = 1;
    // DejaVu Sans through fontconfig, or the two files in fontDir when one is given.
    auto load = [&](const char* file, bool bold) -> ImFont* {
        std::string path =
            fontDir.empty() ? FindFontFile("DejaVu Sans", bold) : fontDir + "/" + file;
        // This text is not a real path; it fails the check below and so ends up in the log as the
        // explanation.
        if (path.empty()) path = std::string("(fontconfig has no DejaVu Sans) ") + file;
        // Tested beforehand because ImGui treats a file it cannot open as a programming error and
        // may assert.
        if (!std::filesystem::exists(path)) {
            LogError("UI font missing: " + path);
            return nullptr;
        }
        return io.Fonts->AddFontFromFileTTF(path.c_str(), kFontBakedSize, &config, ranges);
    };
    gRegular = load("DejaVuSans.ttf", false);
    gBold = load("DejaVuSans-Bold.ttf", true);
    // ImGui's built-in font takes over at the same baked size, and a missing bold font becomes the
    // regular one, so UiFont has a font to return in either case.
    if (!gRegular) {
        ImFontConfig fallback;
        fallback.SizePixels = kFontBakedSize;
        gRegular = io.Fonts->AddFontDefault(&fallback);
    }
    if (!gBold) gBold = gRegular;

    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    // Builds the atlas if that has not happened yet. ImGui keeps only a pointer to the glyph
    // ranges until then, which is why they are static. The pixels stay the atlas's property and
    // are not freed here.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    glGenTextures(1, &fontTexture_);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // Stores the GL name as ImGui's texture id; EndOverlay converts it back for each draw.
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(fontTexture_)));

    glGenVertexArrays(1, &uiVao_);
    glGenBuffers(1, &uiVbo_);
    glGenBuffers(1, &uiIbo_);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                          reinterpret_cast<void*>(offsetof(ImDrawVert, pos)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                          reinterpret_cast<void*>(offsetof(ImDrawVert, uv)));
    // Colours are four bytes, and GL_TRUE scales them so that 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert),
                          reinterpret_cast<void*>(offsetof(ImDrawVert, col)));
    // Recorded in the UI's vertex array, so EndOverlay can fill the index buffer without binding
    // it again.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo_);
    glBindVertexArray(0);
}

// Opens an ImGui frame at the window size taken by BeginFrame; EndOverlay has to close it before
// the next one starts.
void GlDevice::BeginOverlay(float deltaTime) {
    ImGui::SetCurrentContext(imgui_);
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(float(screenW_), float(screenH_));
    // ImGui requires a positive time step, so a zero delta is raised to 0.0001 seconds.
    io.DeltaTime = std::max(deltaTime, 1e-4f);
    ImGui::NewFrame();
}

// Closes the ImGui frame and draws its lists straight to the window, so it belongs after
// Composite, which would paint over it.
void GlDevice::EndOverlay() {
    ImGui::SetCurrentContext(imgui_);
    ImGui::Render();
    ImDrawData* data = ImGui::GetDrawData();
    if (!data || data->CmdListsCount == 0) return;

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, screenW_, screenH_);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_SCISSOR_TEST);
    glUseProgram(ui_.id);
    float L = data->DisplayPos.x, R = data->DisplayPos.x + data->DisplaySize.x;
    float T = data->DisplayPos.y, B = data->DisplayPos.y + data->DisplaySize.y;
    // Bottom and top are given so that y grows downwards, as ImGui's coordinates do.
    Matrix4 proj = glm::ortho(L, R, B, T, -1.f, 1.f);
    glUniformMatrix4fv(ui_.U("uProj"), 1, GL_FALSE, glm::value_ptr(proj));
    glBindVertexArray(uiVao_);
    glActiveTexture(GL_TEXTURE0);
    for (int n = 0; n < data->CmdListsCount; ++n) {
        const ImDrawList* list = data->CmdLists[n];
        glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
        // Each list replaces the buffers' contents, and its commands are drawn before the next
        // list is uploaded.
        glBufferData(GL_ARRAY_BUFFER, list->VtxBuffer.Size * sizeof(ImDrawVert),
                     list->VtxBuffer.Data, GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, list->IdxBuffer.Size * sizeof(ImDrawIdx),
                     list->IdxBuffer.Data, GL_STREAM_DRAW);
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            if (cmd.UserCallback) continue;
            float x0 = cmd.ClipRect.x - L, y0 = cmd.ClipRect.y - T, x1 = cmd.ClipRect.z - L,
                  y1 = cmd.ClipRect.w - T;
            // A rectangle that is clipped away entirely is skipped; a negative scissor size would
            // be a GL error.
            if (x1 <= x0 || y1 <= y0) continue;
            // ImGui measures from the top and GL from the bottom: on a 720-pixel window a clip
            // from y 100 to 150 becomes a scissor box at 570 with height 50.
            glScissor(int(x0), int(screenH_ - y1), int(x1 - x0), int(y1 - y0));
            glBindTexture(GL_TEXTURE_2D,
                          static_cast<GLuint>(reinterpret_cast<std::uintptr_t>(cmd.GetTexID())));
            glDrawElementsBaseVertex(GL_TRIANGLES, GLsizei(cmd.ElemCount),
                                     sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                                     reinterpret_cast<void*>(cmd.IdxOffset * sizeof(ImDrawIdx)),
                                     GLint(cmd.VtxOffset));
        }
    }
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glUseProgram(0);
}

}  // namespace gw::render
