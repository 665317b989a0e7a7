/*
 * Reads a template's JSON into plain geometry and places that geometry in the world. Read takes
 * the root's own data first, then walks the children depth-first with the chain of transforms
 * above each one, so their outlines end up in the root's space. Problems found on the way gather
 * in one LoadContext, which Read tests before it loads the sprite. PlacedBag::Place then carries a
 * filled TemplateShapes into world space.
 */
#include "tools/levels/TemplateShapes.h"

#include <algorithm>
#include <limits>

#include "platform/engine/Fields.h"
#include "platform/engine/SceneLoader.h"
#include "platform/media/Sprite.h"

namespace Tools::Levels {
namespace {

struct LocalTransform {
    Engine::Vector3 Position;
    Engine::Quaternion Rotation;
    Engine::Vector3 Scale{1.0f, 1.0f, 1.0f};

    // Scales, then rotates, then moves; another order gives another place. With scale 2, a quarter
    // turn counter-clockwise and position (1, 0), the point (1, 0) goes to (2, 0), (0, 2) and ends
    // at (1, 2).
    Engine::Vector2 Apply(Engine::Vector2 p) const {
        Engine::Vector3 moved =
            Position + Rotation * Engine::Vector3::Scale(Scale, Engine::Vector3(p));
        return moved.XY();
    }
};

// A text member, or `fallback` when it is absent or not text (value() would throw then).
std::string TextOr(const Engine::Json& object, const char* key, const std::string& fallback) {
    // find() runs on objects only; for any other JSON kind the iterator equals end() and the
    // fallback is returned.
    const auto it = object.is_object() ? object.find(key) : object.end();
    return it != object.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// A missing transform leaves `out` at its defaults. The result reflects the whole context, so a
// failure recorded earlier also gives false.
bool ReadTransform(const Engine::Json& object, LocalTransform& out, Engine::LoadContext& ctx) {
    if (!object.contains("transform")) {
        return true;
    }
    const Engine::Json& j = object["transform"];
    ctx.Push("transform");
    if (j.is_object()) {
        Engine::FieldVisitor visitor(j, ctx);
        float rotationZ = 0.0f;
        visitor.Field("position", out.Position);
        visitor.Field("scale", out.Scale);
        visitor.Field("rotation", out.Rotation);
        visitor.Field("rotationZ", rotationZ);
        visitor.Finish();
        // Tests for the key, not the value: an explicit rotationZ of 0 still overrides "rotation",
        // and a missing one leaves "rotation" alone.
        if (j.contains("rotationZ")) {
            out.Rotation = Engine::Quaternion::EulerZ(rotationZ);
        }
    } else {
        ctx.Fail("an object with position, rotationZ, rotation, scale");
    }
    ctx.Pop();
    return !ctx.Failed();
}

// The object's PolygonCollider2D, if any: its points and offset.
bool ReadOutline(const Engine::Json& object, std::vector<Engine::Vector2>& points,
                 Engine::Vector2& offset, Engine::LoadContext& ctx) {
    if (!object.contains("components") || !object["components"].is_array()) {
        return false;
    }
    const Engine::Json& components = object["components"];
    for (size_t i = 0; i < components.size(); ++i) {
        const Engine::Json& component = components[i];
        // Compared as JSON: value() would throw on a "type" that is not text.
        if (!component.is_object() || !component.contains("type") ||
            component["type"] != "PolygonCollider2D") {
            continue;
        }
        ctx.Push("components");
        ctx.PushIndex(i);
        Engine::FieldVisitor visitor(component, ctx);
        visitor.Field("Points", points);
        visitor.Field("Offset", offset);
        ctx.Pop();
        ctx.Pop();
        // True means a collider was found, even if its fields failed to read; that shows only in
        // `ctx`. Later colliders of the same object are ignored.
        return true;
    }
    return false;
}

// `parents` runs from the outermost ancestor to the nearest and leaves out the root, which keeps
// the results in the root's local space. The chain is applied from its back: with a child at (1,
// 0) under a parent at (0, 3) scaled by 2, the child's origin goes to (1, 0), then (2, 3).
void ReadChildren(const Engine::Json& object, const std::vector<LocalTransform>& parents,
                  std::vector<std::vector<Engine::Vector2>>& out, Engine::LoadContext& ctx) {
    if (!object.contains("children") || !object["children"].is_array()) {
        return;
    }
    const Engine::Json& children = object["children"];
    for (size_t i = 0; i < children.size() && !ctx.Failed(); ++i) {
        ctx.Push("children");
        ctx.PushIndex(i);
        // Each child extends its own copy, so siblings never see one another's transforms.
        std::vector<LocalTransform> chain = parents;
        chain.emplace_back();
        if (ReadTransform(children[i], chain.back(), ctx)) {
            std::vector<Engine::Vector2> points;
            Engine::Vector2 offset;
            if (ReadOutline(children[i], points, offset, ctx) && !points.empty()) {
                for (Engine::Vector2& point : points) {
                    // The offset is in the collider's own space, so it must be added before any
                    // scale or rotation.
                    point += offset;
                    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
                        point = it->Apply(point);
                    }
                }
                out.push_back(std::move(points));
            }
            // Descends even when this child has no outline, since deeper ones may have one.
            ReadChildren(children[i], chain, out, ctx);
        }
        ctx.Pop();
        ctx.Pop();
    }
}

}  // namespace

bool TemplateShapes::Read(const std::string& templatePath, TemplateShapes& out,
                          std::string& error) {
    out = TemplateShapes{};
    out.Path = templatePath;
    const Engine::Json* document = Engine::SceneLoader::TemplateJson(templatePath, error);
    if (!document) {
        return false;
    }
    if (!document->is_object()) {
        error = templatePath + ": (top): expected an object";
        return false;
    }
    Engine::LoadContext ctx(templatePath);
    out.Tag = TextOr(*document, "tag", "Untagged");
    LocalTransform root;
    // The result can be ignored because `ctx` keeps the failure until the check below. Of the
    // root's transform only the scale is kept; position and rotation come from the placement.
    ReadTransform(*document, root, ctx);
    out.Scale = root.Scale;
    Engine::Vector2 rootOffset;  // the board's outline tests ignore the root's offset
    ReadOutline(*document, out.Outline, rootOffset, ctx);
    if (document->contains("components") && (*document)["components"].is_array()) {
        for (const Engine::Json& component : (*document)["components"]) {
            std::string type = TextOr(component, "type", "");
            // A component without a readable type is still added, as an empty string, so the list
            // keeps the file's order and length.
            out.ComponentTypes.push_back(type);
            if (type == "SpriteRenderer" && component.contains("Sprite") &&
                component["Sprite"].is_string()) {
                out.Sprite = component["Sprite"].get<std::string>();
            }
        }
    }
    out.HasChildren = document->contains("children") && (*document)["children"].is_array() &&
                      !(*document)["children"].empty();
    ReadChildren(*document, {}, out.ChildOutlines, ctx);
    if (ctx.Failed()) {
        error = ctx.Error();
        return false;
    }
    if (!out.Sprite.empty()) {
        std::string spriteError;
        Engine::Sprite sprite = Engine::Sprite::Load(out.Sprite, spriteError);
        if (!sprite) {
            error = templatePath + ": " + spriteError;
            return false;
        }
        const Engine::Vector2 size = sprite.WorldSize();
        const Engine::Vector2 pivot = sprite.Pivot();
        // The pivot is a share of the size, so the box starts that far left of and below the
        // origin: size (2, 1) with pivot (0.5, 0.5) gives {-1, -0.5, 2, 1}.
        out.SpriteBox = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    }
    return true;
}

bool TemplateShapes::HasComponent(const std::string& type) const {
    return std::find(ComponentTypes.begin(), ComponentTypes.end(), type) != ComponentTypes.end();
}

PlacedBag PlacedBag::Place(const TemplateShapes& bag, Engine::Vector3 position,
                           Engine::Quaternion rotation) {
    PlacedBag placed;
    placed.Position = position;
    placed.Rotation = rotation;
    placed.Scale = bag.Scale;
    // The outline gets rotation and position but not `Scale`, unlike the dividers and the box,
    // which go through ToWorld. ToWorld reads the three members set above, so they must come
    // first.
    placed.Inside = Gameplay::PolygonShape2D(bag.Outline);
    placed.Inside.ApplyTransformation(position, rotation);
    for (const auto& outline : bag.ChildOutlines) {
        std::vector<Engine::Vector2> world;
        for (Engine::Vector2 point : outline) {
            world.push_back(placed.ToWorld(Engine::Vector3(point)).XY());
        }
        placed.Dividers.emplace_back(std::move(world));
    }
    // A zero width means that no sprite was read; the outline's bounds stand in for the picture.
    const Engine::Rect local = bag.SpriteBox.width > 0.0f
                                   ? bag.SpriteBox
                                   : BoundsOf(Gameplay::PolygonShape2D(bag.Outline));
    std::vector<Engine::Vector2> corners;
    // All four corners are moved because rotation changes which ones are extreme: a 2 by 1 box
    // after a quarter turn has bounds 1 by 2.
    for (Engine::Vector2 corner :
         {Engine::Vector2{local.x, local.y}, Engine::Vector2{local.xMax(), local.y},
          Engine::Vector2{local.xMax(), local.yMax()}, Engine::Vector2{local.x, local.yMax()}}) {
        corners.push_back(placed.ToWorld(Engine::Vector3(corner)).XY());
    }
    placed.Box = BoundsOf(Gameplay::PolygonShape2D(std::move(corners)));
    return placed;
}

Engine::Vector3 PlacedBag::ToWorld(Engine::Vector3 local) const {
    return Position + Rotation * Engine::Vector3::Scale(Scale, local);
}

// Undoes ToWorld in reverse order: move back, unrotate, divide by the scale. No component of
// `Scale` may be zero.
Engine::Vector3 PlacedBag::ToLocal(Engine::Vector3 world) const {
    Engine::Vector3 unrotated = Rotation.Inverse() * (world - Position);
    return {unrotated.x / Scale.x, unrotated.y / Scale.y, unrotated.z / Scale.z};
}

Gameplay::PolygonShape2D PlaceOutline(const std::vector<Engine::Vector2>& outline,
                                      Engine::Vector2 position, Engine::Quaternion rotation) {
    Gameplay::PolygonShape2D shape(outline);
    shape.ApplyTransformation(Engine::Vector3(position), rotation);
    return shape;
}

Engine::Rect BoundsOf(const Gameplay::PolygonShape2D& shape) {
    if (shape.Points.empty()) {
        return {};
    }
    float minX = std::numeric_limits<float>::max(), minY = minX;
    // lowest() is the most negative float, whereas min() is the smallest positive one and would
    // give a wrong maximum for shapes wholly below zero.
    float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
    for (Engine::Vector2 p : shape.Points) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace Tools::Levels
