/*
 * Marks the canvas drawing changed when switched on or off, and supplies one offset.
 */
#include "engine/ui/Shadow.h"

#include "engine/ui/CanvasRegistry.h"

void Shadow::OnEnable() { CanvasRegistry::Get().MarkDrawChanged(); }

void Shadow::OnDisable() { CanvasRegistry::Get().MarkDrawChanged(); }

std::vector<Vector2> Shadow::Offsets() const { return {effectDistance}; }
