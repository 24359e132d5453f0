/*
 * Supplies the setup dialog's texts in English and Danish and turns language and monitor settings
 * into item indexes. The captions and their controls are parallel arrays joined by position alone,
 * so an entry added, removed or moved in one needs the same change in the other and in both
 * languages. The functions keep no state and only read these constant tables and LanguageItems.
 */
#include "setup/CaptionTable.h"

#include "config/AsciiText.h"

namespace vg {

// clang-format off
const std::array<std::string_view, 2 * CaptionCount> CaptionTable{
    // English.
    "&Ok", "&Cancel", "&Test", "Choose language:", "Settings 1", "Settings 2", "About",
    "Pause between images", "Minuts:", "Seconds:", "Choose colour for image background",
    "Background", "Use desktop colour", "Miscellaneous",
    "Keep previous image when creating next image", "Draw labyrinth background", "Size",
    "Horizontal size", "Vertical size", "Border thickness", "Choose colour for solution",
    "Solution", "Solve labyrinth", "Miscellaneous",
    "Multi-colours/multi-grays (else only the chosen colour)", "Show colours (else grays)",
    "Continuous colours/grays", "Labyrinth colour", "Backgr. square", "Backgr. border",
    "Foregr. square", "Foregr. border", "Colour step", "Little", "Large", "Labyrinth bending",
    "Bendet", "Straight", "Speed", "Slow", "Fast", "Monitors:",
    // Danish.
    "&Ok", "&Annuller", "&Test", "Vælg sprog:", "Indstillinger 1", "Indstillinger 2", "Om",
    "Pause mellem billeder", "Minutter:", "Sekunder:", "Vælg farve til baggrund",
    "Baggrund", "Benyt skrivebordsfarve", "Diverse",
    "Behold forrige billede når næste billede dannes", "Tegn labyrint baggrund", "Størrelse",
    "Vandret felt størrelse", "Lodret felt størrelse", "Væg tykkelse", "Vælg farve til løsning",
    "Løsning", "Løs labyrint", "Diverse",
    "Multi-farver/multi-gråtoner (ellers kun den valgte farve)", "Vis farver (ellers gråtoner)",
    "Sammenhængende farver/gråtoner", "Labyrint farver", "Baggrund felt", "Baggrund væg",
    "Forgrund felt", "Forgrund væg", "Farve trin", "Lille", "Stor", "Labyrint krumning",
    "Krummet", "Lige", "Hastighed", "Langsom", "Hurtig", "Skærme:",
};

// Control 21, SolveFarveButton, takes caption 21, "Solution", or 42 + 21 = 63, "Løsning". The
// compiler rejects too many entries but not too few: a forgotten one shifts those after it and
// leaves an empty entry at the end.
const std::array<TControlId, CaptionCount> CaptionControls{
    OKButton, AnnullerButton, TestButton, VaelgSprogLabel,
    Options1TabSheet, Options2TabSheet, AboutTabSheet,
    BilledePauseGroupBox, BilledePauseMinLabel, BilledePauseSekLabel,
    BilledeBaggrundsfarveGroupBox, BaggrundsFarveButton, SkrivebordsFarveCheckBox,
    Diverse1GroupBox, BilledeBeholdForrigeCheckBox, TegnLabyrintBaggrundCheckBox,
    StoerrelseGroupBox, VandretFeltSizeLabel, LodretFeltSizeLabel, VaegTykkelseLabel,
    SolveGroupBox, SolveFarveButton, SolveCheckBox,
    Diverse2GroupBox, MultiFarverCheckBox, VisFarverCheckBox, SammenhaengendeFarverCheckBox,
    LabyrintFarverGroupBox, BaggrundFeltButton, BaggrundVaegButton, ForgrundFeltButton,
    ForgrundVaegButton, FarveStepGroupBox, FarveStepLilleLabel, FarveStepStorLabel,
    KrumningGroupBox, KrumningStorLabel, KrumningLilleLabel,
    HastighedGroupBox, HastighedLangsomLabel, HastighedHurtigLabel, SkaermeLabel,
};

// The position of an item is the value of the setting, so reordering the items would change what
// saved settings mean. Both rows need the same order.
const std::array<std::array<std::string_view, SkaermeItemCount>, 2> SkaermeItems{{
    {"One maze on each monitor", "One maze across all monitors", "Primary monitor only"},
    {"En labyrint på hver skærm", "Én labyrint over alle skærme", "Kun den primære skærm"},
}};
// clang-format on

std::vector<std::string_view> ComboBoxItems(TControlId control, int language) {
    if (control == SkaermeComboBox) {
        // A language other than 1 falls back to English, which keeps the index within the two
        // rows.
        const auto& items = SkaermeItems[language == 1 ? 1 : 0];
        return {items.begin(), items.end()};
    }
    if (control == SprogComboBox) {
        return {LanguageItems.begin(), LanguageItems.end()};
    }
    // Any other control has no items here and gets an empty list.
    return {};
}

int SkaermeItemFor(std::int32_t skaerme) {
    // 2 stays 2, while -1 and 3 both give 0, so the result can always index a row of SkaermeItems.
    return skaerme >= 0 && skaerme < SkaermeItemCount ? skaerme : 0;
}

int LanguageIndex(std::string_view comboText) {
    // Compares case too, so "dansk" gives 0 here although LanguageItemFor would match it.
    return comboText == "Dansk" ? 1 : 0;
}

int LanguageItemFor(std::string_view sprog) {
    for (std::size_t i = 0; i < LanguageItems.size(); ++i) {
        if (SameTextIgnoringAsciiCase(sprog, LanguageItems[i])) {
            return static_cast<int>(i);
        }
    }
    // No item matched; a caller must test for -1 before using the result as an index.
    return -1;
}

}  // namespace vg
