/*
 * Builds the HUD, inventory, noise recorder and sound manager on top of PlayerWorld, then runs one
 * step so that tests begin with everything started. Components that need wiring are added to an
 * inactive object, which is switched on once its fields are set. The helpers then create quest
 * steps, press them and move time on. The raw pointers do not own anything: the objects belong to
 * the world and must not be deleted or used after it.
 */
#pragma once
// The player's test world with what quest steps talk to: the HUD's goal line and progress bar,
// the inventory, a monster registry that records noises and a sound manager with its sources.

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/enemies/EnemyController.h"
#include "game/hud/MainGamePanel.h"
#include "game/hud/ProgressBar.h"
#include "game/hud/SoundManager.h"
#include "game/interaction/FocusableObject.h"
#include "game/interaction/InteractableObject.h"
#include "game/interaction/Inventory.h"
#include "game/quests/QuestObject.h"
#include "support/PlayerWorld.h"
#include "tests/support/QuestMaking.h"

namespace test {

// Holds the arguments of one OnSomeNoize call. The recorder fills it by position, so the fields
// must keep the order of the parameters.
struct Noise {
    engine::Vector3 position;
    float power;
    bool global;
    bool showLable;
};

// The override does not call the base class, so a noise is written down in order of arrival and
// the base's own reaction to it does not run.
class NoiseRecorder : public EnemyController {
  public:
    void OnSomeNoize(const engine::Vector3& position, float noizePower, bool global,
                     bool showLable) override {
        noises.push_back({position, noizePower, global, showLable});
    }
    std::vector<Noise> noises;
};

// At 1000 samples a second, SilentClip(1) holds 1000 zeros. The product is cut to a whole number,
// so anything below a millisecond gives an empty clip.
inline std::shared_ptr<const engine::AudioClip> SilentClip(float seconds) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->frequency = 1000;
    clip->samples.assign(static_cast<size_t>(seconds * 1000), 0.f);
    return clip;
}

struct QuestPlayWorld : PlayerWorld {
    QuestPlayWorld() {
        engine::GameObject* hud = world->CreateGameObject("Hud");
        hud->AddComponent<engine::Canvas>();
        goalText = world->CreateGameObject("Goal", &hud->transform())->AddComponent<engine::Text>();
        doorText = world->CreateGameObject("Door", &hud->transform())->AddComponent<engine::Text>();
        engine::GameObject* barObject = world->CreateGameObject("Bar", &hud->transform());
        barGroup = barObject->AddComponent<engine::CanvasGroup>();
        // The bar starts invisible, and tests expect an abandoned fill to bring the alpha back to
        // this 0.
        barGroup->alpha = 0;
        auto* barImage = barObject->AddComponent<engine::Image>();
        barImage->type = engine::ImageType::Filled;
        bar = barObject->AddComponent<ProgressBar>();
        bar->ProgressBarImage = barImage;
        engine::GameObject* panelObject = world->CreateGameObject("Panel", &hud->transform());
        panelObject->SetActive(false);
        panel = panelObject->AddComponent<MainGamePanel>();
        panel->GoalText = goalText;
        panel->DoorIsOpen = doorText;
        panel->ProgressBarImage = bar;
        panelObject->SetActive(true);

        inventory = world->CreateGameObject("Inventory")->AddComponent<Inventory>();
        enemies = world->CreateGameObject("Enemies")->AddComponent<NoiseRecorder>();
        engine::GameObject* soundObject = world->CreateGameObject("Sound");
        soundObject->SetActive(false);
        sound = soundObject->AddComponent<SoundManager>();
        questSource = world->CreateGameObject("single")->AddComponent<engine::AudioSource>();
        itemSource = world->CreateGameObject("item")->AddComponent<engine::AudioSource>();
        itemSource->SetClip(SilentClip(1));
        // The two sources are kept apart so that a test can tell from questSource alone that the
        // quest sound was played.
        sound->_singleAudioSource = questSource;
        sound->_itemAudioSource = itemSource;
        sound->_questSound = SilentClip(1);
        soundObject->SetActive(true);
        Step();
    }

    engine::GameObject* Object(const std::string& name, engine::GameObject* parent = nullptr) {
        return MakeObject(*world, name, parent);
    }
    // Makes a step without the collider and interaction parts that Usable adds, so Press works on
    // it only after an InteractableObject has been added.
    template <class T = QuestObject>
    T* Quest(const std::string& name, engine::GameObject* parent = nullptr,
             QuestObjectType type = QuestObjectType::Sequence) {
        return MakeQuest<T>(*world, name, parent, type);
    }
    /// A step the player uses through the bridges, with a collider in front of the player.
    template <class T>
    T* Usable(const std::string& name, engine::GameObject* parent = nullptr) {
        // The step component goes on last, when the collider and both bridges are already there.
        // The step is still Disabled when returned: a test calls Initialize or SetEnable before it
        // can be completed.
        engine::GameObject* go = Object(name, parent);
        go->transform().SetPosition({0, 1.6f, 1.5f});  // at eye height: the player keeps looking at it
        go->AddComponent<engine::BoxCollider>();
        go->AddComponent<InteractableObject>();
        go->AddComponent<FocusableObject>();
        auto* quest = go->AddComponent<T>();
        quest->Description = "#goal_1_1";
        return quest;
    }
    // Calls the bridge directly, with no key, touch or aiming involved. The object must carry an
    // InteractableObject, because the lookup result is used unchecked.
    static void Press(engine::Component* step) { step->GetComponent<InteractableObject>()->Interact(); }
    static void PressAgain(engine::Component* step) {
        step->GetComponent<InteractableObject>()->CancelInteract();
    }
    // Time is counted in frames of 1/60 s. Adding 0.5 rounds to the nearest frame, so 1.3 s gives
    // 78 even if the float product falls slightly below it.
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60 + 0.5f)); }
    AmountOfItem Items(std::shared_ptr<const InventoryItem> item, int amount) const {
        AmountOfItem a;
        a.Item = std::move(item);
        a.Amount = amount;
        return a;
    }
    // Each call creates a separate item, even for a name used before; keep the pointer to add more
    // of the same one.
    static std::shared_ptr<const InventoryItem> Item(const std::string& name) {
        auto item = std::make_shared<InventoryItem>();
        item->Name = name;
        return item;
    }

    engine::Text* goalText = nullptr;
    engine::Text* doorText = nullptr;
    engine::CanvasGroup* barGroup = nullptr;
    ProgressBar* bar = nullptr;
    MainGamePanel* panel = nullptr;
    Inventory* inventory = nullptr;
    NoiseRecorder* enemies = nullptr;
    SoundManager* sound = nullptr;
    engine::AudioSource* questSource = nullptr;
    engine::AudioSource* itemSource = nullptr;
};

}  // namespace test
