// The shapes the level tools read from an item or bag template without building it: the
// root's outline, the outlines of child objects (a bag's dividers) in the root's space, and
// the box that the root's picture covers.
#pragma once

#include <string>
#include <vector>

#include "gameplay/board/PolygonShape2D.h"
#include "platform/engine/Math.h"

namespace Tools::Levels {

struct TemplateShapes {
    std::string Path;
    std::string Tag = "Untagged";
    std::vector<std::string> ComponentTypes;  // of the root, in file order
    std::vector<Engine::Vector2> Outline;     // the root's PolygonCollider2D points, local
    // Every child outline (at any depth), moved into the root's local space through the
    // children's offsets, scales, rotations and positions, as the physics layer places them.
    std::vector<std::vector<Engine::Vector2>> ChildOutlines;
    bool HasChildren = false;
    Engine::Vector3 Scale{1.0f, 1.0f, 1.0f};  // the root's own scale, kept when placed
    // The root's picture in local space (its native size around its pivot); empty when the
    // root has no sprite.
    Engine::Rect SpriteBox;
    std::string Sprite;

    // False with `error` when the template is missing or malformed.
    static bool Read(const std::string& templatePath, TemplateShapes& out, std::string& error);

    bool HasComponent(const std::string& type) const;
};

// A bag template placed on the board, everything in world space.
struct PlacedBag {
    Engine::Vector3 Position;
    Engine::Quaternion Rotation;
    Engine::Vector3 Scale{1.0f, 1.0f, 1.0f};
    Gameplay::PolygonShape2D Inside{{}};  // what items must lie in, placed as the board does
    std::vector<Gameplay::PolygonShape2D> Dividers;
    Engine::Rect Box;  // axis-aligned bounds of the bag's picture (of its outline without one)

    static PlacedBag Place(const TemplateShapes& bag, Engine::Vector3 position,
                           Engine::Quaternion rotation);
    // A point of the bag's local space in the world, the way the spawner converts hint places.
    Engine::Vector3 ToWorld(Engine::Vector3 local) const;
    Engine::Vector3 ToLocal(Engine::Vector3 world) const;
};

// An item outline placed as the board places an item: rotated about its pivot, then moved.
Gameplay::PolygonShape2D PlaceOutline(const std::vector<Engine::Vector2>& outline,
                                      Engine::Vector2 position, Engine::Quaternion rotation);
// Axis-aligned bounds of a shape's points.
Engine::Rect BoundsOf(const Gameplay::PolygonShape2D& shape);

}  // namespace Tools::Levels
