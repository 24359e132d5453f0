/*
 * Turns the setup dialog's compiled-in tables and the page's own bilingual texts into one JSON
 * string. PageTablesJson drives the work: it walks ControlTable once for the controls and their
 * grids, then runs once per language for captions, combo box items and texts. Links between
 * controls, such as a field and its label, are not stored anywhere but worked out from control
 * names, containers and positions each time a control is written. The small helpers join pieces
 * that are already JSON, so raw text has to pass through JsonString before it reaches them. No
 * state is kept between calls.
 */
#include "web/PageTables.h"

#include <algorithm>
#include <array>
#include <vector>

#include "config/FileReplace.h"
#include "config/IniFile.h"
#include "setup/CaptionTable.h"
#include "setup/ControlLayout.h"
#include "setup/ProgramTexts.h"
#include "setup/SetupControls.h"
#include "VindelgangVersion.h"

namespace vg {

namespace {

// One row of PageTexts. PageText finds a row by using the enum value as the index and never looks
// at Id, so the rows must stand in the order of TPageText. PageTablesJson does go through Id, and
// writes Name as the JSON key. The array's size comes from TPageText::Count: a surplus row does
// not compile, but a forgotten one leaves an empty row at the end.
struct TPageTextEntry {
    TPageText Id;
    std::string_view Name;
    std::string_view English;
    std::string_view Danish;
};

// clang-format off
constexpr std::array<TPageTextEntry, static_cast<std::size_t>(TPageText::Count)> PageTexts{{
    {TPageText::StartButton, "StartButton", "&Start the screen saver", "&Start pauseskærmen"},
    {TPageText::StartHint, "StartHint",
     "Full screen until a key, a click or a mouse movement. S starts it too.",
     "Fuld skærm indtil en tast, et klik eller en musebevægelse. S starter den også."},
    {TPageText::SaveButton, "SaveButton", "Sa&ve Vindelgang.ini", "&Gem Vindelgang.ini"},
    {TPageText::OpenButton, "OpenButton", "O&pen Vindelgang.ini", "Å&bn Vindelgang.ini"},
    {TPageText::LinkButton, "LinkButton", "Copy &link to this maze", "Kopiér &link til denne labyrint"},
    {TPageText::LinkCopied, "LinkCopied", "Link copied: %s", "Link kopieret: %s"},
    {TPageText::Saved, "Saved", "The settings are saved in this browser.",
     "Indstillingerne er gemt i denne browser."},
    {TPageText::Discarded, "Discarded", "The changes are discarded.", "Ændringerne er kasseret."},
    {TPageText::Opened, "Opened", "Read %s. Ok keeps these settings.", "%s er læst. Ok gemmer indstillingerne."},
    {TPageText::MessageOk, "MessageOk", "OK", "OK"},
    {TPageText::PageTitle, "PageTitle", "Vindelgang, the maze screen saver", "Vindelgang, labyrint-pauseskærmen"},
    {TPageText::LinkShown, "LinkShown", "This browser cannot copy the link; copy it from here: %s",
     "Denne browser kan ikke kopiere linket; kopiér det herfra: %s"},
    {TPageText::StorageFull, "StorageFull",
     "This browser's storage for the page is full, so the settings are not kept.",
     "Browserens lager til siden er fuldt, så indstillingerne gemmes ikke."},
    {TPageText::NoSettings, "NoSettings", "%s holds no Vindelgang settings. Nothing is changed.",
     "%s indeholder ingen Vindelgang-indstillinger. Intet er ændret."},
    {TPageText::Unreadable, "Unreadable", "Unable to read %s (%s). Nothing is changed.",
     "Kan ikke læse %s (%s). Intet er ændret."},
    {TPageText::StartedStored, "StartedStored",
     "The screen saver ran with the stored settings; the changed fields are not saved (Ok saves them).",
     "Pauseskærmen kørte med de gemte indstillinger; de ændrede felter er ikke gemt (Ok gemmer dem)."},
    {TPageText::OpensPicker, "OpensPicker", "opens a colour picker", "åbner en farvevælger"},
    {TPageText::PreviewName, "PreviewName", "Preview of the maze with the settings shown",
     "Eksempel på labyrinten med de viste indstillinger"},
}};
// clang-format on

std::string_view KindName(TControlKind kind) {
    // The strings go into the JSON as "kind". There is no default case, so a compiler that warns
    // about unhandled enum values can point out a kind added later; until it gets a case here it
    // is written as "".
    switch (kind) {
        case TControlKind::PageControl:
            return "PageControl";
        case TControlKind::TabSheet:
            return "TabSheet";
        case TControlKind::GroupBox:
            return "GroupBox";
        case TControlKind::Label:
            return "Label";
        case TControlKind::Button:
            return "Button";
        case TControlKind::CheckBox:
            return "CheckBox";
        case TControlKind::ColourSwatch:
            return "ColourSwatch";
        case TControlKind::SpinEdit:
            return "SpinEdit";
        case TControlKind::TrackBar:
            return "TrackBar";
        case TControlKind::ComboBox:
            return "ComboBox";
    }
    return "";
}

// Taking 64 bits lets ids, coordinates, flags and the file size limit share one helper.
std::string Number(std::int64_t value) {
    return std::to_string(value);
}

// Joins items that are already valid JSON and escapes nothing itself. The comma goes before every
// item but the first, so no items gives "[]" and two give "[a,b]".
std::string List(const std::vector<std::string>& items) {
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i) {
        out += (i ? "," : "") + items[i];
    }
    return out + "]";
}

std::string StringList(const std::vector<std::string_view>& items) {
    std::vector<std::string> quoted;
    for (const auto item : items) {
        quoted.push_back(JsonString(item));
    }
    return List(quoted);
}

bool EndsWith(std::string_view text, std::string_view suffix) {
    // The size test has to come first: with a suffix longer than the text the subtraction would
    // wrap around and substr would throw. An empty suffix matches every text.
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

std::string ControlJson(const TControlSpec& c) {
    // Collects the keys that only some controls have. Each piece starts with its own comma, so the
    // whole can be appended after "flags", and an empty string still leaves a valid object.
    std::string extra;
    if (const auto label = NamingLabel(c.Id)) {
        extra += ",\"label\":" + Number(*label);
    }
    if (const auto swatch = SwatchOfButton(c.Id)) {
        extra += ",\"swatch\":" + Number(*swatch);
    }
    // A track bar gets "ends" even when no label is found, as an empty list, whereas "label" and
    // "swatch" are left out when there is nothing to point to.
    if (c.Kind == TControlKind::TrackBar) {
        std::vector<std::string> ends;
        for (const TControlId end : SliderEndLabels(c.Id)) {
            ends.push_back(Number(end));
        }
        extra += ",\"ends\":" + List(ends);
    }
    return "{\"id\":" + Number(c.Id) + ",\"name\":" + JsonString(c.Name) +
           ",\"kind\":" + JsonString(KindName(c.Kind)) + ",\"container\":" + Number(c.Container) +
           ",\"left\":" + Number(c.Left) + ",\"top\":" + Number(c.Top) +
           ",\"width\":" + Number(c.Width) + ",\"height\":" + Number(c.Height) +
           ",\"caption\":" + JsonString(c.Caption) + ",\"value\":" + Number(c.Value) +
           ",\"min\":" + Number(c.Min) + ",\"max\":" + Number(c.Max) +
           ",\"tabOrder\":" + Number(c.TabOrder) + ",\"setting\":" + JsonString(c.Setting) +
           ",\"tag\":" + Number(c.Tag) + ",\"flags\":" + Number(c.Flags) + extra + "}";
}

std::string GridJson(TControlId container) {
    const TGridLayout grid = GridLayoutOf(container);
    std::vector<std::string> places;
    for (const TGridPlace& place : grid.Places) {
        // A place is written as a bare array, so its meaning lies in the order: id, column, row,
        // column span. Code reading the JSON depends on that order.
        places.push_back("[" + Number(place.Id) + "," + Number(place.Column) + "," +
                         Number(place.Row) + "," + Number(place.ColumnSpan) + "]");
    }
    std::vector<std::string> gapColumns;
    for (const int column : grid.GapBeforeColumn) {
        gapColumns.push_back(Number(column));
    }
    std::vector<std::string> gapRows;
    for (const int row : grid.GapBeforeRow) {
        gapRows.push_back(Number(row));
    }
    return "{\"columns\":" + Number(grid.Columns) + ",\"rows\":" + Number(grid.Rows) +
           ",\"places\":" + List(places) + ",\"gapBeforeColumn\":" + List(gapColumns) +
           ",\"gapBeforeRow\":" + List(gapRows) + "}";
}

}  // namespace

// Cuts a known ending off the name: "VaegTykkelseSpinEdit" has 20 characters, "SpinEdit" 8, which
// leaves "VaegTykkelse". The endings are those used in names, which differ from KindName for
// "Shape". No ending in the list is the tail of another, so their order does not matter. A name
// without a known ending is returned whole. The result is a view into the control's name, not a
// copy.
std::string_view ControlStem(const TControlSpec& control) {
    static constexpr std::string_view suffixes[] = {
        "PageControl", "TabSheet", "GroupBox", "Label",    "Button",
        "CheckBox",    "Shape",    "SpinEdit", "TrackBar", "ComboBox"};
    for (const std::string_view suffix : suffixes) {
        if (EndsWith(control.Name, suffix)) {
            return control.Name.substr(0, control.Name.size() - suffix.size());
        }
    }
    return control.Name;
}

std::optional<TControlId> NamingLabel(TControlId id) {
    const TControlSpec& control = ControlOf(id);
    if (control.Kind != TControlKind::SpinEdit && control.Kind != TControlKind::ComboBox) {
        return std::nullopt;
    }
    for (const TControlSpec& other : ControlTable) {
        // The label's stem only has to end with the field's: "VaelgSprog" ends with "Sprog", so
        // VaelgSprogLabel names SprogComboBox. The container test keeps equal stems in other
        // groups apart. If several labels fit, the first in ControlTable wins, so the table's
        // order matters.
        if (other.Kind == TControlKind::Label && other.Container == control.Container &&
            EndsWith(ControlStem(other), ControlStem(control))) {
            return other.Id;
        }
    }
    return std::nullopt;
}

std::optional<TControlId> SwatchOfButton(TControlId id) {
    const TControlSpec& control = ControlOf(id);
    if (control.Kind != TControlKind::Button) {
        return std::nullopt;
    }
    for (const TControlSpec& other : ControlTable) {
        // Here the stems must be equal, unlike in NamingLabel, so a button whose stem no swatch in
        // its container shares gets no swatch.
        if (other.Kind == TControlKind::ColourSwatch && other.Container == control.Container &&
            ControlStem(other) == ControlStem(control)) {
            return other.Id;
        }
    }
    return std::nullopt;
}

std::vector<TControlId> SliderEndLabels(TControlId id) {
    const TControlSpec& slider = ControlOf(id);
    std::vector<TControlId> ends;
    // Names play no part here: every label in the slider's container counts as an end, so a
    // further label placed in that container would appear in the list too.
    for (const TControlSpec& other : ControlTable) {
        if (other.Kind == TControlKind::Label && other.Container == slider.Container) {
            ends.push_back(other.Id);
        }
    }
    // The table's order need not follow the screen, so the labels are sorted by their left edge.
    // Labels with the same Left come in no particular order.
    std::sort(ends.begin(), ends.end(),
              [](TControlId a, TControlId b) { return ControlOf(a).Left < ControlOf(b).Left; });
    return ends;
}

std::string_view PageText(TPageText text, int language) {
    // The text must be a real entry, below Count, as the index is not checked. Any language other
    // than 1 gives English.
    const auto& entry = PageTexts[static_cast<std::size_t>(text)];
    return language == 1 ? entry.Danish : entry.English;
}

std::string JsonString(std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string out = "\"";
    for (const char c : text) {
        // Where char is signed, the bytes of a letter such as "å" are negative and would pass the
        // test for control characters below; as unsigned they are 0x80 or more and are copied
        // unchanged.
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            out += "\\u00";
            out += hex[u >> 4];
            out += hex[u & 15];
        } else {
            out += c;  // UTF-8 passes through
        }
    }
    return out + "\"";
}

std::string PageTablesJson() {
    std::vector<std::string> controls;
    std::vector<std::string> grids;
    // The form's grid is added by hand ahead of the loop, which adds grids only for tab sheets and
    // group boxes. Ids are quoted here because JSON object keys must be strings; elsewhere they
    // are plain numbers.
    grids.push_back("\"" + Number(TheForm) + "\":" + GridJson(TheForm));
    for (const TControlSpec& control : ControlTable) {
        controls.push_back(ControlJson(control));
        if (control.Kind == TControlKind::TabSheet || control.Kind == TControlKind::GroupBox) {
            grids.push_back("\"" + Number(control.Id) + "\":" + GridJson(control.Id));
        }
    }
    std::vector<std::string> captionControls;
    for (const TControlId id : CaptionControls) {
        captionControls.push_back(Number(id));
    }
    std::vector<std::string> captions;
    std::vector<std::string> comboItems;
    std::vector<std::string> pageTexts;
    // Each pass appends one element to captions, comboItems and pageTexts, so the index in those
    // lists is the language: 0 English, 1 Danish. CaptionTable holds the languages one after the
    // other, so language 1 takes the entries from CaptionCount up to twice CaptionCount.
    for (int language = 0; language < 2; ++language) {
        std::vector<std::string_view> texts(CaptionTable.begin() + CaptionCount * language,
                                            CaptionTable.begin() + CaptionCount * (language + 1));
        captions.push_back(StringList(texts));
        std::vector<std::string> combos;
        for (const TControlSpec& control : ControlTable) {
            if (control.Kind == TControlKind::ComboBox) {
                combos.push_back("\"" + Number(control.Id) +
                                 "\":" + StringList(ComboBoxItems(control.Id, language)));
            }
        }
        comboItems.push_back("{" + [&] {
            std::string joined;
            for (std::size_t i = 0; i < combos.size(); ++i) {
                joined += (i ? "," : "") + combos[i];
            }
            return joined;
        }() + "}");
        std::string own = "{";
        for (const TPageTextEntry& entry : PageTexts) {
            // The comma after every entry is safe only because "PreviewCaption" always follows and
            // closes the object.
            own += JsonString(entry.Name) + ":" + JsonString(PageText(entry.Id, language)) + ",";
        }
        own += "\"PreviewCaption\":" +
               JsonString(ProgramText(TProgramText::PreviewCaption, language)) + "}";
        pageTexts.push_back(own);
    }
    std::string gridObject = "{";
    for (std::size_t i = 0; i < grids.size(); ++i) {
        gridObject += (i ? "," : "") + grids[i];
    }
    gridObject += "}";
    // Both "maxFileBytes" and the "tooLarge" message are made from MaxProfileFileBytes, so the
    // limit and its explanation cannot drift apart. "theForm" is the id under which the form's own
    // layout is found in "grids".
    return "{\"version\":" + JsonString(VG_VERSION_STRING) +
           ",\"maxFileBytes\":" + Number(static_cast<std::int64_t>(MaxProfileFileBytes)) +
           ",\"tooLarge\":" + JsonString(TooLargeReason(MaxProfileFileBytes)) +
           ",\"form\":{\"caption\":" + JsonString(FormCaption) +
           ",\"width\":" + Number(FormClientWidth) + ",\"height\":" + Number(FormClientHeight) +
           ",\"theForm\":" + Number(TheForm) +
           ",\"languageControl\":" + Number(SprogComboBox) + "},\"controls\":" + List(controls) +
           ",\"grids\":" + gridObject + ",\"captionControls\":" + List(captionControls) +
           ",\"captions\":" + List(captions) + ",\"comboItems\":" + List(comboItems) +
           ",\"pageTexts\":" + List(pageTexts) + "}";
}

}  // namespace vg
