#pragma once
// Identity of GPU-backed resources. Meshes, textures and render targets live in memory; the
// GPU device keeps copies keyed by these ids and frees a copy once its source is gone.
#include <cstdint>
#include <vector>

namespace gw::render {

std::uint64_t NextResourceId();

enum class ResourceKind { Mesh, Texture, RenderTarget };
struct ReleasedResource {
    ResourceKind kind;
    std::uint64_t id;
};

void ReleaseMesh(std::uint64_t id);
void ReleaseTexture(std::uint64_t id);
void ReleaseRenderTarget(std::uint64_t id);
/// Hands over (and forgets) the ids released since the last call. Nothing is queued while no
/// GPU device exists, so headless runs never grow the list.
std::vector<ReleasedResource> TakeReleased();
/// The GPU device says whether it is listening.
void SetReleaseTracking(bool on);

}  // namespace gw::render
