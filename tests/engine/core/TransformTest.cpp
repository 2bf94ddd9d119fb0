// World poses are worked out with their own matrix arithmetic: it must give glm's numbers to the
// bit, or a replay would differ between builds (and between this machine and the browser).

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/World.h"

namespace {

using engine::Mat4;
using engine::Quat;
using engine::Vec3;
using engine::Vec4;

TEST(Transform, WorldPosesMatchTheProductOfTheLocalMatricesExactly) {
    engine::World world;
    std::mt19937 random(11);
    std::uniform_real_distribution<float> spread(-50, 50), unit(-1, 1), scale(0.2f, 3);
    // A chain five deep with random poses, some scales negative or zero on an axis.
    std::vector<engine::Transform*> chain;
    for (int i = 0; i < 5; ++i) {
        engine::Transform& t = world.CreateObject("Link").transform();
        if (!chain.empty()) t.SetParent(chain.back(), false);
        t.SetLocalPosition({spread(random), spread(random), spread(random)});
        t.SetLocalRotation(glm::normalize(Quat(unit(random), unit(random), unit(random), unit(random))));
        Vec3 s{scale(random), scale(random), scale(random)};
        if (i == 2) s.y = -s.y;
        if (i == 3) s.z = 0;
        t.SetLocalScale(s);
        chain.push_back(&t);
    }
    Mat4 expected(1.0f);
    Vec3 expectedPosition(0);
    for (const engine::Transform* t : chain) {
        const Mat4 local = glm::translate(Mat4(1.0f), t->localPosition()) * glm::mat4_cast(t->localRotation()) *
                           glm::scale(Mat4(1.0f), t->localScale());
        expectedPosition = t == chain.front() ? t->localPosition() : Vec3(expected * Vec4(t->localPosition(), 1.0f));
        expected = expected * local;
        // Bit for bit, zeros' signs aside (an exact zero may come out as +0 or -0).
        const Mat4& actual = t->localToWorld();
        for (int c = 0; c < 4; ++c) {
            for (int r = 0; r < 4; ++r) {
                if (expected[c][r] == 0 && actual[c][r] == 0) continue;
                EXPECT_EQ(std::memcmp(&actual[c][r], &expected[c][r], sizeof(float)), 0)
                    << "column " << c << " row " << r << ": " << actual[c][r] << " vs " << expected[c][r];
            }
        }
        const Vec3 position = t->position();
        EXPECT_EQ(std::memcmp(&position, &expectedPosition, sizeof(Vec3)), 0);
    }
}

} // namespace
