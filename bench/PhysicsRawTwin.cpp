// The physics benchmark's world written straight against Bullet, the way a
// careful direct user would: the yardstick for the engine's own layer.

#include "bench/PhysicsBenchWorld.h"

#include <btBulletDynamicsCommon.h>

#include <glm/gtc/quaternion.hpp>

#include <chrono>
#include <memory>

namespace Bench::Physics
{

namespace
{

btVector3 Bt(const glm::vec3& v)
{
    return {v.x, v.y, v.z};
}

// Counts the contact points contactTest reports for the reach sphere. StepOnce asks only whether
// the count is above zero, which matches the engine run's test for a non-empty overlap list.
struct CountOverlaps final : btCollisionWorld::ContactResultCallback
{
    long count = 0;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override
    {
        // Bullet can also report points that are close but still apart; their distance is positive
        // and they are no overlap.
        if (cp.getDistance() <= 0)
            ++count;
        return 0;
    }
};

} // namespace

// The Bullet world with everything it points to. Member order matters: members die in reverse, so
// joints go before the bodies they link, bodies before their shapes, and the world before its
// solver, broadphase and dispatcher.
class RawWorld
{
public:
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btTypedConstraint>> joints;
    std::vector<btRigidBody*> characters;
    // The limbs of every ragdoll in one flat list; limbStart holds the starting transform at the
    // same index.
    std::vector<btRigidBody*> limbs;
    std::vector<btTransform> limbStart;
    btSphereShape probeSphere{0.1f};
    btSphereShape reachSphere{1.0f};
    // Never added to the world: it is moved to each reach centre and handed to contactTest, so it
    // can't push anything.
    btCollisionObject reachObject;
    int step = 0;

    // Creates a body, adds it to the world and keeps ownership in `bodies`; the returned pointer
    // stays valid as long as the RawWorld. Mass 0 makes a static body, which needs no inertia.
    // With no motion state, the pose is read straight from the body.
    btRigidBody* Add(btCollisionShape* shape, float mass, const btTransform& t)
    {
        btVector3 inertia(0, 0, 0);
        if (mass > 0)
            shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform = t;
        auto body = std::make_unique<btRigidBody>(info);
        world.addRigidBody(body.get());
        bodies.push_back(std::move(body));
        return bodies.back().get();
    }
    // Takes ownership and returns a plain pointer, which stays valid when the vector grows because
    // just the unique_ptr moves.
    btCollisionShape* Shape(std::unique_ptr<btCollisionShape> shape)
    {
        shapes.push_back(std::move(shape));
        return shapes.back().get();
    }

    explicit RawWorld(const Scene& scene)
    {
        world.setGravity(btVector3(0, -9.81f, 0));
        // Stops Bullet from refreshing the bounds of inactive objects on every step, so the 200
        // static boxes cost nothing there.
        world.setForceUpdateAllAabbs(false);
        btTransform t;
        t.setIdentity();
        t.setOrigin(btVector3(0, -1, 0));
        // btBoxShape takes half extents, so this is the 200 x 2 x 200 ground with its top at y =
        // 0.
        Add(Shape(std::make_unique<btBoxShape>(btVector3(100, 1, 100))), 0, t);
        for (const BoxSpec& box : scene.boxes)
        {
            t.setOrigin(Bt(box.centre));
            Add(Shape(std::make_unique<btBoxShape>(Bt(box.size * 0.5f))), 0, t);
        }
        // btCapsuleShape's height leaves out the two round caps: 1.8 - 2 * 0.35 = 1.1 m. One shape
        // serves all the characters.
        btCollisionShape* capsule =
            Shape(std::make_unique<btCapsuleShape>(cCapsuleRadius, cCapsuleHeight - 2 * cCapsuleRadius));
        for (const glm::vec3& feet : scene.characters)
        {
            // The body's origin is the capsule's centre, 0.9 m above the feet; StepOnce takes the
            // same amount off again.
            t.setOrigin(Bt(feet + glm::vec3(0, cCapsuleHeight * 0.5f, 0)));
            btRigidBody* body = Add(capsule, cCharacterMass, t);
            // No torque can turn the capsule, so it stays upright, like freezeRotation in the
            // engine run.
            body->setAngularFactor(0);
            body->setSleepingThresholds(0.15f, 0.2f);
            characters.push_back(body);
        }
        // Ragdolls: each limb's body frame on its shape's centre, joints at
        // the limb origins, as the settings describe.
        const Engine::RagdollSettings& r = scene.ragdoll;
        for (const glm::vec3& root : scene.ragdollRoots)
        {
            std::vector<btRigidBody*> ragdoll;
            std::vector<btTransform> shapeFrames;
            for (const Engine::RagdollBone& bone : r.bones)
            {
                const Engine::ColliderGeometry& g = bone.shape;
                btCollisionShape* shape = nullptr;
                if (g.shape == Engine::EColliderShape::Box)
                    shape = Shape(std::make_unique<btBoxShape>(Bt(g.size * 0.5f)));
                else if (g.shape == Engine::EColliderShape::Sphere)
                    shape = Shape(std::make_unique<btSphereShape>(g.radius));
                else
                    shape = Shape(
                        std::make_unique<btCapsuleShape>(g.radius, std::max(0.0f, g.height - 2 * g.radius)));
                btTransform frame;
                frame.setIdentity();
                // The shape's offset goes into the body's position, so no compound shape is
                // needed. The limbs start unrotated.
                frame.setOrigin(Bt(root + bone.pose.position + g.centre));
                btRigidBody* body = Add(shape, bone.mass, frame);
                // Bullet scales velocity by (1 - damping)^dt, so this damping makes each step
                // multiply it by 1 / (1 + drag * dt). With a drag of 0.5 and dt = 0.02 the factor
                // is 1 / 1.01 = 0.990, and the damping is 1 - 0.990^50, about 0.39.
                body->setDamping(1.0f - std::pow(1.0f / (1.0f + r.drag * cStep), 1.0f / cStep),
                                 1.0f - std::pow(1.0f / (1.0f + r.angularDrag * cStep), 1.0f / cStep));
                body->setSleepingThresholds(0.15f, 0.2f);
                body->setFriction(r.friction);
                ragdoll.push_back(body);
                shapeFrames.push_back(frame);
                limbs.push_back(body);
                limbStart.push_back(frame);
            }
            // Starts at 1 because bone 0 is the root and has no parent to be joined to.
            for (std::size_t i = 1; i < r.bones.size(); ++i)
            {
                const Engine::RagdollBone& bone = r.bones[i];
                const std::size_t parent = static_cast<std::size_t>(bone.parent);
                const glm::vec3 anchor = root + bone.pose.position;
                const glm::vec3 axis = glm::normalize(bone.jointAxis);
                // Removes the part of the normal that lies along the axis, so the two are
                // perpendicular. The normal must not be parallel to the axis, or there is nothing
                // left to normalize.
                glm::vec3 normal = glm::normalize(bone.jointNormal - axis * glm::dot(bone.jointNormal, axis));
                btMatrix3x3 basis;
                if (bone.jointType == Engine::EJointType::Hinge)
                {
                    // btHingeConstraint turns about its frame's z, so the axis becomes the third
                    // column and the normal the first; axis x normal completes a right-handed
                    // basis. setValue takes rows, hence the interleaved components.
                    const glm::vec3 y = glm::cross(axis, normal);
                    basis.setValue(normal.x, y.x, axis.x, normal.y, y.y, axis.y, normal.z, y.z, axis.z);
                }
                else
                {
                    // btConeTwistConstraint twists about its frame's x, so here the axis is the
                    // first column and the normal the second.
                    const glm::vec3 z = glm::cross(axis, normal);
                    basis.setValue(axis.x, normal.x, z.x, axis.y, normal.y, z.y, axis.z, normal.z, z.z);
                }
                const btTransform jointWorld(basis, Bt(anchor));
                // The same world frame expressed in each body's own space, so the joint starts
                // without any error to correct.
                const btTransform inA = shapeFrames[parent].inverse() * jointWorld;
                const btTransform inB = shapeFrames[i].inverse() * jointWorld;
                std::unique_ptr<btTypedConstraint> joint;
                if (bone.jointType == Engine::EJointType::Hinge)
                {
                    auto hinge = std::make_unique<btHingeConstraint>(*ragdoll[parent], *ragdoll[i], inA, inB);
                    hinge->setLimit(glm::radians(bone.lowerAngle), glm::radians(bone.upperAngle));
                    joint = std::move(hinge);
                }
                else
                {
                    auto cone =
                        std::make_unique<btConeTwistConstraint>(*ragdoll[parent], *ragdoll[i], inA, inB);
                    cone->setLimit(glm::radians(bone.swing1), glm::radians(bone.swing2),
                                   glm::radians(bone.twist));
                    joint = std::move(cone);
                }
                // True turns off collisions between the two linked bodies, whose shapes may
                // overlap at the joint.
                world.addConstraint(joint.get(), true);
                joints.push_back(std::move(joint));
            }
        }
        reachObject.setCollisionShape(&reachSphere);
    }

    // Joints are taken out before the bodies they refer to. Both have to leave the world here,
    // because their vectors are destroyed before it and it would be left with dangling pointers.
    ~RawWorld()
    {
        for (auto& joint : joints)
            world.removeConstraint(joint.get());
        for (auto& body : bodies)
            world.removeRigidBody(body.get());
    }

    // Does the same work in the same order as EngineRun::StepOnce, so the two timings can be
    // compared.
    long StepOnce()
    {
        for (std::size_t i = 0; i < characters.size(); ++i)
        {
            const btVector3 v = Bt(WalkDirection(static_cast<int>(i), step) * cCharacterSpeed);
            characters[i]->setLinearVelocity(btVector3(v.x(), characters[i]->getLinearVelocity().y(), v.z()));
            // Setting a velocity doesn't wake a sleeping body in Bullet, so it is activated
            // explicitly.
            characters[i]->activate(true);
        }
        // With maxSubSteps at 0 Bullet makes one step of exactly cStep, with no accumulated time
        // and no interpolation.
        world.stepSimulation(cStep, 0, cStep);
        long hits = 0;
        for (std::size_t i = 0; i < characters.size(); ++i)
        {
            const btVector3 centre = characters[i]->getWorldTransform().getOrigin();
            const glm::vec3 feet(centre.x(), centre.y() - cCapsuleHeight * 0.5f, centre.z());
            const Probe p = MakeProbe(feet, WalkDirection(static_cast<int>(i), step));
            auto ray = [&](const glm::vec3& from, const glm::vec3& dir, float length)
            {
                // Bullet takes end points; the directions are unit vectors, so `length` is in
                // metres.
                btCollisionWorld::ClosestRayResultCallback cb(Bt(from), Bt(from + dir * length));
                world.rayTest(cb.m_rayFromWorld, cb.m_rayToWorld, cb);
                hits += cb.hasHit();
            };
            ray(p.sightFrom, p.sightDir, 20.0f);
            ray(p.downFrom, {0, -1, 0}, 2.0f);
            ray(p.sideFrom, p.sideDir, 5.0f);
            btTransform from, to;
            from.setIdentity();
            to.setIdentity();
            from.setOrigin(Bt(p.groundFrom));
            to.setOrigin(Bt(p.groundFrom - glm::vec3(0, 1, 0)));
            btCollisionWorld::ClosestConvexResultCallback sweep(from.getOrigin(), to.getOrigin());
            world.convexSweepTest(&probeSphere, from, to, sweep);
            hits += sweep.hasHit();
            btTransform at;
            at.setIdentity();
            at.setOrigin(Bt(p.reachCentre));
            reachObject.setWorldTransform(at);
            CountOverlaps overlaps;
            world.contactTest(&reachObject, overlaps);
            hits += overlaps.count > 0;
        }
        // Moves on after the queries, so they use the direction the step was driven with.
        ++step;
        return hits;
    }

    // Returns each limb to its start at rest. Activating it is needed because a settled limb may
    // be asleep, and its bounds are updated here so the broadphase doesn't keep the old place.
    void Relaunch()
    {
        for (std::size_t i = 0; i < limbs.size(); ++i)
        {
            limbs[i]->setWorldTransform(limbStart[i]);
            limbs[i]->setInterpolationWorldTransform(limbStart[i]);
            limbs[i]->setLinearVelocity(btVector3(0, 0, 0));
            limbs[i]->setAngularVelocity(btVector3(0, 0, 0));
            limbs[i]->activate(true);
            world.updateSingleAabb(limbs[i]);
        }
    }
};

// The caller owns the result and must give it to DestroyRawWorld. The header only declares the
// class, so creating and deleting it stay in this file, where it is complete.
RawWorld* CreateRawWorld(const Scene& scene)
{
    return new RawWorld(scene);
}

void DestroyRawWorld(RawWorld* world)
{
    delete world;
}

// Follows EngineRun::Run step for step: the relaunch falls on the same step numbers and outside
// the clock. The step counter lives in the world and carries on from one call to the next.
long RunRaw(RawWorld& world, int steps, std::vector<double>& samples)
{
    long hits = 0;
    for (int i = 0; i < steps; ++i)
    {
        if (world.step % cRelaunchEvery == 0)
            world.Relaunch();
        const auto start = std::chrono::steady_clock::now();
        hits += world.StepOnce();
        const auto end = std::chrono::steady_clock::now();
        samples.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    return hits;
}

} // namespace Bench::Physics
