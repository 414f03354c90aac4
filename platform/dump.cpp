/*
 * Turns the objects and events of an engine into JSON, and that JSON into lines of text for
 * reading. The format functions work from the JSON alone, so the keys written by the dump half and
 * read by the other half must change together. Keys that dumpObject writes only in some cases are
 * tested with contains before they are read.
 */
#include "platform/dump.hpp"

#include <sstream>

namespace sf {

namespace {

Json dumpObject(const SceneObject& o) {
    Json j;
    j["name"] = o.name;
    j["active"] = o.activeInHierarchy();
    const auto& t = o.transform;
    j["position"] = {t.position.x, t.position.y, t.position.z};
    // Rotation, scale, flipX and colour are written only when they differ from the default, which
    // keeps the dump short; a missing key means the default.
    if (t.rotation != 0) j["rotation"] = t.rotation;
    if (!(t.scale == Vec3{1, 1, 1})) j["scale"] = {t.scale.x, t.scale.y, t.scale.z};
    if (o.sprite) {
        Json s;
        s["name"] = o.sprite->sprite;
        s["enabled"] = o.sprite->enabled;
        if (o.sprite->flipX) s["flipX"] = true;
        const Color& c = o.sprite->color;
        if (!(c == Color{})) s["color"] = {c.r, c.g, c.b, c.a};
        j["sprite"] = s;
    }
    if (o.animator) {
        Json a;
        a["state"] = o.animator->currentStateName();
        // Made an array at once, so with no parameter true it is an empty list and not null.
        // Parameters that are false are left out.
        Json on = Json::array();
        for (const auto& [k, v] : o.animator->params())
            if (v) on.push_back(k);
        a["true"] = on;
        if (!o.animator->enabled) a["enabled"] = false;
        j["animator"] = a;
    }
    if (o.text) j["text"] = o.text->text;
    if (o.button) j["interactable"] = o.button->interactable;
    Json bs = Json::array();
    for (const auto& b : o.behaviours()) {
        Json bj;
        const TypeInfo* ti = b->typeInfo();
        // A behaviour without type information is still listed, as "?" with an empty set of
        // fields.
        bj["type"] = ti ? ti->name : "?";
        Json fields = Json::object();
        if (ti)
            for (const auto& f : ti->fields) fields[f.name] = f.get(*b);
        bj["fields"] = fields;
        bs.push_back(bj);
    }
    if (!bs.empty()) j["behaviours"] = bs;
    return j;
}

}  // namespace

Json dumpObjects(const Engine& engine) {
    Json all = Json::array();
    for (const auto& o : engine.objects()) all.push_back(dumpObject(*o));
    return all;
}

Json dumpEvents(const Engine& engine) {
    Json all = Json::array();
    // The cast is there to call events() on a const engine; the loop only reads.
    for (const auto& e : const_cast<Engine&>(engine).events().all())
        all.push_back({{"frame", e.frame}, {"kind", e.kind}, {"text", e.text}});
    return all;
}

std::string formatObjects(const Json& objects) {
    std::ostringstream out;
    for (const auto& o : objects) {
        const auto& p = o["position"];
        // Name, active and position are read without a test because dumpObject writes them for
        // each object.
        out << o["name"].get<std::string>() << (o["active"].get<bool>() ? "" : " (inactive)") << " at ("
            << p[0].get<float>() << ", " << p[1].get<float>() << ", " << p[2].get<float>() << ")";
        if (o.contains("sprite"))
            out << " sprite " << o["sprite"]["name"].get<std::string>()
                << (o["sprite"]["enabled"].get<bool>() ? "" : " (hidden)");
        if (o.contains("animator")) {
            out << " state \"" << o["animator"]["state"].get<std::string>() << "\"";
            if (!o["animator"]["true"].empty()) out << " params " << o["animator"]["true"].dump();
        }
        // Text is printed as a JSON string, quoted and escaped, so a line break in it does not
        // split the line.
        if (o.contains("text")) out << " text " << o["text"].dump();
        out << '\n';
        if (!o.contains("behaviours")) continue;
        for (const auto& b : o["behaviours"]) {
            out << "  " << b["type"].get<std::string>() << '\n';
            for (auto& [k, v] : b["fields"].items()) {
                // A list of more than four entries that begins with a string is printed one row to
                // a line: five strings give five lines, four stay on one line as a JSON list. Only
                // the first entry is tested, so the others must be strings too or get throws. The
                // empty test must come before v[0].
                if (v.is_array() && !v.empty() && v[0].is_string() && v.size() > 4) {
                    out << "    " << k << ":\n";
                    for (const auto& row : v) out << "      " << row.get<std::string>() << '\n';
                } else {
                    out << "    " << k << " = " << v.dump() << '\n';
                }
            }
        }
    }
    return out.str();
}

// Writes one line per event, such as "12 kind text", with the text as it is, unescaped.
std::string formatEvents(const Json& events) {
    std::ostringstream out;
    for (const auto& e : events)
        out << e["frame"].get<int>() << ' ' << e["kind"].get<std::string>() << ' ' << e["text"].get<std::string>() << '\n';
    return out.str();
}

}  // namespace sf
