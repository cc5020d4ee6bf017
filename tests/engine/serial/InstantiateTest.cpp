/*
 * Checks what Instantiate copies and where the links of a copy lead, for live objects, single
 * components and loaded templates. Links between members of the copied tree must move to the
 * copies, while links to objects outside it and to shared assets keep their target. The fixture's
 * Mover notes what it sees in Awake, which shows whether a copy was complete before its creation
 * ran.
 */
#include <gtest/gtest.h>

#include "SerialFixture.h"
#include "engine/core/Log.h"
#include "engine/serial/Instantiate.h"
#include "engine/serial/Resources.h"
#include "engine/serial/Template.h"

using namespace engine;
using namespace serialtest;

TEST(Instantiate, CopyOfLiveObjectRemapsLinksIntoTheCopy) {
    auto world = MakeWorld(FixtureRoot());
    GameObject* outside = world->CreateGameObject("outside");
    GameObject* root = world->CreateGameObject("root");
    root->SetTag("Guard");
    root->SetLayer(9);
    root->transform().SetPosition({1, 2, 3});
    GameObject* child = world->CreateGameObject("child", &root->transform());
    auto* a = root->AddComponent<Mover>();
    auto* b = child->AddComponent<Mover>();
    // This type isn't registered, so the copy leaves the component out with a log message and
    // carries on with the rest.
    child->AddComponent<Unlisted>();
    a->speed = 4;
    a->settings.radius = 7;
    // a and b point at each other, so neither link can be set for good until both copies exist.
    a->partner = b;
    a->target = root;
    a->anchor = &outside->transform();
    // One waypoint inside the tree and one outside, so a single list needs both treatments, entry
    // by entry.
    a->waypoints = {&child->transform(), &outside->transform()};
    b->partner = a;
    b->SetEnabled(false);

    // The sink has to stand before the copy is made to catch its message.
    log::CaptureSink sink;
    GameObject* copy = Instantiate(*root);
    ASSERT_NE(copy, root);
    EXPECT_TRUE(sink.Contains("is not registered"));
    auto* a2 = copy->GetComponent<Mover>();
    ASSERT_EQ(copy->transform().childCount(), 1);
    GameObject* child2 = &copy->transform().GetChild(0)->gameObject();
    auto* b2 = child2->GetComponent<Mover>();
    ASSERT_TRUE(a2 && b2);
    EXPECT_EQ(child2->GetComponent<Unlisted>(), nullptr);

    // Links inside the copied tree point at the copies, links out of it stay.
    EXPECT_EQ(a2->partner.get(), b2);
    EXPECT_EQ(b2->partner.get(), a2);
    EXPECT_EQ(a2->target.get(), copy);
    EXPECT_EQ(a2->anchor.get(), &outside->transform());
    ASSERT_EQ(a2->waypoints.size(), 2u);
    EXPECT_EQ(a2->waypoints[0].get(), &child2->transform());
    EXPECT_EQ(a2->waypoints[1].get(), &outside->transform());
    EXPECT_EQ(a->partner.get(), b);  // the original is untouched

    EXPECT_FLOAT_EQ(a2->speed, 4);
    EXPECT_FLOAT_EQ(a2->settings.radius, 7);
    EXPECT_FALSE(b2->enabled());
    EXPECT_EQ(copy->tag(), "Guard");
    EXPECT_EQ(copy->layer(), 9);
    EXPECT_EQ(copy->transform().position(), Vector3(1, 2, 3));
    // Creation of the copy ran once it was complete.
    EXPECT_TRUE(a2->awoke);
    // Awake can see 4 only if the fields were filled in before it ran.
    EXPECT_FLOAT_EQ(a2->speedAtAwake, 4);
    EXPECT_TRUE(a2->partnerAtAwake);
    EXPECT_TRUE(b2->partnerAtAwake);

    // A component copy returns the copy's matching component.
    Mover* b3 = Instantiate(*b, &outside->transform());
    // b's object is the root of this copy and a sits on its parent. The link that led to a2 above
    // therefore stays on the original a.
    ASSERT_TRUE(b3);
    EXPECT_NE(b3, b);
    EXPECT_EQ(b3->transform().parent(), &outside->transform());
    EXPECT_EQ(b3->partner.get(), a);  // outside the copied tree
}

TEST(Instantiate, TemplateCopiesKeepTheirReferencesToThemselves) {
    auto world = MakeWorld(FixtureRoot());
    auto guard = Resources::Load(*world, "Prefabs/Guard");
    ASSERT_TRUE(guard);
    GameObject* parent = world->CreateGameObject("spawn");
    parent->transform().SetPosition({10, 0, 0});
    const Quaternion turn = math::Euler({0, 90, 0});
    // This form takes a pose in world space. The copy ends at (0, 0, 5) although its parent stands
    // at x = 10.
    GameObject* first = Instantiate(*guard, Vector3(0, 0, 5), turn, &parent->transform());
    GameObject* second = Instantiate(guard, &parent->transform());
    ASSERT_TRUE(first && second);
    for (GameObject* g : {first, second}) {
        auto* m = g->GetComponent<Mover>();
        GameObject* eye = &g->transform().GetChild(0)->gameObject();
        // Checked for both copies: if references were tied to the template or to the first copy,
        // the second guard's target would not be its own eye.
        EXPECT_EQ(m->target.get(), eye);
        EXPECT_EQ(eye->GetComponent<Mover>()->partner.get(), m);
        EXPECT_TRUE(m->targetAtAwake);
        EXPECT_EQ(g->transform().parent(), &parent->transform());
        // The tuning is an asset and not part of the tree, so the copies share one object.
        EXPECT_EQ(m->tuning.get(), first->GetComponent<Mover>()->tuning.get());
    }
    EXPECT_NEAR(glm::distance(first->transform().position(), Vector3(0, 0, 5)), 0, 1e-5);
    EXPECT_NEAR(math::Angle(first->transform().rotation(), turn), 0, 1e-3);
    // Without a given pose the template's local position counts from the parent, so the copy lands
    // on the parent's (10, 0, 0).
    EXPECT_NEAR(glm::distance(second->transform().position(), Vector3(10, 0, 0)), 0,
                1e-5);  // local pose kept
    // An empty template pointer gives null. The typed pointer picks the template overload, which a
    // bare nullptr would not name.
    EXPECT_EQ(Instantiate(std::shared_ptr<const Template>(), nullptr), nullptr);
}
