/*
 * Three commands turn sprite drawings into the JSON that the game loads: item templates with their
 * records, and bag templates. TraceItem and BuildBag get their collider points from TraceSprite,
 * which loads a mask, takes over a sprite's pivot and runs the tracer, while MeasureRecord starts
 * from points already stored in a template. Input is checked and outlines are traced before the
 * first write, so a command that fails earlier leaves the existing files as they were. TraceItem
 * refreshes documents in place and keeps keys it does not set; BuildBag composes its template anew
 * on each run.
 */
#include "tools/outline/OutlineCommands.h"

#include <cstdio>
#include <filesystem>
#include <optional>

#include "platform/engine/Content.h"
#include "platform/engine/Log.h"
#include "platform/media/Sprite.h"
#include "platform/storage/AtomicFile.h"
#include "tools/outline/AlphaMask.h"
#include "tools/outline/ContentJson.h"
#include "tools/outline/ItemMeasurements.h"
#include "tools/outline/OutlineTracer.h"

namespace Tools::Outline {
namespace {

// Enclosed background above this share of an item is worth a warning: the outline has to
// cover it, so items cannot be packed into that gap.
constexpr double GapWarningShare = 0.02;

constexpr int ItemSortingOrder = 0;
// The small soft shadow that sets an item down on the scene: a faint navy silhouette, a little
// below and to the right.
constexpr const char* ItemShadowColor = "#1B2A3A38";
// Local units with y up, so the negative second value moves the shadow down.
constexpr double ItemShadowOffset[2] = {0.04, -0.07};
constexpr int BagSortingOrder = -3;
// Above its bag, below every item.
constexpr int DividerSortingOrder = -1;

// For log text only, at four significant digits: 12.3456 gives "12.35". Stored values go through
// FloatJson instead and are not shortened here.
std::string Number(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.4g", value);
    return buffer;
}

// Drops the folders and the last extension only: "items/Cup.json" gives "Cup", but
// "items/Cup.prefab.json" gives "Cup.prefab". Component references are built from the same name,
// so both have to come from here.
std::string ObjectName(const std::string& contentPath) {
    return std::filesystem::path(contentPath).stem().string();
}

// An existing file that is not valid JSON is left alone rather than replaced.
bool ReadForRefresh(const std::string& contentPath, OrderedJson& out) {
    if (Engine::Content::Resolve(contentPath).empty()) {
        Engine::Log::Error("Outline: " + contentPath + " is not a path inside the content folder");
        return false;
    }
    if (!Engine::Content::Exists(contentPath)) {
        // A missing file counts as an empty object, so the same code creates a document on the
        // first run and refreshes it later.
        out = OrderedJson::object();
        return true;
    }
    out = ReadContentJson(contentPath);
    // The callers set keys on the result, so an array or a bare value is refused too.
    if (!out.is_object()) {
        Engine::Log::Error("Outline: " + contentPath + " is not an object; not replacing it");
        return false;
    }
    return true;
}

// Traces `sprite` in units around the pivot of `pivotSprite` (the sprite itself unless a mask is
// drawn on another sprite's canvas), so that the outline lines up with what the game draws.
std::optional<TracedOutline> TraceSprite(const std::string& sprite, AlphaMask* maskOut = nullptr,
                                         const std::string& pivotSprite = {}) {
    if (!Engine::Content::Exists(sprite)) {
        Engine::Log::Error("Outline: no sprite " + sprite);
        return std::nullopt;
    }
    AlphaMask mask = LoadSvgMask(Engine::Content::Resolve(sprite).string());
    if (mask.Empty()) {
        return std::nullopt;
    }
    std::string error;
    const Engine::Sprite placed =
        Engine::Sprite::Load(pivotSprite.empty() ? sprite : pivotSprite, error);
    // The pivot has to be in the mask before tracing, because the tracer measures its local points
    // from it. If the sprite does not load, the mask keeps the pivot it came with.
    if (placed) {
        mask.PivotX = placed.Pivot().x;
        mask.PivotY = placed.Pivot().y;
    }
    TracedOutline outline = TraceOutline(mask, MaxOutlinePoints);
    if (outline.Points.empty()) {
        Engine::Log::Error("Outline: cannot trace " + sprite);
        return std::nullopt;
    }
    // The share is a fraction: 0.035 passes the 0.02 limit and is logged as 3.5%. This only
    // informs; the outline is still used.
    if (outline.EnclosedGapShare > GapWarningShare) {
        Engine::Log::Info("Outline: " + sprite + " encloses gaps of " +
                          Number(outline.EnclosedGapShare * 100) +
                          "% of its area; the outline covers them");
    }
    // Shrinking and simplifying each take something off the drawing, so their sum is the bound: an
    // inset of 0.01 and a tolerance of 0.004 are logged as 0.014 world units.
    Engine::Log::Info("Outline: " + sprite + ": " + std::to_string(outline.Points.size()) +
                      " points, at most " + Number(outline.Inset + outline.Tolerance) +
                      " inside the drawing");
    // Moved out last, when tracing no longer needs the mask. On the failure paths above, the
    // caller's mask stays untouched.
    if (maskOut != nullptr) {
        *maskOut = std::move(mask);
    }
    return outline;
}

// Replaces the type, the template path and the three measurements, and leaves other keys alone.
void FillRecord(OrderedJson& record, const std::string& prefab, const ItemMeasurements& m) {
    record["type"] = "ItemData";
    // Set only when absent, so a value authored as true survives every refresh.
    if (!record.contains("IgnoreThisItem")) {
        record["IgnoreThisItem"] = false;
    }
    record["Prefab"] = prefab;
    record["SurfaceArea"] = FloatJson(m.SurfaceArea);
    record["RectWidth"] = FloatJson(m.RectWidth);
    record["RectHeight"] = FloatJson(m.RectHeight);
}

std::string Describe(const std::string& what, size_t points, const ItemMeasurements& m) {
    return "Outline: " + what + ": " + std::to_string(points) + " points, area " +
           Number(m.SurfaceArea) + ", rect " + Number(m.RectWidth) + " x " + Number(m.RectHeight);
}

// Accepts two or three numbers and yields three: [1, 2] becomes [1, 2, 0]. A missing key reaches
// this as null and is refused. On failure `out` may be partly filled, so use it only after true.
bool ReadVector(const OrderedJson& json, OrderedJson& out) {
    if (!json.is_array() || json.size() < 2 || json.size() > 3) {
        return false;
    }
    out = OrderedJson::array();
    for (const OrderedJson& value : json) {
        if (!value.is_number()) {
            return false;
        }
        out.push_back(FloatJson(value.get<float>()));
    }
    if (out.size() == 2) {
        out.push_back(0);
    }
    return true;
}

// The contains() test must come first, because indexing a const JSON object with an absent key is
// undefined. `out` changes only on success.
bool ReadSourceString(const OrderedJson& source, const char* key, std::string& out) {
    if (!source.contains(key) || !source[key].is_string()) {
        return false;
    }
    out = source[key].get<std::string>();
    return true;
}

}  // namespace

int TraceItem(const std::string& sprite, const std::string& itemTemplate,
              const std::string& record) {
    OrderedJson templateJson;
    OrderedJson recordJson;
    // Both documents are read before tracing, so an unusable record stops the command before the
    // template is touched.
    if (!ReadForRefresh(itemTemplate, templateJson) || !ReadForRefresh(record, recordJson)) {
        return 1;
    }
    std::optional<TracedOutline> outline = TraceSprite(sprite);
    if (!outline) {
        return 1;
    }

    const std::string name = ObjectName(itemTemplate);
    templateJson["name"] = name;
    templateJson["tag"] = "Draggable";
    // The reference leads into templateJson, so the renderer's keys are all set before the next
    // EnsureComponent call, which may add a component and move the others.
    OrderedJson& renderer = EnsureComponent(templateJson, "SpriteRenderer");
    renderer["Sprite"] = sprite;
    renderer["SortingOrder"] = ItemSortingOrder;
    renderer["ShadowColor"] = ItemShadowColor;
    renderer["ShadowOffset"] = {ItemShadowOffset[0], ItemShadowOffset[1]};
    EnsureComponent(templateJson, "PolygonCollider2D")["Points"] = PointsJson(outline->Points);
    OrderedJson& item = EnsureComponent(templateJson, "WorldItem");
    item["_spriteRenderer"] = ComponentRef(name, "SpriteRenderer");
    item["_polygonCollider2D"] = ComponentRef(name, "PolygonCollider2D");

    ItemMeasurements measurements = Calculate(outline->Points);
    FillRecord(recordJson, itemTemplate, measurements);
    // The template goes first and a failure skips the record, so the record never gets
    // measurements of an outline that was not stored.
    if (!WriteContentJson(itemTemplate, templateJson) || !WriteContentJson(record, recordJson)) {
        return 1;
    }
    Engine::Log::Info(Describe(record, outline->Points.size(), measurements));
    return 0;
}

// Edits made by hand in the bag template are lost on a rebuild; lasting changes belong in the
// source file.
int BuildBag(const std::string& sourceFile, const std::string& bagTemplate) {
    std::string text;
    if (!Engine::AtomicFile::Read(sourceFile, text)) {
        Engine::Log::Error("Outline: cannot read bag source " + sourceFile);
        return 1;
    }
    // With exceptions off, malformed text gives a discarded value, which fails the is_object()
    // test below.
    OrderedJson source = OrderedJson::parse(text, nullptr, false);
    std::string sprite, inside, cover;
    OrderedJson coverOffset;
    // The object test has to stay first, since value() throws on anything but an object.
    if (!source.is_object() || !ReadSourceString(source, "sprite", sprite) ||
        !ReadSourceString(source, "inside", inside) ||
        !ReadSourceString(source, "coverSprite", cover) ||
        !ReadVector(source.value("coverOffset", OrderedJson()), coverOffset)) {
        Engine::Log::Error("Outline: bag source " + sourceFile +
                           " needs \"sprite\", \"inside\", \"coverSprite\" and \"coverOffset\"");
        return 1;
    }
    if (Engine::Content::Resolve(bagTemplate).empty()) {
        Engine::Log::Error("Outline: " + bagTemplate + " is not a path inside the content folder");
        return 1;
    }
    if (!Engine::Content::Exists(cover)) {
        Engine::Log::Error("Outline: no sprite " + cover);
        return 1;
    }

    // The inside mask is drawn on the open sprite's canvas, so both share one pivot.
    if (!Engine::Content::Exists(sprite)) {
        Engine::Log::Error("Outline: no sprite " + sprite);
        return 1;
    }
    // Needed only for its size; the collider is traced from the inside mask.
    AlphaMask spriteMask = LoadSvgMask(Engine::Content::Resolve(sprite).string());
    AlphaMask insideMask;
    if (spriteMask.Empty()) {
        return 1;
    }
    std::optional<TracedOutline> outline = TraceSprite(inside, &insideMask, sprite);
    if (!outline) {
        return 1;
    }
    // The pivot is a fraction of the canvas, so it marks the same spot only on equal sizes: 0.5 is
    // pixel 200 on a width of 400 but pixel 150 on 300, which would shift the collider against the
    // picture.
    if (spriteMask.Width != insideMask.Width || spriteMask.Height != insideMask.Height) {
        Engine::Log::Error("Outline: " + inside + " and " + sprite + " differ in size");
        return 1;
    }

    const std::string name = ObjectName(bagTemplate);
    OrderedJson bag = OrderedJson::object();
    bag["name"] = name;
    // Unit scale at the origin: the lid's scale animation and the level generator's use of the
    // outline as bag-local space both rely on it.
    bag["transform"] = {{"position", {0, 0, 0}}, {"rotationZ", 0}, {"scale", {1, 1, 1}}};
    bag["components"] = OrderedJson::array();
    bag["components"].push_back(
        {{"type", "SpriteRenderer"}, {"Sprite", sprite}, {"SortingOrder", BagSortingOrder}});
    // The collider follows the inside of the bag, while the renderer above shows the whole open
    // sprite.
    bag["components"].push_back(
        {{"type", "PolygonCollider2D"}, {"Points", PointsJson(outline->Points)}});
    bag["components"].push_back({{"type", "Bag"},
                                 {"_polygonCollider2D", ComponentRef(name, "PolygonCollider2D")},
                                 {"CoverSprite", cover},
                                 {"CoverOffset", coverOffset}});

    // Dividers are optional. With no key or an empty list, the template gets no "children" at all.
    if (source.contains("dividers")) {
        const OrderedJson& dividers = source["dividers"];
        if (!dividers.is_array()) {
            Engine::Log::Error("Outline: \"dividers\" of " + sourceFile + " is not a list");
            return 1;
        }
        OrderedJson children = OrderedJson::array();
        // One bad divider fails the whole build, so a bag is never written with some of its walls
        // left out.
        for (const OrderedJson& divider : dividers) {
            std::string dividerSprite;
            OrderedJson position;
            if (!divider.is_object() || !ReadSourceString(divider, "sprite", dividerSprite) ||
                !ReadVector(divider.value("position", OrderedJson()), position)) {
                Engine::Log::Error("Outline: every divider of " + sourceFile +
                                   " needs \"sprite\" and \"position\"");
                return 1;
            }
            // Traced around the divider's own pivot, because the child's position places it in the
            // bag.
            std::optional<TracedOutline> wall = TraceSprite(dividerSprite);
            if (!wall) {
                return 1;
            }
            // Sibling names stay unique, so that a path names one divider.
            OrderedJson child = OrderedJson::object();
            // The count is taken before the child is added: the first is "Divider", and with one
            // present the next is "Divider 2".
            child["name"] = children.empty() ? std::string("Divider")
                                             : "Divider " + std::to_string(children.size() + 1);
            child["transform"] = {{"position", position}};
            child["components"] = OrderedJson::array();
            child["components"].push_back({{"type", "SpriteRenderer"},
                                           {"Sprite", dividerSprite},
                                           {"SortingOrder", DividerSortingOrder}});
            child["components"].push_back(
                {{"type", "PolygonCollider2D"}, {"Points", PointsJson(wall->Points)}});
            children.push_back(std::move(child));
        }
        if (!children.empty()) {
            bag["children"] = std::move(children);
        }
    }

    // The only write of this command, so every failure above leaves the previous template in
    // place.
    if (!WriteContentJson(bagTemplate, bag)) {
        return 1;
    }
    // A bag has no record here; its measurements serve the log line alone.
    Engine::Log::Info(Describe(bagTemplate, outline->Points.size(), Calculate(outline->Points)));
    return 0;
}

// The record itself names the template to measure. No sprite is read or traced, so points edited
// by hand in the template count as they stand.
int MeasureRecord(const std::string& record) {
    OrderedJson recordJson = ReadContentJson(record);
    if (!recordJson.is_object() || recordJson.value("type", "") != "ItemData") {
        Engine::Log::Error("Outline: " + record + " is not an ItemData record");
        return 1;
    }
    if (!recordJson.contains("Prefab") || !recordJson["Prefab"].is_string()) {
        Engine::Log::Error("Outline: " + record + " names no Prefab");
        return 1;
    }
    // A copy, because FillRecord may add a key to recordJson while it still uses this path, and
    // adding a key can move the stored values.
    const std::string prefab = recordJson["Prefab"].get<std::string>();
    OrderedJson templateJson = ReadContentJson(prefab);
    OrderedJson* collider =
        templateJson.is_object() ? FindComponent(templateJson, "PolygonCollider2D") : nullptr;
    std::vector<Engine::Vector2> points;
    // An empty list has to be refused here: Calculate would return zeros for it, and they would
    // overwrite the record's measurements.
    if (collider == nullptr || !PointsFromJson(collider->value("Points", OrderedJson()), points) ||
        points.empty()) {
        Engine::Log::Error("Outline: " + prefab + " has no outline points");
        return 1;
    }
    ItemMeasurements measurements = Calculate(points);
    FillRecord(recordJson, prefab, measurements);
    if (!WriteContentJson(record, recordJson)) {
        return 1;
    }
    Engine::Log::Info(Describe(record, points.size(), measurements));
    return 0;
}

}  // namespace Tools::Outline
