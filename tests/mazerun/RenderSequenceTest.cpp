/*
 * Checks the order in which RenderSequence hands out its actions and the pixels it leaves on a
 * RasterCanvas. A sequence is built over a canvas with an image count and an optional step limit,
 * does nothing until Start, and then advances by one action per Next or by a slice per Advance.
 * The tests read the actions, the step count of an image and the canvas itself between those
 * calls.
 */
#include "mazerun/RenderSequence.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "mazerun/SolidFill.h"
#include "platform/RasterCanvas.h"

namespace vg {
namespace {

using Action = RenderSequence::Action;

// The actions of a whole run, the steps of each image counted rather than listed.
std::string Script(RenderSequence& sequence) {
    // Steps are written as one word when the next other action arrives, so the script does not
    // depend on how many steps a maze takes. The loop ends only on Finished.
    std::string script;
    std::int64_t steps = 0;
    for (;;) {
        const Action action = sequence.Next();
        if (action == Action::Stepped) {
            ++steps;
            continue;
        }
        if (steps > 0) {
            script += "steps ";
            steps = 0;
        }
        switch (action) {
            case Action::ImageBegun:
                script += "begun ";
                break;
            case Action::ImageFinished:
                script += "finished ";
                break;
            case Action::Finished:
                return script + "end";
            default:
                break;
        }
    }
}

TSettings SmallCells(bool keep) {
    TSettings settings;
    settings.FeltSizeVandret = 3;
    settings.FeltSizeLodret = 3;
    settings.VaegTykkelse = 1;
    settings.BeholdForrige = keep;
    return settings;
}

TEST(RenderSequence, RunsImagesAsTheRenderToolDoes) {
    struct Case {
        bool keep;
        int images;
        std::string script;
    };
    const Case cases[] = {
        {false, 1, "begun steps finished end"},
        {false, 2, "begun steps finished begun steps finished end"},
        {true, 2, "begun steps finished begun steps finished end"},
        {false, 0, "begun steps finished end"},  // at least one image
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const TSettings settings = SmallCells(c.keep);
        RasterCanvas canvas(40, 30);
        RenderSequence sequence(settings, canvas, 40, 30, c.images, std::nullopt);
        EXPECT_EQ(sequence.Next(), Action::Finished);  // nothing before Start
        sequence.Start(5, 32);
        EXPECT_EQ(Script(sequence), c.script);
        EXPECT_TRUE(sequence.Finished());
        EXPECT_EQ(sequence.Next(), Action::Finished);
    }
}

// Every image after the first begins on a canvas cleared to Baggrundsfarve, unless
// BeholdForrige keeps the one before under it.
TEST(RenderSequence, EachNextImageBeginsOnAClearedCanvasUnlessBeholdForrige) {
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "BeholdForrige" : "cleared");
        const TSettings settings = SmallCells(keep);
        RasterCanvas canvas(40, 30);
        RenderSequence sequence(settings, canvas, 40, 30, 2, std::nullopt);
        sequence.Start(5, 32);
        // Next runs first and Image is read after it, so the loop halts right after the second
        // image begins and before any of its steps. A sequence that never began it would keep this
        // loop going.
        while (!(sequence.Next() == Action::ImageBegun && sequence.Image() == 2)) {
        }
        RasterCanvas background(40, 30);
        FillSolid(background, TRect{0, 0, 40, 30}, settings.Baggrundsfarve);
        int backgroundPixels = 0;
        for (int i = 0; i < 40 * 30; ++i) {
            backgroundPixels += std::memcmp(canvas.Data() + 3 * i, background.Data() + 3 * i, 3) == 0;
        }
        if (keep) {
            EXPECT_LT(backgroundPixels, 40 * 30 / 2);
        } else {
            // Of 1200 pixels at least 1081 must be background, which leaves up to 119 for whatever
            // is drawn as the image begins; in the kept case at most 599 may be background.
            EXPECT_GT(backgroundPixels, 40 * 30 * 9 / 10);
        }
    }
}

TEST(RenderSequence, TheStepLimitStopsOnlyTheLastImage) {
    const TSettings settings = SmallCells(false);
    RasterCanvas canvas(40, 30);
    RenderSequence sequence(settings, canvas, 40, 30, 2, 7);
    sequence.Start(5, 32);
    std::vector<std::int64_t> stepsPerImage;
    for (Action action = sequence.Next(); action != Action::Finished; action = sequence.Next()) {
        if (action == Action::ImageFinished) {
            // Read at once, since the next call to Next may begin another image.
            stepsPerImage.push_back(sequence.StepsOfImage());
        }
    }
    ASSERT_EQ(stepsPerImage.size(), 2u);
    // More than 7 steps show that the limit did not touch the first image.
    EXPECT_GT(stepsPerImage[0], 7);
    EXPECT_EQ(stepsPerImage[1], 7);
}

// Advance in any slices draws the same picture as one action at a time.
TEST(RenderSequence, SlicesDrawTheSamePicture) {
    const TSettings settings = SmallCells(true);
    RasterCanvas whole(50, 40);
    RenderSequence one(settings, whole, 50, 40, 3, 100);
    one.Start(77, 16);
    while (one.Next() != Action::Finished) {
    }
    // 3 and 64 do not divide the step limit of 100 evenly, so the end of a slice and the end of
    // the last image need not coincide.
    for (const std::int64_t slice : {1, 3, 64, 100000}) {
        RasterCanvas sliced(50, 40);
        RenderSequence sequence(settings, sliced, 50, 40, 3, 100);
        // Both runs start with the same arguments, so only the slicing can make the pictures
        // differ.
        sequence.Start(77, 16);
        while (!sequence.Advance(slice)) {
        }
        EXPECT_EQ(std::vector<std::uint8_t>(sliced.Data(), sliced.Data() + 50 * 40 * 3),
                  std::vector<std::uint8_t>(whole.Data(), whole.Data() + 50 * 40 * 3))
            << "slices of " << slice;
    }
}

}  // namespace
}  // namespace vg
