/*
 * Reads positions and sound clips out of scene data and looks up registered behaviour types. A
 * Registry lookup, by name or by C++ type, yields a TypeInfo, whose fields and operations are then
 * searched by name. Bad data goes to the context's fail(), which does not return; a lookup that
 * finds nothing gives nullptr.
 */
#include "platform/registry.hpp"

#include <charconv>

namespace sf {

void FieldCodec<Vec3>::fromJson(Vec3& v, const Json& j, BindContext& ctx) {
    if (!j.is_array() || j.size() < 2 || j.size() > 3) ctx.fail("expected [x, y] or [x, y, z]");
    for (const auto& e : j) {
        if (!e.is_number()) ctx.fail("expected numbers in the position");
        if (!saneNumber(e)) ctx.fail("the position " + j.dump() + " is out of range (at most 1000000 either way)");
    }
    // Every element has been checked by now, so a refused position leaves v untouched.
    v.x = j[0].get<float>();
    v.y = j[1].get<float>();
    v.z = j.size() == 3 ? j[2].get<float>() : 0.0f;
}

void FieldCodec<SoundClip>::fromJson(SoundClip& c, const Json& j, BindContext& ctx) {
    c = {};
    if (j.is_null()) return;
    if (j.is_string()) {
        c.clip = j.get<std::string>();
        return;
    }
    if (!j.is_object() || !j.contains("clip") || !j["clip"].is_string())
        ctx.fail("expected a sound clip: a clip name or {\"clip\": name, \"length\": seconds}");
    c.clip = j["clip"].get<std::string>();
    if (j.contains("length")) {
        if (!saneNumber(j["length"]) || !(j["length"].get<double>() >= 0))
            ctx.fail("expected the clip's length as a number of seconds, 0 or more");
        c.length = j["length"].get<float>();
    }
}

const FieldInfo* TypeInfo::field(const std::string& n) const {
    for (const auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const OpInfo* TypeInfo::op(const std::string& n) const {
    for (const auto& o : ops)
        if (o.name == n) return &o;
    return nullptr;
}

namespace {

// The whole text must be one int: from_chars stops at the first character it can't use, so the end
// pointer is compared too. "+7" gives 7, while "7x", "", "+" and "99999999999" are refused.
bool parseWholeNumber(const std::string& s, int& out) {
    const char* first = s.data();
    if (!s.empty() && s[0] == '+') ++first;   // std::from_chars takes no plus sign
    auto r = std::from_chars(first, s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && first != s.data() + s.size();
}

}  // namespace

bool OpInfo::accepts(const std::string& arg) const {
    int n = 0;
    // An empty argument passes here because wholeNumber() reads it as 0.
    return !wholeNumberArg || arg.empty() || parseWholeNumber(arg, n);
}

int OpInfo::wholeNumber(const std::string& arg) {
    int n = 0;
    return parseWholeNumber(arg, n) ? n : 0;
}

const TypeInfo* Registry::find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* Registry::find(std::type_index t) const {
    auto it = byType_.find(t);
    return it == byType_.end() ? nullptr : it->second;
}

std::vector<std::string> Registry::names() const {
    std::vector<std::string> out;
    for (const auto& [n, _] : byName_) out.push_back(n);
    return out;
}

}  // namespace sf
