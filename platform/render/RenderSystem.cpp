#include "platform/render/RenderSystem.h"

#include "platform/engine/FrameLoop.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/render/Canvas.h"

namespace Engine {

namespace {

struct State {
    bool Installed = false;
    Renderer* Target = nullptr;
    bool EveryFrame = true;
    DrawList List;
    std::string CaptureFile;
    double CaptureTime = 0.0;
    bool CaptureWaiting = false;
    bool CaptureDone = false;
};

State& Current() {
    static State state;
    return state;
}

bool DrawInto(Renderer& renderer) {
    int width = 0;
    int height = 0;
    renderer.OutputSize(width, height);
    if (width <= 0 || height <= 0) {
        return false;
    }
    State& state = Current();
    state.List.Build(width, height);
    renderer.Draw(state.List);
    return true;
}

}  // namespace

void RenderSystem::Install() {
    State& state = Current();
    if (state.Installed) {
        return;
    }
    state.Installed = true;
    FrameLoop::AddStage(FrameStage::Draw, [] { DrawFrame(); });
}

void RenderSystem::Attach(Renderer* renderer, bool everyFrame) {
    Current().Target = renderer;
    Current().EveryFrame = everyFrame;
}

void RenderSystem::CaptureAt(std::string file, double gameTime) {
    State& state = Current();
    state.CaptureFile = std::move(file);
    state.CaptureTime = gameTime;
    state.CaptureWaiting = true;
    state.CaptureDone = false;
}

bool RenderSystem::CapturePending() {
    return Current().CaptureWaiting;
}

bool RenderSystem::CaptureWritten() {
    return Current().CaptureDone;
}

bool RenderSystem::CaptureNow(const std::string& file, std::string& error) {
    State& state = Current();
    if (state.Target == nullptr) {
        error = "no renderer to draw the screenshot with";
        return false;
    }
    Canvas::ForceUpdateCanvases();
    if (!DrawInto(*state.Target)) {
        error = "the screen has no size";
        return false;
    }
    return state.Target->SavePng(file, error);
}

void RenderSystem::DrawFrame() {
    State& state = Current();
    Canvas::ForceUpdateCanvases();
    const bool captureDue =
        state.CaptureWaiting && Time::GameTimeDouble() + 1e-9 >= state.CaptureTime;
    if (state.Target == nullptr || !(state.EveryFrame || captureDue) || !DrawInto(*state.Target)) {
        return;
    }
    if (captureDue) {
        state.CaptureWaiting = false;
        std::string error;
        state.CaptureDone = state.Target->SavePng(state.CaptureFile, error);
        if (!state.CaptureDone) {
            Log::Error(error);
        }
    }
}

}  // namespace Engine
