#pragma once
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/grid.hpp"
#include "platform/object.hpp"

namespace sf {

using Json = nlohmann::json;

// Bad scene data, with the file and the place in it.
class SceneDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A text asset linked in scene data (a level text, for instance).
struct TextAsset {
    std::string name;
    std::string text;
    bool present() const { return !name.empty(); }
};

// A sound clip named in scene data with its length in seconds: {"clip": "web", "length": 0.6},
// or just the clip's name (length 0).
struct SoundClip {
    std::string clip;
    float length = 0;
    bool present() const { return !clip.empty(); }
};

// Numbers of scene data stand for cells, pixels, seconds and factors: finite, and no larger
// either way than this. Positions are cast to whole cells; a number past any int would be
// undefined there.
inline constexpr double kMaxSceneNumber = 1e6;
inline bool saneNumber(const Json& j) {
    if (!j.is_number()) return false;
    const double d = j.get<double>();
    return d >= -kMaxSceneNumber && d <= kMaxSceneNumber;   // false for NaN too
}

// What a field reader needs while a scene is being built.
class BindContext {
public:
    virtual ~BindContext() = default;
    virtual SceneObject* resolve(const std::string& objectName) = 0;   // nullptr: unknown
    virtual std::optional<std::string> textResource(const std::string& name) = 0;
    [[noreturn]] virtual void fail(const std::string& message) = 0;   // adds file and place
    // The object whose fields are being set and its scene, for a message a field type writes
    // itself: `object "Gun" of scene "lasers"`; empty outside a scene build.
    virtual std::string bindingPlace() const { return {}; }
};

// How one field type goes to and from scene data. Specialise for game types as needed.
template <class T, class = void>
struct FieldCodec;

// Whether the whole number `n` of scene data fits the integral field type T.
template <class T, class N>
constexpr bool inRange(N n) {
    if constexpr (std::is_unsigned_v<N>)
        return std::uintmax_t(n) <= std::uintmax_t(std::numeric_limits<T>::max());
    else if (n >= 0)
        return std::uintmax_t(n) <= std::uintmax_t(std::numeric_limits<T>::max());
    else
        return std::intmax_t(n) >= std::intmax_t(std::numeric_limits<T>::min());
}

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> || std::is_enum_v<T>>> {
    static Json toJson(const T& v) {
        if constexpr (std::is_enum_v<T>)
            return static_cast<long long>(v);
        else
            return v;
    }
    static void fromJson(T& v, const Json& j, BindContext& ctx) {
        if constexpr (std::is_same_v<T, bool>) {
            if (!j.is_boolean()) ctx.fail("expected true or false");
            v = j.get<bool>();
        } else if constexpr (std::is_floating_point_v<T>) {
            if (!j.is_number()) ctx.fail("expected a number");
            if (!saneNumber(j)) ctx.fail("the number " + j.dump() + " is out of range (at most 1000000 either way)");
            v = j.get<T>();
        } else {
            if (!j.is_number_integer()) ctx.fail("expected a whole number");
            if constexpr (std::is_enum_v<T>) {
                v = static_cast<T>(j.get<long long>());
            } else {
                // A number the field cannot hold would wrap into some other value.
                const bool fits = j.is_number_unsigned() ? inRange<T>(j.get<unsigned long long>())
                                                         : inRange<T>(j.get<long long>());
                if (!fits) ctx.fail("whole number out of range");
                v = static_cast<T>(j.get<long long>());
            }
        }
    }
};

template <>
struct FieldCodec<std::string> {
    static Json toJson(const std::string& v) { return v; }
    static void fromJson(std::string& v, const Json& j, BindContext& ctx) {
        if (!j.is_string()) ctx.fail("expected a string");
        v = j.get<std::string>();
    }
};

template <>
struct FieldCodec<Vec3> {
    static Json toJson(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }
    static void fromJson(Vec3& v, const Json& j, BindContext& ctx);
};

template <class T>
struct FieldCodec<Link<T>> {
    static Json toJson(const Link<T>& l) {
        SceneObject* o = l.object();
        return o ? Json(o->name) : Json(nullptr);
    }
    static void fromJson(Link<T>& l, const Json& j, BindContext& ctx) {
        if (j.is_null()) {
            l.reset();
            return;
        }
        if (!j.is_string()) ctx.fail("expected an object name or null");
        SceneObject* o = ctx.resolve(j.get<std::string>());
        if (!o) ctx.fail("no object or template named \"" + j.get<std::string>() + "\"");
        if constexpr (!std::is_same_v<T, SceneObject>) {
            if (!o->template get<T>())
                ctx.fail("object \"" + o->name + "\" has no behaviour of the linked type");
        }
        l = Link<T>(o);
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static Json toJson(const std::vector<T>& v) {
        Json a = Json::array();
        for (const auto& e : v) a.push_back(FieldCodec<T>::toJson(e));
        return a;
    }
    static void fromJson(std::vector<T>& v, const Json& j, BindContext& ctx) {
        if (!j.is_array()) ctx.fail("expected a list");
        v.clear();
        for (const auto& e : j) {
            T item{};
            FieldCodec<T>::fromJson(item, e, ctx);
            v.push_back(std::move(item));
        }
    }
};

template <>
struct FieldCodec<TextAsset> {
    static Json toJson(const TextAsset& t) { return t.present() ? Json(t.name) : Json(nullptr); }
    static void fromJson(TextAsset& t, const Json& j, BindContext& ctx) {
        if (j.is_null()) {
            t = {};
            return;
        }
        if (!j.is_string()) ctx.fail("expected a text resource name or null");
        auto text = ctx.textResource(j.get<std::string>());
        if (!text) ctx.fail("no text resource named \"" + j.get<std::string>() + "\"");
        t.name = j.get<std::string>();
        t.text = std::move(*text);
    }
};

template <>
struct FieldCodec<SoundClip> {
    static Json toJson(const SoundClip& c) {
        if (!c.present()) return nullptr;
        return Json{{"clip", c.clip}, {"length", c.length}};
    }
    static void fromJson(SoundClip& c, const Json& j, BindContext& ctx);
};

// Boards are reported, never set from scene data: each row top to bottom, codes by spaces.
template <class Cell, int W, int H, Cell Outside>
struct FieldCodec<Grid<Cell, W, H, Outside>> {
    static Json toJson(const Grid<Cell, W, H, Outside>& g) {
        Json rows = Json::array();
        for (int y = H - 1; y >= 0; --y) {
            std::string row;
            for (int x = 0; x < W; ++x) {
                if (x) row += ' ';
                row += std::to_string(static_cast<long long>(g.get(x, y)));
            }
            rows.push_back(row);
        }
        return rows;
    }
};

template <class C, class T>
concept SettableBy = requires(T& v, const Json& j, BindContext& ctx) { C::fromJson(v, j, ctx); };

template <class T>
struct IsLink : std::false_type {};
template <class T>
struct IsLink<Link<T>> : std::true_type {};
template <class T>
struct IsLink<std::vector<Link<T>>> : std::true_type {};

struct FieldInfo {
    std::string name;
    bool link = false;
    bool settable = false;
    std::function<Json(const Behaviour&)> get;
    std::function<void(Behaviour&, const Json&, BindContext&)> set;
    // A copy's links to the object it was made from point at the copy.
    std::function<void(Behaviour&, const SceneObject*, SceneObject*)> remap;
};

struct OpInfo {
    std::string name;
    std::function<void(Behaviour&, const std::string& arg)> call;
    bool wholeNumberArg = false;   // the operation takes an int: its argument must be one (or empty, 0)
    // Whether `arg` is an argument this operation can take.
    bool accepts(const std::string& arg) const;
    // The int an argument stands for; 0 when empty or not a whole number.
    static int wholeNumber(const std::string& arg);
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Behaviour>()> make;
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;
    const FieldInfo* field(const std::string& n) const;
    const OpInfo* op(const std::string& n) const;
};

template <class T>
class Describer {
public:
    explicit Describer(TypeInfo& info) : info_(info) {}

    // `C` is T or a base of it, so shared field sets can be described once.
    template <class F, class C>
        requires std::is_base_of_v<C, T>
    Describer& field(const char* name, F C::*member) {
        using Codec = FieldCodec<F>;
        FieldInfo f;
        f.name = name;
        f.link = IsLink<F>::value;
        f.get = [member](const Behaviour& b) { return Codec::toJson(static_cast<const T&>(b).*member); };
        if constexpr (SettableBy<Codec, F>) {
            f.settable = true;
            f.set = [member](Behaviour& b, const Json& j, BindContext& ctx) {
                Codec::fromJson(static_cast<T&>(b).*member, j, ctx);
            };
        }
        if constexpr (IsLink<F>::value) {
            f.remap = [member](Behaviour& b, const SceneObject* from, SceneObject* to) {
                auto fix = [&](auto& l) {
                    if (l.pointsAt(from)) l = std::remove_reference_t<decltype(l)>(to);
                };
                auto& v = static_cast<T&>(b).*member;
                if constexpr (requires { v.begin(); })
                    for (auto& l : v) fix(l);
                else
                    fix(v);
            };
        }
        info_.fields.push_back(std::move(f));
        return *this;
    }
    // Links are fields too; the separate name keeps describe() tables readable.
    template <class F, class C>
        requires std::is_base_of_v<C, T>
    Describer& link(const char* name, F C::*member) {
        static_assert(IsLink<F>::value, "link() takes Link<> fields");
        return field(name, member);
    }
    // Private state: reported by the runner and in bug reports, never set from scene data.
    template <class F, class C>
        requires std::is_base_of_v<C, T>
    Describer& state(const char* name, F C::*member) {
        field(name, member);
        info_.fields.back().settable = false;
        info_.fields.back().set = nullptr;
        return *this;
    }
    Describer& op(const char* name, void (T::*m)()) {
        info_.ops.push_back({name, [m](Behaviour& b, const std::string&) { (static_cast<T&>(b).*m)(); }});
        return *this;
    }
    Describer& op(const char* name, void (T::*m)(int)) {
        info_.ops.push_back({name, [m](Behaviour& b, const std::string& a) {
                                 (static_cast<T&>(b).*m)(OpInfo::wholeNumber(a));
                             }, true});
        return *this;
    }
    Describer& op(const char* name, void (T::*m)(const std::string&)) {
        info_.ops.push_back({name, [m](Behaviour& b, const std::string& a) { (static_cast<T&>(b).*m)(a); }});
        return *this;
    }

private:
    TypeInfo& info_;
};

// Every behaviour type that scene data can name. Each folder registers its own.
class Registry {
public:
    template <class T>
    void add(const std::string& name) {
        auto info = std::make_unique<TypeInfo>();
        info->name = name;
        info->type = typeid(T);
        info->make = [] { return std::make_unique<T>(); };
        if constexpr (requires(Describer<T>& d) { T::describe(d); }) {
            Describer<T> d(*info);
            T::describe(d);
        }
        byType_[info->type] = info.get();
        byName_[name] = std::move(info);
    }
    const TypeInfo* find(const std::string& name) const;
    const TypeInfo* find(std::type_index t) const;
    std::vector<std::string> names() const;

private:
    std::map<std::string, std::unique_ptr<TypeInfo>> byName_;
    std::map<std::type_index, const TypeInfo*> byType_;
};

}  // namespace sf
