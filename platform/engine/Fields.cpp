/*
 * Builds field values from content JSON and remembers the first thing that did not fit. While a
 * load runs, LoadContext keeps a stack of path segments, so a trait that calls Fail need not know
 * where it is. References take two passes: FieldRefs::Load checks the shape and queues a callback,
 * and ResolveReferences runs the queue once the file's objects exist. The queued callbacks refer
 * to the context and to the field itself, so neither may move or die before that second pass.
 */
#include "platform/engine/Fields.h"

#include "platform/engine/ComponentRegistry.h"

namespace Engine {

void LoadContext::Push(std::string_view segment) {
    _path.emplace_back(segment);
}

void LoadContext::PushIndex(size_t index) {
    std::string segment = std::to_string(index);
    segment.insert(segment.begin(), '[');
    segment.push_back(']');
    _path.push_back(std::move(segment));
}

// Indices attach without a dot: the segments Items, [2] and Name give Items[2].Name.
std::string LoadContext::JsonPath() const {
    std::string out;
    for (const auto& segment : _path) {
        if (!out.empty() && segment.front() != '[') {
            out += '.';
        }
        out += segment;
    }
    return out.empty() ? "(top)" : out;
}

// A failure does not stop the load. Later ones are dropped here, so the message names the earliest
// fault and the caller has to test Failed afterwards.
void LoadContext::Fail(std::string_view expected) {
    if (_error.empty()) {
        _error = _file + ": " + JsonPath() + ": expected " + std::string(expected);
    }
}

void LoadContext::DeferReference(std::string path, Resolver resolve) {
    // The JSON path is stored as text now, because the segment stack will have unwound by the time
    // the reference is resolved.
    _pending.push_back({std::move(path), JsonPath(), std::move(resolve)});
}

void LoadContext::ResolveReferences(const std::vector<GameObject*>& roots) {
    for (auto& pending : _pending) {
        const std::string& path = pending.path;
        size_t slash = path.find('/');
        // For "Root/Child/Leaf" the root name is "Root" and Find gets "Child/Leaf". Without a
        // slash, find gives npos and substr takes the whole path.
        std::string rootName = path.substr(0, slash);
        GameObject* found = nullptr;
        // Several roots may share a name: they are tried in order, and one that lacks the rest of
        // the path does not end the search.
        for (GameObject* root : roots) {
            if (root->Name() != rootName) {
                continue;
            }
            if (slash == std::string::npos) {
                found = root;
            } else if (Transform* t = root->GetTransform().Find(path.substr(slash + 1))) {
                found = t->GetGameObject();
            }
            if (found) {
                break;
            }
        }
        if (found) {
            auto saved = std::move(_path);
            // A Fail inside the callback then names the field that holds the reference. The stored
            // path goes in as a single segment, which JsonPath returns unchanged.
            _path = {pending.jsonPath};
            pending.resolve(found);
            _path = std::move(saved);
        } else if (_error.empty()) {
            _error = _file + ": " + pending.jsonPath +
                     ": expected a path to an object in this file, got \"" + path + "\"";
        }
    }
    _pending.clear();
}

// Call this after the fields were visited. A visitor that dumps has no source, so nothing is
// checked. Json keeps its keys sorted, so the key reported is the first by name, not by place in
// the file.
void FieldVisitor::Finish(std::initializer_list<std::string_view> ignored) {
    if (!_source || !_source->is_object()) {
        return;
    }
    for (auto it = _source->begin(); it != _source->end(); ++it) {
        const std::string& key = it.key();
        bool skip = _visited.count(key) > 0;
        for (auto name : ignored) {
            skip = skip || key == name;
        }
        if (!skip) {
            _context->Push(key);
            _context->Fail("a known field name");
            _context->Pop();
            return;
        }
    }
}

namespace {

// The length must match exactly, which lets callers try one length after another. On false, out
// may already be partly written: [1, "a"] sets out[0]. Use it only after true.
bool ReadFloats(const Json& j, float* out, size_t count) {
    if (!j.is_array() || j.size() != count) {
        return false;
    }
    for (size_t i = 0; i < count; ++i) {
        if (!j[i].is_number()) {
            return false;
        }
        out[i] = j[i].get<float>();
    }
    return true;
}

}  // namespace

void FieldTraits<Vector2>::Load(const Json& j, Vector2& v, LoadContext& ctx) {
    float f[2];
    if (ReadFloats(j, f, 2)) {
        v = {f[0], f[1]};
    } else {
        ctx.Fail("[x, y]");
    }
}

void FieldTraits<Vector3>::Load(const Json& j, Vector3& v, LoadContext& ctx) {
    float f[3];
    if (ReadFloats(j, f, 3)) {
        v = {f[0], f[1], f[2]};
    } else if (ReadFloats(j, f, 2)) {
        // Two numbers are enough for a position in the plane; z becomes 0.
        v = {f[0], f[1], 0.0f};
    } else {
        ctx.Fail("[x, y, z]");
    }
}

void FieldTraits<Quaternion>::Load(const Json& j, Quaternion& v, LoadContext& ctx) {
    float f[4];
    // The size test makes an object with further keys fail instead of silently ignoring them.
    if (j.is_object() && j.size() == 1 && j.contains("z") && j["z"].is_number()) {
        v = Quaternion::EulerZ(j["z"].get<float>());
    } else if (ReadFloats(j, f, 4)) {
        v = {f[0], f[1], f[2], f[3]};
    } else {
        ctx.Fail("{\"z\": degrees} or [x, y, z, w]");
    }
}

void FieldTraits<Color>::Load(const Json& j, Color& v, LoadContext& ctx) {
    float f[4];
    // A string that FromHex rejects falls through to the array forms, matches neither and ends in
    // Fail.
    if (j.is_string() && Color::FromHex(j.get<std::string>().c_str(), v)) {
        return;
    }
    if (ReadFloats(j, f, 4)) {
        v = {f[0], f[1], f[2], f[3]};
    } else if (ReadFloats(j, f, 3)) {
        v = {f[0], f[1], f[2], 1.0f};
    } else {
        ctx.Fail("a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a]");
    }
}

namespace FieldRefs {

void Load(const Json& j, LoadContext& ctx,
          std::function<bool(GameObject*, const std::string&)> assign, const char* expected) {
    // Null queues nothing, so the field keeps the value it had.
    if (j.is_null()) {
        return;
    }
    // The size test rejects stray keys: one key is allowed with "ref" alone, two when "component"
    // is there as well.
    if (!j.is_object() || !j.contains("ref") || !j["ref"].is_string() ||
        (j.contains("component") && !j["component"].is_string()) ||
        j.size() != (j.contains("component") ? 2u : 1u)) {
        ctx.Fail("{\"ref\": \"path\"} with an optional \"component\"");
        return;
    }
    std::string component = j.value("component", "");
    // A misspelt type name is reported during the load, at the path of the component key, without
    // waiting for the objects.
    if (!component.empty() && !ComponentRegistry::Has(component)) {
        ctx.Push("component");
        ctx.Fail("a registered component type, got \"" + component + "\"");
        ctx.Pop();
        return;
    }
    // The callback keeps expected as a bare pointer, so the text must outlive the load; string
    // literals do.
    ctx.DeferReference(j["ref"].get<std::string>(),
                       [&ctx, assign = std::move(assign), component, expected](GameObject* object) {
                           if (!assign(object, component)) {
                               ctx.Fail(std::string(expected) + " at \"" + object->Path() + "\"");
                           }
                       });
}

Json DumpObject(const GameObject* object) {
    return Json{{"ref", object->Path()}};
}

// The first component with that name wins. The object keeps ownership, and null means none
// matched, which the Ref loader turns into a failure.
Component* FindComponent(GameObject* object, const std::string& typeName) {
    for (const auto& c : object->Components()) {
        if (c->TypeName() == typeName) {
            return c.get();
        }
    }
    return nullptr;
}

}  // namespace FieldRefs
}  // namespace Engine
