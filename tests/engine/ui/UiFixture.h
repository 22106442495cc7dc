/*
 * Gives interface tests a world with one scaled canvas and short helpers to fill it. SetUp builds
 * the canvas and lays it out, after which tests add rects with Element, attach components with Add
 * and change the resolution with SetScreen. The canvas pointer is null until SetUp has run, so a
 * derived SetUp must call this one first.
 */
#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasScaler.h"
#include "engine/ui/canvas/RectTransform.h"

#include <gtest/gtest.h>

#include <string>

namespace UiTest
{

// A portrait canvas scaled from the 1080x1920 reference, on a screen the
// test chooses.
class UiFixture : public ::testing::Test
{
protected:
    Engine::World world;
    Engine::Canvas* canvas = nullptr;

    void SetUp() override
    {
        Engine::GameObject& root = world.CreateObject("Canvas");
        root.AddComponent<Engine::RectTransform>();
        canvas = root.AddComponent<Engine::Canvas>();
        auto* scaler = root.AddComponent<Engine::CanvasScaler>();
        scaler->referenceResolution = {1080.0f, 1920.0f};
        // Zero matches the width alone: 540 / 1080 gives scale 0.5, whatever the height.
        scaler->matchWidthOrHeight = 0.0f;
        SetScreen({540, 960});
    }

    void SetScreen(glm::ivec2 pixels)
    {
        canvas->SetScreenSize(pixels);
        canvas->Rebuild();
    }

    // Without a parent the element goes directly under the canvas root. The size is in canvas
    // units, not pixels.
    Engine::RectTransform& Element(const std::string& name, Engine::GameObject* parent = nullptr,
                                   glm::vec2 size = {100.0f, 100.0f})
    {
        Engine::Transform* parentTransform =
            parent ? &parent->GetTransform() : &canvas->Owner().GetTransform();
        Engine::GameObject& object = world.CreateObject(name, parentTransform);
        auto* rect = object.AddComponent<Engine::RectTransform>();
        rect->SetSizeDelta(size);
        return *rect;
    }

    template <class T>
    T& Add(Engine::RectTransform& rect)
    {
        return *rect.Owner().AddComponent<T>();
    }
};

inline void ExpectNear(glm::vec2 actual, glm::vec2 expected, float tolerance = 1e-3f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

} // namespace UiTest
