#include "tools/tamsel-shot/Poses.h"

#include "app/program/ScreenShot.h"
#include "platform/sim/ScenarioChoice.h"

#include <QApplication>
#include <QImage>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

using namespace tamsel;

namespace {

// Qt's notes of this run, told only with a failure.
HeldQtMessages* qtMessages = nullptr;

int fail(const std::string& message) {
    if (qtMessages) qtMessages->release();
    std::fprintf(stderr, "tamsel-shot: %s\n", message.c_str());
    return 1;
}

int check(const std::vector<std::string>& files) {
    for (const auto& file : files) {
        QImage image;
        if (!image.load(QString::fromStdString(file))) return fail(file + ": missing or not an image");
        if (isBlank(image)) return fail(file + ": blank");
    }
    return 0;
}

}  // namespace

// tamsel-shot <folder>: writes the pictures of the simulated screen with Tamsel's panels, one
// per theme and one per bar edge, into the folder (made when missing), each beside its surface
// cropped and enlarged (`<name>.crop.png`).
// tamsel-shot --check <file>...: fails unless every file is an image that is not blank.
int main(int argc, char** argv) {
    // No display is needed: the panels draw off screen.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    HeldQtMessages held;
    qtMessages = &held;
    QApplication app(argc, argv);
    QApplication::setApplicationName("Tamsel");

    const std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args.front() == "--check") {
        if (args.size() < 2) return fail("--check needs the image files to check");
        return check({args.begin() + 1, args.end()});
    }
    if (args.size() != 1 || args.front().empty() || args.front().front() == '-')
        return fail("usage: tamsel-shot <folder> | tamsel-shot --check <file>...");

    const std::filesystem::path folder = args.front();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error || !std::filesystem::is_directory(folder, error))
        return fail("cannot make the folder \"" + folder.string() + "\"" + (error ? " (" + error.message() + ")" : ""));

    const auto chosen = sim::chooseScenario(std::getenv(sim::scenarioVariable));
    if (!chosen.scenario) return fail(chosen.error);
    std::vector<Rect> frames;
    for (const auto& display : chosen.scenario->displays) frames.push_back(display.frame);
    if (!pictureSize(frames)) {
        Rect bounds = frames.front();
        for (const auto& frame : frames) bounds = bounds.united(frame);
        return fail("the displays span " + std::to_string(std::lround(bounds.width())) + " × " +
                    std::to_string(std::lround(bounds.height())) +
                    " points, more than one picture holds (sides of at most 32767, 16384 × 16384 in all)");
    }

    for (const shot::Shot& shot : shot::shots()) {
        const auto staged = shot::stage(*chosen.scenario, shot);
        const QImage image = staged->picture();
        if (image.isNull()) return fail(std::string(shot.file) + ": the bar could not be posed for the picture");
        if (isBlank(image)) return fail(std::string(shot.file) + ": the simulated screen drew nothing");
        // Beside the whole screen, the surface alone at twice its size, for reading it.
        const QImage cropped = shot::crop(image, staged->pictureOrigin(), staged->cropFrame());
        if (isBlank(cropped)) return fail(std::string(shot.file) + ": the surface drew nothing");
        const std::filesystem::path path = folder / shot.file;
        std::filesystem::path cropPath = path;
        cropPath.replace_extension(".crop.png");
        for (const auto& [picture, file] : {std::pair{&image, path}, std::pair{&cropped, cropPath}})
            if (!picture->save(QString::fromStdString(file.string()), "PNG"))
                return fail("cannot write \"" + file.string() + "\"");
        std::printf("%s\n%s\n", path.c_str(), cropPath.c_str());
    }
    return 0;
}
