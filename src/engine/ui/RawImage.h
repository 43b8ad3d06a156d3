#pragma once

// Draws a texture as it is, or the part of it in uvRect (the map picture panned and zoomed,
// a photo taken in game). No slicing or filling; see Image for sprites.

#include <cstdint>
#include <memory>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/KeptMeshVersions.h"


class RawImage : public Graphic {
public:
    std::shared_ptr<Texture2D> texture;
    Rect uvRect{0.f, 0.f, 1.f, 1.f};

    // Sizes the rectangle to the texture's pixels times the uvRect's share of it.
    void SetNativeSize();

    static void Declare(Declarations<RawImage>& d);  // graphic's

    void PopulateMesh(UIMesh& mesh) const override;
    // The fields above have no setters: the kept mesh is named while the rectangle, the
    // uvRect and the colour it was made from read the same to the bit, asked anew each time.
    std::uint64_t KeptMeshVersion() const override;
    bool TellsMeshChanges() const override { return false; }
    const std::shared_ptr<Texture2D>& mainTexture() const override { return texture; }

private:
    struct MeshInputs {
        Rect rect;
        Rect uv;
        Color color;
    };
    MeshInputs Inputs() const;
    mutable KeptMeshOf<MeshInputs> kept_;
};
