/*
 * Hands out increasing ids, starting at 1, and queues released ones by kind until the device
 * collects them. Tracking starts off, and releases made meanwhile are dropped.
 */
#include "render/ResourceIds.h"

namespace gw::render {
namespace {
std::uint64_t gNextId = 1;
bool gTracking = false;
std::vector<ReleasedResource>& Released() {
    static std::vector<ReleasedResource> list;
    return list;
}
void Push(ResourceKind kind, std::uint64_t id) {
    if (gTracking) Released().push_back({kind, id});
}
}  // namespace

std::uint64_t NextResourceId() {
    return gNextId++;
}
void ReleaseMesh(std::uint64_t id) {
    Push(ResourceKind::Mesh, id);
}
void ReleaseTexture(std::uint64_t id) {
    Push(ResourceKind::Texture, id);
}
void ReleaseRenderTarget(std::uint64_t id) {
    Push(ResourceKind::RenderTarget, id);
}

std::vector<ReleasedResource> TakeReleased() {
    std::vector<ReleasedResource> out;
    // Swapping with an empty vector returns the queue and clears it in one step.
    out.swap(Released());
    return out;
}

void SetReleaseTracking(bool on) {
    gTracking = on;
    // Ids still waiting are discarded, as nobody will collect them.
    if (!on) Released().clear();
}

}  // namespace gw::render
