/*
 * Checks ragdolls from their settings to their removal: validation, falling under simulation,
 * following given poses, and the lines drawn for debugging. The tests share one immutable humanoid
 * description and copy it when they need a broken one. A ragdoll is created from the settings and
 * a start pose, and its bones are then read back as ordinary bodies by index, with bone 0 as the
 * root. Kinematic ragdolls hold the poses they are given until they are switched to simulation.
 */
#include "tests/engine/physics/PhysicsTestWorld.h"

namespace Engine::Test
{
namespace
{

class RagdollTest : public PhysicsTestWorld
{
protected:
    std::shared_ptr<const RagdollSettings> humanoid =
        std::make_shared<const RagdollSettings>(RagdollSettings::Humanoid(1.8f, 70.0f));

    // Distance between where a joint sits on the child and on the parent.
    float WorstJointGap(RagdollId ragdoll)
    {
        // The rest pose fixes where the child's joint sits in its parent's frame, and the parent's
        // pose now says where that spot has gone. If the rest offset is 0.5 up and the unrotated
        // parent is now at (2, 1, 0), the joint belongs at (2, 1.5, 0); a child at (2.01, 1.5, 0)
        // has a gap of 0.01. This needs the rest poses of both bones in one common frame.
        float worst = 0.0f;
        const RagdollSettings& s = world.GetRagdollSettings(ragdoll);
        // Starts at 1 because the root has no parent to index.
        for (int i = 1; i < world.GetRagdollBoneCount(ragdoll); ++i)
        {
            const RagdollBone& bone = s.bones[static_cast<std::size_t>(i)];
            const Pose child = world.GetBodyPose(world.GetRagdollBody(ragdoll, i));
            const Pose parent = world.GetBodyPose(world.GetRagdollBody(ragdoll, bone.parent));
            const Pose parentRest = s.bones[static_cast<std::size_t>(bone.parent)].pose;
            // The joint, in the parent's rest frame, carried to the parent's pose now.
            const glm::vec3 onParent =
                parent.TransformPoint(parentRest.Inverse().TransformPoint(bone.pose.position));
            worst = std::max(worst, glm::distance(child.position, onParent));
        }
        return worst;
    }
};

TEST_F(RagdollTest, HumanoidSettingsAreValidAndBrokenOnesAreExplained)
{
    EXPECT_EQ(humanoid->Validate(), "");
    EXPECT_EQ(humanoid->bones.size(), 11u);
    EXPECT_EQ(humanoid->FindBone("leftLowerLeg"), 8);

    struct Case
    {
        const char* name;
        // Breaks one thing in a fresh copy of the valid settings, so the complaint can come from
        // that change alone.
        void (*breakIt)(RagdollSettings&);
        const char* mentions;
    };
    const Case cases[] = {
        {"no bones", [](RagdollSettings& s) { s.bones.clear(); }, "at least one"},
        {"parent later", [](RagdollSettings& s) { s.bones[2].parent = 5; }, "earlier bone"},
        {"root has parent", [](RagdollSettings& s) { s.bones[0].parent = 1; }, "root"},
        {"no mass", [](RagdollSettings& s) { s.bones[3].mass = 0.0f; }, "mass"},
        {"empty shape", [](RagdollSettings& s) { s.bones[4].shape.radius = 0.0f; }, "shape"},
        {"bad layer", [](RagdollSettings& s) { s.layer = 40; }, "layer"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RagdollSettings s = *humanoid;
        c.breakIt(s);
        EXPECT_NE(s.Validate().find(c.mentions), std::string::npos) << s.Validate();
    }
    RagdollSettings broken = *humanoid;
    broken.bones.clear();
    // Creation refuses invalid settings with a null id and records one failure.
    EXPECT_TRUE(world.CreateRagdoll(std::make_shared<RagdollSettings>(broken), Pose{}).IsNull());
    EXPECT_EQ(failures.size(), 1u);
}

TEST_F(RagdollTest, FallsStaysJointedAndComesToRest)
{
    Pose start;
    start.position = {0, 1.0f, 0};
    const RagdollId ragdoll = world.CreateRagdoll(humanoid, start);
    ASSERT_FALSE(ragdoll.IsNull());
    const BodyId pelvis = world.GetRagdollBody(ragdoll, 0);
    // Read from the body, because the pelvis does not start at the ragdoll's origin. The two
    // bounds below need this to be above 1: the pelvis must end between 0 and startY - 1.
    const float startY = world.GetBodyPose(pelvis).position.y;
    // A shove so it topples instead of landing on its feet.
    world.AddRagdollImpulse(ragdoll, {0, 0, 3});
    float worstGap = 0.0f;
    for (int i = 0; i < 400; ++i)
    {
        world.Step(cStep);
        // Measured after each step, since a joint could stretch on impact and close again before
        // the end.
        worstGap = std::max(worstGap, WorstJointGap(ragdoll));
    }
    EXPECT_LT(world.GetBodyPose(pelvis).position.y, startY - 1.0f) << "it fell";
    EXPECT_GT(world.GetBodyPose(pelvis).position.y, 0.0f) << "onto the ground, not through it";
    EXPECT_LT(worstGap, 0.05f) << "the joints held";
    float fastest = 0.0f;
    for (int i = 0; i < world.GetRagdollBoneCount(ragdoll); ++i)
        fastest = std::max(fastest, glm::length(world.GetVelocity(world.GetRagdollBody(ragdoll, i))));
    EXPECT_LT(fastest, 0.05f) << "it came to rest";
    EXPECT_TRUE(failures.empty());
}

TEST_F(RagdollTest, AnimatedRagdollFollowsMovesAndFallsOnceSimulated)
{
    const RagdollId ragdoll = world.CreateRagdoll(humanoid, Pose{}, 1.0f, EBodyType::Kinematic);
    std::vector<Pose> poses;
    world.GetRagdollPoses(ragdoll, poses);
    // The same shift for all bones keeps the pose intact, so the joints have nothing to resist.
    for (Pose& p : poses)
        p.position += glm::vec3(0, 1, 0);
    world.MoveRagdoll(ragdoll, poses);
    // The move is checked after one step, within which the bodies have to arrive.
    world.Step(cStep);
    std::vector<Pose> now;
    world.GetRagdollPoses(ragdoll, now);
    for (std::size_t i = 0; i < now.size(); ++i)
        EXPECT_NEAR(glm::distance(now[i].position, poses[i].position), 0.0f, 1e-4f);
    for (int i = 0; i < 50; ++i)
        world.Step(cStep);
    world.GetRagdollPoses(ragdoll, now);
    // Fifty steps are one second at 0.02 seconds each, in which a simulated body would have
    // dropped several units.
    EXPECT_NEAR(now[0].position.y, poses[0].position.y, 1e-4f) << "animated limbs do not fall";

    world.SetRagdollSimulated(ragdoll, true);
    for (int i = 0; i < 50; ++i)
        world.Step(cStep);
    world.GetRagdollPoses(ragdoll, now);
    EXPECT_LT(now[0].position.y, poses[0].position.y - 0.5f);
    world.DestroyRagdoll(ragdoll);
    EXPECT_EQ(world.BodyCount(), 0);
    // The ground is a collider without a body, hence no bodies but one collider.
    EXPECT_EQ(world.ColliderCount(), 1) << "only the ground is left";
}

// Counts the calls and ignores the arguments, so the test depends on how much is drawn and not
// where.
class LineCounter final : public IPhysicsDebugDraw
{
public:
    void DrawLine(const glm::vec3&, const glm::vec3&, const glm::vec3&) override { ++lines; }
    int lines = 0;
};

TEST_F(RagdollTest, DebugDrawEmitsWireLines)
{
    LineCounter empty;
    world.DestroyCollider(groundCollider);
    world.DrawDebug(empty);
    EXPECT_EQ(empty.lines, 0);
    StaticBox({0, 1, 0}, {1, 1, 1});
    LineCounter box;
    world.DrawDebug(box);
    // A box has 12 edges; more lines than that are allowed.
    EXPECT_GE(box.lines, 12);
    world.CreateRagdoll(humanoid, Pose{});
    LineCounter withRagdoll;
    world.DrawDebug(withRagdoll);
    // The box is still drawn, so its lines are taken off first. The ragdoll's 11 bones must then
    // add more than 10 * 12 = 120 lines.
    EXPECT_GT(withRagdoll.lines, box.lines + 10 * 12);
}

} // namespace
} // namespace Engine::Test
