// The content folder: authored data named by paths relative to it ("Items/Shirt.json",
// "Sprites/Items/shirt.svg"), records loaded once and cached, and content-path fields.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Fields.h"

namespace Engine {

class Content {
public:
    static void SetRoot(const std::filesystem::path& root);
    static const std::filesystem::path& Root();
    // The file for a content path; empty when the path is absolute or climbs out of the root.
    static std::filesystem::path Resolve(const std::string& contentPath);
    static bool Exists(const std::string& contentPath);
    static bool ReadText(const std::string& contentPath, std::string& out);
    static bool ReadBytes(const std::string& contentPath, std::vector<unsigned char>& out);
    // Parses a JSON content file; on failure `error` says why and the result is null.
    static Json ReadJson(const std::string& contentPath, std::string& error);
    // Every file under a content folder (recursively) with this extension, sorted by path.
    static std::vector<std::string> List(const std::string& folder, const std::string& extension);

    // A settings section of a content file ({"<section>": {...}}) read into `record` through
    // its Fields visitor. Keys the record does not name are left to other readers of the
    // section. False with `error` ("settings.json: applovin.sdkKey: expected a string") at the
    // first fault; fields read before it keep their new values.
    template <typename T>
    static bool ReadSection(const std::string& contentFile, const std::string& section, T& record,
                            std::string& error) {
        const Json json = ReadJson(contentFile, error);
        if (json.is_null()) {
            return false;
        }
        const auto it = json.is_object() ? json.find(section) : json.end();
        if (it == json.end() || !it->is_object()) {
            error = contentFile + ": " + section + ": expected an object";
            return false;
        }
        LoadContext ctx(contentFile);
        ctx.Push(section);
        FieldVisitor visitor(*it, ctx);
        record.Fields(visitor);
        if (ctx.Failed()) {
            error = ctx.Error();
            return false;
        }
        return true;
    }
};

// Records: authored value types with `static constexpr const char* RecordType` and a Fields
// method, stored one per file as {"type": RecordType, ...fields}.
class Records {
public:
    // The record at a content path, loaded once; null (with `error` set) when it is missing,
    // of another type or malformed.
    template <typename T>
    static const T* Load(const std::string& contentPath, std::string& error) {
        if (auto it = Cache().find(contentPath); it != Cache().end()) {
            if (auto* typed = dynamic_cast<Holder<T>*>(it->second.get())) {
                return &typed->value;
            }
            error = contentPath + ": (top): expected a " + T::RecordType + " record";
            return nullptr;
        }
        Json json = Content::ReadJson(contentPath, error);
        return json.is_null() ? nullptr : LoadParsed<T>(contentPath, json, error);
    }
    // Every record of type T in a content folder, in sorted path order; files holding other
    // record types are skipped. The first malformed record sets `error`.
    template <typename T>
    static std::vector<const T*> LoadAll(const std::string& folder, std::string& error) {
        std::vector<const T*> out;
        for (const auto& path : Content::List(folder, ".json")) {
            std::string fileError;
            const T* record = nullptr;
            if (auto it = Cache().find(path); it != Cache().end()) {
                record = Load<T>(path, fileError);
                if (!record) {
                    continue;  // a record of another type
                }
            } else {
                Json json = Content::ReadJson(path, fileError);
                if (json.is_object() && !IsRecordOf<T>(json)) {
                    continue;
                }
                record = json.is_null() ? nullptr : LoadParsed<T>(path, json, fileError);
            }
            if (record) {
                out.push_back(record);
            } else if (error.empty()) {
                error = fileError;
            }
        }
        return out;
    }
    static void ClearCache() { Cache().clear(); }

private:
    // Compared as JSON: reading "type" as text would throw when it is a number or a list.
    template <typename T>
    static bool IsRecordOf(const Json& json) {
        return json.is_object() && json.contains("type") && json["type"] == T::RecordType;
    }
    template <typename T>
    static const T* LoadParsed(const std::string& contentPath, const Json& json,
                               std::string& error) {
        if (!IsRecordOf<T>(json)) {
            error = contentPath + ": type: expected \"" + T::RecordType + "\"";
            return nullptr;
        }
        auto holder = std::make_unique<Holder<T>>();
        T* value = &holder->value;
        Cache()[contentPath] = std::move(holder);  // before loading, so that cycles end
        LoadContext ctx(contentPath);
        FieldVisitor visitor(json, ctx);
        value->Fields(visitor);
        visitor.Finish({"type"});
        if (ctx.Failed()) {
            error = ctx.Error();
            Cache().erase(contentPath);
            return nullptr;
        }
        return value;
    }

    struct HolderBase {
        virtual ~HolderBase() = default;
    };
    template <typename T>
    struct Holder : HolderBase {
        T value;
    };
    static std::map<std::string, std::unique_ptr<HolderBase>>& Cache();
};

// A field naming a record by content path; reads as a pointer to the loaded record.
template <typename T>
struct RecordRef {
    std::string Path;
    const T* Record = nullptr;

    const T* operator->() const { return Record; }
    const T& operator*() const { return *Record; }
    explicit operator bool() const { return Record != nullptr; }
};

template <typename T>
struct FieldTraits<RecordRef<T>> {
    static void Load(const Json& j, RecordRef<T>& v, LoadContext& ctx) {
        if (j.is_null()) {
            v = {};
            return;
        }
        if (!j.is_string()) {
            ctx.Fail(std::string("a content path of a ") + T::RecordType + " record");
            return;
        }
        std::string error;
        v.Path = j.get<std::string>();
        v.Record = Records::Load<T>(v.Path, error);
        if (!v.Record) {
            ctx.Fail(std::string("a ") + T::RecordType + " record (" + error + ")");
        }
    }
    static Json Dump(const RecordRef<T>& v) {
        return v.Path.empty() ? Json(nullptr) : Json(v.Path);
    }
};

// A field naming a template file by content path ("templates/Items/Shirt.json").
struct TemplateRef {
    std::string Path;
    bool Empty() const { return Path.empty(); }
    bool operator==(const TemplateRef&) const = default;
};

template <>
struct FieldTraits<TemplateRef> {
    static void Load(const Json& j, TemplateRef& v, LoadContext& ctx);
    static Json Dump(const TemplateRef& v) { return v.Path.empty() ? Json(nullptr) : Json(v.Path); }
};

}  // namespace Engine
