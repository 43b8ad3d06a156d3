/*
 * Holds one set of scene look settings per engine context.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/Engine.h"

namespace {
ContextLocal<RenderSettings> gSettings;
}

RenderSettings& RenderSettings::current() { return gSettings.get(); }
