/*
 * Hands a layout pass the sizes kept in public fields, and marks the tree as changed when the
 * component is switched on or off. Writing a field marks nothing by itself; its value reaches the
 * layout hash through AddLayoutInputs.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/ui/CanvasRegistry.h"

float LayoutElement::minWidth() const { return minWidthValue; }
float LayoutElement::preferredWidth() const { return preferredWidthValue; }
float LayoutElement::flexibleWidth() const { return flexibleWidthValue; }
float LayoutElement::minHeight() const { return minHeightValue; }
float LayoutElement::preferredHeight() const { return preferredHeightValue; }
float LayoutElement::flexibleHeight() const { return flexibleHeightValue; }
int LayoutElement::layoutPriority() const { return priority; }

// A field left out here could change without altering the hash.
void LayoutElement::AddLayoutInputs(LayoutInputHash& h) const {
    h(ignoreLayout)(minWidthValue)(minHeightValue)(preferredWidthValue)(preferredHeightValue);
    h(flexibleWidthValue)(flexibleHeightValue)(priority);
}

void LayoutElement::OnEnable() { CanvasRegistry::Get().MarkChanged(transform()); }
void LayoutElement::OnDisable() { CanvasRegistry::Get().MarkChanged(transform()); }
