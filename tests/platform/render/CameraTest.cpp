/*
 * Checks the conversions between screen pixels, world units and the 0 to 1 viewport for an
 * orthographic camera, and the choice of the main camera. The size is half the visible height in
 * world units; together with the screen size it fixes the pixels per unit used in both directions.
 */
#include <gtest/gtest.h>

#include "tests/platform/render/RenderFixture.h"

using namespace Engine;
using Testing::RenderFixture;

namespace {

void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

}  // namespace

TEST_F(RenderFixture, CameraConvertsBetweenScreenWorldAndViewportAtTheCornersAndCentre) {
    // Size 5 on 1080 x 1920: 192 pixels per unit, 5.625 units across, centred on the camera.
    Camera* camera = MakeCamera(5.0f, {2.0f, 1.0f, -10.0f})->GetComponent<Camera>();
    struct Case {
        Vector3 Screen;
        Vector3 World;
        Vector3 Viewport;
    };
    // The z of screen and viewport points is the distance in front of the camera: 10 from a camera
    // at z = -10 lands on world z = 0. The half width is 540 / 192 = 2.8125.
    const Case cases[] = {
        {{0, 0, 10}, {2 - 2.8125f, 1 - 5, 0}, {0, 0, 10}},
        {{1080, 0, 10}, {2 + 2.8125f, 1 - 5, 0}, {1, 0, 10}},
        {{0, 1920, 10}, {2 - 2.8125f, 1 + 5, 0}, {0, 1, 10}},
        {{1080, 1920, 10}, {2 + 2.8125f, 1 + 5, 0}, {1, 1, 10}},
        {{540, 960, 10}, {2, 1, 0}, {0.5f, 0.5f, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "screen " << c.Screen.x << ", " << c.Screen.y);
        ExpectNear(camera->ScreenToWorldPoint(c.Screen), c.World);
        ExpectNear(camera->WorldToScreenPoint(c.World), c.Screen);
        ExpectNear(camera->WorldToViewportPoint(c.World), c.Viewport);
        ExpectNear(camera->ViewportToWorldPoint(c.Viewport), c.World);
    }
    EXPECT_FLOAT_EQ(camera->PixelsPerUnit(), 192.0f);
    EXPECT_FLOAT_EQ(camera->Aspect(), 1080.0f / 1920.0f);
}

TEST_F(RenderFixture, CameraFollowsTheScreenSizeAndTurnsScriptedWorldPointsIntoPixels) {
    GameObject* other = GameObject::Create("Other Camera");
    other->AddComponent<Camera>()->OrthographicSize = 1.0f;
    Camera* main = MakeCamera(5.0f)->GetComponent<Camera>();
    EXPECT_EQ(Camera::Main(), main) << "the camera tagged MainCamera wins over an earlier one";

    Screen::SetSize(540, 960);
    // At half the resolution a unit is 960 / 10 = 96 pixels, measured from the screen centre (270,
    // 480).
    ExpectNear(main->WorldToScreenPoint({1.0f, 1.0f, 0.0f}),
               {270.0f + 96.0f, 480.0f + 96.0f, 10.0f});
    // Uses the main camera: the other one, with size 1, would have 480 pixels per unit and give x
    // = 750.
    const Vector2 scripted = Input::WorldToScreen({1.0f, 1.0f});
    EXPECT_NEAR(scripted.x, 366.0f, 1e-3f);
    EXPECT_NEAR(scripted.y, 576.0f, 1e-3f);

    main->GetGameObject()->SetActive(false);
    EXPECT_EQ(Camera::Main(), other->GetComponent<Camera>());
}
