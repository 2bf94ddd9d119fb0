#pragma once
// A world with a UiSystem and one 1280 x 720 canvas, and helpers that place widgets by their
// top-left corner in screen pixels (at the reference resolution, so pixels = canvas units).

#include <gtest/gtest.h>

#include <string>

#include "tests/InstalledWorld.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

struct UiFixture : ::testing::Test {
    test_support::InstalledWorld world;
    engine::UiSystem& ui = engine::UiSystem::Of(world);
    engine::GameObject& canvas = MakeCanvas("Canvas", 0);

    void Frame() { world.Tick(1.0 / 60); }

    engine::GameObject& MakeCanvas(std::string name, int sortOrder) {
        engine::GameObject& o = world.CreateObject(std::move(name));
        o.AddComponent<engine::RectTransform>();
        o.AddComponent<engine::Canvas>().sortOrder = sortOrder;
        return o;
    }

    /// An object with a RectTransform whose top-left corner is at (x, y) pixels, y down.
    engine::GameObject& MakeRect(engine::GameObject& parent, std::string name, float x, float y, float w, float h) {
        engine::GameObject& o = world.CreateObject(std::move(name), &parent.transform());
        auto& rect = o.AddComponent<engine::RectTransform>();
        rect.anchorMin = rect.anchorMax = rect.pivot = {0, 1};
        rect.anchoredPosition = {x, -y};
        rect.sizeDelta = {w, h};
        return o;
    }

    engine::Image& MakeImage(engine::GameObject& parent, std::string name, float x, float y, float w, float h) {
        return MakeRect(parent, std::move(name), x, y, w, h).AddComponent<engine::Image>();
    }

    /// A button with an Image, counting its clicks into `clicks`.
    engine::Button& MakeButton(engine::GameObject& parent, std::string name, float x, float y, float w, float h,
                               int& clicks) {
        engine::GameObject& o = MakeRect(parent, std::move(name), x, y, w, h);
        o.AddComponent<engine::Image>();
        auto& button = o.AddComponent<engine::Button>();
        button.onClick.AddListener([&clicks] { ++clicks; });
        return button;
    }
};
