// What the browser page builds its settings from: the setup dialog's control, caption
// and layout tables, and the few texts that only the page has, as one JSON document.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "setup/SetupControls.h"

namespace vg {

// How the page names each control for assistive technology, from the names in the
// control table: a field and the label beside it share a stem ("VaegTykkelseLabel"
// names "VaegTykkelseSpinEdit", "VaelgSprogLabel" names "SprogComboBox"), and a colour
// button shares one with the swatch that shows its colour.
std::string_view ControlStem(const TControlSpec& control);
// The label in the same container whose stem ends with the control's stem.
std::optional<TControlId> NamingLabel(TControlId control);
// The swatch a colour button shows its colour in; nothing for other controls.
std::optional<TControlId> SwatchOfButton(TControlId control);
// The labels in a slider's group box, left to right: its low and high ends.
std::vector<TControlId> SliderEndLabels(TControlId slider);

// Texts of the page that the desktop dialog does not have, in the dialog's two languages
// (index as LanguageIndex gives it: 0 English, 1 Danish). "&" marks an accelerator.
enum class TPageText {
    StartButton,  // starts the saver full screen
    StartHint,    // how to start and end it
    SaveButton,   // downloads Vindelgang.ini
    OpenButton,   // reads a Vindelgang.ini
    LinkButton,   // copies a link to the preview's maze
    LinkCopied,   // after the link button; %s is the link
    Saved,        // after OK
    Discarded,    // after Annuller
    Opened,       // after a file was read; %s is its name
    MessageOk,    // the button of a message box
    PageTitle,    // the heading of the page
    LinkShown,    // after the link button where the browser could not copy it; %s is the link
    StorageFull,  // after OK where the browser's storage for the page is full
    NoSettings,   // a file opened holds no settings section; %s is its name
    Unreadable,   // a file opened cannot be read; %s its name, %s the reason
    StartedStored,  // the saver started with the stored settings while the fields differ
    OpensPicker,  // what a colour button does, for assistive technology
    PreviewName,  // the preview canvas, for assistive technology
    Count,
};

std::string_view PageText(TPageText text, int language);

// The tables as JSON: "version" (the project's), "maxFileBytes" and "tooLarge" (the largest
// settings file read, and the reason a larger one is refused), "controls" (ControlTable, in its order, each with the "label",
// "swatch" and "ends" above where it has them), "grids" (the grid layout of every container),
// "captionControls" and "captions" (one list per language), the combo boxes' items, the form's
// texts and "pageTexts".
std::string PageTablesJson();

// `text` as a JSON string, quotes included.
std::string JsonString(std::string_view text);

}  // namespace vg
