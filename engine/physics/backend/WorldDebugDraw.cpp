// Wire lines of shapes, joints, bounds and contacts through Bullet's debug
// drawer.

#include <btBulletDynamicsCommon.h>

#include "engine/physics/backend/WorldImpl.h"

namespace Engine
{

using namespace PhysicsDetail;

namespace
{

// Adapts Bullet's debug drawer to IPhysicsDebugDraw: each line Bullet emits becomes one DrawLine
// call, while warnings and 3D text are dropped. Bullet reads the mode back through getDebugMode to
// decide which parts of the world to draw.
class LineForwarder final : public btIDebugDraw
{
public:
    LineForwarder(IPhysicsDebugDraw& out, int mode) : mOut(out), mMode(mode) {}

    void drawLine(const btVector3& from, const btVector3& to, const btVector3& colour) override
    {
        mOut.DrawLine(ToGlm(from), ToGlm(to), ToGlm(colour));
    }
    void drawContactPoint(const btVector3& point, const btVector3& normal, btScalar, int,
                          const btVector3& colour) override
    {
        mOut.DrawLine(ToGlm(point), ToGlm(point + normal * btScalar(0.1)), ToGlm(colour));
    }
    void reportErrorWarning(const char*) override {}
    void draw3dText(const btVector3&, const char*) override {}
    void setDebugMode(int mode) override { mMode = mode; }
    int getDebugMode() const override { return mMode; }

private:
    IPhysicsDebugDraw& mOut;
    int mMode;
};

} // namespace

// Turns the options into Bullet mode bits and draws at once; with no option set the mode is 0.
void PhysicsWorld::DrawDebug(IPhysicsDebugDraw& draw, const PhysicsDebugDrawOptions& options) const
{
    int mode = 0;
    if (options.shapes)
        mode |= btIDebugDraw::DBG_DrawWireframe;
    if (options.joints)
        mode |= btIDebugDraw::DBG_DrawConstraints | btIDebugDraw::DBG_DrawConstraintLimits;
    if (options.bounds)
        mode |= btIDebugDraw::DBG_DrawAabb;
    if (options.contacts)
        mode |= btIDebugDraw::DBG_DrawContactPoints;
    LineForwarder forwarder(draw, mode);
    btDiscreteDynamicsWorld& world = *mImpl->bt->world;
    // The forwarder lives on this stack frame, so the world must drop its pointer before the
    // function returns.
    world.setDebugDrawer(&forwarder);
    world.debugDrawWorld();
    world.setDebugDrawer(nullptr);
}

} // namespace Engine
