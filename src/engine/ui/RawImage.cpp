/*
 * Draws one textured rectangle and tells whether the mesh last made still holds. PopulateMesh
 * takes a new version number only when its inputs differ from the recorded ones; KeptMeshVersion
 * returns 0 until that has caught up. The texture isn't an input, so swapping it keeps the number.
 */
#include "engine/ui/RawImage.h"

#include <cmath>

#include "engine/anim/PropertyTable.h"
#include "engine/math/SameBits.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/KeptMeshVersions.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIMesh.h"

void RawImage::SetNativeSize() {
    if (!texture) return;
    RectTransform* rt = rectTransform();
    // With the anchors together, sizeDelta is the whole size.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta({std::round(texture->width() * uvRect.width),
                      std::round(texture->height() * uvRect.height)});
}

RawImage::MeshInputs RawImage::Inputs() const { return {rectTransform()->rect(), uvRect, drawColor()}; }

std::uint64_t RawImage::KeptMeshVersion() const {
    return kept_.valid && SameBits(kept_.inputs, Inputs()) ? kept_.version : 0;
}

void RawImage::PopulateMesh(UIMesh& mesh) const {
    const MeshInputs in = Inputs();
    if (!kept_.valid || !SameBits(kept_.inputs, in)) {
        kept_.valid = true;
        kept_.inputs = in;
        kept_.version = NewKeptMeshVersion();
    }
    mesh.AddRect(in.rect, in.uv, in.color);
}

void RawImage::Declare(Declarations<RawImage>& d) {
    d.Inherit<Graphic>();
}
