/*
 * Checks the grid that GridLayoutOf works out for the dialog's containers, and the two conversions
 * of captions with ampersand marks. Some tests pin exact cells for a few containers, looking
 * controls up by id through PlacesOf. Others walk the control table and the form, and hold for
 * whatever layout comes out: one place for a control, no shared cells.
 */
#include <gtest/gtest.h>

#include <map>
#include <tuple>

#include "setup/ControlLayout.h"

namespace vg {
namespace {

// Looking up a control that has no place with [] gives a value-initialised entry, and a second
// place for the same id overwrites the first, so neither mistake is reported here.
std::map<TControlId, TGridPlace> PlacesOf(const TGridLayout& layout) {
    std::map<TControlId, TGridPlace> places;
    for (const TGridPlace& p : layout.Places) {
        places[p.Id] = p;
    }
    return places;
}

TEST(GridLayoutOf, LabelsAboveFieldsShareColumns) {
    const TGridLayout layout = GridLayoutOf(StoerrelseGroupBox);
    EXPECT_EQ(layout.Columns, 3);
    EXPECT_EQ(layout.Rows, 2);
    auto places = PlacesOf(layout);
    struct Case {
        TControlId id;
        int column, row;
    } cases[] = {
        {VandretFeltSizeLabel, 0, 0},   {LodretFeltSizeLabel, 1, 0},
        {VaegTykkelseLabel, 2, 0},      {VandretFeltSizeSpinEdit, 0, 1},
        {LodretFeltSizeSpinEdit, 1, 1}, {VaegTykkelseSpinEdit, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ControlOf(c.id).Name));
        EXPECT_EQ(places[c.id].Column, c.column);
        EXPECT_EQ(places[c.id].Row, c.row);
        EXPECT_EQ(places[c.id].ColumnSpan, 1);
    }
}

TEST(GridLayoutOf, SlightlyMisalignedNeighboursShareARow) {
    // Labels 4 pixels lower than the fields beside them, a check box 2 pixels lower.
    for (const TControlId box :
         {BilledePauseGroupBox, BilledeBaggrundsfarveGroupBox, SolveGroupBox}) {
        const TGridLayout layout = GridLayoutOf(box);
        // With a single row, as many columns as places means the controls stand side by side; a
        // misaligned label given a row of its own would raise Rows to 2.
        EXPECT_EQ(layout.Rows, 1) << ControlOf(box).Name;
        EXPECT_EQ(layout.Columns, static_cast<int>(layout.Places.size())) << ControlOf(box).Name;
    }
}

TEST(GridLayoutOf, EveryControlOfTheTableHasOnePlace) {
    std::map<TControlId, int> seen;
    for (const TControlSpec& c : ControlTable) {
        for (const TGridPlace& p : GridLayoutOf(c.Id).Places) {
            ++seen[p.Id];
            EXPECT_EQ(ControlOf(p.Id).Container, c.Id);
        }
    }
    // The loop above does not reach the controls lying directly on the form, such as the page
    // control and the buttons.
    for (const TGridPlace& p : GridLayoutOf(TheForm).Places) {
        ++seen[p.Id];
    }
    for (const TControlSpec& c : ControlTable) {
        // Tab sheets are pages of their page control, not places in a grid.
        EXPECT_EQ(seen[c.Id], c.Kind == TControlKind::TabSheet ? 0 : 1) << c.Name;
    }
}

TEST(GridLayoutOf, NoTwoControlsShareACell) {
    // The form first, then every control of the table.
    std::vector<TControlId> containers{TheForm};
    for (int id = 0; id < ControlCount; ++id) {
        containers.push_back(static_cast<TControlId>(id));
    }
    for (const TControlId container : containers) {
        std::map<std::pair<int, int>, TControlId> cells;
        for (const TGridPlace& p : GridLayoutOf(container).Places) {
            // A place at column 0 with span 2 claims cells 0 and 1 of its row; emplace reports
            // false when a cell is already claimed.
            for (int column = p.Column; column < p.Column + p.ColumnSpan; ++column) {
                EXPECT_TRUE(cells.emplace(std::pair{column, p.Row}, p.Id).second)
                    << ControlOf(p.Id).Name;
            }
        }
    }
}

TEST(GridLayoutOf, TheFormKeepsOkAndAnnullerApartFromTest) {
    const TGridLayout layout = GridLayoutOf(TheForm);
    auto places = PlacesOf(layout);
    EXPECT_EQ(places[SetupPageControl].ColumnSpan, 3);
    EXPECT_EQ(places[TestButton].Column, 0);
    EXPECT_EQ(places[OKButton].Column, 1);
    EXPECT_EQ(places[AnnullerButton].Column, 2);
    // The gap before column 1 falls between Test in column 0 and OK in column 1.
    EXPECT_EQ(layout.GapBeforeColumn, std::vector<int>{1});
}

TEST(GridLayoutOf, AboutPageHeadingsSpanAndTheDropDownsStayAtTheBottom) {
    const TGridLayout layout = GridLayoutOf(AboutTabSheet);
    auto places = PlacesOf(layout);
    EXPECT_EQ(places[CopyrightLabel].ColumnSpan, 2);
    EXPECT_EQ(places[VaelgSprogLabel].Column, 0);
    EXPECT_EQ(places[SprogComboBox].Column, 1);
    EXPECT_EQ(places[SprogComboBox].Row, places[VaelgSprogLabel].Row);
    EXPECT_EQ(places[SkaermeComboBox].Row, places[SkaermeLabel].Row);
    EXPECT_EQ(places[SprogComboBox].Row, places[SkaermeComboBox].Row + 1);
    // In a grid of 6 rows, for example, this drop-down stands in row 4 and SprogComboBox in row 5,
    // the last.
    EXPECT_EQ(places[SkaermeComboBox].Row, layout.Rows - 2);
    // The gap comes before the first drop-down's row, after the headings.
    EXPECT_EQ(layout.GapBeforeRow, std::vector<int>{places[SkaermeComboBox].Row});
}

TEST(Mnemonics, AmpersandMarksBecomeUnderscores) {
    // In the underlined form an underscore is the mark, so a literal one is doubled: "&_x" becomes
    // "___x", one for the mark and two for the character. An ampersand with nothing after it is
    // kept.
    struct Case {
        std::string_view caption, underlined, bare;
    } cases[] = {
        {"&Annuller", "_Annuller", "Annuller"},
        {"Vælg sprog:", "Vælg sprog:", "Vælg sprog:"},
        {"Fish && &Chips", "Fish & _Chips", "Fish & Chips"},
        {"snake_case &_x", "snake__case ___x", "snake_case _x"},
        {"trailing &", "trailing &", "trailing &"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UnderlineMnemonic(c.caption), c.underlined) << c.caption;
        EXPECT_EQ(WithoutMnemonic(c.caption), c.bare) << c.caption;
    }
}

}  // namespace
}  // namespace vg
