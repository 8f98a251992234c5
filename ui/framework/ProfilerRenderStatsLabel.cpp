/*
 * Holds two render recorders while enabled and writes their last values to the label, with zero
 * for a recorder that is not valid.
 */
#include "ui/framework/ProfilerRenderStatsLabel.h"

#include "core/NetFormat.h"
#include "platform/canvas/Text.h"
#include "platform/engine/Time.h"

namespace Vexa::Game::Debugger {

void ProfilerRenderStatsLabel::OnEnable() {
    batchesRecorder = engine::RenderStatsRecorder::StartNew("Batches Count", 1);
    trianglesRecorder = engine::RenderStatsRecorder::StartNew("Triangles Count", 1);
}

void ProfilerRenderStatsLabel::OnDisable() {
    batchesRecorder.Dispose();
    trianglesRecorder.Dispose();
}

void ProfilerRenderStatsLabel::Update() {
    if (engine::Time::realtimeSinceStartup() > nextUpdate) Refresh();
}

void ProfilerRenderStatsLabel::Refresh() {
    const std::int64_t batches = batchesRecorder.valid() ? batchesRecorder.LastValue() : 0;
    const std::int64_t triangles = trianglesRecorder.valid() ? trianglesRecorder.LastValue() : 0;
    if (text) text->SetText(Vexa::Core::NetFormat::Format("Batches: {0}  |  Tris: {1:N0}", {batches, triangles}));
    // Counted from now and not from the old deadline, so a long stall brings one refresh, not
    // several: at 0.5, a refresh at 10.2 sets 10.7.
    nextUpdate = engine::Time::realtimeSinceStartup() + UpdateFrequency;
}

}  // namespace Vexa::Game::Debugger
