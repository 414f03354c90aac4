#pragma once
#include <array>
#include <cstddef>
#include <string_view>

namespace stonefall {

// A scene name carried as a template argument, so that each level button gets an operation of
// its own, named as the scene it opens.
struct SceneName {
    char text[8]{};
    template <std::size_t N>
    constexpr SceneName(const char (&s)[N]) {  // NOLINT: made from literals on purpose
        static_assert(N <= sizeof text, "scene names of level buttons are short");
        for (std::size_t i = 0; i < N; ++i) text[i] = s[i];
    }
};

// The level scenes of the menus: `UIManag` has one operation for each, named as the scene.
inline constexpr std::array<SceneName, 45> kLevelScenes{
    "azt1", "azt2", "azt3", "azt4", "azt5", "azt6", "azt7",          //
    "b1",   "b2",   "b3",   "b4",   "b5",   "b6",   "b7",            //
    "c1",   "c2",   "c3",   "c4",   "c5",   "c6",   "c7",            //
    "d1",   "d2",   "d3",   "d4",   "d5",   "d6",   "d7",            //
    "csd8",                                                          //
    "egd1", "egd2", "egd3", "egd4", "egd5", "egd6", "egd7", "egd8",  //
    "wd1",  "wd2",  "wd3",  "wd4",  "wd5",  "wd6",  "wd7",  "wd8",
};

// The other button operations that open a scene by name, and the scene each opens: those of
// `UIManag` and those of the pause menus.
struct SceneOperation {
    std::string_view op;
    std::string_view scene;
};
inline constexpr std::array<SceneOperation, 19> kSceneOperations{{
    {"PreMain", "PreMain"},
    {"Privacy", "Privacy"},
    {"menu", "Main"},
    {"angkor", "preang"},
    {"angkor1", "preang1"},
    {"angkor2", "preang2"},
    {"angkor3", "preang3"},
    {"castle", "precsd"},
    {"egypt", "preeg"},
    {"zima", "prewd"},
    {"MainMenu", "preang"},
    {"MainMenu1", "preang1"},
    {"MainMenu2", "preang2"},
    {"MainMenu3", "preang3"},
    {"firstscene", "azt1"},
    {"secondscene", "azt2"},
    {"secondsceneU", "2u"},
    {"secondsceneV", "2v"},
    {"thirdscene", "3"},
}};

}  // namespace stonefall
