#pragma once

// Sits on a wheel. While the tyre skids, or rolls on ground that always scrapes, it lays a skid
// mark: a strip mesh on the object under the wheel, grown one segment every tireMarkGapStatic
// seconds up to tireMarkLengthStatic vertex pairs, then handed to a TireMark that fades it. It
// drives the wheel's ground debris (skid smoke on the rear wheels) and the rim sparks, and it
// makes the wheel the trigger target, tagged "Wheel", that the guns burst tyres through.

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

class GameObject;
class Material;
class Mesh;
class ParticleSystem;
class Transform;
class Wheel;

class TireMarkCreate final : public Behaviour {
public:
    // After the wheel has found its ground this frame's physics step.
    static constexpr int executionOrder = 170;
    static constexpr const char* kMarkName = "Tire Mark";
    static constexpr const char* kWheelTag = "Wheel";
    static constexpr const char* kWheelLayerName = "Wheel";

    Ref<Transform> tr;
    Ref<Wheel> w;
    std::shared_ptr<Mesh> mesh;  // the current mark's
    std::vector<int> tris;
    std::vector<Vector3> verts;
    std::vector<Vector2> uvs;
    std::vector<Color> colors;
    Vector3 leftPoint, rightPoint;  // the current edge, in the mark's local frame
    // The last edge of the previous mark, kept in world space: the next mark may lie on
    // another object (a change of surface), so its own frame takes it in when it begins.
    Vector3 leftPointPrev, rightPointPrev;
    bool creatingMark = false;
    bool continueMark = false;  // the next mark starts from the previous one's last edge
    Ref<GameObject> curMark;
    Ref<Transform> curMarkTr;
    int curEdge = 0;            // vertex index of the current edge pair
    float gapDelay = 0.f;       // seconds to the next segment
    int curSurface = -1, prevSurface = -1;  // -1 at creation and while airborne
    bool popped = false, poppedPrev = false;
    float slipThreshold = 0.5f;  // slip above which the tyre marks
    float alwaysScrape = 0.f;
    std::vector<std::shared_ptr<Material>> tireMarkMaterials;  // by surface type
    std::vector<std::shared_ptr<Material>> rimMarkMaterials;   // by surface type, a burst tyre's
    std::vector<Ref<ParticleSystem>> debrisParticles;          // by surface type
    Ref<ParticleSystem> sparks;
    std::vector<float> initialEmissionRates;  // one per debris system, then the sparks'
    float zeroEmission = 0.f;

    // How many vertices and triangle indices a mark of `length` pairs needs: every segment
    // writes the pair after its own and the triangles up to it, so an odd or tiny length
    // needs a little more than two vertices and three indices per pair.
    static int VertexCount(int length);
    static int IndexCount(int length);

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void MakeSkidSmoke();
    void MakeShotTarget();
    void StartMark();
    void UpdateMark();
    void EndMark();
    void UpdateParticles();
    float Strength() const;  // 0..1: how far the slip (or scrape) is past the threshold
    bool pairZeroSet_ = false;
};
