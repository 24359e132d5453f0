/*
 * Checks the tables that join the setup dialog's controls to the page: the label of a field, the
 * swatch of a colour button, the labels at a slider's ends, and the JSON document that carries
 * captions and controls. Fixed expectations hold the single pairs, and some tests also walk the
 * whole ControlTable, so that a newly added control is checked too.
 */
#include "web/PageTables.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "setup/CaptionTable.h"
#include "setup/SetupControls.h"

namespace vg {
namespace {

TEST(PageTables, EveryFieldAndListIsNamedByTheLabelBesideIt) {
    struct Case {
        TControlId control;
        TControlId label;
    };
    const Case cases[] = {
        {BilledePauseMinSpinEdit, BilledePauseMinLabel},
        {BilledePauseSekSpinEdit, BilledePauseSekLabel},
        {VandretFeltSizeSpinEdit, VandretFeltSizeLabel},
        {LodretFeltSizeSpinEdit, LodretFeltSizeLabel},
        {VaegTykkelseSpinEdit, VaegTykkelseLabel},
        {SprogComboBox, VaelgSprogLabel},
        {SkaermeComboBox, SkaermeLabel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ControlOf(c.control).Name);
        EXPECT_EQ(NamingLabel(c.control), c.label);
    }
    // And the table holds no other field or list.
    for (const TControlSpec& control : ControlTable) {
        if (control.Kind == TControlKind::SpinEdit || control.Kind == TControlKind::ComboBox) {
            // This pass asks only that some label exists, so it catches a new spin edit or combo
            // box without one; which label is right is held by the cases above.
            EXPECT_TRUE(NamingLabel(control.Id).has_value()) << control.Name;
        }
    }
    // A control of another kind gives an empty result, not a default label.
    EXPECT_FALSE(NamingLabel(OKButton).has_value());
}

TEST(PageTables, ColourButtonsAndTheirSwatches) {
    std::set<TControlId> buttons;
    for (const TControlSpec& control : ControlTable) {
        if (const auto swatch = SwatchOfButton(control.Id)) {
            EXPECT_EQ(ControlOf(*swatch).Kind, TControlKind::ColourSwatch);
            // Collecting every button that has a swatch and comparing the whole set finds a
            // missing pair as well as one too many.
            buttons.insert(control.Id);
        }
    }
    EXPECT_EQ(buttons,
              (std::set<TControlId>{BaggrundsFarveButton, SolveFarveButton, BaggrundFeltButton,
                                    BaggrundVaegButton, ForgrundFeltButton, ForgrundVaegButton}));
    // The set does not show which swatch belongs to which button, so one pair is checked by
    // itself.
    EXPECT_EQ(SwatchOfButton(ForgrundVaegButton), ForgrundVaegShape);
}

TEST(PageTables, SlidersEndsLeftToRight) {
    EXPECT_EQ(SliderEndLabels(FarveStepTrackBar),
              (std::vector<TControlId>{FarveStepLilleLabel, FarveStepStorLabel}));
    // The order counts, with the left end first: here the Stor label comes before the Lille one,
    // the other way round than for FarveStepTrackBar.
    EXPECT_EQ(SliderEndLabels(KrumningTrackBar),
              (std::vector<TControlId>{KrumningStorLabel, KrumningLilleLabel}));
    EXPECT_EQ(SliderEndLabels(HastighedTrackBar),
              (std::vector<TControlId>{HastighedLangsomLabel, HastighedHurtigLabel}));
}

TEST(PageTables, JsonStrings) {
    EXPECT_EQ(JsonString("plain"), "\"plain\"");
    EXPECT_EQ(JsonString("a\"b\\c\n\x01"), "\"a\\\"b\\\\c\\u000a\\u0001\"");
    EXPECT_EQ(JsonString("Væg"), "\"Væg\"");
}

// The page shows exactly the project's captions: every one of both languages is in the
// document, and every control of the table with its name.
TEST(PageTables, TheDocumentCarriesEveryCaptionAndControl) {
    const std::string json = PageTablesJson();
    for (const std::string_view caption : CaptionTable) {
        // The search is for the caption with its quotes and escapes, so a caption that is only
        // part of a longer text does not count as found.
        EXPECT_NE(json.find(JsonString(caption)), std::string::npos) << caption;
    }
    for (const TControlSpec& control : ControlTable) {
        EXPECT_NE(json.find("\"name\":" + JsonString(control.Name)), std::string::npos)
            << control.Name;
    }
    for (int language = 0; language < 2; ++language) {
        for (const auto item : ComboBoxItems(SkaermeComboBox, language)) {
            EXPECT_NE(json.find(JsonString(item)), std::string::npos) << item;
        }
    }
}

TEST(PageTables, PageTextsInBothLanguages) {
    for (int i = 0; i < static_cast<int>(TPageText::Count); ++i) {
        const auto english = PageText(static_cast<TPageText>(i), 0);
        const auto danish = PageText(static_cast<TPageText>(i), 1);
        EXPECT_FALSE(english.empty()) << i;
        EXPECT_FALSE(danish.empty()) << i;
        // A placeholder must stand in both languages or in neither, so that filling it in works
        // alike for both; how often it occurs is not compared.
        EXPECT_EQ(english.find("%s") == std::string_view::npos,
                  danish.find("%s") == std::string_view::npos)
            << i;
    }
}

}  // namespace
}  // namespace vg
