#include "engine/ui/RawImage.h"

#include <cmath>

#include "engine/anim/PropertyTable.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIMesh.h"

void RawImage::SetNativeSize() {
    if (!texture) return;
    RectTransform* rt = rectTransform();
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta({std::round(texture->width() * uvRect.width),
                      std::round(texture->height() * uvRect.height)});
}

void RawImage::PopulateMesh(UIMesh& mesh) const {
    mesh.AddRect(rectTransform()->rect(), uvRect, drawColor());
}

void RawImage::Declare(Declarations<RawImage>& d) {
    d.Inherit<Graphic>();
}
