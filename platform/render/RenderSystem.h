// Drawing in the frame loop. Every frame's draw stage runs the canvases' layout pass and,
// when a renderer is attached (the window's, or an offscreen one headless), builds the draw
// list for the renderer's size and draws it: every frame, or only the frames a screenshot
// wants. Screenshots are the frame drawn at a chosen game time, or the scene as it stands,
// as PNG.
#pragma once

#include <string>

#include "platform/engine/SceneLoader.h"
#include "platform/render/DrawList.h"
#include "platform/render/Renderer.h"

namespace Engine {

class RenderSystem {
public:
    // Adds the draw stage to the frame loop, once.
    static void Install();
    // Draws into this renderer from now on: every frame, or only those that a screenshot
    // wants (headless runs go as fast as they can). Null: layout only.
    static void Attach(Renderer* renderer, bool everyFrame = true);

    // The main camera is about to show this orthographic size: the rasters of what it will
    // show are made ahead on a background thread, so that the frame of the change costs no
    // more than any other. Without a renderer this does nothing.
    static void PrepareCameraSize(float orthographicSize);
    // A template's object is about to be shown through the main camera at this orthographic
    // size, turned by `rotationZ` degrees: the raster of the sprite its root draws, once it
    // holds still, and an upright one to stand in while it grows in, are made ahead.
    static void PrepareTemplate(const TemplateRef& prefab, float rotationZ, float orthographicSize);

    // Writes the first frame drawn at or after `gameTime` to `file`; a failure is logged.
    static void CaptureAt(std::string file, double gameTime);
    // Whether a capture is waiting for its frame.
    static bool CapturePending();
    // Whether the last requested capture was written.
    static bool CaptureWritten();
    // Draws the scene as it stands and writes it; false with `error` without a renderer.
    static bool CaptureNow(const std::string& file, std::string& error);

private:
    static void DrawFrame();
};

}  // namespace Engine
