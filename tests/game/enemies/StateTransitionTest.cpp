// The monster's complete transition table, one row per line: the state it is in, the event,
// the condition → the state it ends in and what else must happen. Rows marked "stays" check
// that the very same state object is still current.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Log.h"
#include "game/enemies/AttackEnemyState.h"
#include "game/enemies/ChaseEnemyState.h"
#include "game/enemies/FindCoverState.h"
#include "game/enemies/GoToPointEnemyState.h"
#include "game/enemies/IdleEnemyState.h"
#include "game/enemies/InspectRoomEnemyState.h"
#include "game/enemies/PatrolEnemyState.h"
#include "game/enemies/RageState.h"
#include "tests/game/enemies/HuntWorld.h"

using namespace Assets::Scripts::Enemies;
using engine::Vector3;
using hunt::HidingSpot;
using hunt::HuntWorld;

namespace {

// Where things stand in the house (feet on the floor).
const Vector3 kEastSide{5, 0, -2};   // room B, far from room A
// Ten metres from kEastSide along x, so a monster at kEastSide facing {1, 0, 0} has the player
// straight behind it. Rows that must begin unseen rely on that pairing.
const Vector3 kWestSide{-5, 0, -2};  // room A
// About 2.24 m from kEastSide (2 m in x, 1 m in z), near enough for the chase rows that need a
// close player.
const Vector3 kMidB{3, 0, -1};       // room B
const Vector3 kOutside{9, 0, 0};     // outside the house: no room volume there
const Vector3 kFarNoise{-5, 0, 2};   // room A, far from room B

// What one row works on. The runner fills in only `w`; `arrange` must call Monster() before any
// other helper, because the rest all go through `m`. The pointers are plain references to things
// in the world, and Scene deletes none of them.
struct Scene {
    HuntWorld& w;
    Enemy* m = nullptr;
    HidingSpot* spot = nullptr;
    // Set by a row whose `also` compares health, since by then the event has already changed it.
    int healthBefore = 0;

    // The new state is built on the monster first and handed over afterwards, so its constructor
    // runs while the old state is still current. Extra arguments go to that constructor after the
    // monster.
    template <class S, class... A>
    void Enter(A&&... args) {
        m->SetState(std::make_unique<S>(*m, std::forward<A>(args)...));
    }
    /// The monster at `at` facing `forward`, with its room probe settled; then the player's
    /// position is set (and settles too).
    void Monster(const Vector3& at, const Vector3& forward, const Vector3& player,
                 const std::function<void(EnemyData&)>& tune = {}) {
        // The steps here run the monster's own frames too, so by the end it may have left the
        // state it was created in. Rows therefore enter the state they test afterwards; the Patrol
        // rows skip that and keep the monster facing away from the player.
        w.PlacePlayer(player);
        m = w.AddMonster(at, forward, tune);
        w.Step(2);
        w.PlacePlayer(player);
        w.Step();
    }
    /// One frame of the current state with the given vision answer (distance refreshed first).
    void Frame(bool inSight) {
        // The sight answer is passed straight to the state, so a row can report the player as seen
        // even when the monster faces away. No world time passes, so no timer can fire during this
        // call.
        m->Navigation().UpdatePositionToPlayer();
        m->CurrentState()->Update(inSight);
    }
    void Noise(const Vector3& at, bool heard) {
        // Heard: a global noise (always heard); not heard: power 0, never heard.
        m->OnSomeNoize(at, heard ? 1.f : 0.f, heard, true);
    }
    /// Stops the monster's own frames, so only pending timers act from here on.
    void Freeze() { m->SetEnabled(false); }
    /// A path that ends where the monster stands: it has arrived.
    void Arrive() { m->Navigation().CreatePath(m->transform().position()); }
    /// Lets the agent walk its path until it arrives, the state's own frames held off.
    void WalkToTheEnd() {
        // Disabling the monster stops its state from noticing the arrival, while the agent goes on
        // walking as the world runs. Nothing steps the world after the monster is enabled again,
        // so the row's own Frame() is the first to see that it has arrived.
        m->SetEnabled(false);
        EXPECT_TRUE(w.RunUntil([this] { return m->Navigation().IsReachDestination(); }, 5));
        m->SetEnabled(true);
    }
    /// A path to the far side of the house: it has not arrived.
    void Depart() { m->Navigation().CreatePath(kFarNoise); }
    // One audio source carries both the laugh and the chainsaw, so one check covers the two
    // timers. A missing source counts as silence.
    bool LaughOrChainsawPlays() const {
        engine::AudioSource* s = m->Audio->_laught.get();
        return s && s->isPlaying();
    }
};

// One line of the table, run in the order arrange, event, check of `next`, `also`. An empty `also`
// is skipped.
struct Row {
    const char* name;
    // Handed to the HuntWorld constructor. Only the two "first level" chase rows use 0.
    int level;  // stored current level: 0 the first
    std::function<void(Scene&)> arrange;
    std::function<void(Scene&)> event;
    // Compared with the exact dynamic type of the current state, so a class derived from the
    // expected one would not match.
    const std::type_info* next;  // null: the same state object stays current
    std::function<void(Scene&)> also;
    int ear = -1;  // 1: the ear icon blinks, 0: it must not, -1: no noise in this row
};

// A chase starts its laugh and chainsaw on timers, and both are due within about 6 s of entry, so
// 7 s outlasts them. The monster is frozen first, because a frame of its own could start a new
// chase whose voices would be mistaken for the old ones.
void ChaseTimersCancelled(Scene& s) {
    s.Freeze();
    s.w.Run(7);
    EXPECT_FALSE(s.LaughOrChainsawPlays()) << "a chase voice timer outlived the chase";
}

// The lambdas hold no state of their own: everything they touch comes in through the Scene, so
// rows don't depend on each other's objects. Fields are filled by position, so a new row must keep
// the order of Row, and may leave off `ear` when it makes no noise.
std::vector<Row> Table() {
    return {
        // (creation)
        {"created, tutorial done -> Patrol",
         1,
         [](Scene& s) {
             // The event of this row is empty: the state under test is the one the monster picked
             // for itself when it was created.
             s.Monster(kEastSide, {1, 0, 0}, kWestSide);
         },
         [](Scene&) {},
         &typeid(PatrolEnemyState),
         {}},
        {"created, tutorial not done -> Idle 40 s, speed 0 on the first frame", 1,
         [](Scene& s) {
             // Must be set before Monster() creates the monster, since this row tests the state
             // chosen at creation.
             engine::EncryptedPlayerPrefs::SetInt(PlayerData::TutorialCompletedKey, 0);
             s.Monster(kEastSide, {1, 0, 0}, kWestSide);
         },
         [](Scene&) {}, &typeid(IdleEnemyState),
         [](Scene& s) {
             EXPECT_EQ(s.m->navMeshAgent()->speed, 0.f);
             // 38 s falls short of the 40 s pause and 38 + 3 = 41 s is past it, so the two checks
             // bracket the timer without depending on the exact frame.
             s.w.Run(38);
             EXPECT_TRUE(HuntWorld::InState<IdleEnemyState>(s.m));
             s.w.Run(3);
             EXPECT_TRUE(HuntWorld::InState<PatrolEnemyState>(s.m));
         }},
        // Idle
        {"Idle, pause timer -> Patrol",
         1,
         [](Scene& s) {
             s.Monster(kEastSide, {1, 0, 0}, kWestSide);
             s.Enter<IdleEnemyState>(0.5f);
         },
         [](Scene& s) {
             // Frozen, the monster can leave Idle only through the timer, and the Patrol it enters
             // gets no frame in which to move on. 0.6 s is just past the 0.5 s pause.
             s.Freeze();
             s.w.Run(0.6f);
         },
         &typeid(PatrolEnemyState),
         {}},
        {"Idle, noise heard -> GoToPoint, pause cancelled", 1,
         [](Scene& s) {
             s.Monster(kEastSide, {1, 0, 0}, kWestSide);
             s.Enter<IdleEnemyState>(0.5f);
         },
         [](Scene& s) { s.Noise(kFarNoise, true); }, &typeid(GoToPointEnemyState),
         [](Scene& s) {
             // The pause was 0.5 s, so a full second would let it end if leaving Idle had not
             // cancelled it.
             s.Freeze();
             s.w.Run(1);
             EXPECT_TRUE(HuntWorld::InState<GoToPointEnemyState>(s.m)) << "the cancelled pause still ended";
         },
         1},
        {"Idle, noise not heard -> stays",
         1,
         [](Scene& s) {
             s.Monster(kEastSide, {1, 0, 0}, kWestSide);
             // The pause is long, but the event also passes no time, so only the noise could
             // change the state.
             s.Enter<IdleEnemyState>(5.f);
         },
         [](Scene& s) { s.Noise(kFarNoise, false); },
         nullptr,
         {},
         0},
        {"Idle, sight -> stays",
         1,
         [](Scene& s) {
             s.Monster(kEastSide, {1, 0, 0}, kWestSide);
             s.Enter<IdleEnemyState>(5.f);
         },
         [](Scene& s) { s.Frame(true); },
         nullptr,
         {}},
        // Patrol
        {"Patrol, inSight -> Chase",
         1,
         [](Scene& s) {
             // No Enter() here: with the tutorial done the monster is already patrolling after
             // creation.
             s.Monster(kEastSide, {1, 0, 0}, kWestSide);
         },
         [](Scene& s) { s.Frame(true); },
         &typeid(ChaseEnemyState),
         {}},
        {"Patrol, arrived -> Idle",
         1,
         [](Scene& s) {
             s.Monster(kEastSide, {1, 0, 0}, kWestSide);
             // Has to come after Monster(), whose steps would otherwise let the monster's own
             // frame see the arrival before the event does.
             s.Arrive();
         },
         [](Scene& s) { s.Frame(false); },
         &typeid(IdleEnemyState),
         {}},
        {"Patrol, on the way -> stays",
         1,
         [](Scene& s) {
             s.Monster(kEastSide, {1, 0, 0}, kWestSide);
             // Replaces whatever path the patrol chose with one of more than 10 m, so the monster
             // cannot happen to have arrived already.
             s.Depart();
         },
         [](Scene& s) { s.Frame(false); },
         nullptr,
         {}},
        {"Patrol, noise heard -> GoToPoint",
         1,
         [](Scene& s) {
             s.Monster(kEastSide, {1, 0, 0}, kWestSide);
         },
         [](Scene& s) { s.Noise(kFarNoise, true); },
         &typeid(GoToPointEnemyState),
         {},
         1},
        // GoToPoint
        {"GoToPoint, inSight -> Chase",
         1,
         [](Scene& s) {
             s.Monster(kEastSide, {1, 0, 0}, kWestSide);
             // The destination is across the house, so arrival cannot compete with sight as the
             // cause of the change.
             s.Enter<GoToPointEnemyState>(kFarNoise);
         },
         [](Scene& s) { s.Frame(true); },
         &typeid(ChaseEnemyState),
         {}},
        {"GoToPoint, arrived -> InspectRoom(the monster's room)", 1,
         [](Scene& s) {
             s.Monster(kEastSide, {1, 0, 0}, kWestSide);
             // Sent to the spot it already stands on, so the first frame finds it arrived.
             s.Enter<GoToPointEnemyState>(kEastSide);
         },
         [](Scene& s) { s.Frame(false); }, &typeid(InspectRoomEnemyState),
         [](Scene& s) {
             EXPECT_EQ(static_cast<InspectRoomEnemyState*>(s.m->CurrentState())->room(), s.w.roomB);
         }},
        {"GoToPoint, arrived without a room -> Idle (InspectRoom never current)",
         1,
         [](Scene& s) {
             s.Monster(kOutside, {1, 0, 0}, kWestSide);
             s.Enter<GoToPointEnemyState>(kOutside);
         },
         [](Scene& s) {
             // The final type check cannot show a state that was current only for a moment, so the
             // log is captured around the frame: the "room not found" message must appear once,
             // and no line from Inspect Room at all.
             engine::log::CaptureSink log;
             s.Frame(false);
             EXPECT_EQ(log.Count("Комната не найдена"), 1);
             EXPECT_FALSE(log.Contains("Inspect Room"));
         },
         &typeid(IdleEnemyState),
         {}},
        {"GoToPoint, newer noise -> GoToPoint there", 1,
         [](Scene& s) {
             s.Monster(kEastSide, {1, 0, 0}, kWestSide);
             s.Enter<GoToPointEnemyState>(kMidB);
         },
         [](Scene& s) { s.Noise(kFarNoise, true); }, &typeid(GoToPointEnemyState),
         [](Scene& s) {
             // Old and new state have the same type here, so the type check alone would pass even
             // if the noise were ignored. The destination tells them apart: it must have moved
             // from kMidB to kFarNoise.
             EXPECT_EQ(static_cast<GoToPointEnemyState*>(s.m->CurrentState())->destination(), kFarNoise);
         },
         1},
        // InspectRoom
        {"InspectRoom, inSight, player in the open -> Chase",
         1,
         [](Scene& s) {
             s.Monster(kEastSide, {1, 0, 0}, kWestSide);
             // Room A is inspected from room B, so the monster is still on its way and only the
             // sight can end the state.
             s.Enter<InspectRoomEnemyState>(s.w.roomA);
         },
         [](Scene& s) {
             engine::log::CaptureSink log;
             s.Frame(true);
             EXPECT_TRUE(log.Contains("inSight"));
         },
         &typeid(ChaseEnemyState),
         {}},
        {"InspectRoom, inSight, player hiding -> stays",
         1,
         [](Scene& s) {
             s.Monster(kEastSide, {1, 0, 0}, kWestSide);
             s.Enter<InspectRoomEnemyState>(s.w.roomA);
             s.spot = s.w.MakeHidingSpot(SavePlaceType::Cupboard, {-5, 0, 2}, {-4, 0, 2});
             // Hidden before the frame runs. Otherwise the scene matches the row above, so the
             // hidden player alone accounts for the monster not chasing.
             s.spot->Interact();
         },
         [](Scene& s) { s.Frame(true); },
         nullptr,
         {}},
        {"InspectRoom, arrived -> Idle",
         1,
         [](Scene& s) {
             s.Monster({4.5f, 0, -2}, {1, 0, 0}, kWestSide);  // on room B's key point
             s.Enter<InspectRoomEnemyState>(s.w.roomB);
         },
         [](Scene& s) {
             // The sink must exist before the frame, as it is there to catch what the state logs
             // on reaching its point.
             engine::log::CaptureSink log;
             s.Frame(false);
             EXPECT_TRUE(log.Contains("ReachPoint"));
         },
         &typeid(IdleEnemyState),
         {}},
        {"InspectRoom, noise heard -> GoToPoint",
         1,
         [](Scene& s) {
             s.Monster(kEastSide, {1, 0, 0}, kWestSide);
             s.Enter<InspectRoomEnemyState>(s.w.roomA);
         },
         [](Scene& s) { s.Noise(kMidB, true); },
         &typeid(GoToPointEnemyState),
         {},
         1},
        // FindCover
        {"FindCover, inSight -> Chase",
         1,
         [](Scene& s) {
             // Nobody enters this cupboard: the player is in the open when the sight is reported.
             s.Monster(kEastSide, {1, 0, 0}, kWestSide);
             s.spot = s.w.MakeHidingSpot(SavePlaceType::Cupboard, {-5, 0, 2}, {-4, 0, 2});
             s.Enter<FindCoverState>(s.spot);
         },
         [](Scene& s) { s.Frame(true); },
         &typeid(ChaseEnemyState),
         {}},
        {"FindCover, arrived, player still inside -> Attack", 1,
         [](Scene& s) {
             s.Monster({4, 0, 2}, {1, 0, 0}, kMidB);
             s.spot = s.w.MakeHidingSpot(SavePlaceType::Cupboard, {5, 0, 2}, {4, 0, 2});
             s.spot->Interact();
             // Entered with the player already inside. The monster stands on the cupboard's search
             // point, {4, 0, 2}, so the walk is over almost at once.
             s.Enter<FindCoverState>(s.spot);
             s.WalkToTheEnd();
         },
         [](Scene& s) { s.Frame(false); }, &typeid(AttackEnemyState),
         [](Scene& s) { EXPECT_EQ(s.m->navMeshAgent()->stoppingDistance, 0.01f); }},
        {"FindCover, arrived, player slipped out and away -> Patrol (Attack never current)", 1,
         [](Scene& s) {
             s.Monster({4, 0, 2}, {1, 0, 0}, kMidB);
             s.spot = s.w.MakeHidingSpot(SavePlaceType::Cupboard, {5, 0, 2}, {4, 0, 2});
             s.spot->Interact();
             s.Enter<FindCoverState>(s.spot);
             // The order matters: the search begins while the player is inside, and only then does
             // he leave for the other side of the house. The state learns of it on arrival.
             s.spot->CancelInteract();
             s.w.PlacePlayer(kWestSide);
             s.WalkToTheEnd();  // no frame of its own sees the player leave
         },
         [](Scene& s) { s.Frame(false); }, &typeid(PatrolEnemyState),
         [](Scene& s) {
             // An attack narrows the view from 60 to 40 within 0.8 s of being entered, so a view
             // still at 60 after 1 s shows that no timer of an abandoned attack is running.
             s.Freeze();
             s.w.Run(1);
             EXPECT_EQ(s.w.character->camera()->fieldOfView, 60.f) << "the view narrowed for a missed search";
         }},
        {"FindCover, noise -> stays",
         1,
         [](Scene& s) {
             s.Monster(kEastSide, {1, 0, 0}, kWestSide);
             s.spot = s.w.MakeHidingSpot(SavePlaceType::Cupboard, {-5, 0, 2}, {-4, 0, 2});
             s.Enter<FindCoverState>(s.spot);
         },
         [](Scene& s) { s.Noise(kMidB, true); },
         nullptr,
         {},
         0},
        // Chase
        {"Chase, first level, player beyond ChaseDistance -> InspectRoom(the player's room)", 0,
         [](Scene& s) {
             // The player is 10 m away. The next row repeats this scene at level 1 and expects the
             // opposite result, so the level alone decides.
             s.Monster(kEastSide, {1, 0, 0}, kWestSide);
             s.Enter<ChaseEnemyState>();
         },
         [](Scene& s) { s.Frame(false); }, &typeid(InspectRoomEnemyState),
         [](Scene& s) {
             // Room A is the player's; the monster stands in room B. The check thus fails if the
             // monster's own room were taken instead.
             EXPECT_EQ(static_cast<InspectRoomEnemyState*>(s.m->CurrentState())->room(), s.w.roomA);
             ChaseTimersCancelled(s);
         }},
        {"Chase, later level, player beyond ChaseDistance -> stays",
         1,
         [](Scene& s) {
             s.Monster(kEastSide, {1, 0, 0}, kWestSide);
             s.Enter<ChaseEnemyState>();
         },
         [](Scene& s) { s.Frame(false); },
         nullptr,
         {}},
        {"Chase, first level, player near -> stays",
         0,
         [](Scene& s) {
             // About 2.24 m apart, so the first level's rule for a distant player does not apply.
             s.Monster(kEastSide, {-1, 0, 0}, kMidB);
             s.Enter<ChaseEnemyState>();
         },
         [](Scene& s) { s.Frame(false); },
         nullptr,
         {}},
        {"Chase, within AttackDistance -> Attack", 1,
         [](Scene& s) {
             // 0.8 m from the player, within the attack distance. `also` then checks that going
             // over to the attack silenced the chase timers.
             s.Monster(kMidB + Vector3(0.8f, 0, 0), {-1, 0, 0}, kMidB);
             s.Enter<ChaseEnemyState>();
         },
         [](Scene& s) { s.Frame(false); }, &typeid(AttackEnemyState), ChaseTimersCancelled},
        {"Chase, player hides in a cupboard while seen -> FindCover(that cupboard)", 1,
         [](Scene& s) {
             // Facing the player from 2.5 m. The event is only Interact(), with no frame and no
             // sight answer passed in, so whether the hiding was seen depends on where the monster
             // stands and looks.
             s.Monster({5, 0, 2}, {-1, 0, 0}, {2.5f, 0, 2});
             s.spot = s.w.MakeHidingSpot(SavePlaceType::Cupboard, {2, 0, 2.5f}, {2.5f, 0, 2});
             s.Enter<ChaseEnemyState>();
         },
         [](Scene& s) { s.spot->Interact(); }, &typeid(FindCoverState),
         [](Scene& s) {
             // The state must aim at the very cupboard the player used, which the type check
             // cannot tell.
             EXPECT_EQ(static_cast<FindCoverState*>(s.m->CurrentState())->CoverPlace.get(), s.spot);
             ChaseTimersCancelled(s);
         }},
        {"Chase, player slips into a shadow while seen -> stays",
         1,
         [](Scene& s) {
             s.Monster({5, 0, 2}, {-1, 0, 0}, {2.5f, 0, 2});
             // The same view of the player as in the cupboard row; only the kind of hiding place
             // and its position differ.
             s.spot = s.w.MakeHidingSpot(SavePlaceType::Shadow, {2.5f, 0, 2}, {3, 0, 2});
             s.Enter<ChaseEnemyState>();
         },
         [](Scene& s) { s.spot->Interact(); },
         nullptr,
         {}},
        {"Chase, player hides unseen -> InspectRoom(the player's room)", 1,
         [](Scene& s) {
             s.Monster({5, 0, 2}, {1, 0, 0}, {2.5f, 0, 2});  // facing away
             s.spot = s.w.MakeHidingSpot(SavePlaceType::Bed, {2, 0, 2.5f}, {2.5f, 0, 2});
             s.Enter<ChaseEnemyState>();
         },
         [](Scene& s) { s.spot->Interact(); }, &typeid(InspectRoomEnemyState),
         [](Scene& s) {
             EXPECT_EQ(static_cast<InspectRoomEnemyState*>(s.m->CurrentState())->room(), s.w.roomB);
             ChaseTimersCancelled(s);
         }},
        {"Chase, noise -> stays",
         1,
         [](Scene& s) {
             s.Monster(kEastSide, {1, 0, 0}, kWestSide);
             s.Enter<ChaseEnemyState>();
         },
         [](Scene& s) { s.Noise(kMidB, true); },
         nullptr,
         {},
         0},
        // Attack
        {"Attack, the blow lands -> Rage, 1 damage", 1,
         [](Scene& s) {
             s.Monster(kMidB + Vector3(0.8f, 0, 0), {-1, 0, 0}, kMidB);
             // The attack relies on the path to the player as a chase leaves it, so the path is
             // made before the state is entered.
             s.m->Navigation().CreatePath(s.w.character->transform().position());
             s.Enter<AttackEnemyState>();
             // Read after entering the attack, so the difference measures the blow alone.
             s.healthBefore = s.w.character->healthPoint();
         },
         [](Scene& s) { s.m->OnEnemyAttack(); }, &typeid(RageState),
         [](Scene& s) { EXPECT_EQ(s.w.character->healthPoint(), s.healthBefore - 1); }},
        {"Attack, sight, noise or hiding -> stays",
         1,
         [](Scene& s) {
             s.Monster(kMidB + Vector3(0.8f, 0, 0), {-1, 0, 0}, kMidB);
             s.m->Navigation().CreatePath(s.w.character->transform().position());
             s.Enter<AttackEnemyState>();
         },
         [](Scene& s) {
             // All three run on the same attack and the pointer is compared once at the end. The
             // noise is one that is always heard, yet the ear icon must stay still.
             s.Frame(true);
             s.Noise(kFarNoise, true);
             s.m->OnPlayerHide();
         },
         nullptr,
         {},
         0},
        // Rage
        {"Rage, rage timer, player alive -> Chase",
         1,
         [](Scene& s) {
             // With IdleDuration at 1 the rage lasts 1 + 1 = 2 s. The event looks at 1.9 s, when
             // it must still rage, and ends at 2.1 s, when it must be over.
             s.Monster(kEastSide, {1, 0, 0}, kWestSide, [](EnemyData& d) { d.IdleDuration = 1; });
             s.Enter<RageState>();
         },
         [](Scene& s) {
             s.Freeze();
             s.w.Run(1.9f);
             EXPECT_TRUE(HuntWorld::InState<RageState>(s.m)) << "the rage lasts IdleDuration + 1 s";
             s.w.Run(0.2f);
         },
         &typeid(ChaseEnemyState),
         {}},
        {"Rage, rage timer, player dead -> Idle",
         1,
         [](Scene& s) {
             s.Monster(kEastSide, {1, 0, 0}, kWestSide, [](EnemyData& d) { d.IdleDuration = 1; });
             s.Enter<RageState>();
             // The player dies after the rage has begun, so the choice between Chase and Idle has
             // to reflect his state at the end of the rage, not at its start.
             s.m->OnPlayerDeath();
         },
         [](Scene& s) {
             s.Freeze();
             // Just past the 2 s rage, so Idle has only begun and its own pause has no time to
             // end.
             s.w.Run(2.1f);
         },
         &typeid(IdleEnemyState),
         {}},
        {"Rage, sight, noise or hiding -> stays",
         1,
         [](Scene& s) {
             s.Monster(kEastSide, {1, 0, 0}, kWestSide);
             s.Enter<RageState>();
         },
         [](Scene& s) {
             s.Frame(true);
             s.Noise(kFarNoise, true);
             s.m->OnPlayerHide();
         },
         nullptr,
         {},
         0},
        // Every state but Chase ignores the player hiding.
        {"Idle, Patrol, GoToPoint, InspectRoom, FindCover ignore hiding",
         1,
         [](Scene& s) {
             s.Monster(kEastSide, {1, 0, 0}, kWestSide);
         },
         [](Scene& s) {
             // Compares the state object around a single call, so each state entered below gets
             // its own check, and the text names the one that failed.
             auto unchanged = [&s](const char* what) {
                 const EnemyState* before = s.m->CurrentState();
                 s.m->OnPlayerHide();
                 EXPECT_EQ(s.m->CurrentState(), before) << what;
             };
             s.Enter<IdleEnemyState>(5.f);
             unchanged("Idle");
             s.Enter<PatrolEnemyState>();
             unchanged("Patrol");
             s.Enter<GoToPointEnemyState>(kFarNoise);
             unchanged("GoToPoint");
             s.Enter<InspectRoomEnemyState>(s.w.roomA);
             unchanged("InspectRoom");
             // No frame runs on this state in the row, so it needs no real hiding place. It is
             // also the last one entered, which is why the row expects FindCoverState instead of
             // null: the runner's "before" is still the state from creation.
             s.Enter<FindCoverState>(nullptr);
             unchanged("FindCover");
         },
         &typeid(FindCoverState),
         {}},
    };
}

TEST(StateTransitionTest, EveryRowOfTheTable) {
    for (const Row& row : Table()) {
        SCOPED_TRACE(row.name);
        // A new world for each row, so damage, hiding places and pending timers from one row
        // cannot reach the next.
        HuntWorld w(row.level);
        Scene s{w};
        row.arrange(s);
        // A failed ASSERT leaves the whole test and the remaining rows do not run, while a failed
        // EXPECT lets the table go on.
        ASSERT_NE(s.m, nullptr);
        ASSERT_NE(s.m->CurrentState(), nullptr);
        const EnemyState* before = s.m->CurrentState();
        // The result is dropped on purpose: this uses up a blink from the arrangement, so that the
        // check below answers for the event alone.
        w.EarBlinked();
        row.event(s);
        if (row.ear >= 0) {
            EXPECT_EQ(w.EarBlinked(), row.ear == 1) << "the ear icon";
        }
        // Fetched again because the event may have replaced the state. From here on `before` may
        // point to a destroyed object, so it is only compared, never dereferenced.
        const EnemyState* after = s.m->CurrentState();
        ASSERT_NE(after, nullptr);
        if (row.next) {
            EXPECT_EQ(typeid(*after), *row.next) << "ended in " << typeid(*after).name();
        } else {
            EXPECT_EQ(after, before) << "the state changed to " << typeid(*after).name();
        }
        // Last, because it may run the world on and change the state again: the row for the
        // unfinished tutorial expects Idle above and ends in Patrol here.
        if (row.also) {
            row.also(s);
        }
    }
}

}  // namespace
