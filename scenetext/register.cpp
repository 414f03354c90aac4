/*
 * Ties behaviour classes to the names that scene data uses for them, one `add` call for each pair,
 * in the registry the caller passes in. The classes do not call each other from here; they meet at
 * run time through links to a hub, whose board they read and write. Act1LevManager is the hub
 * WdLazMakPropyck works on, and Level2Manager serves the lever, gate, start object and web of the
 * second kind of level. A new behaviour needs its header included and its own `add` call.
 */
#include "scenetext/register.hpp"

#include "scenetext/beam_segments.hpp"
#include "scenetext/box.hpp"
#include "scenetext/chests.hpp"
#include "scenetext/coin_counter.hpp"
#include "scenetext/covers.hpp"
#include "scenetext/crusher.hpp"
#include "scenetext/diamonds.hpp"
#include "scenetext/doors.hpp"
#include "scenetext/flame_trap.hpp"
#include "scenetext/frost_block.hpp"
#include "scenetext/gun_tracks.hpp"
#include "scenetext/hub.hpp"
#include "scenetext/icicles.hpp"
#include "scenetext/key_counters.hpp"
#include "scenetext/laser_emitter.hpp"
#include "scenetext/laser_guns.hpp"
#include "scenetext/level_start.hpp"
#include "scenetext/lever.hpp"
#include "scenetext/locks.hpp"
#include "scenetext/relay.hpp"
#include "scenetext/mine.hpp"
#include "scenetext/second_hub.hpp"
#include "scenetext/second_hub_gate.hpp"
#include "scenetext/second_hub_lever.hpp"
#include "scenetext/second_hub_start.hpp"
#include "scenetext/second_hub_table.hpp"
#include "scenetext/second_hub_web.hpp"
#include "scenetext/snakes.hpp"
#include "scenetext/triggers.hpp"
#include "scenetext/stones.hpp"
#include "scenetext/teleports.hpp"
#include "scenetext/wind.hpp"

namespace stonefall {

// The string is the key and the template argument the class, and here both are spelled alike.
// Renaming a class must leave its string as it is, since the scene data still holds the old name.
void registerScenetext(sf::Registry& registry) {
    registry.add<Act1LevManager>("Act1LevManager");
    registry.add<ChestScript>("ChestScript");
    registry.add<ChestIFScript>("ChestIFScript");
    registry.add<NevidObj>("NevidObj");
    registry.add<NevidChestObj>("NevidChestObj");
    registry.add<GrasScript>("GrasScript");
    registry.add<IceScript>("IceScript");
    registry.add<Trop3egdlaz>("Trop3egdlaz");
    registry.add<WebDestScript>("WebDestScript");
    registry.add<GoldCounter>("GoldCounter");
    registry.add<SerebrCounter>("SerebrCounter");
    registry.add<BeginText2csd1>("BeginText2csd1");
    registry.add<Box>("Box");
    registry.add<BombScript>("BombScript");
    registry.add<DiamondScript>("DiamondScript");
    registry.add<FiolDiamScript>("FiolDiamScript");
    registry.add<Diamond2csd1>("Diamond2csd1");
    // SWScript2csd1, SWDaugh2csd1, PlayerBegin2csd1 and WebDestroy link to this type as `brd`;
    // without that link they warn and touch no board.
    registry.add<Level2Manager>("Level2Manager");
    // Each pull flips `fff` and raises the count from `pulls()`, which SWDaugh2csd1 polls.
    registry.add<SWScript2csd1>("SWScript2csd1");
    // Follows its lever only while `swf` is false: `fff` defaults to true, so a first pull makes
    // it false and the gate turns an Empty cell into ClosedGate.
    registry.add<SWDaugh2csd1>("SWDaugh2csd1");
    // Clears the hub's `almove`, which the Level2Manager constructor sets to true.
    registry.add<PlayerBegin2csd1>("PlayerBegin2csd1");
    // Marks its cell Web, a code in kLevel2Enterable, so the player can step in; it tears once the
    // cell reads Player.
    registry.add<WebDestroy>("WebDestroy");
    registry.add<ArayScript2csd1>("ArayScript2csd1");
    registry.add<TextCoinCounter>("TextCoinCounter");
    registry.add<StoneDlyaMin>("StoneDlyaMin");
    registry.add<Stone15>("Stone15");
    registry.add<StoneDlyaMinuXoloda>("StoneDlyaMinuXoloda");
    registry.add<Stone1>("Stone1");
    registry.add<StoneObj>("StoneObj");
    registry.add<Stone2csd1>("Stone2csd1");
    registry.add<TeleportYellow>("TeleportYellow");
    registry.add<TeleportCunui>("TeleportCunui");
    registry.add<DverSvitch>("DverSvitch");
    registry.add<DverSvitchGold>("DverSvitchGold");
    registry.add<DverSvitchSerb>("DverSvitchSerb");
    registry.add<DverZolScript>("DverZolScript");
    registry.add<SWScript>("SWScript");
    registry.add<SWDaugter>("SWDaugter");
    registry.add<SnakeHor>("SnakeHor");
    registry.add<SnakeHorCnt>("SnakeHorCnt");
    registry.add<EnHorCntChest>("EnHorCntChest");
    registry.add<SnakeHorStatic>("SnakeHorStatic");
    registry.add<SnakeVer>("SnakeVer");
    registry.add<SnakeVerxCnt>("SnakeVerxCnt");
    registry.add<SnakeVerxCntChest>("SnakeVerxCntChest");
    registry.add<MoroZiSnake>("MoroZiSnake");
    registry.add<SamLazBHu3>("SamLazBHu3");
    registry.add<SamLazBLEBO>("SamLazBLEBO");
    registry.add<SamLazBPRABO>("SamLazBPRABO");
    registry.add<Ly4Obj>("Ly4Obj");
    registry.add<Ly4Left>("Ly4Left");
    registry.add<Ly4Right>("Ly4Right");
    registry.add<Ly4XRight>("Ly4XRight");
    registry.add<SamLy4>("SamLy4");
    registry.add<SLy4>("SLy4");
    registry.add<Ly4Wniz>("Ly4Wniz");
    registry.add<Levelact1>("Levelact1");
    registry.add<SamLazEngine>("SamLazEngine");
    registry.add<SamLazaBack1>("SamLazaBack1");
    registry.add<SamLazaBack2>("SamLazaBack2");
    registry.add<SamLazaBack3>("SamLazaBack3");
    registry.add<SamLazaBack11>("SamLazaBack11");
    registry.add<SamLazaBack12>("SamLazaBack12");
    registry.add<SamLazaBack13>("SamLazaBack13");
    registry.add<SamLazaBack21>("SamLazaBack21");
    registry.add<SamLazaBack22>("SamLazaBack22");
    registry.add<SamLazaBack23>("SamLazaBack23");
    registry.add<WDLaz>("WDLaz");
    registry.add<WDLy4BLeBo>("WDLy4BLeBo");
    registry.add<WDLy4BPRaBo>("WDLy4BPRaBo");
    // A relay at (5, 7) watches (4, 7) for BeamRight and, on turning lit, starts a segment at (6,
    // 7) if that cell is Empty.
    registry.add<WdLazMakPropyck>("WdLazMakPropyck");
    registry.add<LdinkaLetScript>("LdinkaLetScript");
    registry.add<LdinkaScript>("LdinkaScript");
    registry.add<LepeshkaScript>("LepeshkaScript");
    registry.add<BokFlameScript>("BokFlameScript");
    registry.add<WdweterScript>("WdweterScript");
    registry.add<WeterokScript>("WeterokScript");
}

}  // namespace stonefall
