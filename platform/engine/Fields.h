// One visitor over a type's fields serves loading from content JSON and dumping to JSON.
// A type lists its fields once:
//   void Fields(Engine::FieldVisitor& v) override { v.Field("CanBeMoved", CanBeMoved); }
// Field types plug in through FieldTraits<T>: numbers, bools, strings, enumerations (by
// name, through EnumNames<E>), vectors, quaternions, colours, lists, nested records with a
// Fields method, references to objects and components in the same file, and content paths.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace Engine {

using Json = nlohmann::json;

// Where a load is, what went wrong first, and the references to resolve once the whole
// file has been built.
class LoadContext {
public:
    explicit LoadContext(std::string file) : _file(std::move(file)) {}

    const std::string& File() const { return _file; }
    void Push(std::string_view segment);
    void PushIndex(size_t index);
    void Pop() { _path.pop_back(); }
    std::string JsonPath() const;

    // Records the first error only: "<file>: <json path>: expected <what>".
    void Fail(std::string_view expected);
    bool Failed() const { return !_error.empty(); }
    const std::string& Error() const { return _error; }

    // A reference to an object (and optionally a component type) by path within the file.
    using Resolver = std::function<void(GameObject* object)>;
    void DeferReference(std::string path, Resolver resolve);
    // Resolves every deferred reference against the file's top-level objects.
    void ResolveReferences(const std::vector<GameObject*>& roots);

private:
    struct Pending {
        std::string path;
        std::string jsonPath;
        Resolver resolve;
    };
    std::string _file;
    std::vector<std::string> _path;
    std::string _error;
    std::vector<Pending> _pending;
};

template <typename T, typename Enable = void>
struct FieldTraits;  // static void Load(const Json&, T&, LoadContext&); static Json Dump(const T&);

class FieldVisitor {
public:
    // Loads fields from `source` (a JSON object); keys not visited are reported by Finish.
    FieldVisitor(const Json& source, LoadContext& context) : _source(&source), _context(&context) {}
    // Dumps fields into `target`.
    explicit FieldVisitor(Json& target) : _target(&target) {}

    bool IsLoading() const { return _source != nullptr; }

    template <typename T>
    void Field(std::string_view name, T& value) {
        if (_source) {
            auto it = _source->find(name);
            if (it == _source->end()) {
                return;
            }
            _visited.insert(std::string(name));
            _context->Push(name);
            FieldTraits<T>::Load(*it, value, *_context);
            _context->Pop();
        } else {
            (*_target)[std::string(name)] = FieldTraits<T>::Dump(value);
        }
    }

    // A field that must be present: an absent key fails the way a wrong value would
    // ("expected a string"). Dumps like Field.
    template <typename T>
    void Required(std::string_view name, T& value) {
        if (_source && !_source->contains(name)) {
            _context->Push(name);
            FieldTraits<T>::Load(Json(nullptr), value, *_context);
            _context->Pop();
            return;
        }
        Field(name, value);
    }

    // After loading: reports the first key that no field took (except `ignored`).
    void Finish(std::initializer_list<std::string_view> ignored = {});

private:
    const Json* _source = nullptr;
    LoadContext* _context = nullptr;
    Json* _target = nullptr;
    std::set<std::string, std::less<>> _visited;
};

// Enumerations name their values for content and dumps:
//   LUGORA_ENUM_NAMES(Gameplay::ItemStates, {Gameplay::ItemStates::Normal, "Normal"}, ...);
template <typename E>
struct EnumNames;

template <typename T>
concept HasFields = requires(T& t, FieldVisitor& v) {
    t.Fields(v);
};

template <typename T>
concept NamedEnum = std::is_enum_v<T> && requires {
    EnumNames<T>::Values;
};

template <>
struct FieldTraits<bool> {
    static void Load(const Json& j, bool& v, LoadContext& ctx) {
        if (j.is_boolean()) {
            v = j.get<bool>();
        } else {
            ctx.Fail("true or false");
        }
    }
    static Json Dump(const bool& v) { return v; }
};

template <typename T>
struct FieldTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void Load(const Json& j, T& v, LoadContext& ctx) {
        // Whole numbers that fit T only: a larger one would wrap silently, and casting a float
        // outside T's range is undefined.
        if (j.is_number_unsigned() && std::in_range<T>(j.get<std::uint64_t>())) {
            v = static_cast<T>(j.get<std::uint64_t>());
        } else if (j.is_number_integer() && !j.is_number_unsigned() &&
                   std::in_range<T>(j.get<std::int64_t>())) {
            v = static_cast<T>(j.get<std::int64_t>());
        } else if (j.is_number_float() && FitsWhole(j.get<double>())) {
            v = static_cast<T>(j.get<double>());
        } else {
            ctx.Fail("an integer");
        }
    }
    static Json Dump(const T& v) { return v; }

private:
    static bool FitsWhole(double d) {
        // Both ends are exact doubles: the lowest value, and one past the highest.
        const double low = static_cast<double>(std::numeric_limits<T>::min());
        const double pastHigh = 2.0 * static_cast<double>(std::numeric_limits<T>::max() / 2 + 1);
        return d >= low && d < pastHigh && d == std::trunc(d);
    }
};

template <typename T>
struct FieldTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static void Load(const Json& j, T& v, LoadContext& ctx) {
        if (j.is_number()) {
            v = j.get<T>();
        } else {
            ctx.Fail("a number");
        }
    }
    static Json Dump(const T& v) { return v; }
};

template <>
struct FieldTraits<std::string> {
    static void Load(const Json& j, std::string& v, LoadContext& ctx) {
        if (j.is_string()) {
            v = j.get<std::string>();
        } else {
            ctx.Fail("a string");
        }
    }
    static Json Dump(const std::string& v) { return v; }
};

template <NamedEnum E>
struct FieldTraits<E> {
    static void Load(const Json& j, E& v, LoadContext& ctx) {
        if (j.is_string()) {
            for (const auto& [value, name] : EnumNames<E>::Values) {
                if (j.get<std::string>() == name) {
                    v = value;
                    return;
                }
            }
        }
        std::string names;
        for (const auto& [value, name] : EnumNames<E>::Values) {
            names += names.empty() ? "" : ", ";
            names += name;
        }
        ctx.Fail("one of " + names);
    }
    static Json Dump(const E& v) { return NameOf(v); }
    static const char* NameOf(E v) {
        for (const auto& [value, name] : EnumNames<E>::Values) {
            if (value == v) {
                return name;
            }
        }
        return "";
    }
};

template <>
struct FieldTraits<Vector2> {
    static void Load(const Json& j, Vector2& v, LoadContext& ctx);
    static Json Dump(const Vector2& v) { return Json::array({v.x, v.y}); }
};
template <>
struct FieldTraits<Vector3> {
    static void Load(const Json& j, Vector3& v, LoadContext& ctx);
    static Json Dump(const Vector3& v) { return Json::array({v.x, v.y, v.z}); }
};
template <>
struct FieldTraits<Quaternion> {
    // {"z": degrees} or [x, y, z, w]
    static void Load(const Json& j, Quaternion& v, LoadContext& ctx);
    static Json Dump(const Quaternion& v) { return Json::array({v.x, v.y, v.z, v.w}); }
};
template <>
struct FieldTraits<Color> {
    // "#RRGGBB", "#RRGGBBAA" or [r, g, b, a]
    static void Load(const Json& j, Color& v, LoadContext& ctx);
    static Json Dump(const Color& v) { return Json::array({v.r, v.g, v.b, v.a}); }
};

// Optional fields: absent or null is none, and none dumps as null.
template <typename T>
struct FieldTraits<std::optional<T>> {
    static void Load(const Json& j, std::optional<T>& v, LoadContext& ctx) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        T value{};
        FieldTraits<T>::Load(j, value, ctx);
        v = std::move(value);
    }
    static Json Dump(const std::optional<T>& v) {
        return v ? FieldTraits<T>::Dump(*v) : Json(nullptr);
    }
};

template <typename T>
struct FieldTraits<std::vector<T>> {
    static void Load(const Json& j, std::vector<T>& v, LoadContext& ctx) {
        if (!j.is_array()) {
            ctx.Fail("a list");
            return;
        }
        v.clear();
        v.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            ctx.PushIndex(i);
            FieldTraits<T>::Load(j[i], v[i], ctx);
            ctx.Pop();
        }
    }
    static Json Dump(const std::vector<T>& v) {
        Json out = Json::array();
        for (const auto& item : v) {
            out.push_back(FieldTraits<T>::Dump(item));
        }
        return out;
    }
};

// Nested value records (Level.ItemInfo and the like).
template <HasFields T>
struct FieldTraits<T> {
    static void Load(const Json& j, T& v, LoadContext& ctx) {
        if (!j.is_object()) {
            ctx.Fail("an object");
            return;
        }
        FieldVisitor visitor(j, ctx);
        v.Fields(visitor);
        visitor.Finish();
    }
    static Json Dump(const T& v) {
        Json out = Json::object();
        FieldVisitor visitor(out);
        const_cast<T&>(v).Fields(visitor);
        return out;
    }
};

// References to objects or components of the same file: {"ref": "Root/Child", "component":
// "Name"}, or null for none.
namespace FieldRefs {
void Load(const Json& j, LoadContext& ctx,
          std::function<bool(GameObject*, const std::string&)> assign, const char* expected);
Json DumpObject(const GameObject* object);
Component* FindComponent(GameObject* object, const std::string& typeName);
}  // namespace FieldRefs

template <typename T>
struct FieldTraits<Ref<T>> {
    static void Load(const Json& j, Ref<T>& v, LoadContext& ctx) {
        FieldRefs::Load(
            j, ctx,
            [&v](GameObject* object, const std::string& component) {
                if constexpr (std::is_same_v<T, GameObject>) {
                    v = object;
                    return component.empty();
                } else {
                    T* target = component.empty()
                                    ? object->GetComponent<T>()
                                    : dynamic_cast<T*>(FieldRefs::FindComponent(object, component));
                    v = target;
                    return target != nullptr;
                }
            },
            std::is_same_v<T, GameObject> ? "an object" : "a component of the right type");
    }
    static Json Dump(const Ref<T>& v) {
        T* target = v.Get();
        if (!target) {
            return nullptr;
        }
        if constexpr (std::is_same_v<T, GameObject>) {
            return FieldRefs::DumpObject(target);
        } else {
            Json out = FieldRefs::DumpObject(target->GetGameObject());
            out["component"] = target->TypeName();
            return out;
        }
    }
};

}  // namespace Engine

#define LUGORA_ENUM_NAMES(Enum, ...)                                            \
    template <>                                                                 \
    struct Engine::EnumNames<Enum> {                                            \
        static constexpr std::pair<Enum, const char*> Values[] = {__VA_ARGS__}; \
    }
