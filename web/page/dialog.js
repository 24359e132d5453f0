// The setup dialog's view: the module's dialog shows itself through these controls, and
// the page's storage stands in for the settings file.
(function (page) {
  "use strict";
  const { el } = page;

  const STORAGE_KEY = "Vindelgang.ini";

  // Every control as designed, before the dialog loads the settings into them.
  function resetControls() {
    for (const c of page.tables.controls) {
      const node = page.nodes[c.id];
      if (page.captions[c.id]) setCaption(c.id, c.caption);
      switch (c.kind) {
        case "CheckBox": node.checked = c.value !== 0; break;
        case "SpinEdit":
        case "TrackBar": node.value = String(c.value); break;
        case "ColourSwatch": showSwatch(c.id, page.M._vg_resolve_colour(c.value)); break;
        case "ComboBox":
          setItems(c.id, page.tables.comboItems[1][c.id]);
          node.selectedIndex = c.value;
          break;
        default: break;
      }
    }
    page.showTab(0);
  }

  function setCaption(id, text) {
    const c = page.control(id);
    const node = page.captions[id];
    if (!node) return;
    const key = page.setMnemonicText(node, text);
    if (c.kind === "Button" || c.kind === "CheckBox" || c.kind === "TabSheet") {
      page.setAccelerator(page.nodes[id], key);
    }
    // A colour swatch is named after its button.
    for (const other of page.tables.controls) {
      if (other.swatch !== undefined && other.id === id) updateSwatchName(other.swatch);
    }
  }

  function showSwatch(id, rgb) {
    page.swatchColours[id] = rgb;
    page.nodes[id].style.backgroundColor = page.hexOf(rgb);
    updateSwatchName(id);
  }

  function updateSwatchName(id) {
    const button = page.tables.controls.find((c) => c.swatch === id);
    const name = button ? page.plainCaption(page.captions[button.id].textContent) : page.control(id).name;
    page.nodes[id].setAttribute("aria-label", `${name}: ${page.hexOf(page.swatchColours[id] || 0)}`);
    page.nodes[id].title = page.hexOf(page.swatchColours[id] || 0);
  }

  function setItems(id, items) {
    const select = page.nodes[id];
    const selected = select.selectedIndex;
    select.replaceChildren(...items.map((text) => {
      const option = document.createElement("option");
      option.textContent = text;
      return option;
    }));
    select.selectedIndex = selected < items.length ? selected : -1;
  }

  let closeStatus = "";
  // Set when the last store failed because the browser's storage is full.
  let storageFull = false;
  const view = {
    setFormCaption: (text) => { el("setup-caption").textContent = text; },
    setCaption,
    setChecked: (id, checked) => { page.nodes[id].checked = checked; },
    checked: (id) => page.nodes[id].checked,
    setPosition: (id, value) => { page.nodes[id].value = String(value); },
    position: (id) => parseInt(page.nodes[id].value, 10) || 0,
    text: (id) => {
      const node = page.nodes[id];
      if (node.tagName === "SELECT") {
        return node.selectedIndex >= 0 ? node.options[node.selectedIndex].textContent : "";
      }
      return node.value;
    },
    setSwatch: showSwatch,
    selectItem: (id, index) => { page.nodes[id].selectedIndex = index; },
    selectedItem: (id) => page.nodes[id].selectedIndex,
    setItems,
    // The dialog closed (OK or Annuller): the page opens it again from what is stored.
    closeForm: () => {
      const status = closeStatus;
      closeStatus = "";
      setTimeout(() => {
        openDialog(storedSettings());
        page.setStatus(status);
      });
    },
    focusForm: () => {},
    storeSettings: (text) => {
      storageFull = false;
      try {
        localStorage.setItem(STORAGE_KEY, text);
        return true;
      } catch (error) {
        storageFull = error && (error.name === "QuotaExceededError" || error.code === 22);
        return false;
      }
    },
    runTest: (text) => page.startSaver(text, true),
  };

  function storedSettings() {
    try {
      return localStorage.getItem(STORAGE_KEY) || "";
    } catch (error) {
      return "";
    }
  }

  function openDialog(fileText) {
    resetControls();
    const error = page.withBytes(fileText, (text, length) =>
      page.messageAt(page.M._vg_dialog_open(text, length)));
    page.applyPageLanguage();
    page.report(error);
    page.restartPreview();
  }

  function buttonClick(c) {
    if (c.swatch !== undefined) {
      // The browser's colour picker answers after this click; its choice runs the button's
      // handler then (see the picker's change event).
      const picker = page.colourInputs[c.id];
      picker.value = page.hexOf(page.M._vg_dialog_colour_preset(c.id));
      if (typeof picker.showPicker === "function") {
        try {
          picker.showPicker();
          return;
        } catch (error) { /* fall back to a click */ }
      }
      picker.click();
      return;
    }
    if (c.name === "OKButton") closeStatus = "Saved";
    if (c.name === "AnnullerButton") closeStatus = "Discarded";
    storageFull = false;
    const error = page.messageAt(page.M._vg_dialog_click(c.id));
    page.report(error, storageFull ? page.pageText("StorageFull") : "");
    if (error && storageFull) page.setStatus("StorageFull");
  }

  // Enter presses the default button, Esc the cancel button, as in the desktop dialog.
  function dialogKeys(event) {
    if (event.defaultPrevented || event.altKey || event.ctrlKey || event.metaKey) return;
    const target = event.target;
    if (event.key === "Enter" && !(target instanceof HTMLButtonElement) &&
        !(target instanceof HTMLSelectElement) && !(target instanceof HTMLAnchorElement)) {
      event.preventDefault();
      const ok = page.tables.controls.find((c) => c.flags & 1);
      if (target.type === "number") page.M._vg_dialog_spin_exit(page.idOf(target.id.slice(3)));
      page.nodes[ok.id].click();
    } else if (event.key === "Escape") {
      event.preventDefault();
      page.nodes[page.tables.controls.find((c) => c.flags & 2).id].click();
    }
  }

  Object.assign(page, { buttonClick, dialogKeys, openDialog, resetControls, setCaption, setItems, showSwatch, storedSettings, view });
})(page);
