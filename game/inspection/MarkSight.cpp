/*
 * Works out how much of a survivor's marks and tints a camera can make out, by casting rays
 * against the meshes on the CPU. Both entry points first gather the survivor's drawn renderers
 * with their poses for this call, then test against that list. For marks, a grid of samples on the
 * mark's picture is traced back through texture coordinates to points on the model, and each point
 * is tested for being in the picture, facing the eye and uncovered. For tints, material colours
 * are matched to the nearest reference colour and sized by distance. No state is kept between
 * calls.
 */
#include "game/inspection/MarkSight.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Ray.h"
#include "engine/render/Texture2D.h"
#include "game/survivors/Survivor.h"
#include "game/survivors/SurvivorSpawner.h"
#include "game/survivors/SymptomRules.h"

namespace gw {

namespace {

/// A renderer as the camera draws it, with its mesh and pose this frame.
struct Drawn {
    const MeshRenderer* renderer = nullptr;
    // Shared ownership keeps this mesh alive for as long as the list is in use.
    std::shared_ptr<Mesh> mesh;
    // Both directions are kept because rays are cast in mesh space while hit distances are
    // compared in world space.
    Matrix4 toWorld{1.f};
    Matrix4 toLocal{1.f};
};

bool IsDrawn(const MeshRenderer* r, const Camera& camera) {
    if (!r || !r->isActiveAndEnabled() || !r->mesh) return false;
    const int layer = r->gameObject()->layer;
    // Layers outside 0 to 31 have no bit in the mask and count as drawn; testing the range first
    // also keeps the shift within the width of the mask.
    return layer < 0 || layer > 31 || (camera.cullingMask & (1u << layer)) != 0;
}

std::vector<Drawn> DrawnRenderers(const Survivor& survivor, const Camera& camera) {
    std::vector<MeshRenderer*> all;
    survivor.gameObject()->GetComponentsInChildren(all);
    std::vector<Drawn> out;
    for (MeshRenderer* r : all) {
        if (!IsDrawn(r, camera)) continue;
        Drawn d;
        d.renderer = r;
        // The mesh is asked for separately from the one IsDrawn checked, so it needs its own null
        // test.
        d.mesh = r->DrawnMesh();
        if (!d.mesh) continue;
        d.toWorld = r->transform()->localToWorldMatrix();
        d.toLocal = glm::inverse(d.toWorld);
        out.push_back(std::move(d));
    }
    return out;
}

bool UsesMaterial(const MeshRenderer* r, const Material* material) {
    return std::any_of(r->sharedMaterials.begin(), r->sharedMaterials.end(),
                       [material](const auto& m) { return m.get() == material; });
}

Vector3 Point(const Matrix4& m, const Vector3& p) {
    return Vector3(m * Vector4(p, 1.f));
}

/// The distance along `ray` (world) to the nearest surface of anything drawn that still
/// hides what is behind it; infinity when nothing is hit.
float NearestCover(const std::vector<Drawn>& drawn, const Ray& ray,
                   const MeshRenderer** by = nullptr) {
    // Infinity doubles as the "nothing hit" answer, so callers can compare it with a distance
    // without a special case. `by` is written only on a hit, so the caller has to start it at
    // null.
    float best = std::numeric_limits<float>::infinity();
    for (const Drawn& d : drawn) {
        if (d.renderer->dissolve >= MarkSight::kDissolvedAt) continue;
        // Two points of the ray are transformed rather than its direction, so translation,
        // rotation and scale of the renderer are all carried over.
        const Vector3 origin = Point(d.toLocal, ray.origin);
        const Vector3 ahead = Point(d.toLocal, ray.origin + ray.direction);
        const Ray local(origin, ahead - origin);
        float distance = 0;
        if (!d.mesh->Raycast(local, distance)) continue;
        // A distance in mesh space changes with the renderer's scale, so the hit point is taken
        // back to world space and measured there. Only then can hits on different renderers be
        // compared.
        const float world = glm::length(Point(d.toWorld, local.GetPoint(distance)) - ray.origin);
        // This has to come before `best` is lowered, or the comparison could never be true.
        if (world < best && by) *by = d.renderer;
        best = std::min(best, world);
    }
    return best;
}

/// A point of the picture's surface: where on the model a texture coordinate lies.
struct SurfacePoint {
    Vector3 position{0};
    Vector3 normal{0, 0, 1};
    Vector3 alongU{0}, alongV{0};  // world metres per unit of u and v
};

/// Every place on a mesh whose texture coordinates are `uv` (a picture may be used twice).
void FindUv(const Drawn& d, const Vector2& uv, std::vector<SurfacePoint>& out) {
    const Mesh& mesh = *d.mesh;
    const auto& v = mesh.vertices();
    const auto& t = mesh.uv();
    const auto& n = mesh.normals();
    const auto& idx = mesh.indices();
    // Texture coordinates are looked up by vertex index, so a mesh without one per vertex yields
    // no points.
    if (t.size() != v.size()) return;
    // The inverse transpose keeps normals perpendicular to their surface when the renderer is
    // scaled unevenly.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(d.toWorld)));
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        const std::uint32_t a = idx[i], b = idx[i + 1], c = idx[i + 2];
        const Vector2 e1 = t[b] - t[a], e2 = t[c] - t[a], p = uv - t[a];
        // Twice the signed area of the triangle in texture space. A triangle squashed to nothing
        // there has no unique answer and would divide by zero below.
        const float det = e1.x * e2.y - e1.y * e2.x;
        if (std::fabs(det) < 1e-12f) continue;
        // s and r are the weights of corners b and c, and a gets the rest. With corners at (0,0),
        // (1,0) and (0,1) and uv (0.25, 0.5), det is 1, s is 0.25, r is 0.5 and a keeps 0.25. A
        // negative weight, or a sum above 1, puts uv outside the triangle. A point on a shared
        // edge can be found in both triangles.
        const float s = (p.x * e2.y - p.y * e2.x) / det;
        const float r = (e1.x * p.y - e1.y * p.x) / det;
        if (s < 0.f || r < 0.f || s + r > 1.f) continue;
        const Vector3 local = v[a] + (v[b] - v[a]) * s + (v[c] - v[a]) * r;
        SurfacePoint sp;
        sp.position = Point(d.toWorld, local);
        const Vector3 w1 = Point(d.toWorld, v[b]) - Point(d.toWorld, v[a]);
        const Vector3 w2 = Point(d.toWorld, v[c]) - Point(d.toWorld, v[a]);
        Vector3 normal = glm::cross(w1, w2);
        // Without a normal for each vertex, the triangle's own cross product stands.
        if (n.size() == v.size()) {
            const Vector3 smooth = n[a] * (1.f - s - r) + n[b] * s + n[c] * r;
            const Vector3 world = normalMatrix * smooth;
            // Interpolated normals say which way a surface faces; the winding may not.
            if (glm::dot(world, world) > 1e-12f) normal = world;
        }
        sp.normal = math::SafeNormalize(normal);
        // Solve [w1 w2] = [dP/du dP/dv] [e1 e2] for the two directions.
        const float inv = 1.f / det;
        // These directions let the caller turn a small step in the picture into a step on the
        // model, and from there into pixels.
        sp.alongU = (w1 * e2.y - w2 * e1.y) * inv;
        sp.alongV = (w2 * e1.x - w1 * e2.x) * inv;
        out.push_back(sp);
    }
}

Vector2 Pixel(const Camera& camera, const Vector3& world) {
    const Vector3 s = camera.WorldToScreenPoint(world);
    return {s.x, s.y};
}

// Sum of the red, green and blue differences; alpha plays no part. With channels from 0 to 1 the
// result runs from 0 to 3.
float Distance(const Color& a, const Color& b) {
    return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
}

/// How large a sphere of `radius` at `centre` looks, in pixels across; 0 behind the camera.
float ApparentSize(const Camera& camera, const Vector3& centre, float radius) {
    const Vector3 view = camera.WorldToViewportPoint(centre);
    if (view.z <= camera.nearClipPlane) return 0.f;
    // The focal length in pixels, from half the picture height and half the view angle. At 1080
    // pixels and 60 degrees it is 540 / 0.577, about 935, so a radius of 0.03 at depth 2 looks
    // about 28 pixels wide. The clamp keeps the tangent away from zero and from the jump at 180
    // degrees.
    const float focal =
        camera.pixelHeight() * 0.5f /
        std::tan(std::clamp(camera.fieldOfView, 0.01f, 179.f) * 0.5f * math::kDeg2Rad);
    return 2.f * radius * focal / view.z;
}

bool InPicture(const Camera& camera, const Vector3& world) {
    const Vector3 view = camera.WorldToViewportPoint(world);
    // Points on the picture's edge count as inside. The far plane is not considered.
    return view.z > camera.nearClipPlane && view.x >= 0.f && view.x <= 1.f && view.y >= 0.f &&
           view.y <= 1.f;
}

}  // namespace

// Gives one sighting per recorded mark, in the order not-infector, possible, definite, including
// marks that cannot be found on the model.
std::vector<MarkSighting> MarkSight::Marks(const Survivor& survivor, const Camera& camera) {
    std::vector<MarkRecord> records;
    for (const auto& e : survivor.NotInfectorEvidenceList())
        if (e.HasMark()) records.push_back(e.mark);
    for (const auto& e : survivor.PossibleInfectorEvidenceList())
        if (e.HasMark()) records.push_back(e.mark);
    for (const auto& e : survivor.DefiniteInfectorEvidenceList())
        if (e.HasMark()) records.push_back(e.mark);

    // Gathered once for all marks, so every sample is tested against the same poses.
    const std::vector<Drawn> drawn = DrawnRenderers(survivor, camera);
    const Vector3 eye = camera.transform()->position();
    std::vector<MarkSighting> out;
    for (const MarkRecord& mark : records) {
        MarkSighting seen;
        seen.kind = mark.kind;
        seen.category = SymptomRules::CategoryOf(mark.kind);
        seen.value = SymptomRules::SymptomValueOf(mark.kind);
        seen.slot = mark.slot;
        seen.placement = mark.placement;
        // Stays as the answer on each early exit below; it is replaced only once at least one
        // painted sample has been found on the model.
        seen.reason = "not painted";
        const BodyPart* part = survivor.ChosenPart(mark.slot);
        const ScarData* scar = survivor.ScarOf(mark.kind);
        const Material* material = part ? part->MarkMaterial() : nullptr;
        // The placement index is checked against the list here because it is used to index it
        // right after.
        if (!material || !scar || !scar->mainTexture || mark.placement < 0 ||
            mark.placement >= static_cast<int>(scar->placements.size())) {
            out.push_back(seen);
            continue;
        }
        const ScarPlacement& placement = scar->placements[mark.placement];
        const Vector2 scale = placement.scale;
        // The scale is divided by below, for the sample's position and for its size on screen.
        if (std::fabs(scale.x) < 1e-6f || std::fabs(scale.y) < 1e-6f) {
            out.push_back(seen);
            continue;
        }
        // The overlay draws its picture at uv * scale + offset; sample the picture where it is
        // painted and find each sample on the model.
        int painted = 0, inPicture = 0, turned = 0, clear = 0;
        float area = 0;
        const float step = 1.f / kSamples;
        for (int iy = 0; iy < kSamples; ++iy)
            for (int ix = 0; ix < kSamples; ++ix) {
                // Samples sit in the middle of their cells: with 10 per side they run from 0.05 to
                // 0.95.
                const Vector2 pic{(ix + 0.5f) * step, (iy + 0.5f) * step};
                // Nearly transparent parts of the picture are left out altogether, so they do not
                // lower the shares.
                if (scar->mainTexture->GetPixelBilinear(pic.x, pic.y).a < 0.25f) continue;
                // Inverts the overlay's mapping. With scale 4 and offset -1.5, picture coordinate
                // 0.45 lies at (0.45 + 1.5) / 4 = 0.4875.
                const Vector2 uv = (pic - mark.offset) / scale;
                std::vector<SurfacePoint> points;
                for (const Drawn& d : drawn)
                    if (UsesMaterial(d.renderer, material)) FindUv(d, uv, points);
                // A sample that falls on no triangle is not counted as painted.
                if (points.empty()) continue;
                ++painted;
                // Flags are kept per sample, not per point, so a sample that appears at two places
                // on the model still counts once and the shares cannot exceed 1.
                bool sampleIn = false, sampleTurned = false, sampleClear = false;
                float sampleArea = 0;
                for (const SurfacePoint& p : points) {
                    // The tests run in a fixed order and each needs the one before, so clear <=
                    // turned <= inPicture <= painted. The choice of reason below relies on this.
                    if (!InPicture(camera, p.position)) continue;
                    sampleIn = true;
                    const Vector3 toEye = eye - p.position;
                    // Only the sign matters, so neither vector needs unit length.
                    if (glm::dot(p.normal, toEye) <= 0.f) continue;
                    sampleTurned = true;
                    const float distance = glm::length(toEye);
                    const Ray ray(eye, p.position - eye);
                    const MeshRenderer* cover = nullptr;
                    // The ray also hits the painted surface itself, at about `distance`. The 0.01
                    // margin stops that from counting as cover: for a point 2.0 away, something
                    // must be hit nearer than 1.99.
                    if (NearestCover(drawn, ray, &cover) < distance - 0.01f) {
                        // Can be filled even for a mark that ends up visible, when just some of
                        // its samples are hidden.
                        if (cover && seen.coveredBy.empty())
                            seen.coveredBy = cover->gameObject()->name;
                        continue;
                    }
                    sampleClear = true;
                    // The sample's cell of the picture, as it lies on screen.
                    const Vector2 at = Pixel(camera, p.position);
                    // step / scale is the cell's width in texture coordinates; times alongU it is
                    // a step on the model, and the projected difference is one edge of the cell in
                    // pixels. The cross product of both edges is its area: (4, 0) and (0, 3) give
                    // 12 square pixels. A mirrored scale only flips the sign, which fabs drops.
                    const Vector2 u = Pixel(camera, p.position + p.alongU * (step / scale.x)) - at;
                    const Vector2 v = Pixel(camera, p.position + p.alongV * (step / scale.y)) - at;
                    // The largest of several places counts, rather than their sum, so duplicate
                    // finds do not inflate the area.
                    sampleArea = std::max(sampleArea, std::fabs(u.x * v.y - u.y * v.x));
                }
                inPicture += sampleIn;
                turned += sampleTurned;
                clear += sampleClear;
                area += sampleArea;
            }
        // Leaves the reason at "not painted" and avoids dividing by zero below.
        if (painted == 0) {
            out.push_back(seen);
            continue;
        }
        seen.onScreen = float(inPicture) / painted;
        seen.facing = float(turned) / painted;
        seen.uncovered = float(clear) / painted;
        // The side of a square of equal area. Three clear samples of 12 square pixels give 36, so
        // 6, which just reaches kMinPixels.
        seen.pixels = std::sqrt(area);
        seen.visible = seen.pixels >= kMinPixels;
        // Names the first test that no sample passed. "too small" is left for marks with some
        // clear samples but too little area.
        seen.reason = seen.visible     ? ""
                      : inPicture == 0 ? "off screen"
                      : turned == 0    ? "facing away"
                      : clear == 0     ? "covered"
                                       : "too small";
        out.push_back(seen);
    }
    return out;
}

std::vector<TintSighting> MarkSight::Tints(const Survivor& survivor, const Camera& camera) {
    std::vector<TintSighting> out;
    const SurvivorSpawner* spawner = SurvivorSpawner::Existing();
    const BodyPart* head = survivor.ChosenPart(BodySlot::Head);
    const BodyPart* body = survivor.ChosenPart(BodySlot::Body);
    // Without the spawner there are no reference colours, and without a head nothing to measure
    // from, so the list is empty.
    if (!spawner || !head) return out;
    const Color white = Color::White();
    struct Choice {
        Color colour;
        int category, value;
    };
    // Ties keep the earlier entry, and white is listed first, so an undecided colour counts as
    // ordinary. The list must not be empty, as `best` is dereferenced unchecked.
    auto nearest = [](const Color& seen, std::initializer_list<Choice> choices) {
        const Choice* best = nullptr;
        for (const Choice& c : choices)
            if (!best || Distance(seen, c.colour) < Distance(seen, best->colour)) best = &c;
        return std::pair{best->category, best->value};
    };
    const GameObject* headObject = head->RendererObject();
    // A hidden head ends the whole query, body skin included.
    if (!headObject || !headObject->activeInHierarchy()) return out;
    const Transform* headBone = head->Renderer() ? head->Renderer()->transform() : nullptr;
    const Vector3 centre = headBone ? headBone->position() : survivor.transform()->position();
    const Vector3 toEye = camera.transform()->position() - centre;
    // Without a head renderer this is false, so eyes then get a size of 0.
    const bool headTurned = headBone && glm::dot(headBone->forward(), toEye) > 0.f;
    const bool headInView = InPicture(camera, centre);
    const std::vector<Drawn> drawn = DrawnRenderers(survivor, camera);

    if (const Material* eyes = head->EyeMaterial()) {
        TintSighting t;
        t.where = "eyes";
        std::tie(t.category, t.value) = nearest(
            eyes->GetColor("_EyeBallColor"),
            {{white, -1, -1},
             {spawner->notInfectorEyeColour, 0, static_cast<int>(NotInfectorSymptom::EyeTint)},
             {spawner->possibleEyeColour, 1, static_cast<int>(PossibleInfectorSymptom::EyeTint)},
             {spawner->infectorEyeColour, 2, static_cast<int>(DefiniteInfectorSymptom::EyeTint)}});
        // Both eyes together are about as wide as a small coin; facing away they are hidden.
        t.pixels = headTurned && headInView ? ApparentSize(camera, centre, 0.03f) : 0.f;
        t.visible = t.category >= 0 && t.pixels >= kMinPixels;
        // An ordinary colour is dropped, while a tint that cannot be seen is still reported with
        // visible false.
        if (t.category >= 0) out.push_back(t);
    }
    auto skinColour = [](const BodyPart* part) {
        const Material* m = part ? part->MarkMaterial() : nullptr;
        return m ? m->GetColor("_BaseColor") : Color::White();
    };
    const Color face = skinColour(head);
    // With no body part the face stands in for it, so the two match and the colour is judged as
    // whole skin.
    const Color skin = body ? skinColour(body) : face;
    {
        TintSighting t;
        // A face that matches the body means the whole figure is coloured; otherwise only the face
        // tint is considered. Face (1, 0.9, 0.9) against a white body differs by 0.2 and is judged
        // as "face".
        t.where = Distance(face, skin) < 0.05f ? "skin" : "face";
        std::tie(t.category, t.value) =
            t.where == "skin"
                ? nearest(skin, {{white, -1, -1},
                                 {spawner->possibleSkinColour, 1,
                                  static_cast<int>(PossibleInfectorSymptom::SkinTint)},
                                 {spawner->infectedSkinColour, 2,
                                  static_cast<int>(DefiniteInfectorSymptom::SkinTint)}})
                : nearest(face, {{white, -1, -1},
                                 {spawner->faceColour, 0,
                                  static_cast<int>(NotInfectorSymptom::FaceTint)}});
        // The colour is made out on the skin itself: seen when the view reaches the head's
        // (or, for the whole figure, the body's) own surface on the way to the middle of the
        // head or to a spot a little beside, above or below it. Glasses, a beard or a hat
        // brim in front of the middle leave the rest of the face to be seen.
        const MeshRenderer* headSkin = head->Renderer();
        const MeshRenderer* bodySkin = body ? body->Renderer() : nullptr;
        const bool wholeFigure = t.where == "skin";
        auto skinSeen = [&] {
            const Vector3 eye = camera.transform()->position();
            const Vector3 right = headBone ? headBone->right() : Vector3(1, 0, 0);
            const Vector3 up = headBone ? headBone->up() : Vector3(0, 1, 0);
            constexpr float kAside = 0.045f;
            for (const Vector3& spot : {centre, centre + right * kAside, centre - right * kAside,
                                        centre + up * kAside, centre - up * kAside}) {
                // One spot off screen does not rule out the others.
                if (!InPicture(camera, spot)) continue;
                const MeshRenderer* first = nullptr;
                const float at = NearestCover(drawn, Ray(eye, spot - eye), &first);
                // With no hit `first` is still null and would equal a missing renderer in the test
                // below.
                if (at == std::numeric_limits<float>::infinity()) continue;
                // The body's surface counts only when the whole figure shares the colour; for a
                // face tint the ray must meet the head first.
                if (first == headSkin || (wholeFigure && first == bodySkin)) return true;
            }
            return false;
        };
        // The middle of the head must be in the picture even for a whole-figure tint; the rays are
        // cast only if it is.
        const bool inView = headInView && skinSeen();
        t.pixels = inView ? ApparentSize(camera, centre, 0.1f) : 0.f;
        t.visible = t.category >= 0 && t.pixels >= kMinPixels;
        if (t.category >= 0) out.push_back(t);
    }
    return out;
}

}  // namespace gw
