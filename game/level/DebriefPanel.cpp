/*
 * Turns the monsters' records into routes and marks, has the level's plan drawn with them and puts
 * the result on screen as a sprite. Show gathers the records, MarksFor converts them without
 * touching the panel, and the object is activated only once a plan exists. Start leaves the panel
 * hidden.
 */
#include "game/level/DebriefPanel.h"

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/serial/Fields.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyController.h"
#include "game/enemies/MonsterDebrief.h"
#include "game/level/BindClick.h"
#include "game/level/LevelController.h"

namespace {

constexpr content::PlanMarks::Rgb kMonsterRoute{230, 40, 40};
constexpr content::PlanMarks::Rgb kPlayerRoute{250, 250, 250};
constexpr content::PlanMarks::Rgb kNoise{110, 200, 255};
constexpr content::PlanMarks::Rgb kSight{255, 200, 0};

}  // namespace

void DebriefPanel::Describe(engine::Fields<DebriefPanel>& f) {
    f.Add("PlanImage", &DebriefPanel::PlanImage).Add("CloseButton", &DebriefPanel::CloseButton);
}

void DebriefPanel::Start() {
    gameObject().SetActive(false);
    BindClick(CloseButton.get(), this, &DebriefPanel::Hide);
}

char DebriefPanel::KindLetter(NoiseKind kind) {
    switch (kind) {
        case NoiseKind::Footsteps:
            return 'F';
        case NoiseKind::Door:
            return 'D';
        case NoiseKind::PickUp:
            return 'U';
        case NoiseKind::Trap:
            return 'T';
        case NoiseKind::Other:
            break;
    }
    return 0;  // a sound of the house (the generator, a scare): its number only
}

content::PlanMarks DebriefPanel::MarksFor(const std::vector<const MonsterDebrief*>& debriefs) {
    content::PlanMarks marks;
    // Without records there is no player route to take, and front() below needs at least one
    // element.
    if (debriefs.empty()) {
        return marks;
    }
    marks.routes.push_back({debriefs.front()->PlayerRoute(), kPlayerRoute});
    for (const MonsterDebrief* d : debriefs) {
        marks.routes.push_back({d->MonsterRoute(), kMonsterRoute});
    }
    for (const MonsterDebrief* d : debriefs) {
        // Numbering restarts for each monster, so two monsters can both have a noise labelled
        // "1F".
        int order = 0;
        for (const MonsterDebrief::Noise& n : d->Noises()) {
            std::string label = std::to_string(++order);
            // A letter of 0 adds nothing: a third noise of kind Other is labelled "3", a third
            // door noise "3D".
            if (const char letter = KindLetter(n.kind)) {
                label += letter;
            }
            marks.marks.push_back({n.position, kNoise, label});
        }
        if (const MonsterDebrief::Sighting* seen = d->FirstSight()) {
            // A two-point route serves as the line of sight, from the monster to the player at the
            // first sighting.
            marks.routes.push_back({{seen->monster, seen->player}, kSight});
            marks.marks.push_back({seen->player, kSight, "X", true});
        }
    }
    return marks;
}

void DebriefPanel::Show() {
    // The pointers refer to records owned by the enemies and are used only within this call.
    std::vector<const MonsterDebrief*> debriefs;
    if (EnemyController* enemies = EnemyController::Instance.get()) {
        for (const auto& e : enemies->Enemies) {
            // Only the level being played: the others' monsters sleep under their goals.
            if (e && e->gameObject().activeInHierarchy() && e->IsActiveMonster()) {
                debriefs.push_back(&e->debrief());
            }
        }
    }
    _marks = MarksFor(debriefs);
    LevelController* level = LevelController::Instance.get();
    content::PlanImage image;
    std::string error;
    // The plan is asked for by a number one above CurrentLevel(): 0 asks for plan 1. The null
    // check comes first, so a missing controller is never dereferenced.
    if (!level || !content::DrawLevelPlan(world(), level->CurrentLevel() + 1, image, error, &_marks)) {
        engine::log::Warn("debrief: no plan to show ({})", level ? error : "no level");
        // An early return leaves the panel's active state and its image as they were.
        return;
    }
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = "debrief";
    // The size must match the pixel buffer moved in below, four bytes to a pixel.
    sprite->size = {static_cast<float>(image.width), static_cast<float>(image.height)};
    sprite->pixels = std::move(image.rgba);
    if (PlanImage) {
        PlanImage->sprite = std::move(sprite);
        PlanImage->preserveAspect = true;
        PlanImage->color = engine::Color::White();
    }
    gameObject().SetActive(true);
}

void DebriefPanel::Hide() {
    gameObject().SetActive(false);
}
