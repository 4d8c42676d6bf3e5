#pragma once
// The OpenGL 3.3 core implementation of the render device (through libepoxy). Made with a
// current GL context; everything runs on the main thread.
#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneEnvironment.h"
#include "render/GlShaders.h"
#include "render/RenderDevice.h"

struct ImFont;
struct ImGuiContext;

namespace gw {

class Mesh;
class MeshRenderer;
class Light;

namespace render {

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    std::uint64_t version = 0;
    GLsizei indexCount = 0;
    std::size_t vertexCapacity = 0, indexCapacity = 0;
};

struct GpuTexture {
    GLuint name = 0;
    std::uint64_t version = 0;
    int width = 0, height = 0;
};

struct GpuTarget {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
};

struct Program {
    GLuint id = 0;
    std::unordered_map<std::string, GLint> uniforms;
    unsigned pass = 0;  // the camera pass whose uniforms it holds
    GLint U(const char* name);
};

class GlDevice final : public RenderDevice {
public:
    /// Compiles the programs and loads the UI fonts; `fontDir` holds DejaVuSans.ttf and
    /// DejaVuSans-Bold.ttf, and when it is empty fontconfig finds DejaVu Sans (the default font
    /// is used when they are missing).
    explicit GlDevice(const std::string& fontDir = "");
    ~GlDevice() override;

    /// False when a program failed to compile (the message says why).
    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }

    void FillInfo(DeviceInfo& info) override;
    void BeginFrame(int screenWidth, int screenHeight, int renderWidth, int renderHeight) override;
    void DrawCamera(Camera& camera, Renderer& renderer) override;
    void ClearScene(const Color& color) override;
    void Composite(const ColorAdjustment* adjustment) override;
    void BeginOverlay(float deltaTime) override;
    void EndOverlay() override;
    bool ReadScreen(Texture2D& into) override;
    bool HasTarget(const RenderTexture& target) const override;
    bool ReadTarget(const RenderTexture& target, Texture2D& into) override;
    std::uintptr_t TextureHandle(const Texture2D& texture) override;
    int TakeErrors() override;

private:
    struct DrawItem {
        const Mesh* mesh;
        int firstIndex, indexCount;  // the sub-mesh
        const Material* material;
        float dissolve;
        bool receiveShadows;
        Matrix4 model;
        float distance;  // from the camera, for transparent sorting
    };
    struct LightSet {
        bool hasSun = false;
        Vector3 sunDir{0, 1, 0};
        Vector3 sunColor{0};
        bool sunShadows = false;
        Vector3 sunForward{0, -1, 0};
        int localCount = 0;
        Vector4 pos[8], color[8], spot[8];
    };

    bool Compile(Program& p, const std::string& vs, const std::string& fs, const char* what);
    GpuMesh& Upload(const Mesh& mesh);
    GLuint Texture(const Texture2D* texture);
    GpuTarget& Target(const RenderTexture& rt);
    void EnsureTarget(GpuTarget& t, int width, int height, bool depthTexture);
    void FreeReleased();
    void SetupMeshLayout(GpuMesh& m);

    void Collect(Renderer& r, unsigned cullingMask, const Matrix4& viewProj, const Vector3& eye,
                 bool forShadows);
    void GatherLights(Renderer& r, const Vector3& eye, unsigned cullingMask, LightSet& out);
    void RenderShadows(Renderer& r, const LightSet& lights, const Vector3& eye,
                       const Vector3& forward);
    void DrawItems(std::vector<DrawItem>& items, bool transparentPass);
    /// Depth only, batched by mesh, with the program bound and the instances of `items`
    /// uploaded; `cull` culls the back faces of single-sided materials.
    void DrawDepth(std::vector<DrawItem>& items, bool batch, bool cull);
    void DepthPrepass(bool batch);
    /// True when the mesh has chain-link (see-through) vertices.
    bool HasHoles(const Mesh& mesh);
    Program* Surface(const glsl::SurfaceVariant& variant);
    /// Uses a surface program, giving it this camera pass's uniforms if it lacks them.
    void BeginSurface(Program& p);
    void ApplyMaterial(const Material& m, float dissolve, bool receiveShadows);
    void DrawRibbons(Renderer& r, const Vector3& eye, unsigned cullingMask);
    void DrawSky(const Matrix4& viewProj, const EnvironmentSettings& env);
    void BindInstances(std::size_t first);
    void InitUi(const std::string& fontDir);

    bool ok_ = true;
    std::vector<GLenum> reportedErrors_;
    std::string error_;
    Program shadow_, depth_, sky_, post_, ui_;
    std::unordered_map<unsigned, Program> surfaces_;
    Program* current_ = nullptr;
    unsigned pass_ = 0;
    GLuint emptyVao_ = 0;
    GLuint instanceVbo_ = 0;
    std::size_t instanceCapacity_ = 0;
    struct Instance {
        Matrix4 model;
        Vector4 normal[3];  // inverse-transpose of the model's 3 x 3 part, by column
    };
    void UploadInstances(const std::vector<DrawItem>& items, bool normals);
    std::vector<Instance> instances_;
    GLuint whiteTexture_ = 0;
    std::unordered_map<std::uint64_t, GpuMesh> meshes_;
    std::unordered_map<std::uint64_t, GpuTexture> textures_;
    std::unordered_map<std::uint64_t, GpuTarget> targets_;
    GpuTarget scene_;
    GpuTarget shadowMap_;
    Matrix4 shadowMatrix_{1.f};
    bool shadowsOn_ = false;
    float shadowTexel_ = 1.f / 2048.f;
    GpuMesh ribbon_;
    int screenW_ = 1, screenH_ = 1, renderW_ = 1, renderH_ = 1;

    // Per pass.
    std::vector<DrawItem> opaque_, transparent_, prepass_;
    int surfaceLevel_ = 3;  // SurfaceVariant::surface of materials with surface detail
    std::unordered_map<std::uint64_t, std::pair<std::uint64_t, bool>> holes_;  // mesh: version
    Matrix4 viewProj_{1.f};
    Vector3 eye_{0};
    const EnvironmentSettings* env_ = nullptr;
    LightSet lights_;
    FrameStats* stats_ = nullptr;
    std::vector<MeshRenderer*> renderers_;

    // UI.
    ImGuiContext* imgui_ = nullptr;
    GLuint fontTexture_ = 0;
    GLuint uiVao_ = 0, uiVbo_ = 0, uiIbo_ = 0;
};

/// The fonts the UI draws with (null before a device exists).
ImFont* UiFont(bool bold);
/// Pixel size the fonts were baked at.
float UiFontBakedSize();

}  // namespace render
}  // namespace gw
