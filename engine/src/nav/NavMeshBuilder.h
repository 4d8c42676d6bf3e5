#pragma once
// Recast pipeline: world-space triangles in, Detour tile data out.
#include <string>
#include <vector>

#include "engine/nav/NavMesh.h"

namespace gw::nav {

/// Builds one Detour tile covering every walkable triangle. False with a reason in `error`
/// when there is nothing to build or Recast/Detour refuse the input.
bool BuildMeshData(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings,
                   std::vector<unsigned char>& meshData, std::string& error);

/// Settings with every value brought into the range Recast accepts.
NavMeshBuildSettings Sanitized(const NavMeshBuildSettings& settings);

}  // namespace gw::nav
