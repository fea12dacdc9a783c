#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "app/taskbar/BackgroundView.h"
#include "platform/sim/SimAppearance.h"
#include "tests/app/taskbar/QtTestApp.h"

using namespace tamsel;

namespace {

// Materials that answer every frame with one colour and let the test say when what lies
// behind changed.
struct ScriptedMaterials final : platform::Materials {
    struct ScriptedWatch final : Watch {
        explicit ScriptedWatch(ScriptedMaterials& m) : materials(m) {}
        bool isCurrent() override { return materials.current; }
        ScriptedMaterials& materials;
    };

    std::optional<platform::CapturedImage> backdrop(const Rect& frame, platform::Material) override {
        asked.push_back(frame);
        const int w = static_cast<int>(frame.width()), h = static_cast<int>(frame.height());
        return platform::CapturedImage{w, h, platform::CapturedPixels(platform::Pixels(size_t(w * h), colour))};
    }
    std::unique_ptr<Watch> watch(const Rect&, std::function<void()> told) override {
        changed = std::move(told);
        current = true;
        return std::make_unique<ScriptedWatch>(*this);
    }
    // What lies behind changed: the watch stops being current and is told.
    void change(uint32_t to) {
        colour = to;
        current = false;
        if (changed) changed();
    }

    uint32_t colour = 0xFF3060C0u;
    bool current = true;
    std::vector<Rect> asked;
    std::function<void()> changed;
};

struct MaterialBackdropTest : ::testing::Test {
    sim::SimAppearance appearance;
    ScriptedMaterials materials;
    std::unique_ptr<BackgroundView> view;

    void SetUp() override {
        qtTestApp();
        view = std::make_unique<BackgroundView>(BackgroundView::Kind::popup, appearance, &materials);
        view->setStyle(ThemeStyle(TaskbarTheme::windows11, platform::ColorScheme::dark));
        view->setGeometry(200, 300, 120, 80);
        view->show();
        QApplication::processEvents();
    }
    QColor shown() {
        const QImage image = view->grab().toImage();
        return image.pixelColor(60, 40);
    }
};

TEST_F(MaterialBackdropTest, TheBackdropBehindTheViewsPlaceShowsUnderTheFillsAndIsKept) {
    const QColor first = shown();
    ASSERT_FALSE(materials.asked.empty());
    EXPECT_EQ(materials.asked.back(), Rect(200, 300, 120, 80));
    // The black 20 % fill over the opaque backdrop.
    EXPECT_EQ(first.alpha(), 255);
    EXPECT_NEAR(first.blue(), 0xC0 * 0.8, 2);
    const size_t asked = materials.asked.size();
    shown();
    EXPECT_EQ(materials.asked.size(), asked) << "kept while current";

    // Told of a change, the view paints the new backdrop.
    materials.change(0xFF208020u);
    QApplication::processEvents();
    EXPECT_EQ(materials.asked.size(), asked + 1);
    EXPECT_NEAR(shown().green(), 0x80 * 0.8, 2);

    // Moved, it shows what lies behind its new place.
    view->setGeometry(500, 100, 120, 80);
    QApplication::processEvents();
    EXPECT_EQ(materials.asked.back(), Rect(500, 100, 120, 80));

    // Reduce Transparency: the opaque colour alone, nothing asked.
    appearance.transparencyReduced = true;
    const size_t before = materials.asked.size();
    EXPECT_NEAR(shown().redF(), 0.15, 0.01);
    EXPECT_EQ(materials.asked.size(), before);
}

}  // namespace
